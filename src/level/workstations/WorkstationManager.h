#pragma once
// The level scene's owner of all workstations: sets them up at their saved levels, begins and
// stops them with every level, follows delivered upgrades, and serves them as
// IWorkstationService.
#include <string>
#include <typeindex>
#include <vector>

#include "engine/scene/Behaviour.h"
#include "level/workstations/IReceptionDesk.h"
#include "level/workstations/IWorkstationService.h"
#include "level/workstations/WorkstationGroup.h"

namespace Voredude::Gameplay::Save {
class WorkstationSaveData;
}

namespace Voredude::Gameplay::Workstations {

class UpgradeDeliveredEvent;

class WorkstationManager : public engine::Behaviour, public IWorkstationService {
public:
    ~WorkstationManager() override;

    // Designer data of the level scene.
    void SetGroups(std::vector<WorkstationGroup> groups) { _groups = std::move(groups); }
    void SetNewReception(IReceptionDesk* newReception) { _newReception = newReception; }
    const std::vector<WorkstationGroup>& Groups() const { return _groups; }

    // The combined reception desk, as check-in and as check-out station (nullptr without one).
    ICheckInStation* CheckIn() const { return _newReception ? _newReception->CheckIn() : nullptr; }
    ICheckOutStation* CheckOut() const { return _newReception ? _newReception->CheckOut() : nullptr; }
    // The first station that is a shop counter, found at set-up.
    IShopStation* Shop() const { return _shop; }

    void Setup(Save::WorkstationSaveData& saveData, const std::string& petShopKey);
    void Begin();
    void Stop();
    void Dispose();

    IWorkstation* GetWorkstation(std::type_index type) override;
    using IWorkstationService::GetWorkstation;
    void GetWorkstations(std::vector<IWorkstation*>& workstations) override;

    void OnUpgradeDelivered(UpgradeDeliveredEvent* upgradeEvent);

private:
    std::vector<WorkstationGroup> _groups;
    IReceptionDesk* _newReception = nullptr;
    IShopStation* _shop = nullptr;
    bool _registered = false;
};

}  // namespace Voredude::Gameplay::Workstations
