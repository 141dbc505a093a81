#pragma once
// The marker a tap leaves when tap feedback is on: it shrinks over its lifetime, tinted for a
// hit or a miss, and then destroys itself.
#include "engine/core/Math.h"
#include "engine/scene/Behaviour.h"

namespace engine {
class SpriteRenderer;
}

namespace Voredude::Gameplay {

class SelectionFeedback : public engine::Behaviour {
public:
    struct Settings {
        float Lifetime = 5;
        engine::Color HitColor{0.2f, 0.8f, 0.3f, 1};
        engine::Color MissColor{0.9f, 0.2f, 0.2f, 1};
    };

    SelectionFeedback() : SelectionFeedback(Settings(), nullptr) {}
    SelectionFeedback(Settings settings, engine::SpriteRenderer* renderer);

    void Setup(bool didHit);
    float Remaining() const { return _remaining; }

protected:
    void Update(float deltaTime) override;

private:
    float _lifetime;
    engine::Color _hitColor;
    engine::Color _missColor;
    engine::SpriteRenderer* _renderer;
    float _remaining;
};

}  // namespace Voredude::Gameplay
