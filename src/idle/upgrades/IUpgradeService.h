#pragma once
// What the map asks of the timed workstation upgrades: the upgrade the player's coins pay for now.
namespace Voredude::Gameplay::Workstations {
class WorkstationDataSet;
}

namespace Voredude::Idle::Upgrades {

class IUpgradeService {
public:
    virtual ~IUpgradeService() = default;
    // The most expensive next level (in coins) of the active shop's catalogue that the wallet pays
    // now; stations at their last level or with an upgrade on its way are left out, an earlier
    // station wins a tie and a level costing no coins is never named.
    virtual bool TryGetAffordableUpgrade(
        const Gameplay::Workstations::WorkstationDataSet*& workstationDataSet) = 0;
};

}  // namespace Voredude::Idle::Upgrades
