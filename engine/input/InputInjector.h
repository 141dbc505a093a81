#pragma once
// Synthetic input for headless runs and tests: mouse, touch and key events at screen points
// (pixels, origin bottom-left, y up). Each call queues events that the next input update (the
// next engine frame) applies, in the order they were made.
#include <cstdint>

#include "engine/core/Math.h"
#include "engine/input/InputEvent.h"

namespace engine::input {

class InputSystem;

class InputInjector {
public:
    // Feeds the given system (by default the current one).
    explicit InputInjector(InputSystem* system = nullptr);

    void MouseMove(Vector2 screen);
    // Moves the mouse to the point, then presses / releases the left button there.
    void MousePress(Vector2 screen);
    void MouseRelease(Vector2 screen);
    // Wheel notches; positive y scrolls up.
    void MouseScroll(float y);

    // A finger by any id (as SDL numbers fingers); it keeps its slot until released.
    void TouchPress(int64_t fingerId, Vector2 screen);
    void TouchMove(int64_t fingerId, Vector2 screen);
    void TouchRelease(int64_t fingerId, Vector2 screen);

    void KeyDown(Key key);
    void KeyUp(Key key);

private:
    InputSystem& System() const;
    void Queue(InputEvent e) const;
    InputSystem* system_;
};

}  // namespace engine::input
