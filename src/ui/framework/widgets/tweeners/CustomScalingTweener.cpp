/*
 * Builds the scale tween with its curve and loops, and keeps it so that Tween() can hand it out
 * later.
 */
#include "ui/framework/widgets/tweeners/CustomScalingTweener.h"

#include "engine/scene/GameObject.h"
#include "engine/tween/TweenExtensions.h"

namespace Voredude::UI::Tweeners {

engine::tween::Tween CustomScalingTweener::Play() {
    tween_ = engine::tween::Scale(&GetGameObject(), _endValue, _duration)
                 .From(_startValue)
                 .SetEase(_animationCurve)
                 .SetLoops(_loops, _loopType);
    return tween_;
}

}  // namespace Voredude::UI::Tweeners
