#pragma once
// Feeds the window's mouse and touch events to the UI event system, mapped from window
// coordinates to screen points of the design screen. The left mouse button acts as one touch;
// the mouse events SDL makes up from touches are skipped (the touches come on their own).
#include "engine/core/Signal.h"

namespace engine {
class SdlPlatform;
}

namespace engine::ui {

class SdlPointerInput {
public:
    explicit SdlPointerInput(SdlPlatform& platform);

private:
    ScopedConnection connection_;
};

}  // namespace engine::ui
