#pragma once
// The endless idle loop of the ad-gift button: after a start delay the base pulses twice,
// then the icon stretches (each axis on its own curve) and rises 10 units while the
// highlight sweeps to its end place; after 0.3 s the loop starts again from the start values.
#include "engine/core/Math.h"
#include "engine/scene/Behaviour.h"
#include "engine/tween/AnimationCurve.h"
#include "engine/tween/Tween.h"

namespace engine {
class GameObject;
}

class IdleAdGiftButtonAnimation : public engine::Behaviour {
public:
    const engine::tween::Sequence& Loop() const { return loop_; }

    // Designer fields. Objects:
    engine::GameObject* _buttonBase = nullptr;  // optional
    engine::GameObject* _buttonIcon = nullptr;
    engine::GameObject* _highlight = nullptr;
    // Parameters:
    engine::Vector3 _buttonBaseFinalScale{1, 1, 1};
    float _buttonBaseTime = 0.4f;
    engine::tween::AnimationCurve _buttonBaseAnimCurve = engine::tween::AnimationCurve::EaseInOut(0, 0, 1, 1);
    engine::tween::AnimationCurve _buttonBaseReturnAnimCurve =
        engine::tween::AnimationCurve::EaseInOut(0, 0, 1, 1);
    engine::Vector3 _buttonIconFinalScale{1, 1, 1};
    float _buttonIconTime = 0.4f;
    engine::tween::AnimationCurve _buttonIconAnimCurveX =
        engine::tween::AnimationCurve::EaseInOut(0, 0, 1, 1);
    engine::tween::AnimationCurve _buttonIconAnimCurveY =
        engine::tween::AnimationCurve::EaseInOut(0, 0, 1, 1);
    engine::tween::AnimationCurve _buttonIconAnimCurveZ =
        engine::tween::AnimationCurve::EaseInOut(0, 0, 1, 1);
    engine::tween::AnimationCurve _buttonIconMoveAnimCurve =
        engine::tween::AnimationCurve::EaseInOut(0, 0, 1, 1);
    engine::GameObject* _highlightFinalPos = nullptr;  // marks the highlight's end place
    float _highlightTime = 0.4f;
    engine::tween::AnimationCurve _highlightAnimCurve = engine::tween::AnimationCurve::EaseInOut(0, 0, 1, 1);
    float _delay = 1;
    float _startDelay = 3;

protected:
    void Start() override;

private:
    engine::tween::Sequence loop_;
};
