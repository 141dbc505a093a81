#pragma once
// The level scene's owner of all workstations: sets them up at their saved levels, begins and
// stops them with every level, follows delivered upgrades, and serves them as
// IWorkstationService.
#include <string>
#include <typeindex>
#include <vector>

#include "engine/scene/Behaviour.h"
#include "level/controller/LevelManagers.h"
#include "level/workstations/IReceptionDesk.h"
#include "level/workstations/IWorkstationService.h"
#include "level/workstations/WorkstationGroup.h"

namespace Voredude::Gameplay::Save {
class WorkstationSaveData;
}

namespace Voredude::Gameplay::Events {
class UpgradeDeliveredEvent;
}

namespace Voredude::Gameplay::Workstations {

class WorkstationManager : public engine::Behaviour, public IWorkstationService, public IWorkstationManager {
public:
    ~WorkstationManager() override;

    // Designer data of the level scene.
    void SetGroups(std::vector<WorkstationGroup> groups) { _groups = std::move(groups); }
    void SetNewReception(IReceptionDesk* newReception) { _newReception = newReception; }
    const std::vector<WorkstationGroup>& Groups() const { return _groups; }

    // The combined reception desk, as check-in and as check-out station (nullptr without one).
    ICheckInStation* CheckIn() const override { return _newReception ? _newReception->CheckIn() : nullptr; }
    ICheckOutStation* CheckOut() const override {
        return _newReception ? _newReception->CheckOut() : nullptr;
    }
    // The first station that is a shop counter, found at set-up.
    IShopStation* Shop() const override { return _shop; }
    // The play pen's container (nullptr without a play pen).
    IObjectContainer* PickUpContainer() const override;
    // The reception's box storage where the scene has one (the check-in checks that one for
    // room), else the play pen's container.
    IObjectContainer* PetContainerStorage() const override {
        return _petContainerStorage ? _petContainerStorage : PickUpContainer();
    }
    void SetPetContainerStorage(IObjectContainer* storage) { _petContainerStorage = storage; }

    void Setup(Save::WorkstationSaveData& saveData, const std::string& petShopKey) override;
    void Begin() override;
    void Stop() override;
    void Dispose() override;

    IWorkstation* GetWorkstation(std::type_index type) override;
    using IWorkstationService::GetWorkstation;
    void GetWorkstations(std::vector<IWorkstation*>& workstations) override;

    void OnUpgradeDelivered(Events::UpgradeDeliveredEvent* upgradeEvent);

private:
    std::vector<WorkstationGroup> _groups;
    IReceptionDesk* _newReception = nullptr;
    IObjectContainer* _petContainerStorage = nullptr;
    IShopStation* _shop = nullptr;
    bool _registered = false;
};

}  // namespace Voredude::Gameplay::Workstations
