#pragma once
// The input system: the devices (mouse, keyboard, touch screen), the queue of raw events and
// the per-frame update that turns them into action callbacks.
//
// Once per frame, from an engine pre-update hook: per-frame values (deltas, wheel, tap pulses)
// go back to zero; then every queued event is applied to its device in arrival order, and after
// each one every enabled action compares its controls and runs its callbacks. Events come from
// the desktop window (AttachTo) or from an InputInjector; both land in the same queue.
//
// Positions are screen pixels of the screen size in the settings (the design size by
// default), origin bottom-left, y up. Window mouse coordinates are scaled to it; SDL's normalised
// finger coordinates are multiplied by it. Time is the engine's unscaled time, so a pause (time
// scale 0) does not stop taps from timing out.
#include <memory>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Signal.h"
#include "engine/input/InputControl.h"
#include "engine/input/InputEvent.h"
#include "engine/render/Screen.h"

union SDL_Event;
struct SDL_Window;

namespace engine {
class Engine;
class SdlPlatform;
}  // namespace engine

namespace engine::input {

class InputActionAsset;

struct InputSettings {
    Vector2 screenSize = DesignSize();
    // A button control counts as pressed from this actuation on.
    float buttonPressPoint = 0.5f;
    // A tap is a press released within this time (seconds)...
    float tapMaxDuration = 0.2f;
    // ...that never moved further than this from where it came down (screen pixels).
    float tapSlopPixels = 20.0f;
};

class InputSystem {
public:
    // Becomes the current input system. With an engine it updates from the engine's pre-update
    // hook; without one the owner calls Update.
    explicit InputSystem(Engine* engine, InputSettings settings = {});
    ~InputSystem();
    InputSystem(const InputSystem&) = delete;
    InputSystem& operator=(const InputSystem&) = delete;

    static InputSystem* Current();

    const InputSettings& Settings() const { return settings_; }
    void SetScreenSize(Vector2 pixels) { settings_.screenSize = pixels; }

    Mouse& GetMouse() { return *mouse_; }
    Keyboard& GetKeyboard() { return *keyboard_; }
    Touchscreen& GetTouchscreen() { return *touchscreen_; }
    std::vector<InputDevice*> Devices() const;
    InputDevice* FindDevice(std::string_view layout) const;
    // The controls a binding path names: "<Layout>/control/path", "*/control/path",
    // "<Layout>/{Usage}" or "*/{Usage}". An unknown path names none.
    std::vector<InputControl*> ResolveControls(std::string_view path) const;

    // Queued for the next update.
    void QueueEvent(const InputEvent& event) { queue_.push_back(event); }
    size_t QueuedEventCount() const { return queue_.size(); }

    // Feeds the window's events into the queue. The mouse events SDL makes up from touches are
    // dropped, so a finger is never seen twice; the mouse itself feeds the Mouse device.
    void AttachTo(SdlPlatform& platform);
    void HandleSdlEvent(const SDL_Event& event, Vector2 windowSize);

    // One frame of input at the given time (seconds).
    void Update(double time);
    unsigned long long UpdateCount() const { return updateCount_; }
    double Time() const { return time_; }

private:
    friend class InputActionAsset;
    void Register(InputActionAsset* asset);
    void Unregister(InputActionAsset* asset);
    void ResetFrameValues();
    void Apply(const InputEvent& event);
    void EvaluateActions();
    int SlotOf(int64_t fingerId) const;

    InputSettings settings_;
    std::unique_ptr<Mouse> mouse_;
    std::unique_ptr<Keyboard> keyboard_;
    std::unique_ptr<Touchscreen> touchscreen_;
    std::vector<InputEvent> queue_;
    std::vector<InputActionAsset*> assets_;
    ScopedConnection hook_;
    ScopedConnection platformEvents_;
    SDL_Window* window_ = nullptr;
    double time_ = 0;
    unsigned long long updateCount_ = 0;
    InputSystem* previous_ = nullptr;
};

}  // namespace engine::input
