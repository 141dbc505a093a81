#pragma once
// Where pets rest: cushions with a row of typed slots that slow the pets' loss of patience,
// the terrarium that also shrinks its small pets, and the play pen where served pets wait for
// their owners.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Signal.h"
#include "level/carrying/ContainerSlot.h"
#include "level/carrying/ObjectContainerGroup.h"
#include "level/carrying/PetCleanupContainerGroup.h"
#include "level/workers/IInteractable.h"
#include "level/workstations/StationInterfaces.h"
#include "level/workstations/Workstation.h"
#include "level/workstations/WorkstationData.h"

namespace Voredude::StatusEffects {
class Shrunk;
class InTerrarium;
}  // namespace Voredude::StatusEffects

namespace Voredude::Gameplay::StatusEffects {
class InCushion;
}

namespace Voredude::Gameplay::Events {
class UpgradeClaimedEvent;
}

namespace Voredude::Gameplay::Stations {

class GenericPetCushion;

// One resting place of a cushion. A pet that finds it full goes to the nearest free neighbour
// that takes its type. The slots, not the cushion, are what a tap orders a worker to.
class GenericPetCushionSlot : public ContainerSlot, public IInteractable {
public:
    engine::Signal<> OnPetPatienceFilled;

    // Designer field: the pet types this slot takes.
    void SetAllowedPets(std::vector<const Pets::PetType*> allowed) { _allowedPets = std::move(allowed); }
    const std::vector<const Pets::PetType*>& AllowedPets() const { return _allowedPets; }
    bool Allows(const Pets::PetType* type) const;
    const std::vector<GenericPetCushionSlot*>& Neighbours() const { return _neighbours; }

    // The other slots become the neighbours, nearest first. Setting up again replaces them.
    virtual void Setup(GenericPetCushion* parent, const std::vector<GenericPetCushionSlot*>& neighbours);
    virtual void Dispose();

    // IInteractable: always open; it stands where its cushion stands.
    engine::GameObject& Transform() override;
    bool IsInteractable() override { return true; }

    bool CanStore(ICarriableObject* object, std::string& blockType) override;
    // This slot alone: the type rule, then the slot's own rule.
    bool CanStoreOnlyInSelf(ICarriableObject* object, std::string& blockType);
    void Store(ICarriableObject* object) override;
    ICarriableObject* Get(IHasObject* destination, std::string& blockType) override;

protected:
    virtual void HandleObjectChanged(ICarriableObject* previous, ICarriableObject* current);
    GenericPetCushion* _parent = nullptr;

private:
    std::vector<const Pets::PetType*> _allowedPets;
    std::vector<GenericPetCushionSlot*> _neighbours;
    std::shared_ptr<StatusEffects::InCushion> _inCushion;
    engine::ScopedConnection _objectChanged;
    engine::ScopedConnection _patienceFilled;
};

// The designer's ordered slots of a cushion, of which the first n are active.
class GenericPetCushionSlotGroup : public ObjectContainerGroup {
public:
    using ObjectContainerGroup::Setup;
    void Setup(GenericPetCushion* cushion);
    void DisposeCushionSlots();
    const std::vector<const Pets::PetType*>& AllowedPets() const { return _allowedPets; }
    const std::vector<GenericPetCushionSlot*>& ActiveSlots() const { return _activeSlots; }

private:
    std::vector<const Pets::PetType*> _allowedPets;
    std::vector<GenericPetCushionSlot*> _activeSlots;
};

class GenericPetCushion : public Workstations::Workstation, public Workstations::IPetDropOff {
public:
    using CushionType = Workstations::CushionData::CushionType;

    void SetCushionType(CushionType type) { _cushionType = type; }
    CushionType Type() const { return _cushionType; }
    const Workstations::CushionData* CushionData() const;
    // Its slots are what workers use.
    bool IsInteractable() const override { return false; }
    GenericPetCushionSlotGroup* SlotGroup() const { return _petCushionSlotGroup; }

