#pragma once
// An endless pulse of the more-offers button, starting a few seconds after its object starts:
// wait, grow to `_scaleUpSize`, bounce back to 1, again and again.
#include "engine/scene/Behaviour.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"

namespace engine {
class GameObject;
}

namespace Voredude::UI {

class MoreOffersButtonAnimations : public engine::Behaviour {
public:
    const engine::tween::Sequence& Pulse() const { return pulse_; }

    // Designer fields. Objects:
    engine::GameObject* _buttonHolder = nullptr;
    // Animation Params:
    float _startDelay = 4;
    float _scaleUpSize = 2;
    float _scaleUpDelay = 1.6f;
    float _scaleUpTime = 0.8f;
    engine::tween::Ease _scaleUpEaseType = engine::tween::Ease::InOutQuad;
    float _scaleDownTime = 0.6f;
    engine::tween::Ease _scaleDownEaseType = engine::tween::Ease::OutBounce;

protected:
    void Start() override;

private:
    engine::tween::Sequence pulse_;
};

}  // namespace Voredude::UI
