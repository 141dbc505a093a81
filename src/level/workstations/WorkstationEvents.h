#pragma once
// Events the workstations send and hear.
#include <string>

#include "core/KVEvent.h"
#include "level/workstations/WorkstationTypes.h"
#include "level/workstations/save/UpgradeSaveData.h"

namespace Voredude::Gameplay::Workstations {

// A worker finished cleaning a plain cleanable station (no payload; sent without an object).
class CleaningTaskCompletedEvent final : public PetShopEvent {};

// A worker was given the locker's equipment.
class EquippingTaskCompletedEvent final : public PetShopEvent {
public:
    IEquipment* Equipment = nullptr;
};

// A timed workstation upgrade arrived.
class UpgradeDeliveredEvent final : public PetShopEvent {
public:
    Save::UpgradeSaveData::Data Upgrade;
    std::string PetShopKey;
};

}  // namespace Voredude::Gameplay::Workstations
