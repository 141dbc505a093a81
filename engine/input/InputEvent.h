#pragma once
// One raw input event in screen pixels (origin bottom-left, y up), queued for the next update.
#include <cstdint>

#include "engine/core/Math.h"

namespace engine::input {

enum class Key { Escape, Back };

struct InputEvent {
    enum class Kind { MouseMove, MouseButton, MouseScroll, TouchDown, TouchMove, TouchUp, KeyDown, KeyUp };
    Kind kind = Kind::MouseMove;
    Vector2 position;      // mouse and touch
    Vector2 scroll;        // wheel notches
    bool down = false;     // mouse button
    int64_t fingerId = 0;  // touch
    Key key = Key::Escape;
};

}  // namespace engine::input
