#pragma once
// Effects that carry no behaviour: marks other code tests for. Some may only mark pets.
#include "core/IHasStatusEffects.h"
#include "core/StatusEffect.h"
#include "level/pets/IPet.h"

namespace Voredude::Gameplay::StatusEffects {

// A marker any subject may carry.
class Marker : public Voredude::StatusEffects::StatusEffect {
public:
    bool CanApply(IHasStatusEffects*) override { return true; }
};

// A marker only a pet may carry.
class PetMarker : public Voredude::StatusEffects::StatusEffect {
public:
    bool CanApply(IHasStatusEffects* subject) override {
        return dynamic_cast<Pets::IPet*>(subject) != nullptr;
    }
};

class Angry : public Marker {};
class Smiling : public Marker {};
class CheckedIn : public Marker {};
class Escaped : public Marker {};
class Showered : public Marker {};
class Groomed : public PetMarker {};
class Treated : public PetMarker {};
class Embellished : public PetMarker {};
class InSurgery : public PetMarker {};
class Recovering : public PetMarker {};
class Healed : public PetMarker {};

}  // namespace Voredude::Gameplay::StatusEffects
