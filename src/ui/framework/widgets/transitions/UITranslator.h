#pragma once
// A slide between two places: the anchored positions of a show and a hide reference. One
// kept-alive tween is re-aimed and restarted for every show and hide; a hide deactivates the
// object when the slide ends. The tween is made paused when the component is created, so a
// panel stays where its designer put it until the first Show or Hide.
#include "engine/scene/Behaviour.h"
#include "engine/tween/AnimationCurve.h"
#include "engine/tween/Tween.h"
#include "ui/framework/widgets/transitions/IUiTransitioner.h"

namespace engine::ui {
class RectTransform;
}

namespace Voredude::View {

class UITranslator : public engine::Behaviour, public IUiTransitioner {
public:
    engine::Signal<bool>& OnFinished() override { return onFinished_; }
    bool IsShowing() const override { return isShowing_; }
    void SetIsShowing(bool value) { isShowing_ = value; }
    bool IsTransitioning() const override { return _tween.IsActive() && _tween.IsPlaying(); }
    void Hide() override;
    void Show() override;

    // Designer fields.
    engine::ui::RectTransform* _showReference = nullptr;
    engine::ui::RectTransform* _hideReference = nullptr;
    engine::tween::AnimationCurve _curve = engine::tween::AnimationCurve::EaseInOut(0, 0, 1, 1);
    float _duration = 0.25f;

protected:
    void Awake() override;

private:
    void SlideTo(const engine::ui::RectTransform* reference);
    void EndSlide();

    engine::tween::ValueTween<engine::Vector2> _tween;
    engine::ui::RectTransform* _rect = nullptr;
    bool isShowing_ = false;
    engine::Signal<bool> onFinished_;
};

}  // namespace Voredude::View
