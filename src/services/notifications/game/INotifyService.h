#pragma once
// The game's notification service: features schedule and cancel their local notifications
// through it, by id. It schedules only while the player has notifications switched on (a save
// setting, on in a new save); cancelling always works.
#include <map>
#include <vector>

#include "engine/core/TaskFwd.h"
#include "services/notifications/game/NotificationId.h"

namespace Voredude::Notification {

class NotificationEvent;
class INotificationEvent;

class INotifyService {
public:
    virtual ~INotifyService() = default;
    virtual void Setup() = 0;
    virtual void Register(NotificationEvent& notificationEvent) = 0;
    virtual void Unregister(NotificationEvent& notificationEvent) = 0;
    // The player allowed the game to post notifications.
    virtual bool AuthorizedNotifications() = 0;
    virtual void ScheduleNotification(int id, const NotificationData& notification) = 0;
    virtual void ScheduleNotification(NotificationId id, const NotificationData& notification) = 0;
    virtual void CancelNotification(NotificationId id) = 0;
    virtual void CancelNotification(int id) = 0;
    // Switches notifications on or off; true when the switch took the value.
    virtual engine::Task<bool> TryEnable(bool isEnabled) = 0;
    virtual NotificationStatus GetNotificationStatus(NotificationId id) = 0;
    virtual NotificationStatus GetNotificationStatus(int id) = 0;
    virtual void GetNotificationStatuses(const std::vector<NotificationId>& ids,
                                         std::vector<NotificationStatus>& statuses) = 0;
    virtual void GetNotificationStatuses(const std::vector<int>& ids,
                                         std::vector<NotificationStatus>& statuses) = 0;
    // The status of every id of every registered group.
    virtual void GetAllNotificationStatuses(std::map<int, NotificationStatus>& statuses) = 0;
};

}  // namespace Voredude::Notification
