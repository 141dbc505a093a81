#pragma once
// The notification library: local notifications of the device on one channel, by integer id,
// and the player's permission to post them.
#include <map>
#include <string>
#include <vector>

#include "engine/core/DateTime.h"
#include "engine/core/TaskFwd.h"

namespace ZizivodiVuruv::Notifications {

enum class NotificationAuthorizationStatus {
    NotRequested = 0,
    Allowed = 1,
    Denied = 2,
    DeniedDontAskAgain = 3
};

class INotificationService {
public:
    virtual ~INotificationService() = default;
    // Asks the player; completes when the player has answered.
    virtual engine::Task<> RequestAuthorization() = 0;
    virtual NotificationAuthorizationStatus GetAuthorizationStatus() const = 0;
    // Schedules the notification under `id`, replacing one posted under it.
    virtual void SetLocalNotification(int id, const std::string& title, const std::string& description,
                                      engine::DateTime fireDate, const std::string& smallIcon,
                                      const std::string& largeIcon, int notificationStyle) = 0;
    // Cancels the notification with this id, scheduled or shown.
    virtual void CancelLocalNotification(int id) = 0;
    // The status number of each id: -1 not available, 0 unknown, 1 scheduled, 2 delivered.
    // Empty on a device too old for notifications.
    virtual std::map<int, int> GetNotificationsStatus(const std::vector<int>& ids) const = 0;
};

}  // namespace ZizivodiVuruv::Notifications
