#pragma once
// Scales its own object from `_startValue` to `_endValue`, with the tweener's ease and loops;
// the tween's target is the object.
#include "engine/core/Math.h"
#include "engine/tween/TweenCore.h"
#include "ui/framework/widgets/tweeners/Tweener.h"

namespace Voredude::UI::Tweeners {

class ScalingTweener : public Tweener {
public:
    engine::tween::Tween Play() override;
    void Setup() override;

    // Designer fields. Scaling Tweener:
    engine::tween::LoopType _loopType = engine::tween::LoopType::Restart;
    engine::Vector3 _startValue{1, 1, 1};
    engine::Vector3 _endValue{1, 1, 1};
};

}  // namespace Voredude::UI::Tweeners
