#include "ui/framework/widgets/tweeners/FadeTweener.h"

#include "engine/ui/CanvasGroup.h"
#include "ui/framework/widgets/UiTweens.h"

namespace Voredude::UI::Tweeners {

engine::tween::Tween FadeTweener::Play() {
    auto tween =
        UiTweens::FadeCanvasGroup(_canvasGroup, _endValue, _duration).OnComplete([this] { Complete(); });
    SetTween(tween);
    return tween;
}

void FadeTweener::Setup() {
    Tweener::Setup();
    // The tween reads its start when it first moves, so it starts from here.
    if (_canvasGroup) _canvasGroup->SetAlpha(_startValue);
}

}  // namespace Voredude::UI::Tweeners
