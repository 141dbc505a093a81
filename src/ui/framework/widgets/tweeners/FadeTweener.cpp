#include "ui/framework/widgets/tweeners/FadeTweener.h"

#include "engine/tween/UiTweens.h"
#include "engine/ui/CanvasGroup.h"

namespace Voredude::UI::Tweeners {

engine::tween::Tween FadeTweener::Play() {
    auto tween = engine::tween::Fade(_canvasGroup, _endValue, _duration).OnComplete([this] { Complete(); });
    SetTween(tween);
    return tween;
}

void FadeTweener::Setup() {
    Tweener::Setup();
    // The tween reads its start when it first moves, so it starts from here.
    if (_canvasGroup) _canvasGroup->SetAlpha(_startValue);
}

}  // namespace Voredude::UI::Tweeners
