/*
 * Chains moves: each Step tweens to a random point and calls Step again on completion.
 */
#include "ui/framework/widgets/tweeners/WiggleTween.h"

#include "engine/core/Random.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/TweenExtensions.h"

namespace Voredude::UI::Tweeners {

void WiggleTween::Start() {
    if (_playOnAwake) Play();
}

void WiggleTween::Play() {
    _startPosition = GetGameObject().LocalPosition();
    // Ends the running chain, so a second Play does not leave two of them moving the object.
    tween_.Kill();
    Step();
}

void WiggleTween::Step() {
    auto& random = engine::Random::Default();
    // Each factor lies between -1 and 1: 0.5 with the default distance of 10 shifts x by 5.
    float r1 = random.Range(-1.0f, 1.0f);
    float r2 = random.Range(-1.0f, 1.0f);
    _destinationPosition =
        _startPosition + engine::Vector3{r1 * _wiggleDistance.x, r2 * _wiggleDistance.y, 0};
    tween_ = engine::tween::MoveLocal(&GetGameObject(), _destinationPosition, _wiggleSpeed)
                 .SetEase(_curve)
                 .OnComplete([this] { Step(); });
}

}  // namespace Voredude::UI::Tweeners
