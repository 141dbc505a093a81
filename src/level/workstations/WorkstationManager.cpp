/*
 * Runs the stations of a level scene as one set, held in groups of one kind each. Setup brings the
 * stations to their saved levels before it registers the object as a service and listens for
 * deliveries, so neither path meets a half-prepared scene. Begin and Stop can then alternate as
 * levels come and go, and Dispose takes the registrations back. Setup and OnUpgradeDelivered both
 * leave the choice of active instances to ActiveAt.
 */
#include "level/workstations/WorkstationManager.h"

#include <algorithm>
#include <typeinfo>

#include "core/GameServices.h"
#include "core/IEventManager.h"
#include "engine/core/Log.h"
#include "level/rules/events/UpgradeEvents.h"
#include "level/workstations/WorkstationDataSet.h"
#include "level/workstations/save/WorkstationSaveData.h"

namespace Voredude::Gameplay::Workstations {

using ServiceLocator::GameServices;

namespace {

// Instance j of a kind is active while j is below the level's slot count (at least 1).
bool ActiveAt(const WorkstationDataSet& dataSet, int level, size_t instance) {
    const WorkstationData* data = dataSet.GetWorkstationData(level);
    // A level without data counts as one slot, so instance 0 stays in use. With 2 slots, instances
    // 0 and 1 are active and instance 2 is not.
    const int slots = data ? data->Slots() : 1;
    return static_cast<int>(instance) < slots;
}

}  // namespace

WorkstationManager::~WorkstationManager() {
    // The flag is set between Setup and Dispose, so this covers a manager destroyed without
    // Dispose, while one that was never set up touches no service.
    if (_registered) {
        // Another manager may have registered in the meantime; its entry must stay.
        if (GameServices::GetService<IWorkstationService>() == this)
            GameServices::DeregisterService<IWorkstationService>();
        if (auto* bus = GameServices::GetService<IEventManager>())
            bus->RemoveEventListener<Events::UpgradeDeliveredEvent>(this,
                                                                    &WorkstationManager::OnUpgradeDelivered);
    }
}

void WorkstationManager::Setup(Save::WorkstationSaveData& saveData, const std::string& petShopKey) {
    for (auto& group : _groups) {
        for (size_t j = 0; j < group.Workstations.size(); ++j) {
            IWorkstation* station = group.Workstations[j];
            if (!station) continue;
            WorkstationDataSet* dataSet = station->DataSet();
            if (!dataSet) {
                engine::Log::Error("[Workstations] A station without data set cannot be set up");
                continue;
            }
            const int saved = saveData.GetWorkstationLevel(dataSet->Id(), petShopKey);
            // The inner max keeps the upper bound from falling below 0, as std::clamp needs
            // ordered bounds. A saved level 7 with a MaxLevel of 5 becomes 5.
            const int level = std::clamp(saved, 0, std::max(0, dataSet->MaxLevel()));
            station->Setup(level);
            station->SetActive(ActiveAt(*dataSet, level, j));
        }
    }
    _shop = GetWorkstation<IShopStation>();
    if (_newReception) _newReception->Setup();
    GameServices::RegisterService<IWorkstationService>(this);
    if (auto* bus = GameServices::GetService<IEventManager>())
        bus->AddEventListener<Events::UpgradeDeliveredEvent>(this, &WorkstationManager::OnUpgradeDelivered);
    _registered = true;
}

IObjectContainer* WorkstationManager::PickUpContainer() const {
    // The lookup is non-const, hence the cast. It runs anew on each call, unlike the shop, which
    // Setup looks up once.
    auto* self = const_cast<WorkstationManager*>(this);
    auto* playPen = self->GetWorkstation<IPetPickUp>();
    return playPen ? playPen->PickUpContainer() : nullptr;
}

void WorkstationManager::Begin() {
    for (auto& group : _groups) {
        for (auto* station : group.Workstations) {
            if (station && station->IsActive()) station->Begin();
        }
    }
}

void WorkstationManager::Stop() {
    for (auto& group : _groups) {
        for (auto* station : group.Workstations) {
            // Activity is asked at the time of the call, so this set can differ from the one Begin
            // reached if a delivery came in between.
            if (station && station->IsActive()) station->Stop();
        }
    }
}

void WorkstationManager::Dispose() {
    for (auto& group : _groups) {
        for (auto* station : group.Workstations) {
            if (station) station->Dispose();
        }
    }
    if (GameServices::GetService<IWorkstationService>() == this)
        GameServices::DeregisterService<IWorkstationService>();
    if (auto* bus = GameServices::GetService<IEventManager>())
        bus->RemoveEventListener<Events::UpgradeDeliveredEvent>(this,
                                                                &WorkstationManager::OnUpgradeDelivered);
    // Keeps the destructor from undoing the registrations a second time.
    _registered = false;
}

IWorkstation* WorkstationManager::GetWorkstation(std::type_index type) {
    for (auto& group : _groups) {
        for (auto* station : group.Workstations) {
            // Compares the object's most derived class, so asking with a base class or interface
            // type finds nothing here.
            if (station && std::type_index(typeid(*station)) == type) return station;
        }
    }
    return nullptr;
}

void WorkstationManager::GetWorkstations(std::vector<IWorkstation*>& workstations) {
    for (auto& group : _groups) {
        for (auto* station : group.Workstations) {
            // Appends to whatever the caller's vector already holds, inactive stations included.
            if (station) workstations.push_back(station);
        }
    }
}

void WorkstationManager::OnUpgradeDelivered(Events::UpgradeDeliveredEvent* upgradeEvent) {
    if (!upgradeEvent) return;
    const auto& upgrade = upgradeEvent->Upgrade();
    for (auto& group : _groups) {
        for (size_t j = 0; j < group.Workstations.size(); ++j) {
            IWorkstation* station = group.Workstations[j];
            // A group holds one kind, so a foreign data set id ends the scan of this group; the
            // next group is still tried.
            if (!station || !station->DataSet() || station->DataSet()->Id() != upgrade.DataSetId) break;
            station->UpdateLevel(upgrade.Level);
            // A new level can change the slot count: going from 1 slot to 2 switches instance 1
            // on.
            station->SetActive(ActiveAt(*station->DataSet(), upgrade.Level, j));
        }
    }
}

}  // namespace Voredude::Gameplay::Workstations
