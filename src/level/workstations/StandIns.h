#pragma once
// Stand-ins for what other parts of the level own and whose implementation has not landed
// here yet: the pet and its container as the station tasks use them, the wearer of equipment,
// and the currency types by id. They carry only what the workstations call, in a namespace of
// their own so that they never clash with the real types; each goes away (replaced by a
// using-declaration in WorkstationTypes.h) when its owner lands.
#include <string>

#include "core/IHasStatusEffects.h"
#include "core/StatusEffectsComponent.h"
#include "economy/currencies/CurrencyType.h"
#include "level/equipment/IEquipment.h"
#include "level/pets/IPet.h"
#include "level/rules/pets/PetSize.h"

namespace Voredude::Gameplay::Workstations::StandIns {

// The currency types "coins" and "gems" by id; nullptr for any other id.
struct CurrencyLookup {
    static const Currencies::CurrencyType* Get(const std::string& id);
};

// The pet as the station tasks see it.
class Pet : public IHasStatusEffects, public Pets::IPet {
public:
    virtual ~Pet() = default;
    // The pet's current state allows a worker to work on it.
    virtual bool CanBeWorkedOn() const = 0;
    // Busy while a task is done on it, waiting otherwise.
    virtual void SetBusy(bool busy) = 0;
    virtual const Pets::PetSize* Size() const = 0;
};

// A holder of at most one pet.
class IPetContainer {
public:
    virtual ~IPetContainer() = default;
    virtual Pet* GetPet() const = 0;
};

// A worker that can wear equipment.
class IHasEquipments {
public:
    virtual ~IHasEquipments() = default;
    virtual bool HasEquipment(const Gameplay::IEquipment* equipment) const = 0;
    virtual void Equip(Gameplay::IEquipment* equipment) = 0;
};

}  // namespace Voredude::Gameplay::Workstations::StandIns
