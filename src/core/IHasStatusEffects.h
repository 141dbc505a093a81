#pragma once

namespace Voredude::StatusEffects {
class StatusEffectsComponent;
}

namespace Voredude {

// A subject that carries status effects.
class IHasStatusEffects {
public:
    virtual ~IHasStatusEffects() = default;
    virtual ::Voredude::StatusEffects::StatusEffectsComponent& StatusEffects() = 0;
};

}  // namespace Voredude
