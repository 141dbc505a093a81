#pragma once
// One local notification per upgrade on its way, due when it arrives ("🚚  <title> 🚚"), under
// the station kind's upgrade notification id. Kept in step with the upgrade save module: an
// added or re-timed upgrade (re)schedules its notification, a delivered one cancels it.
#include <string>

#include "engine/core/Signal.h"
#include "level/workstations/save/UpgradeSaveData.h"
#include "services/notifications/game/NotificationEvent.h"

namespace Voredude::Idle::PetShop {
class IPetShopDataProvider;
}

namespace Voredude::Idle::Upgrades {

class UpgradeNotifications final : public Notification::NotificationEvent {
public:
    static constexpr const char* TableName = "Notifications";
    static constexpr const char* StationNamesTable = "CatalogScreen";

    explicit UpgradeNotifications(Gameplay::Save::UpgradeSaveData& upgradeData);
    ~UpgradeNotifications() override;

    void ScheduleAll() override;
    void CancelAll() override;
    void GetNotificationIds(std::vector<int>& notificationIds) override;

    // The id of the record's station kind in the active shop's catalogue; 0 (logged) when the
    // catalogue has no such station.
    int GetNotificationId(const Gameplay::Save::UpgradeSaveData::Data& upgrade) const;

private:
    void Schedule(const Gameplay::Save::UpgradeSaveData::Data& upgrade);
    void Cancel(const Gameplay::Save::UpgradeSaveData::Data& upgrade);

    Gameplay::Save::UpgradeSaveData* _upgradeData;
    PetShop::IPetShopDataProvider* _petShopDataProvider;
    engine::ScopedConnection _added, _updated, _removed;
};

}  // namespace Voredude::Idle::Upgrades
