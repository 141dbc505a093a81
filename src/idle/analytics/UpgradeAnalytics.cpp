/*
 * Sends one analytics event when a workstation upgrade is bought and another when it is delivered.
 * Both handlers read the station's level from the workstation save, which is fetched once in the
 * constructor, and the world from the shop active at that moment. Without the workstation save
 * neither event is sent.
 */
#include "idle/analytics/UpgradeAnalytics.h"

#include "core/GameServices.h"
#include "core/IEventManager.h"
#include "idle/petshop/IPetShopDataProvider.h"
#include "idle/petshop/PetShopData.h"
#include "idle/upgrades/UpgradeRequestEvents.h"
#include "level/rules/events/UpgradeEvents.h"
#include "level/workstations/WorkstationDataSet.h"
#include "level/workstations/save/WorkstationSaveData.h"
#include "persistence/save/ISaveService.h"
#include "persistence/save/SaveData.h"

namespace Voredude::Idle::Analytics {

using ServiceLocator::GameServices;
using ZizivodiVuruv::AnalyticsParameter;

UpgradeAnalytics::UpgradeAnalytics() {
    auto* save = GameServices::GetService<SaveService::ISaveService>();
    // This pointer is kept and not looked up again, so the save module has to stay in place as
    // long as this object listens.
    _workstationData =
        save && save->SaveData() ? save->SaveData()->GetData<Gameplay::Save::WorkstationSaveData>() : nullptr;
    _bus = GameServices::GetService<IEventManager>();
    if (!_bus) return;
    _bus->AddEventListener<Events::UpgradePurchasedEvent>(this, &UpgradeAnalytics::HandlePurchased);
    _bus->AddEventListener<Gameplay::Events::UpgradeDeliveredEvent>(this, &UpgradeAnalytics::HandleDelivered);
}

UpgradeAnalytics::~UpgradeAnalytics() {
    Dispose();
}

void UpgradeAnalytics::Dispose() {
    // The listeners are removed only if the service locator still returns the bus they were added
    // to, since the stored pointer may have outlived it.
    if (_bus && GameServices::GetService<IEventManager>() == _bus) {
        _bus->RemoveEventListener<Events::UpgradePurchasedEvent>(this, &UpgradeAnalytics::HandlePurchased);
        _bus->RemoveEventListener<Gameplay::Events::UpgradeDeliveredEvent>(
            this, &UpgradeAnalytics::HandleDelivered);
    }
    _bus = nullptr;
}

// The active shop need not be the one the upgrade belongs to, so the events send both, as "world"
// and "petShop". With no active shop the text is empty.
std::string UpgradeAnalytics::World() const {
    auto* shops = GameServices::GetService<PetShop::IPetShopDataProvider>();
    auto* active = shops ? shops->ActivePetShop() : nullptr;
    return active ? active->PetShopKeyText() : std::string();
}

void UpgradeAnalytics::HandlePurchased(Events::UpgradePurchasedEvent* e) {
    if (!e || !e->DataSet() || !_workstationData) return;
    const std::string& station = e->DataSet()->Id();
    // At purchase the saved level is still the one before the upgrade, so one is added below: a
    // station at level 2 is sent as 3, matching what its delivery reports.
    const int level = _workstationData->GetWorkstationLevel(station, e->PetShopKey());
    EventInvoke(UpgradeStartEvent,
                {AnalyticsParameter("world", World()), AnalyticsParameter("station", station),
                 AnalyticsParameter("level", level + 1), AnalyticsParameter("petShop", e->PetShopKey())});
}

void UpgradeAnalytics::HandleDelivered(Gameplay::Events::UpgradeDeliveredEvent* e) {
    if (!e || !_workstationData) return;
    const auto& upgrade = e->Upgrade();
    // The delivered level is saved before the delivery is told.
    const int level = _workstationData->GetWorkstationLevel(upgrade.DataSetId, upgrade.PetShopKey);
    // Here the saved level is sent as it is; adding one, as at purchase, would count the upgrade
    // twice. The two rush flags go out as 1 or 0, each from its own field.
    EventInvoke(UpgradeFinishedEvent,
                {AnalyticsParameter("world", World()), AnalyticsParameter("station", upgrade.DataSetId),
                 AnalyticsParameter("level", level), AnalyticsParameter("petShop", upgrade.PetShopKey),
                 AnalyticsParameter("rushed_Ad", upgrade.AdRush ? 1 : 0),
                 AnalyticsParameter("rushed_HC", upgrade.InstantDelivery ? 1 : 0)});
}

}  // namespace Voredude::Idle::Analytics
