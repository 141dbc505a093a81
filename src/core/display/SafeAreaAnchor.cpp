/*
 * Converts the safe area from pixels to fractions of the screen and hands them to the rectangle as
 * anchors, once in Awake and then whenever Update sees a new orientation.
 */
#include "core/display/SafeAreaAnchor.h"

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"

namespace Voredude::Utilities {

void SafeAreaAnchor::Awake() {
    rectTransform = GetComponent<engine::ui::RectTransform>();
    if (!rectTransform) engine::Log::Error("SafeAreaAnchor needs a rectangle on its object");
    lastOrientation = ScreenSafeArea::Orientation();
    Anchor();
}

void SafeAreaAnchor::Update(float) {
    ScreenOrientation orientation = ScreenSafeArea::Orientation();
    if (orientation == lastOrientation) return;
    lastOrientation = orientation;
    Anchor();
}

void SafeAreaAnchor::Anchor() {
    safeArea = ScreenSafeArea::SafeArea();
    float width = ScreenSafeArea::Width();
    float height = ScreenSafeArea::Height();
    // A screen without a size would mean dividing by zero, so the previous anchors stay.
    if (width <= 0 || height <= 0) return;
    // A bottom inset of 96 on a height of 1920 gives a lower anchor of 0.05.
    anchorMin = {safeArea.x / width, safeArea.y / height};
    anchorMax = {(safeArea.x + safeArea.width) / width, (safeArea.y + safeArea.height) / height};
    if (rectTransform) {
        rectTransform->SetAnchors(anchorMin, anchorMax);
    }
}

}  // namespace Voredude::Utilities
