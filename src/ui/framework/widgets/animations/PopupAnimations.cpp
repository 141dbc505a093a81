/*
 * Scales the popup between zero and full size, afresh each time its object is enabled.
 */
#include "ui/framework/widgets/animations/PopupAnimations.h"

#include "engine/scene/GameObject.h"
#include "engine/tween/TweenExtensions.h"

using namespace engine::tween;

void PopupAnimations::OnEnable() {
    if (!_popupRect) return;
    _popupRect->SetLocalScale(kStartScale);
    Scale(_popupRect, 1.0f, _openTime).SetEase(_openEaseType);
}

Tween PopupAnimations::CloseAnimation() {
    if (!_popupRect) return {};
    // Closing starts from full size, even if the opening had not finished.
    _popupRect->SetLocalScale({1, 1, 1});
    return Scale(_popupRect, kStartScale, _closeTime).SetEase(_closeEaseType);
}
