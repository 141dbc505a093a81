#pragma once
// The marks a hotel guest carries (plain effects: any pet, never expire).
#include "core/IHasStatusEffects.h"
#include "core/StatusEffect.h"
#include "core/StatusEffectsComponent.h"

namespace Voredude::Idle::Hotel {

// The guest wants a treat (a popup over it).
class DesiringTreatEffect : public StatusEffects::StatusEffect {
public:
    bool CanApply(IHasStatusEffects*) override { return true; }
};

// The stay is over: the guest may be checked out.
class CanCheckOut : public StatusEffects::StatusEffect {
public:
    bool CanApply(IHasStatusEffects*) override { return true; }
};

// The check-out has begun; it takes the guest's CanCheckOut away.
class CheckingOut : public StatusEffects::StatusEffect {
public:
    bool CanApply(IHasStatusEffects*) override { return true; }
    void Apply(IHasStatusEffects* subject) override {
        StatusEffect::Apply(subject);
        if (subject) subject->StatusEffects().Remove<CanCheckOut>();
    }
};

}  // namespace Voredude::Idle::Hotel
