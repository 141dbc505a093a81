/*
 * Runs the press and release feedback through one shared sequence, which each pointer event
 * replaces. Start puts the colours and the scale at their released values, the same ones that
 * pointer up returns to.
 */
#include "ui/framework/widgets/animations/ButtonInteractionAnimation.h"

#include "engine/scene/GameObject.h"
#include "engine/tween/TweenExtensions.h"
#include "engine/tween/UiTweens.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

using namespace engine::tween;

void ButtonInteractionAnimation::Start() {
    for (auto* image : {_buttonBackgroundImage, _buttonIconImage, _buttonLabelImage}) {
        if (image) image->SetColor(_defaultColor);
    }
    if (_buttonRect) _buttonRect->GetGameObject().SetLocalScale({1, 1, 1});
}

void ButtonInteractionAnimation::OnPointerDown(engine::ui::PointerEventData&) {
    Animate(_buttonPressedScale, _pressedColor, Ease::OutQuad);
}

void ButtonInteractionAnimation::OnPointerUp(engine::ui::PointerEventData&) {
    Animate(1.0f, _defaultColor, Ease::InQuad);
}

void ButtonInteractionAnimation::Animate(float scale, engine::Color color, Ease ease) {
    // A quick tap releases the button before the press has finished; without the kill both
    // sequences would write scale and colour at once.
    sequence_.Kill();
    sequence_ = NewSequence();
    if (_buttonRect) sequence_.Append(Scale(&_buttonRect->GetGameObject(), scale, _scaleTime).SetEase(ease));
    for (auto* image : {_buttonBackgroundImage, _buttonIconImage, _buttonLabelImage}) {
        // Inserted at 0, the colours run alongside the scale instead of after it.
        if (image) sequence_.Insert(0, engine::tween::ColorTo(image, color, _scaleTime).SetEase(ease));
    }
    sequence_.SetLink(&GetGameObject());
}
