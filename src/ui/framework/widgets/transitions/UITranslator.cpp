/*
 * Slides a rect between two anchored places with one tween built in Awake. Show and Hide set the
 * wanted state, then SlideTo aims the tween from where the rect is now, so a slide can turn back
 * midway; EndSlide reads that state at the end.
 */
#include "ui/framework/widgets/transitions/UITranslator.h"

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/UiTweens.h"
#include "engine/ui/RectTransform.h"

namespace Voredude::View {

namespace {
// A missing reference counts as the zero position.
engine::Vector2 PlaceOf(const engine::ui::RectTransform* reference) {
    return reference ? reference->AnchoredPosition() : engine::Vector2{};
}
}  // namespace

void UITranslator::Awake() {
    _rect = engine::ui::RectTransform::Of(&GetGameObject());
    if (!_rect) {
        engine::Log::Error(GetGameObject().Name() +
                           " has a UITranslator component, but it doesn't have a RectTransform!");
        return;
    }
    _tween = engine::tween::AnchorPos(_rect, PlaceOf(_hideReference), _duration);
    // With auto-kill off the tween outlives its first completion, which SlideTo needs to restart
    // it.
    _tween.SetEase(_curve).SetAutoKill(false).SetLink(&GetGameObject()).OnComplete([this] { EndSlide(); });
    _tween.Pause();
}

void UITranslator::Show() {
    GetGameObject().SetActive(true);
    isShowing_ = true;
    SlideTo(_showReference);
}

void UITranslator::Hide() {
    isShowing_ = false;
    SlideTo(_hideReference);
}

void UITranslator::SlideTo(const engine::ui::RectTransform* reference) {
    if (!_rect) return;
    _tween.ChangeValues(_rect->AnchoredPosition(), PlaceOf(reference));
    _tween.Restart();
}

void UITranslator::EndSlide() {
    // Listeners of a finished hide find the object already inactive, the reverse of Fader's order.
    if (!isShowing_) GetGameObject().SetActive(false);
    onFinished_.Emit(isShowing_);
}

}  // namespace Voredude::View
