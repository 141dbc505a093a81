#pragma once
// Turns its own object by `_endValue` (degrees; the z angle turns a 2D object), relative to
// where it stands, with the tweener's ease and loops. It never reports completion.
#include "engine/core/Math.h"
#include "engine/tween/TweenExtensions.h"
#include "ui/framework/widgets/tweeners/Tweener.h"

namespace Voredude::UI::Tweeners {

class RotationTweener : public Tweener {
public:
    engine::tween::Tween Play() override;

    // Designer fields. Rotation Tweener:
    engine::Vector3 _endValue;
    engine::tween::RotateMode _rotateMode = engine::tween::RotateMode::Fast;
};

}  // namespace Voredude::UI::Tweeners
