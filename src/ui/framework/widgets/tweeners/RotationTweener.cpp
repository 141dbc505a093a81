/*
 * Builds a relative turn and keeps it through SetTween; only the z part of _endValue is read, and
 * loops always restart.
 */
#include "ui/framework/widgets/tweeners/RotationTweener.h"

namespace Voredude::UI::Tweeners {

engine::tween::Tween RotationTweener::Play() {
    auto tween = engine::tween::Rotate(&GetGameObject(), _endValue.z, _duration, _rotateMode)
                     .SetRelative()
                     .SetEase(_ease)
                     .SetLoops(_loops, engine::tween::LoopType::Restart);
    SetTween(tween);
    return tween;
}

}  // namespace Voredude::UI::Tweeners
