#pragma once
// The platform side of the notification library, over the device's notification package
// (the engine stand-in engine::sdk::Notifications). Devices below SDK level 25 post nothing:
// no channel, no notifications, empty status maps; permission can still be asked and read.
// A notification that comes due while the game runs is taken out of the tray at once.
#include <string>

#include "engine/core/Signal.h"
#include "services/notifications/INotificationService.h"

namespace ZizivodiVuruv::Notifications {

class AndroidNotificationService final : public INotificationService {
public:
    static constexpr int MinimumSdkLevel = 25;

    AndroidNotificationService(std::string channelId, std::string channelName,
                               std::string channelDescription);

    engine::Task<> RequestAuthorization() override;
    NotificationAuthorizationStatus GetAuthorizationStatus() const override;
    void SetLocalNotification(int id, const std::string& title, const std::string& description,
                              engine::DateTime fireDate, const std::string& smallIcon,
                              const std::string& largeIcon, int notificationStyle) override;
    void CancelLocalNotification(int id) override;
    std::map<int, int> GetNotificationsStatus(const std::vector<int>& ids) const override;

    bool IsAPIVersionSupported() const { return isAPIVersionSupported_; }
    const std::string& ChannelId() const { return channelId_; }

private:
    std::string channelId_;
    bool isAPIVersionSupported_ = false;
    engine::ScopedConnection received_;
    engine::ScopedConnection tick_;
};

}  // namespace ZizivodiVuruv::Notifications
