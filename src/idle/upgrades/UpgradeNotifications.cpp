/*
 * Keeps one scheduled device notification per running upgrade, timed for the moment it finishes.
 * The constructor ties the save data's signals to Schedule and Cancel: added and updated upgrades
 * are scheduled, removed ones cancelled. The bulk methods do the same for all stored upgrades.
 * Every path finds the notification through GetNotificationId, so scheduling and cancelling have
 * to arrive at the same id.
 */
#include "idle/upgrades/UpgradeNotifications.h"

#include "core/GameServices.h"
#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "idle/petshop/IPetShopDataProvider.h"
#include "idle/petshop/PetShopData.h"
#include "level/workstations/WorkstationDataSet.h"
#include "services/notifications/game/INotifyService.h"
#include "ui/framework/localization/ILocalizationService.h"

namespace Voredude::Idle::Upgrades {

using ServiceLocator::GameServices;
using UpgradeData = Gameplay::Save::UpgradeSaveData::Data;

UpgradeNotifications::UpgradeNotifications(Gameplay::Save::UpgradeSaveData& upgradeData)
    : _upgradeData(&upgradeData),
      _petShopDataProvider(GameServices::GetService<PetShop::IPetShopDataProvider>()) {
    _added = upgradeData.OnUpgradeAdded.Connect([this](const UpgradeData& upgrade) { Schedule(upgrade); });
    _updated =
        upgradeData.OnUpgradeUpdated.Connect([this](const UpgradeData& upgrade) { Schedule(upgrade); });
    _removed = upgradeData.OnUpgradeRemoved.Connect([this](const UpgradeData& upgrade) { Cancel(upgrade); });
}

UpgradeNotifications::~UpgradeNotifications() = default;

int UpgradeNotifications::GetNotificationId(const UpgradeData& upgrade) const {
    // A provider missing at construction is looked up on each call and not stored.
    auto* provider = _petShopDataProvider ? _petShopDataProvider
                                          : GameServices::GetService<PetShop::IPetShopDataProvider>();
    if (auto* shop = provider ? provider->ActivePetShop() : nullptr) {
        // Only the active shop's catalogue is searched, by data set id. With no provider, no
        // active shop or no match, the error is logged and the id is 0.
        for (const auto& item : shop->CatalogueData().Items)
            if (item.DataSet && item.DataSet->Id() == upgrade.DataSetId)
                return item.DataSet->UpgradeNotificationId();
    }
    engine::Log::Error("Could not find workstation with id " + upgrade.DataSetId + " in the upgrade catalog");
    return 0;
}

void UpgradeNotifications::Schedule(const UpgradeData& upgrade) {
    // An updated upgrade may have a new remaining time, so its earlier notification is withdrawn
    // before the new one is scheduled.
    Cancel(upgrade);
    auto* service = NotifyService();
    if (!service) return;
    // The raw key stays as the station's name when there is no localization service or the lookup
    // throws, so a missing translation doesn't cost the notification.
    std::string workstation = upgrade.DataSetId;
    if (auto* localization = LocalizationService()) {
        try {
            workstation = localization->GetLocalizedString(StationNamesTable, upgrade.DataSetId);
        } catch (const std::exception& e) {
            engine::Log::Error(std::string("[Notifications] Could not read '") + StationNamesTable + "/" +
                               upgrade.DataSetId + "': " + e.what() + "; showing the key");
        }
    }
    const engine::localization::Arguments args{{"Workstation", workstation}};
    // The texts are built now, at scheduling, not when the notification appears. The due time is
    // the current time plus the remaining seconds: 90 seconds left at 10:00:00 gives 10:01:30.
    Notification::NotificationData data(
        "🚚  " + Text("upgrade_title", &args) + " 🚚", Text("upgrade_description", &args),
        engine::Clock::Current().Now() + engine::TimeSpan::FromSeconds(upgrade.RemainingSeconds()));
    service->ScheduleNotification(GetNotificationId(upgrade), data);
}

void UpgradeNotifications::Cancel(const UpgradeData& upgrade) {
    if (auto* service = NotifyService()) service->CancelNotification(GetNotificationId(upgrade));
}

void UpgradeNotifications::ScheduleAll() {
    for (const auto& upgrade : _upgradeData->Upgrades()) Schedule(upgrade);
}

void UpgradeNotifications::CancelAll() {
    // Withdraws the notifications only; the stored upgrades are untouched, so ScheduleAll can
    // restore them.
    for (const auto& upgrade : _upgradeData->Upgrades()) Cancel(upgrade);
}

void UpgradeNotifications::GetNotificationIds(std::vector<int>& notificationIds) {
    // Appends to the caller's list without clearing it, so ids already collected there are kept.
    for (const auto& upgrade : _upgradeData->Upgrades())
        notificationIds.push_back(GetNotificationId(upgrade));
}

}  // namespace Voredude::Idle::Upgrades
