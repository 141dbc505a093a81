/*
 * Moves a rect between two anchored positions; Play puts it back at the start first, so a replay
 * does not begin where the last one ended.
 */
#include "ui/framework/widgets/tweeners/MoveTweener.h"

#include "engine/tween/UiTweens.h"
#include "engine/ui/RectTransform.h"

namespace Voredude::UI::Tweeners {

engine::tween::Tween MoveTweener::Play() {
    if (_rectTransform) _rectTransform->SetAnchoredPosition(_startValue);
    auto tween = engine::tween::AnchorPos(_rectTransform, _endValue, _duration)
                     .SetEase(_ease)
                     .SetLoops(_loops, _loopType)
                     .OnComplete([this] { Complete(); });
    SetTween(tween);
    return tween;
}

void MoveTweener::Setup() {
    // The base may already Play here; the start value set below is the one Play used.
    Tweener::Setup();
    if (_rectTransform) _rectTransform->SetAnchoredPosition(_startValue);
}

}  // namespace Voredude::UI::Tweeners
