#include "idle/upgrades/UpgradeIdleEvents.h"

#include "engine/core/Log.h"

namespace Voredude::Idle::Events {

Gameplay::Save::UpgradeSaveData::Data UpgradesDelivered::Dequeue() {
    auto upgrade = std::move(_unclaimedUpgrades.front());
    _unclaimedUpgrades.pop_front();
    return upgrade;
}

void UpgradesDelivered::Execute() {
    if (_unclaimedUpgrades.empty()) {
        engine::Log::Error("Executing upgrade delivery with 0 upgrades!");
        RaiseFinished();
        return;
    }
    if (!_deliveryHandler) {
        // The levels are saved already; without a screen to show them the queue goes on.
        engine::Log::Error("[UpgradesDelivered] No delivery screen to show " +
                           std::to_string(_unclaimedUpgrades.size()) + " delivered upgrades");
        _unclaimedUpgrades.clear();
        RaiseFinished();
        return;
    }
    _deliveryHandler->DisplayDeliveryScreen();
}

}  // namespace Voredude::Idle::Events
