#pragma once
// The notification library's start over the engine stand-in (engine::sdk::Notifications):
// creates the channel and, when asked to and not yet authorised, waits for the player's answer
// to the authorisation request, at most a time limit (an answer that never comes does not hold
// the boot; the request stays with the platform).
#include <memory>
#include <string>

#include "engine/core/Task.h"
#include "services/notifications/INotificationService.h"

namespace ZizivodiVuruv::Notifications {

class NotificationService final : public INotificationService {
public:
    static constexpr int DefaultAuthorizationTimeoutMilliseconds = 10000;

    static engine::Task<std::unique_ptr<NotificationService>> Create(
        std::string channelId, std::string channelName, std::string channelDescription,
        bool requestAuthorization,
        int authorizationTimeoutMilliseconds = DefaultAuthorizationTimeoutMilliseconds);

    const std::string& ChannelId() const override { return channelId_; }
    bool IsAuthorized() const override;

private:
    explicit NotificationService(std::string channelId) : channelId_(std::move(channelId)) {}
    std::string channelId_;
};

}  // namespace ZizivodiVuruv::Notifications
