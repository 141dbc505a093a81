#pragma once
// Whether the application has the player's focus: the window platform reports the window's focus
// changes here; a headless run keeps the focus. Tests and tools may set it.
#include "engine/core/Signal.h"

namespace engine {

class ApplicationFocus {
public:
    // Raised with the new state, only when it changes.
    static Signal<bool>& OnFocusChanged();
    static bool HasFocus();
    static void Set(bool hasFocus);
};

}  // namespace engine
