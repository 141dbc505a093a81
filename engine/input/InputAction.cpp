/*
 * Turns the polled state of bound controls into Started, Performed and Canceled callbacks.
 * Evaluate compares the live controls with the values stored last time, moves the phase and
 * appends Pending records; Emit later turns one such record into a signal call. The shared table
 * is bound_: active_, Pending.bound and the context's bound_ are indexes into it, with -1 for
 * none. Enable must come first, because Evaluate returns at once for a disabled action. Disable
 * bypasses the queue and sends its Canceled directly.
 */
#include "engine/input/InputAction.h"

#include <stdexcept>

#include "engine/input/InputActionAsset.h"
#include "engine/input/InputActionMap.h"
#include "engine/input/InputProcessor.h"
#include "engine/input/InputSystem.h"

namespace engine::input {

const char* InputActionPhaseName(InputActionPhase phase) {
    switch (phase) {
        case InputActionPhase::Disabled:
            return "Disabled";
        case InputActionPhase::Waiting:
            return "Waiting";
        case InputActionPhase::Started:
            return "Started";
        case InputActionPhase::Performed:
            return "Performed";
        case InputActionPhase::Canceled:
            return "Canceled";
    }
    // Reached only by a value outside the enum.
    return "?";
}

// The context holds an index, not a pointer, so the lookup happens at the time of the call: once
// ClearBindings has emptied the table, the result is null.
const InputControl* InputAction::CallbackContext::control() const {
    if (bound_ < 0 || bound_ >= static_cast<int>(action_->bound_.size())) return nullptr;
    return action_->bound_[bound_].control;
}

InputAction::InputAction(InputActionMap& map, std::string name, std::string id, InputActionType type,
                         std::optional<ControlType> expectedControlType, bool initialStateCheck)
    : map_(&map),
      name_(std::move(name)),
      id_(std::move(id)),
      type_(type),
      expectedControlType_(expectedControlType),
      initialStateCheck_(initialStateCheck) {}

// Defined here because the header only declares InputProcessor, and destroying the unique_ptr list
// needs the complete type.
InputAction::~InputAction() = default;

namespace {
// Runs the list in order, each step taking the previous result. A processor for the other value
// type fails the cast and is skipped, so a float processor leaves a Vector2 as it was.
template <typename T>
T ApplyProcessors(T value, const std::vector<std::unique_ptr<InputProcessor>>& processors,
                  const InputControl* control) {
    for (auto& p : processors) {
        if (auto* typed = dynamic_cast<InputProcessorOf<T>*>(p.get())) value = typed->Process(value, control);
    }
    return value;
}
}  // namespace

// The index is not checked here; ReadAt does that first. Binding processors run before the
// action's, and the order matters: for 0.6, a binding step that doubles followed by an action step
// that caps at 1 gives 1, while the reverse would give 1.2.
float InputAction::ReadFloatAt(int index) const {
    const Bound& b = bound_[index];
    float value = b.control->ReadFloat();
    value = ApplyProcessors(value, *b.bindingProcessors, b.control);
    return ApplyProcessors(value, processors_, b.control);
}

Vector2 InputAction::ReadVector2At(int index) const {
    const Bound& b = bound_[index];
    Vector2 value = b.control->ReadVector2();
    value = ApplyProcessors(value, *b.bindingProcessors, b.control);
    return ApplyProcessors(value, processors_, b.control);
}

void InputAction::Enable() {
    if (enabled_) return;
    // Attaching may fill bound_, which Baseline reads below. As enabled_ is still false, Resolve
    // skips this action and the baseline is taken once. With no system yet, a later attach takes
    // it.
    map_->Asset().AttachIfNeeded();
    enabled_ = true;
    phase_ = InputActionPhase::Waiting;
    Baseline();
}

void InputAction::Disable() {
    if (!enabled_) return;
    // Must be read before phase_ is overwritten, as InProgress looks only at the phase.
    bool wasInProgress = InProgress();
    enabled_ = false;
    phase_ = InputActionPhase::Disabled;
    active_ = -1;
    down_ = pressed_ = tapSpent_ = false;
    if (wasInProgress) {
        // The state is fully reset before the signal goes out and nothing is written after it, so
        // a handler that calls Enable again is not undone. The context keeps index -1 and
        // therefore reads as a default value.
        CallbackContext context;
        context.action_ = this;
        context.phase_ = InputActionPhase::Canceled;
        auto* system = map_->Asset().System();
        context.time_ = system ? system->Time() : 0;
        Canceled.Emit(context);
    }
}

bool InputAction::WasPressedThisFrame() const {
    auto* system = map_->Asset().System();
    // Stamp 0 means "never": without that test a new action would report a press while the update
    // count is still 0.
    return enabled_ && system && pressedUpdate_ != 0 && pressedUpdate_ == system->UpdateCount();
}

bool InputAction::WasReleasedThisFrame() const {
    auto* system = map_->Asset().System();
    return enabled_ && system && releasedUpdate_ != 0 && releasedUpdate_ == system->UpdateCount();
}

bool InputAction::WasPerformedThisFrame() const {
    auto* system = map_->Asset().System();
    return enabled_ && system && performedUpdate_ != 0 && performedUpdate_ == system->UpdateCount();
}

// Compares names exactly, which works because FromJson stores the action's own spelling in each
// binding. The pointers lead into the map's list and last only as long as its elements stay put.
std::vector<const InputBinding*> InputAction::Bindings() const {
    std::vector<const InputBinding*> out;
    for (auto& b : map_->Bindings()) {
        if (b.action == name_) out.push_back(&b);
    }
    return out;
}

// Has one entry per binding and control, so a control reached through two bindings appears twice.
// Controls shut out by the mask or device filter are included.
std::vector<InputControl*> InputAction::Controls() const {
    std::vector<InputControl*> out;
    for (auto& b : bound_) out.push_back(b.control);
    return out;
}

const InputControl* InputAction::ActiveControl() const {
    return InProgress() && active_ >= 0 ? bound_[active_].control : nullptr;
}

void InputAction::Baseline() {
    auto* system = map_->Asset().System();
    float pressPoint = system ? system->Settings().buttonPressPoint : 0.5f;
    bool anyPressed = false;
    for (auto& b : bound_) {
        bool vector = b.control->Type() == ControlType::Vector2;
        if (initialStateCheck_) {
            // Start from the defaults, so that a control already away from its default counts
            // as a change at the next update.
            b.lastFloat = 0;
            b.lastVector = {};
        } else if (vector) {
            b.lastVector = b.control->ReadVector2();
        } else {
            b.lastFloat = b.control->ReadFloat();
        }
        if (b.live && b.control->Magnitude() >= pressPoint) anyPressed = true;
    }
    active_ = -1;
    // With the initial state check these two differ for a button already held: pressed_ is true,
    // so no press is stamped, but down_ is false, so the next Evaluate starts the action. Without
    // the check both are true and the button must be released first.
    pressed_ = anyPressed;
    down_ = initialStateCheck_ ? false : anyPressed;
    // A press that began before the action was enabled never becomes a tap.
    tapSpent_ = down_;
}

// Needs an attached asset, since the settings are read straight through the system pointer. Phase,
// active_ and stamps change here, before the queued callbacks run, so a handler sees the action's
// final state while its context carries the recorded phase.
void InputAction::Evaluate(double time, unsigned long long update, std::vector<Pending>& out) {
    if (!enabled_) return;
    auto* system = map_->Asset().System();
    const InputSettings& settings = system->Settings();
    auto push = [&](InputActionPhase phase, int bound) {
        out.push_back({&map_->Asset(), this, phase, bound, time});
    };

    int firstPressed = -1;
    for (size_t i = 0; i < bound_.size(); ++i) {
        Bound& b = bound_[i];
        // Cleared before the live test, so that a filtered control counts as unchanged and at rest
        // in the branches below.
        b.changed = false;
        b.magnitude = 0;
        if (!b.live) continue;
        if (b.control->Type() == ControlType::Vector2) {
            Vector2 v = b.control->ReadVector2();
            b.changed = !(v == b.lastVector);
            b.lastVector = v;
        } else {
            float f = b.control->ReadFloat();
            b.changed = f != b.lastFloat;
            b.lastFloat = f;
        }
        b.magnitude = b.control->Magnitude();
        // The lowest index wins when several controls are past the press point.
        if (firstPressed < 0 && b.magnitude >= settings.buttonPressPoint) firstPressed = static_cast<int>(i);
    }
    // The action counts as pressed while any live control is. If B goes down while A is held and A
    // is then released, neither a release nor a new press is stamped.
    bool pressedNow = firstPressed >= 0;
    if (pressedNow && !pressed_) pressedUpdate_ = update;
    if (!pressedNow && pressed_) releasedUpdate_ = update;
    pressed_ = pressedNow;

    switch (type_) {
        case InputActionType::PassThrough:
            // Each changed control gets its own record: two changes in one update give two
            // Performed callbacks, and active_ ends on the later index.
            for (size_t i = 0; i < bound_.size(); ++i) {
                if (!bound_[i].changed) continue;
                active_ = static_cast<int>(i);
                phase_ = InputActionPhase::Performed;
                performedUpdate_ = update;
                push(InputActionPhase::Performed, active_);
            }
            break;

        case InputActionType::Value: {
            // The driving control keeps the action while it is off its default, even if another
            // one is pushed further.
            if (active_ >= 0 && bound_[active_].live && bound_[active_].magnitude > 0) {
                if (bound_[active_].changed) {
                    performedUpdate_ = update;
                    push(InputActionPhase::Performed, active_);
                }
                break;
            }
            // The driving control is back at its default (or there was none): the first other
            // actuated control takes over, or the action ends.
            int next = -1;
            for (size_t i = 0; i < bound_.size(); ++i) {
                const Bound& b = bound_[i];
                // A waiting action needs a change, so a stick held since before Enable does not
                // start it without the initial state check. During a handover a steady control is
                // enough.
                if (b.live && b.magnitude > 0 && (b.changed || InProgress())) {
                    next = static_cast<int>(i);
                    break;
                }
            }
            if (next >= 0) {
                bool wasWaiting = !InProgress();
                active_ = next;
                // A handover sends only Performed; Started marks the step out of waiting.
                if (wasWaiting) push(InputActionPhase::Started, active_);
                phase_ = InputActionPhase::Performed;
                performedUpdate_ = update;
                push(InputActionPhase::Performed, active_);
            } else if (InProgress()) {
                push(InputActionPhase::Canceled, active_);
                phase_ = InputActionPhase::Waiting;
                active_ = -1;
            }
            break;
        }

        case InputActionType::Button: {
            float maxDuration = tapDuration_ >= 0 ? tapDuration_ : settings.tapMaxDuration;
            float slop = tapSlop_ >= 0 ? tapSlop_ : settings.tapSlopPixels;
            auto tapExceeded = [&] {
                // The margin absorbs rounding, so a release right at the limit still counts. For a
                // limit of 0.25, 0.25 s passes and 0.26 s does not.
                if (time - tapStart_ > maxDuration + 1e-9) return true;
                if (tapOrigin_ && active_ >= 0) {
                    // Measured straight from the press position, not along the path: from
                    // (100,100) to (106,108) is 10, which a slop of 10 still allows. A control
                    // without a pointer position is limited by time alone.
                    auto now = bound_[active_].control->PointerPosition();
                    if (now && Vector2::Distance(*now, *tapOrigin_) > slop) return true;
                }
                return false;
            };
            if (pressedNow && !down_) {
                down_ = true;
                if (!tap_) {
                    active_ = firstPressed;
                    push(InputActionPhase::Started, active_);
                    phase_ = InputActionPhase::Performed;
                    performedUpdate_ = update;
                    push(InputActionPhase::Performed, active_);
                } else if (!tapSpent_) {
                    active_ = firstPressed;
                    tapStart_ = time;
                    tapOrigin_ = bound_[active_].control->PointerPosition();
                    phase_ = InputActionPhase::Started;
                    push(InputActionPhase::Started, active_);
                }
            } else if (!pressedNow && down_) {
                down_ = false;
                if (!tap_) {
                    // A press held since before Enable never started the action, so its release
                    // sends no Canceled.
                    if (InProgress()) push(InputActionPhase::Canceled, active_);
                    phase_ = InputActionPhase::Waiting;
                    active_ = -1;
                } else {
                    if (phase_ == InputActionPhase::Started) {
                        // Checked again on release, because the limit may have been passed since
                        // the last update.
                        if (tapExceeded()) {
                            push(InputActionPhase::Canceled, active_);
                        } else {
                            performedUpdate_ = update;
                            push(InputActionPhase::Performed, active_);
                        }
                        // A tap goes from Started straight to Waiting, so InProgress is already
                        // false when its Performed callback runs.
                        phase_ = InputActionPhase::Waiting;
                        active_ = -1;
                    }
                    tapSpent_ = false;
                }
            } else if (tap_ && down_ && phase_ == InputActionPhase::Started && tapExceeded()) {
                // Held too long or dragged: no tap; the rest of this press is ignored.
                push(InputActionPhase::Canceled, active_);
                phase_ = InputActionPhase::Waiting;
                active_ = -1;
                tapSpent_ = true;
            }
            break;
        }
    }
}

void InputAction::Emit(const Pending& pending) {
    CallbackContext context;
    context.action_ = this;
    context.phase_ = pending.phase;
    context.bound_ = pending.bound;
    context.time_ = pending.time;
    switch (pending.phase) {
        case InputActionPhase::Started:
            Started.Emit(context);
            break;
        case InputActionPhase::Performed:
            Performed.Emit(context);
            break;
        case InputActionPhase::Canceled:
            Canceled.Emit(context);
            break;
        default:
            break;
    }
}

}  // namespace engine::input
