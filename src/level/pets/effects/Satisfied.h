#pragma once
// A pet that was just made happy; it ends by itself after its duration.
#include "core/StatusEffect.h"

namespace Voredude::Gameplay::StatusEffects {

class Satisfied : public Voredude::StatusEffects::StatusEffect {
public:
    explicit Satisfied(float duration) : _duration(duration) {}
    bool CanApply(IHasStatusEffects*) override { return true; }
    void Apply(IHasStatusEffects* subject) override {
        StatusEffect::Apply(subject);
        _remaining = _duration;
    }
    void Tick(float deltaTime) override {
        _remaining -= deltaTime;
        if (_remaining <= 0) Expire();
    }
    float Duration() const { return _duration; }
    float Remaining() const { return _remaining; }

private:
    float _duration;
    float _remaining = 0;
};

}  // namespace Voredude::Gameplay::StatusEffects
