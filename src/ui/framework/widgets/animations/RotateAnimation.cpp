/*
 * Starts a single looping rotation from the designer fields; only the z of `_endRotation` is used,
 * x and y have no effect.
 */
#include "ui/framework/widgets/animations/RotateAnimation.h"

namespace Voredude::UI {

void RotateAnimation::Start() {
    engine::tween::Rotate(&GetGameObject(), _endRotation.z, _duration, _rotateMode)
        .SetEase(_easeType)
        .SetLoops(_loops, _loopType);
}

}  // namespace Voredude::UI
