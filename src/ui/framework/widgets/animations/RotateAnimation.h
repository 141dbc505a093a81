#pragma once
// Turns its own object to `_endRotation` (absolute; the z angle turns a 2D object) when it
// starts, with loops.
#include "engine/core/Math.h"
#include "engine/scene/Behaviour.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TweenCore.h"
#include "engine/tween/TweenExtensions.h"

namespace Voredude::UI {

class RotateAnimation : public engine::Behaviour {
public:
    // Designer fields.
    float _duration = 1;
    engine::tween::Ease _easeType = engine::tween::Ease::Linear;
    int _loops = 1;  // Number of cycles to play (-1 for infinite)
    engine::tween::LoopType _loopType = engine::tween::LoopType::Restart;
    engine::Vector3 _endRotation;
    engine::tween::RotateMode _rotateMode = engine::tween::RotateMode::Fast;

protected:
    void Start() override;
};

}  // namespace Voredude::UI
