#pragma once
// The base of a feature's notification group: one object per feature (lives, absence
// reminders, login bonus, upgrades, hotel check-outs) that owns a set of ids and knows how to
// schedule and cancel them. It registers itself with the game's notification service when it
// is made and leaves when it goes, so switching notifications on re-creates its notifications
// and switching them off cancels them.
//
// A group's texts live in the string table "Notifications"; `Text` never throws: a missing
// entry (or a missing localization service) is logged and the entry's key is shown instead.
#include <string>
#include <vector>

#include "engine/localization/LocalizationSettings.h"
#include "services/notifications/game/NotificationId.h"

namespace Voredude::Localization {
class ILocalizationService;
}

namespace Voredude::Notification {

class INotifyService;

class INotificationEvent {
public:
    virtual ~INotificationEvent() = default;
    virtual void ScheduleAll() = 0;
    virtual void CancelAll() = 0;
    // Appends the group's ids.
    virtual void GetNotificationIds(std::vector<int>& notificationIds) = 0;
};

class NotificationEvent : public INotificationEvent {
public:
    static constexpr const char* NotificationTable = "Notifications";

    // Fetches both services from GameServices and registers with the notification service
    // (when there is one: without it the group schedules nothing).
    NotificationEvent();
    ~NotificationEvent() override;
    NotificationEvent(const NotificationEvent&) = delete;
    NotificationEvent& operator=(const NotificationEvent&) = delete;

protected:
    INotifyService* NotifyService() const { return _notifyService; }
    Localization::ILocalizationService* LocalizationService() const { return _localizationService; }
    // The entry of the "Notifications" table with the named arguments.
    std::string Text(const std::string& entry, const engine::localization::Arguments* args = nullptr) const;

private:
    INotifyService* _notifyService = nullptr;
    Localization::ILocalizationService* _localizationService = nullptr;
};

}  // namespace Voredude::Notification
