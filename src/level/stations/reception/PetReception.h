#pragma once
// The pet slot of the split check-in desk: a drop-off station of one reservable slot that marks
// the pet it takes as checked in and slows its loss of patience while it lies there.
#include <memory>

#include "engine/core/Math.h"
#include "engine/core/Signal.h"
#include "level/workstations/StationInterfaces.h"
#include "level/workstations/Workstation.h"
#include "level/workstations/WorkstationData.h"

namespace engine {
class BoxCollider2D;
}

namespace Voredude::Gameplay::StatusEffects {
class PatienceDecayReduced;
}

namespace Voredude::Gameplay::Stations {

class PetReception : public Workstations::Workstation, public Workstations::IPetDropOff {
public:
    const Workstations::ReceptionData* Data() const {
        return dynamic_cast<const Workstations::ReceptionData*>(Workstation::Data());
    }
    // The slot (another component of the object), once set up.
    IReservable* Container() const { return _petSlot; }

    // The slot holds nothing and is promised to nobody.
    bool HasAvailableSlot() const override;
    // The slot, whatever the object.
    IReservable* GetContainerForDropOff(ICarriableObject* storedObject) override;
    // No pet type: the combined desk never sends a pet here.
    bool IsPetTypeAllowed(const Pets::PetType* petType) const override;

    void UpdateLevel(int level) override;
    void Dispose() override;

protected:
    void SetupInternal(int level) override;

private:
    void HandleSlotChanged(ICarriableObject* previous, ICarriableObject* current);

    IReservable* _petSlot = nullptr;
    std::shared_ptr<StatusEffects::PatienceDecayReduced> _decayReduced;
    engine::ScopedConnection _slotChanged;
};

// A pet reception whose collider grows with the desk: from `_offsetOnLevel` on, its box
// collider takes the levelled offset and size; below that level it keeps the designer's.
class PetReceptionMetropolis : public PetReception {
public:
    // Designer fields.
    void SetOffsetOnLevel(int offsetOnLevel) { _offsetOnLevel = offsetOnLevel; }
    void SetLeveledCollider(engine::Vector2 offset, engine::Vector2 size) {
        _colliderLeveledOffset = offset;
        _colliderLeveledSize = size;
    }

    void UpdateLevel(int level) override;

protected:
    void SetupInternal(int level) override;

private:
    int _offsetOnLevel = 1;
    engine::Vector2 _colliderLeveledOffset{};
    engine::Vector2 _colliderLeveledSize{};
    engine::BoxCollider2D* _collider = nullptr;
};

}  // namespace Voredude::Gameplay::Stations
