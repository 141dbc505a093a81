/*
 * Holds the settings of a scale tween that runs when Play is called, outside the Tweener base and
 * its Setup.
 */
#pragma once
// A stand-alone scale tween eased by a curve; no completion event.
#include "engine/core/Math.h"
#include "engine/scene/Behaviour.h"
#include "engine/tween/AnimationCurve.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenCore.h"

namespace Voredude::UI::Tweeners {

class CustomScalingTweener : public engine::Behaviour {
public:
    engine::tween::Tween Play();
    // The tween from the last Play, default-constructed until then.
    const engine::tween::Tween& Tween() const { return tween_; }

    // Designer fields.
    float _duration = 1;
    engine::tween::AnimationCurve _animationCurve = engine::tween::AnimationCurve::EaseInOut(0, 0, 1, 1);
    int _loops = 1;
    engine::tween::LoopType _loopType = engine::tween::LoopType::Restart;
    // Start and end are equal by default, so nothing visibly scales until one is changed.
    engine::Vector3 _startValue{1, 1, 1};
    engine::Vector3 _endValue{1, 1, 1};

private:
    engine::tween::Tween tween_;
};

}  // namespace Voredude::UI::Tweeners