    bool HasAvailableSlot() const override;
    IReservable* GetContainerForDropOff(ICarriableObject* storedObject) override;
    bool IsPetTypeAllowed(const Pets::PetType* petType) const override;

    void Dispose() override;

protected:
    void SetupInternal(int level) override;

private:
    void HandleUpgradeClaimed(Events::UpgradeClaimedEvent* event);

    CushionType _cushionType = CushionType::Default;
    GenericPetCushionSlotGroup* _petCushionSlotGroup = nullptr;
    std::vector<const Pets::PetType*> _allowedPetTypes;
    bool _listening = false;
};

class Terrarium : public GenericPetCushion {
public:
    engine::Signal<> OnInteraction;

    void SetPetShrinkPercentage(float percentage) { _petShrinkPercentage = percentage; }
    float PetShrinkPercentage() const { return _petShrinkPercentage; }
    const Workstations::CushionData* TerrariumData() const { return CushionData(); }
    void RaiseInteraction() { OnInteraction.Emit(); }

private:
    float _petShrinkPercentage = 0.5f;
};

class TerrariumSlot : public GenericPetCushionSlot {
public:
    Terrarium* Parent() const;

protected:
    void HandleObjectChanged(ICarriableObject* previous, ICarriableObject* current) override;

private:
    std::shared_ptr<Voredude::StatusEffects::InTerrarium> _inTerrarium;
    std::shared_ptr<Voredude::StatusEffects::Shrunk> _shrunk;
};

// Where served pets wait for their owners: a pet put there is checked out and announced.
class PlayPen : public Workstations::Workstation, public Workstations::IPetPickUp {
public:
    engine::Signal<> OnInteract;

    // Designer field: the group that takes pets without a carried container of their own.
    void SetCleanupContainerGroup(PetCleanupContainerGroup* group) { _cleanupContainerGroup = group; }

    ObjectContainerGroup* Container() const { return _container; }
    IObjectContainer* PickUpContainer() override { return _container; }
    IObjectContainer* CleanUpContainer() override { return _cleanupContainerGroup; }

    void Dispose() override;

protected:
    void SetupInternal(int level) override;

private:
    void HandlePetAdded(Pets::Pet* pet);

    PetCleanupContainerGroup* _cleanupContainerGroup = nullptr;
    ObjectContainerGroup* _container = nullptr;
    engine::ScopedConnection _added;
    engine::ScopedConnection _removed;
};

// A play-pen place for the cage or box a pet came in; the pet goes back into it.
class PlayPenContainerSlot : public ContainerSlot {
public:
    void SetAllowedPets(std::vector<const Pets::PetType*> allowed) { _allowedPets = std::move(allowed); }
    // Designer field: the slot stacked above, whose object drops down when this one empties.
    void SetAboveContainerSlot(ContainerSlot* above) { _aboveContainerSlot = above; }

    bool CanStore(ICarriableObject* object, std::string& blockType) override;
    void Store(ICarriableObject* object) override;
    bool Contains(ICarriableObject* object) override;
    ICarriableObject* Remove(ICarriableObject* object) override;

private:
    std::vector<const Pets::PetType*> _allowedPets;
    ContainerSlot* _aboveContainerSlot = nullptr;
};

// A play-pen place for a pet on its own.
class PlayPenPetSlot : public ContainerSlot {
public:
    void SetAllowedPets(std::vector<const Pets::PetType*> allowed) { _allowedPets = std::move(allowed); }
    void SetFlipPet(bool flipPet) { _flipPet = flipPet; }

    bool CanStore(ICarriableObject* object, std::string& blockType) override;
    void Store(ICarriableObject* object) override;
    ICarriableObject* Remove(ICarriableObject* object) override;

private:
    std::vector<const Pets::PetType*> _allowedPets;
    bool _flipPet = false;
};

}  // namespace Voredude::Gameplay::Stations
