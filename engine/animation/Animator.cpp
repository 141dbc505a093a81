/*
 * Reads controller descriptions from JSON and runs them as a state machine driven by integer
 * parameters and triggers. FromJson checks the shape and builds plain data that refers to things
 * by name; SetController turns that into live states and transitions resolved to indexes into
 * ints_ and triggers_. The setters only store values and raise parametersChanged_; nothing moves
 * until Step looks at the transitions, calls Enter for the first that holds and updates the
 * current state's behaviours. SetController has to come first: without a controller the setters
 * find no names and Step returns at once.
 */
#include "engine/animation/Animator.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "engine/core/Log.h"

namespace engine::animation {

namespace {

// Built on first use, so a Register call made while another source file's globals are being set up
// still finds a live map.
std::map<std::string, BehaviourRegistry::Factory>& Factories() {
    static std::map<std::string, BehaviourRegistry::Factory> factories;
    return factories;
}

std::string RequireString(const nlohmann::json& j, const char* key, const std::string& where) {
    // The order of the tests matters: on a const json, operator[] needs the key to be there, so
    // contains has to be asked before j[key] is read.
    if (!j.is_object() || !j.contains(key) || !j[key].is_string())
        throw std::runtime_error(where + ": \"" + key + "\" must be a text");
    return j[key].get<std::string>();
}

std::vector<std::string> StringList(const nlohmann::json& j, const char* key, const std::string& where) {
    std::vector<std::string> out;
    if (!j.contains(key)) return out;
    if (!j[key].is_array()) throw std::runtime_error(where + ": \"" + key + "\" must be a list");
    for (auto& v : j[key]) {
        if (!v.is_string()) throw std::runtime_error(where + ": \"" + key + "\" must list texts");
        out.push_back(v.get<std::string>());
    }
    return out;
}

}  // namespace

AnimatorControllerData AnimatorControllerData::FromJson(const std::string& jsonText) {
    nlohmann::json j;
    try {
        j = nlohmann::json::parse(jsonText);
    } catch (const std::exception& e) {
        throw std::runtime_error(std::string("animator: not JSON: ") + e.what());
    }
    AnimatorControllerData data;
    // The name is read first so that the later messages can say which animator is at fault.
    data.name = RequireString(j, "name", "animator");
    const std::string where = "animator '" + data.name + "'";
    data.intParameters = StringList(j, "intParameters", where);
    data.triggers = StringList(j, "triggers", where);
    if (!j.contains("states") || !j["states"].is_array() || j["states"].empty())
        throw std::runtime_error(where + ": \"states\" must be a non-empty list");
    for (auto& s : j["states"]) {
        AnimatorStateData state;
        state.name = RequireString(s, "name", where + " state");
        for (auto& b : s.value("behaviours", nlohmann::json::array())) {
            BehaviourData behaviour;
            behaviour.type = RequireString(b, "type", where + " state '" + state.name + "' behaviour");
            // The whole object is kept as text, "type" included, so the factory parses its own
            // settings and this reader needs no knowledge of them.
            behaviour.settings = b.dump();
            state.behaviours.push_back(std::move(behaviour));
        }
        data.states.push_back(std::move(state));
    }
    // Usable only after the loop above has read the full state list, which lets a transition name
    // a state listed anywhere. Trigger and parameter names are not checked here; SetController
    // settles what an unknown one means.
    auto known = [&](const std::string& name) {
        return std::any_of(data.states.begin(), data.states.end(), [&](auto& s) { return s.name == name; });
    };
    for (auto& t : j.value("anyStateTransitions", nlohmann::json::array())) {
        AnimatorTransition transition;
        transition.to = RequireString(t, "to", where + " transition");
        if (!known(transition.to))
            throw std::runtime_error(where + ": transition to unknown state '" + transition.to + "'");
        transition.trigger = t.value("trigger", std::string());
        for (auto& c : t.value("conditions", nlohmann::json::array())) {
            AnimatorCondition condition;
            condition.parameter = RequireString(c, "parameter", where + " condition");
            // 1.0 is refused as well as 1.5, because the JSON library keeps a number written with
            // a decimal point as a float.
            if (!c.contains("equals") || !c["equals"].is_number_integer())
                throw std::runtime_error(where + ": condition on '" + condition.parameter +
                                         "' needs a whole number \"equals\"");
            condition.equals = c["equals"].get<int>();
            transition.conditions.push_back(condition);
        }
        data.anyStateTransitions.push_back(std::move(transition));
    }
    return data;
}

// Registering a type a second time replaces its factory; behaviours already made stay as they are.
void BehaviourRegistry::Register(const std::string& type, Factory factory) {
    Factories()[type] = std::move(factory);
}

std::unique_ptr<StateMachineBehaviour> BehaviourRegistry::Make(const BehaviourData& data) {
    auto it = Factories().find(data.type);
    if (it == Factories().end()) return nullptr;
    return it->second(data.settings);
}

void Animator::SetController(std::shared_ptr<const AnimatorControllerData> controller) {
    // The old state is left while its controller, parameters and behaviours still exist, so
    // OnStateExit can read them. The clearing below destroys those behaviours.
    if (current_ >= 0 && current_ < static_cast<int>(states_.size()))
        for (auto& b : states_[current_].behaviours) b->OnStateExit(*this);
    controller_ = std::move(controller);
    states_.clear();
    transitions_.clear();
    ints_.clear();
    triggers_.clear();
    // With no current state, the Enter(0) at the end skips its exit calls; an old index would
    // point into the new state list.
    current_ = -1;
    parametersChanged_ = true;
    if (!controller_) return;
    ints_.assign(controller_->intParameters.size(), 0);
    triggers_.assign(controller_->triggers.size(), 0);
    for (auto& s : controller_->states) {
        State state;
        state.name = s.name;
        for (auto& b : s.behaviours) {
            auto made = BehaviourRegistry::Make(b);
            if (!made) {
                Log::Error("[Animator] '" + controller_->name + "' state '" + s.name +
                           "': unknown behaviour '" + b.type + "' left out");
                continue;
            }
            state.behaviours.push_back(std::move(made));
        }
        states_.push_back(std::move(state));
    }
    for (auto& t : controller_->anyStateTransitions) {
        Transition resolved;
        // FindState searches states_, so the states have to be built before the transitions. A
        // name it can't find gives -1, and Step passes over such a transition.
        resolved.to = FindState(t.to);
        if (!t.trigger.empty()) {
            const int trigger = IndexOf(controller_->triggers, t.trigger);
            // IndexOf reports a missing name as -1, which is also kNoTrigger. Storing it unchanged
            // would make a transition with a misspelt trigger fire without any trigger, hence the
            // separate value.
            resolved.trigger = trigger >= 0 ? trigger : kUnknownTrigger;
        }
        for (auto& c : t.conditions)
            resolved.conditions.emplace_back(IndexOf(controller_->intParameters, c.parameter), c.equals);
        transitions_.push_back(std::move(resolved));
    }
    // Entering comes last because OnStateEnter may already set parameters or ask for states, and
    // these must be complete by then.
    if (!states_.empty()) Enter(0);
}

int Animator::IndexOf(const std::vector<std::string>& names, const std::string& name) {
    for (size_t i = 0; i < names.size(); ++i)
        if (names[i] == name) return static_cast<int>(i);
    return -1;
}

// The kind of thing is part of the key, so "trigger:jump" and "integer parameter:jump" are each
// logged once.
bool Animator::Warn(const std::string& what, const std::string& name) const {
    std::string key = what + ":" + name;
    if (std::find(warned_.begin(), warned_.end(), key) == warned_.end()) {
        warned_.push_back(key);
        Log::Warning("[Animator] '" + ControllerName() + "' has no " + what + " '" + name + "'");
    }
    return false;
}

void Animator::SetInteger(const std::string& name, int value) {
    const int index = controller_ ? IndexOf(controller_->intParameters, name) : -1;
    if (index < 0) {
        Warn("integer parameter", name);
        return;
    }
    // The flag goes up even if the value is the one already stored; the cost is one more look at
    // the transitions in the next step.
    ints_[static_cast<size_t>(index)] = value;
    parametersChanged_ = true;
}

int Animator::GetInteger(const std::string& name) const {
    const int index = controller_ ? IndexOf(controller_->intParameters, name) : -1;
    return index < 0 ? 0 : ints_[static_cast<size_t>(index)];
}

void Animator::SetTrigger(const std::string& name) {
    const int index = controller_ ? IndexOf(controller_->triggers, name) : -1;
    if (index < 0) {
        Warn("trigger", name);
        return;
    }
    triggers_[static_cast<size_t>(index)] = 1;
    parametersChanged_ = true;
}

void Animator::ResetTrigger(const std::string& name) {
    const int index = controller_ ? IndexOf(controller_->triggers, name) : -1;
    if (index >= 0) triggers_[static_cast<size_t>(index)] = 0;
    parametersChanged_ = true;
}

bool Animator::IsTriggerSet(const std::string& name) const {
    const int index = controller_ ? IndexOf(controller_->triggers, name) : -1;
    return index >= 0 && triggers_[static_cast<size_t>(index)] != 0;
}

// The empty string is static so that the returned reference stays valid when there is no current
// state.
const std::string& Animator::CurrentStateName() const {
    static const std::string none;
    return current_ >= 0 ? states_[current_].name : none;
}

int Animator::EnterCount(const std::string& state) const {
    const int index = FindState(state);
    return index < 0 ? 0 : states_[static_cast<size_t>(index)].enterCount;
}

// The pointers are borrowed: the states own the behaviours, and the next SetController destroys
// them.
std::vector<StateMachineBehaviour*> Animator::BehavioursOf(const std::string& state) const {
    std::vector<StateMachineBehaviour*> out;
    int index = FindState(state);
    if (index >= 0)
        for (auto& b : states_[index].behaviours) out.push_back(b.get());
    return out;
}

int Animator::FindState(const std::string& name) const {
    for (size_t i = 0; i < states_.size(); ++i)
        if (states_[i].name == name) return static_cast<int>(i);
    return -1;
}

// OnStateExit still sees the old state name and time, while OnStateEnter sees the new name, a time
// of 0 and the raised count. A transition to the current state runs both sets of calls.
void Animator::Enter(int index) {
    if (current_ >= 0)
        for (auto& b : states_[current_].behaviours) b->OnStateExit(*this);
    current_ = index;
    stateTime_ = 0;
    ++states_[index].enterCount;
    for (auto& b : states_[index].behaviours) b->OnStateEnter(*this);
}

// At most one transition fires per step. If triggers A and B are both set and a transition waits
// on each, the first in the list fires now and the other in the next step, provided its trigger is
// still set. The current state plays no part in the choice, so a transition without a trigger
// fires again on every step in which it is reached and its conditions hold.
void Animator::Step(float deltaTime) {
    if (!controller_ || states_.empty()) return;
    // Whether a transition holds depends on the parameters alone: after a look that found none,
    // none holds until one of them is set again.
    if (parametersChanged_) {
        parametersChanged_ = false;
        for (const Transition& t : transitions_) {
            if (t.trigger == kUnknownTrigger || t.to < 0) continue;
            if (t.trigger >= 0 && !triggers_[static_cast<size_t>(t.trigger)]) continue;
            bool holds =
                std::all_of(t.conditions.begin(), t.conditions.end(), [&](const std::pair<int, int>& c) {
                    return (c.first >= 0 ? ints_[static_cast<size_t>(c.first)] : 0) == c.second;
                });
            if (!holds) continue;
            // Consumed before Enter, so that a behaviour setting the same trigger again in
            // OnStateEnter isn't undone.
            if (t.trigger >= 0) triggers_[static_cast<size_t>(t.trigger)] = 0;
            parametersChanged_ = true;  // one fired: the next step looks again
            Enter(t.to);
            break;
        }
    }
    // Added after any transition, so a state entered in this step hears its first OnStateUpdate
    // with StateTime equal to deltaTime, not 0.
    stateTime_ += deltaTime;
    // A behaviour may change parameters; the state list itself never changes during a step.
    for (auto& b : states_[current_].behaviours) b->OnStateUpdate(*this, deltaTime);
}

}  // namespace engine::animation
