#pragma once
// Events the workstations hear. (The cleaning and equipping completions are the level's
// events, in level/rules/events/InteractionEvents.h.)
#include <string>

#include "core/KVEvent.h"
#include "level/workstations/save/UpgradeSaveData.h"

namespace Voredude::Gameplay::Workstations {

// A timed workstation upgrade arrived.
class UpgradeDeliveredEvent final : public PetShopEvent {
public:
    Save::UpgradeSaveData::Data Upgrade;
    std::string PetShopKey;
};

}  // namespace Voredude::Gameplay::Workstations
