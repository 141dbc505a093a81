/*
 * Keeps one process-wide screen description that the static getters read and that Configure,
 * SetSafeArea and Reset change.
 */
#include "core/display/ScreenSafeArea.h"

namespace Voredude::Utilities {

namespace {

struct ScreenState {
    float width = 1080;
    float height = 1920;
    ScreenOrientation orientation = ScreenOrientation::Portrait;
    engine::Rect safeArea{0, 0, 1080, 1920};
};

// Built on the first call, so other static objects can ask for it during start-up.
ScreenState& State() {
    static ScreenState state;
    return state;
}

}  // namespace

float ScreenSafeArea::Width() {
    return State().width;
}
float ScreenSafeArea::Height() {
    return State().height;
}
engine::Rect ScreenSafeArea::SafeArea() {
    return State().safeArea;
}
ScreenOrientation ScreenSafeArea::Orientation() {
    return State().orientation;
}

void ScreenSafeArea::Configure(float width, float height, ScreenOrientation orientation) {
    // This replaces the safe area too, so a custom one has to be set after Configure.
    State() = {width, height, orientation, engine::Rect(0, 0, width, height)};
}

void ScreenSafeArea::SetSafeArea(engine::Rect safeArea) {
    State().safeArea = safeArea;
}

void ScreenSafeArea::Reset() {
    State() = ScreenState{};
}

}  // namespace Voredude::Utilities
