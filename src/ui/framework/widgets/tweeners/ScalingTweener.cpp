/*
 * Scales the object between two values and raises OnCompleted through Complete.
 */
#include "ui/framework/widgets/tweeners/ScalingTweener.h"

#include "engine/scene/GameObject.h"
#include "engine/tween/TweenExtensions.h"

namespace Voredude::UI::Tweeners {

engine::tween::Tween ScalingTweener::Play() {
    auto tween = engine::tween::Scale(&GetGameObject(), _endValue, _duration)
                     .From(_startValue)
                     .SetEase(_ease)
                     .SetLoops(_loops, _loopType)
                     .OnComplete([this] { Complete(); });
    SetTween(tween);
    return tween;
}

void ScalingTweener::Setup() {
    Tweener::Setup();
    // Applies even when _playOnAwake is off, so the object waits for Play at its start scale.
    GetGameObject().SetLocalScale(_startValue);
}

}  // namespace Voredude::UI::Tweeners
