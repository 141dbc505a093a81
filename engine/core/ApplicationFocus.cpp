/*
 * Keeps one process-wide focus flag, true at start, and stores each change before emitting it, so
 * handlers calling HasFocus see the new state.
 */
#include "engine/core/ApplicationFocus.h"

namespace engine {

namespace {

bool gHasFocus = true;

}  // namespace

Signal<bool>& ApplicationFocus::OnFocusChanged() {
    static Signal<bool> signal;
    return signal;
}

bool ApplicationFocus::HasFocus() {
    return gHasFocus;
}

void ApplicationFocus::Set(bool hasFocus) {
    if (hasFocus == gHasFocus) return;
    gHasFocus = hasFocus;
    OnFocusChanged().Emit(hasFocus);
}

}  // namespace engine
