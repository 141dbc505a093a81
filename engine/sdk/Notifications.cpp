#include "engine/sdk/Notifications.h"

#include <algorithm>

namespace engine::sdk {

Notifications& Notifications::Instance() {
    static Notifications instance;
    return instance;
}

void Notifications::CreateChannel(NotificationChannel channel) {
    std::erase_if(channels_, [&](const NotificationChannel& c) { return c.id == channel.id; });
    channels_.push_back(std::move(channel));
}

Task<AuthorizationStatus> Notifications::RequestAuthorization() {
    ++authorizationRequests_;
    CancellationScope scope(life_.Token());
    return Answer(delayMs_);
}

Task<AuthorizationStatus> Notifications::Answer(std::optional<int> delayMs) {
    if (!delayMs) {
        auto never = [] { return false; };
        co_await WaitUntil(never);
    } else if (*delayMs > 0) {
        co_await DelayRealtime(*delayMs);
    }
    authorization_ = grants_ ? AuthorizationStatus::Authorized : AuthorizationStatus::Denied;
    co_return authorization_;
}

void Notifications::Schedule(LocalNotification notification) {
    std::erase_if(scheduled_, [&](const LocalNotification& n) { return n.id == notification.id; });
    scheduled_.push_back(std::move(notification));
}

void Notifications::Cancel(int id) {
    std::erase_if(scheduled_, [&](const LocalNotification& n) { return n.id == id; });
    cancelled_.push_back(id);
}

void Notifications::CancelAll() {
    for (const auto& n : scheduled_) cancelled_.push_back(n.id);
    scheduled_.clear();
}

void Notifications::Reset() {
    life_.Cancel();
    life_ = CancellationTokenSource();
    channels_.clear();
    authorization_ = AuthorizationStatus::NotDetermined;
    authorizationRequests_ = 0;
    delayMs_ = 0;
    grants_ = true;
    scheduled_.clear();
    cancelled_.clear();
}

}  // namespace engine::sdk
