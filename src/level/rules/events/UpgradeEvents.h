#pragma once
// Timed workstation upgrades on the event bus. The events keep a copy of the pending-upgrade
// record, which the upgrade save module may drop right after the dispatch.
#include <string>

#include "core/KVEvent.h"
#include "level/workstations/save/UpgradeSaveData.h"

namespace Voredude::Gameplay::Events {

// An upgrade was delivered.
class UpgradeDeliveredEvent : public PetShopEvent {
public:
    explicit UpgradeDeliveredEvent(Save::UpgradeSaveData::Data upgrade) : _upgrade(std::move(upgrade)) {}
    const Save::UpgradeSaveData::Data& Upgrade() const { return _upgrade; }
    const std::string& PetShopKey() const { return _upgrade.PetShopKey; }

private:
    Save::UpgradeSaveData::Data _upgrade;
};

// The player claimed a delivered upgrade.
class UpgradeClaimedEvent : public PetShopEvent {
public:
    UpgradeClaimedEvent(Save::UpgradeSaveData::Data upgrade, int previousLevel)
        : _upgrade(std::move(upgrade)), _previousLevel(previousLevel) {}
    const Save::UpgradeSaveData::Data& Upgrade() const { return _upgrade; }
    int PreviousLevel() const { return _previousLevel; }

private:
    Save::UpgradeSaveData::Data _upgrade;
    int _previousLevel;
};

}  // namespace Voredude::Gameplay::Events
