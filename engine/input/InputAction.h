#pragma once
// A named input action. Its type decides how control changes become callbacks:
// - Value: started and performed when a bound control moves off its default, performed on each
//   further change, canceled when it is back at the default. With the initial state check a
//   control already actuated when the action is enabled counts at the next update.
// - Button: started then performed when a control crosses the press point, canceled when it is
//   released. With the "Tap" interaction: started on the press, performed on a release within
//   the tap time and slop, canceled as soon as either is exceeded.
// - PassThrough: performed on every change of any bound control; canceled only when disabled.
// Callbacks arrive from the input system's per-frame update, after the whole state of an event
// has been applied, so a callback reading another action sees that action's current value.
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Signal.h"
#include "engine/input/InputControl.h"

namespace engine::input {

class InputActionMap;
class InputActionAsset;
class InputProcessor;
struct InputBinding;

enum class InputActionType { Value, Button, PassThrough };
enum class InputActionPhase { Disabled, Waiting, Started, Performed, Canceled };

const char* InputActionPhaseName(InputActionPhase phase);

class InputAction {
public:
    class CallbackContext {
    public:
        InputAction& action() const { return *action_; }
        InputActionPhase phase() const { return phase_; }
        bool started() const { return phase_ == InputActionPhase::Started; }
        bool performed() const { return phase_ == InputActionPhase::Performed; }
        bool canceled() const { return phase_ == InputActionPhase::Canceled; }
        // The control that caused the callback; null when the action was canceled by disabling.
        const InputControl* control() const;
        double time() const { return time_; }
        // The control's current value through the binding's and the action's processors.
        template <typename T>
        T ReadValue() const {
            return action_->ReadAt<T>(bound_);
        }

    private:
        friend class InputAction;
        InputAction* action_ = nullptr;
        InputActionPhase phase_ = InputActionPhase::Waiting;
        int bound_ = -1;
        double time_ = 0;
    };

    InputAction(InputActionMap& map, std::string name, std::string id, InputActionType type,
                std::optional<ControlType> expectedControlType, bool initialStateCheck);
    ~InputAction();
    InputAction(const InputAction&) = delete;
    InputAction& operator=(const InputAction&) = delete;

    Signal<const CallbackContext&> Started;
    Signal<const CallbackContext&> Performed;
    Signal<const CallbackContext&> Canceled;

    const std::string& Name() const { return name_; }
    const std::string& Id() const { return id_; }
    InputActionType Type() const { return type_; }
    std::optional<ControlType> ExpectedControlType() const { return expectedControlType_; }
    bool InitialStateCheck() const { return initialStateCheck_; }
    bool HasTapInteraction() const { return tap_; }
    InputActionMap& ActionMap() const { return *map_; }

    void Enable();
    // Cancels an action in progress (the Canceled callback runs at once), then goes silent.
    void Disable();
    bool Enabled() const { return enabled_; }
    InputActionPhase Phase() const { return phase_; }
    bool InProgress() const {
        return phase_ == InputActionPhase::Started || phase_ == InputActionPhase::Performed;
    }

    // The value of the control driving the action, processed; the type's default while the
    // action is disabled or not in progress. T is float or Vector2 and must fit the control.
    template <typename T>
    T ReadValue() const {
        if (!enabled_ || !InProgress()) return T{};
        return ReadAt<T>(active_);
    }
    // Whether a bound control is held past the press point, and whether it crossed it (down or
    // up) in the current update.
    bool IsPressed() const { return enabled_ && pressed_; }
    bool WasPressedThisFrame() const;
    bool WasReleasedThisFrame() const;
    bool WasPerformedThisFrame() const;

    // The bindings of this action, in map order.
    std::vector<const InputBinding*> Bindings() const;
    // The controls the bindings resolve to on the input system's devices.
    std::vector<InputControl*> Controls() const;
    const InputControl* ActiveControl() const;

private:
    friend class InputActionMap;
    friend class InputActionAsset;
    friend class InputSystem;

    struct Bound {
        const InputBinding* binding;
        const std::vector<std::unique_ptr<InputProcessor>>* bindingProcessors;
        InputControl* control;
        float lastFloat = 0;
        Vector2 lastVector;
        float magnitude = 0;
        bool changed = false;
        bool live = false;  // passes the binding mask and device filter
    };
    struct Pending {
        InputActionAsset* asset;
        InputAction* action;
        InputActionPhase phase;
        int bound;
        double time;
    };

    template <typename T>
    T ReadAt(int bound) const {
        static_assert(std::is_same_v<T, float> || std::is_same_v<T, Vector2>,
                      "actions read float or Vector2");
        if (bound < 0 || bound >= static_cast<int>(bound_.size())) return T{};
        if constexpr (std::is_same_v<T, float>) {
            return ReadFloatAt(bound);
        } else {
            return ReadVector2At(bound);
        }
    }
    float ReadFloatAt(int bound) const;
    Vector2 ReadVector2At(int bound) const;

    // Takes the present state of the bound controls as the starting point.
    void Baseline();
    void ClearBindings() {
        bound_.clear();
        active_ = -1;
    }
    // Compares the controls with their last values and queues the resulting callbacks.
    void Evaluate(double time, unsigned long long update, std::vector<Pending>& out);
    void Emit(const Pending& pending);
    void SetTap(float duration, float slop) {
        tap_ = true;
        tapDuration_ = duration;
        tapSlop_ = slop;
    }

    InputActionMap* map_;
    std::string name_, id_;
    InputActionType type_;
    std::optional<ControlType> expectedControlType_;
    bool initialStateCheck_;
    std::vector<std::unique_ptr<InputProcessor>> processors_;

    bool tap_ = false;
    float tapDuration_ = -1, tapSlop_ = -1;  // negative: the input system's settings

    std::vector<Bound> bound_;
    bool enabled_ = false;
    InputActionPhase phase_ = InputActionPhase::Disabled;
    int active_ = -1;
    bool down_ = false;      // the button state the phases follow
    bool pressed_ = false;   // for IsPressed / WasPressedThisFrame
    bool tapSpent_ = false;  // the current press can no longer become a tap
    double tapStart_ = 0;
    std::optional<Vector2> tapOrigin_;
    unsigned long long pressedUpdate_ = 0, releasedUpdate_ = 0, performedUpdate_ = 0;
};

}  // namespace engine::input
