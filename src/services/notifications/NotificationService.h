#pragma once
// The notification library's facade: every operation passes to the platform side.
//
// Create asks for permission when it was never asked and `requestAuthorization` is set, but
// does not wait for the answer: a prompt the player leaves open (or that never answers) must
// not hold the start of the game. The answer arrives with the platform; the game's switch asks
// again when it needs the permission.
#include <memory>
#include <string>

#include "engine/core/TaskFwd.h"
#include "services/notifications/AndroidNotificationService.h"

namespace ZizivodiVuruv::Notifications {

class NotificationService final : public INotificationService {
public:
    NotificationService(std::string channelId, std::string channelName, std::string channelDescription);

    static engine::Task<std::unique_ptr<NotificationService>> Create(std::string channelId,
                                                                     std::string channelName,
                                                                     std::string channelDescription,
                                                                     bool requestAuthorization);

    engine::Task<> RequestAuthorization() override;
    NotificationAuthorizationStatus GetAuthorizationStatus() const override;
    void SetLocalNotification(int id, const std::string& title, const std::string& description,
                              engine::DateTime fireDate, const std::string& smallIcon,
                              const std::string& largeIcon, int notificationStyle) override;
    void CancelLocalNotification(int id) override;
    std::map<int, int> GetNotificationsStatus(const std::vector<int>& ids) const override;

    AndroidNotificationService& Platform() { return platformNotificationService_; }

private:
    AndroidNotificationService platformNotificationService_;
};

}  // namespace ZizivodiVuruv::Notifications
