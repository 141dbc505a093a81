#pragma once
// The notification library's service on one channel, as start-up makes it.
#include <string>

namespace ZizivodiVuruv::Notifications {

class INotificationService {
public:
    virtual ~INotificationService() = default;
    virtual const std::string& ChannelId() const = 0;
    // Whether the player allowed notifications.
    virtual bool IsAuthorized() const = 0;
};

}  // namespace ZizivodiVuruv::Notifications
