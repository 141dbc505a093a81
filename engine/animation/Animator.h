#pragma once
// A small state-machine animator. A controller (data, shared by every character of a kind)
// lists states, integer parameters, triggers and "any state" transitions; each state holds
// behaviours that hear entering, updating and leaving it. An Animator component runs one
// controller: on each update it takes the first any-state transition whose trigger is set and
// whose integer conditions hold (consuming the trigger), leaves the current state, enters the
// new one, and then updates the behaviours of the current state.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/Behaviour.h"

namespace engine::animation {

class Animator;

// Code that runs while its state is current. Made per animator (never shared between
// characters), so a behaviour may keep per-character fields.
class StateMachineBehaviour {
public:
    virtual ~StateMachineBehaviour() = default;
    virtual void OnStateEnter(Animator& /*animator*/) {}
    virtual void OnStateUpdate(Animator& /*animator*/, float /*deltaTime*/) {}
    virtual void OnStateExit(Animator& /*animator*/) {}
};

struct AnimatorCondition {
    std::string parameter;  // an integer parameter
    int equals = 0;
};

struct AnimatorTransition {
    std::string to;       // the state reached
    std::string trigger;  // the trigger that must be set (empty: none needed)
    std::vector<AnimatorCondition> conditions;
};

// One behaviour as described in data: its registered type and its own settings (JSON text).
struct BehaviourData {
    std::string type;
    std::string settings = "{}";
};

struct AnimatorStateData {
    std::string name;
    std::vector<BehaviourData> behaviours;
};

struct AnimatorControllerData {
    std::string name;
    std::vector<std::string> intParameters;
    std::vector<std::string> triggers;
    std::vector<AnimatorStateData> states;  // the first is the default state
    std::vector<AnimatorTransition> anyStateTransitions;

    // Reads {"name", "intParameters", "triggers", "states": [{"name", "behaviours": [{"type", ...}]}],
    // "anyStateTransitions": [{"to", "trigger", "conditions": [{"parameter", "equals"}]}]}.
    // Throws std::runtime_error naming what is wrong.
    static AnimatorControllerData FromJson(const std::string& jsonText);
};

// Makes state behaviours by type name; the game registers its behaviour classes.
class BehaviourRegistry {
public:
    using Factory = std::function<std::unique_ptr<StateMachineBehaviour>(const std::string& settingsJson)>;
    static void Register(const std::string& type, Factory factory);
    // Null for an unknown type.
    static std::unique_ptr<StateMachineBehaviour> Make(const BehaviourData& data);
};

class Animator : public Behaviour {
public:
    // Builds the states and their behaviours; unknown behaviour types are logged and left out.
    // Enters the default state at once.
    void SetController(std::shared_ptr<const AnimatorControllerData> controller);
    const AnimatorControllerData* Controller() const { return controller_.get(); }
    std::string ControllerName() const { return controller_ ? controller_->name : std::string("(none)"); }

    // Parameters; unknown names log a warning once and do nothing (reads give 0 / false).
    void SetInteger(const std::string& name, int value);
    int GetInteger(const std::string& name) const;
    void SetTrigger(const std::string& name);
    void ResetTrigger(const std::string& name);
    bool IsTriggerSet(const std::string& name) const;

    const std::string& CurrentStateName() const;
    // How many times each state was entered, counting re-entries by a transition to itself.
    int EnterCount(const std::string& state) const;

    // Every behaviour of every state that is a T, in state order.
    template <typename T>
    std::vector<T*> GetBehaviours() const {
        std::vector<T*> found;
        for (auto& state : states_)
            for (auto& b : state.behaviours)
                if (auto* t = dynamic_cast<T*>(b.get())) found.push_back(t);
        return found;
    }
    // The behaviours of one state.
    std::vector<StateMachineBehaviour*> BehavioursOf(const std::string& state) const;

    // Runs transitions and the current state's behaviours. Called by Update; tests and owners
    // that drive the animator by hand may call it too.
    void Step(float deltaTime);

    // Seconds the current state has been current.
    float StateTime() const { return stateTime_; }

protected:
    void Update(float deltaTime) override { Step(deltaTime); }

private:
    struct State {
        std::string name;
        std::vector<std::unique_ptr<StateMachineBehaviour>> behaviours;
        int enterCount = 0;
    };
    // A transition with its names resolved once, when the controller is set: the frame's step
    // reads parameters by index.
    static constexpr int kNoTrigger = -1;       // none needed
    static constexpr int kUnknownTrigger = -2;  // names one the controller lacks: never fires
    struct Transition {
        int to = 0;
        int trigger = kNoTrigger;
        std::vector<std::pair<int, int>> conditions;  // parameter index (-1: unknown, reads 0), value
    };
    int FindState(const std::string& name) const;
    static int IndexOf(const std::vector<std::string>& names, const std::string& name);
    void Enter(int index);
    bool Warn(const std::string& what, const std::string& name) const;

    std::shared_ptr<const AnimatorControllerData> controller_;
    std::vector<State> states_;
    std::vector<Transition> transitions_;
    std::vector<int> ints_;          // by the controller's intParameters
    std::vector<uint8_t> triggers_;  // by the controller's triggers
    int current_ = -1;
    float stateTime_ = 0;
    // A parameter was set (or a transition fired) since the transitions were last looked at.
    bool parametersChanged_ = true;
    mutable std::vector<std::string> warned_;
};

}  // namespace engine::animation
