#pragma once
// The screen as the layout sees it: size in pixels, orientation, and the safe area (the part
// not covered by notches and rounded corners), a pixel rectangle with its origin at the bottom
// left. The desktop has no notches: the safe area is the whole screen unless configured, which
// tests and the device preview do.
#include "engine/core/Math.h"

namespace Voredude::Utilities {

enum class ScreenOrientation { Portrait, PortraitUpsideDown, LandscapeLeft, LandscapeRight };

struct ScreenSafeArea {
    static float Width();
    static float Height();
    static engine::Rect SafeArea();
    static ScreenOrientation Orientation();

    // A screen of this size and orientation; the safe area becomes the whole screen.
    static void Configure(float width, float height, ScreenOrientation orientation);
    static void SetSafeArea(engine::Rect safeArea);
    // Back to the desktop default: the 1080x1920 design size, portrait, no insets.
    static void Reset();
};

}  // namespace Voredude::Utilities
