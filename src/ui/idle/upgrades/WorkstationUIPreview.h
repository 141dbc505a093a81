#pragma once
// The picture of a workstation kind on the upgrade screens: its furniture and emoji as the level
// draws them, with the add-ons of every upgrade level (one shown at a time through the add-ons'
// EnableUpgrade), made from the shipped station looks.
#include <string>

#include "engine/scene/Behaviour.h"

namespace Voredude::Gameplay::Workstations {
class WorkstationAddons;
}

namespace Voredude::Idle::UI {

class WorkstationUIPreview : public engine::Behaviour {
public:
    // Interface pixels per world unit of the station looks.
    static constexpr float PixelsPerUnit = 190;

    const std::string& Workstation() const { return _workstation; }
    Gameplay::Workstations::WorkstationAddons* Addons() const { return _addons; }

    // A preview of the station kind (its data set's id) under `parent`, bottom-centred; none
    // (logged) when the shipped looks have no such kind.
    static WorkstationUIPreview* Create(engine::GameObject& parent, const std::string& dataSetId);

    // Designer fields.
    std::string _workstation;
    Gameplay::Workstations::WorkstationAddons* _addons = nullptr;
};

}  // namespace Voredude::Idle::UI
