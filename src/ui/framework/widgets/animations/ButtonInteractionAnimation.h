#pragma once
// Press feedback of a button: on pointer down it shrinks to `_buttonPressedScale` and tints
// its images to `_pressedColor`; on pointer up it goes back to scale 1 and `_defaultColor`.
#include "engine/core/Math.h"
#include "engine/scene/Behaviour.h"
#include "engine/tween/Tween.h"
#include "engine/ui/EventInterfaces.h"

namespace engine::ui {
class Graphic;
class RectTransform;
}  // namespace engine::ui

class ButtonInteractionAnimation : public engine::Behaviour,
                                   public engine::ui::IPointerDownHandler,
                                   public engine::ui::IPointerUpHandler {
public:
    void OnPointerDown(engine::ui::PointerEventData& data) override;
    void OnPointerUp(engine::ui::PointerEventData& data) override;

    // Designer fields.
    engine::ui::RectTransform* _buttonRect = nullptr;
    engine::ui::Graphic* _buttonBackgroundImage = nullptr;
    engine::ui::Graphic* _buttonIconImage = nullptr;   // optional
    engine::ui::Graphic* _buttonLabelImage = nullptr;  // optional
    // Animation Params:
    float _scaleTime = 0.2f;
    float _buttonPressedScale = 0.95f;
    engine::Color _defaultColor = engine::Color::White();
    engine::Color _pressedColor = engine::Color::White();

protected:
    void Start() override;

private:
    void Animate(float scale, engine::Color color, engine::tween::Ease ease);
    engine::tween::Sequence sequence_;
};
