#pragma once
// Stand-ins for types that other parts of the level own and have not published yet: the pet,
// its size and its treatment markers, the pet container, the wallet's cost and currency, and
// the clients' side of the desks. They carry only what the workstations call, under the names
// the owners will use, in a namespace of their own so that they can never clash with the real
// types. Each goes away (replaced by a using-declaration in WorkstationTypes.h) when its owner
// lands.
#include <memory>
#include <string>
#include <vector>

#include "core/IHasStatusEffects.h"
#include "core/StatusEffect.h"
#include "core/StatusEffectsComponent.h"

namespace Voredude::Gameplay::Workstations::StandIns {

// The wallet's currency type, identified by its id ("coins", "gems").
class CurrencyType {
public:
    explicit CurrencyType(std::string id) : id_(std::move(id)) {}
    const std::string& Id() const { return id_; }
    // The inline sprite tag a text shows for the currency.
    std::string InlineIcon() const { return "<sprite name=\"" + id_ + "\">"; }

private:
    std::string id_;
};

// The currency types registered under their ids; a missing id gives nullptr.
struct CurrencyProvider {
    static const CurrencyType* Get(const std::string& id);
};

// A price made of entries of (currency type, amount).
struct Cost {
    struct Data {
        const CurrencyType* Type = nullptr;
        int Amount = 0;
    };
    std::vector<Data> Entries;
};

// How much longer every task on a pet of this size takes.
class PetSize {
public:
    explicit PetSize(float effortMultiplier = 1.f) : _effortMultiplier(effortMultiplier) {}
    float EffortMultiplier() const { return _effortMultiplier; }

private:
    float _effortMultiplier;
};

// The pet as the station tasks see it.
class Pet : public IHasStatusEffects {
public:
    virtual ~Pet() = default;
    // The pet's current state allows a worker to work on it.
    virtual bool CanBeWorkedOn() const = 0;
    // Busy while a task is done on it, waiting otherwise.
    virtual void SetBusy(bool busy) = 0;
    virtual const PetSize* Size() const = 0;
};

// A holder of at most one pet.
class IPetContainer {
public:
    virtual ~IPetContainer() = default;
    virtual Pet* GetPet() const = 0;
};

// Treatment markers added to a pet by the tasks.
class MarkerEffect : public StatusEffects::StatusEffect {
public:
    bool CanApply(IHasStatusEffects*) override { return true; }
};
class Groomed final : public MarkerEffect {};
class Showered final : public MarkerEffect {};
class Embellished final : public MarkerEffect {};
class Treated final : public MarkerEffect {};
class InSurgery final : public MarkerEffect {};
class Recovering final : public MarkerEffect {};
class Healed final : public MarkerEffect {};

// Anything that can hold carried objects (the pet-container storage of a desk).
class ICarriableObject {
public:
    virtual ~ICarriableObject() = default;
};
class IObjectContainer {
public:
    virtual ~IObjectContainer() = default;
    virtual bool CanStore(ICarriableObject* object) const = 0;
};

// A worker that can wear equipment.
class IEquipment {
public:
    virtual ~IEquipment() = default;
};
class IHasEquipments {
public:
    virtual ~IHasEquipments() = default;
    virtual bool HasEquipment(const IEquipment* equipment) const = 0;
    virtual void Equip(IEquipment* equipment) = 0;
};

}  // namespace Voredude::Gameplay::Workstations::StandIns
