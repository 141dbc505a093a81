#pragma once
// The two idle events of the timed upgrades: the delivered upgrades waiting to be shown and
// claimed, and the nudge that opens the upgrade screen when one is affordable.
#include <deque>
#include <functional>
#include <vector>

#include "engine/core/Signal.h"
#include "idle/IIdleEvent.h"
#include "level/workstations/save/UpgradeSaveData.h"

namespace Voredude::Idle::Upgrades {

class IUpgradeDeliveryHandler {
public:
    virtual ~IUpgradeDeliveryHandler() = default;
    virtual void DisplayDeliveryScreen() = 0;
};

}  // namespace Voredude::Idle::Upgrades

namespace Voredude::Idle::Events {

// The delivered upgrades not yet shown, oldest first. Kept in memory only: their levels are
// already saved when they enter it.
class UpgradesDelivered final : public IdleEventBase {
public:
    explicit UpgradesDelivered(Upgrades::IUpgradeDeliveryHandler* deliveryHandler)
        : _deliveryHandler(deliveryHandler) {}

    int Priority() const override { return 0; }
    bool DisableCameraInput() const override { return true; }
    bool BlockLevelStart() const override { return true; }
    bool BypassOpenedScreens() const override { return false; }
    bool HasUpgrades() const { return !_unclaimedUpgrades.empty(); }

    void AddUpgrade(const Gameplay::Save::UpgradeSaveData::Data& upgrade) {
        _unclaimedUpgrades.push_back(upgrade);
    }
    // The oldest record; call only while HasUpgrades().
    Gameplay::Save::UpgradeSaveData::Data Dequeue();
    std::vector<Gameplay::Save::UpgradeSaveData::Data> GetUnclaimed() const {
        return {_unclaimedUpgrades.begin(), _unclaimedUpgrades.end()};
    }

    // Shows the delivery screen; with nothing queued it logs and finishes at once.
    void Execute() override;
    // Called once the delivery screen closed and the claims were told.
    void Finish() { RaiseFinished(); }

private:
    Upgrades::IUpgradeDeliveryHandler* _deliveryHandler;
    std::deque<Gameplay::Save::UpgradeSaveData::Data> _unclaimedUpgrades;
};

}  // namespace Voredude::Idle::Events

namespace Voredude::Idle::Upgrades {

// Opens the upgrade screen through whoever listens to OnExecuted (the upgrade system).
class CanAffordUpgradeEvent final : public IdleEventBase {
public:
    engine::Signal<> OnExecuted;

    int Priority() const override { return 15; }
    bool DisableCameraInput() const override { return true; }
    bool BlockLevelStart() const override { return true; }
    bool BypassOpenedScreens() const override { return false; }
    void Execute() override { OnExecuted.Emit(); }
    void Finish() { RaiseFinished(); }
};

}  // namespace Voredude::Idle::Upgrades
