#pragma once
// A place where an escaping rodent hides: it holds one pet and stands at its waypoint.
#include "core/navigation/Waypoint.h"
#include "level/carrying/ContainerSlot.h"
#include "level/carrying/IPetContainer.h"

namespace Voredude::Gameplay::Pets::Escape {

class HidingSpot : public ContainerSlot, public IPetContainer {
public:
    HidingSpot();
    // Scene data.
    void SetWaypoint(Waypoint* waypoint) { _waypoint = waypoint; }

    PetChangeHandler& OnPetChanged() override { return _onPetChanged; }
    Pet* GetPet() override;
    bool HasPet() override { return GetPet() != nullptr; }

    Navigation::Surface* GetSurface() override { return GetPositionInSurface().Surface; }
    Navigation::PositionInSurface GetPositionInSurface() override;

private:
    Waypoint* _waypoint = nullptr;
    PetChangeHandler _onPetChanged;
    engine::ScopedConnection _objectChanged;
};

}  // namespace Voredude::Gameplay::Pets::Escape
