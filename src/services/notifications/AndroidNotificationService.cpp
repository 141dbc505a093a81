/*
 * Posts, replaces and cancels local notifications through the device's single notification
 * package. The constructor decides once whether the device is supported, and the posting,
 * cancelling and status methods test that flag before they touch the package. On a supported
 * device it also creates the channel that later notifications name, and hooks the package into the
 * engine's update. Permission calls skip the flag and go straight to the package.
 */
#include "services/notifications/AndroidNotificationService.h"

#include "engine/core/Engine.h"
#include "engine/core/Task.h"
#include "engine/sdk/Notifications.h"

namespace ZizivodiVuruv::Notifications {

namespace {

engine::sdk::Notifications& Package() {
    return engine::sdk::Notifications::Instance();
}

}  // namespace

AndroidNotificationService::AndroidNotificationService(std::string channelId, std::string channelName,
                                                       std::string channelDescription) {
    // The same as SdkLevel() >= 25: level 24 gives 24 > 24, false, and level 25 gives 25 > 24,
    // true.
    isAPIVersionSupported_ = Package().SdkLevel() > MinimumSdkLevel - 1;
    if (!isAPIVersionSupported_) return;
    // Kept as a member because each later notification must carry the id of the channel created
    // here; on an unsupported device it stays empty.
    channelId_ = std::move(channelId);
    engine::sdk::NotificationChannel channel;
    channel.id = channelId_;
    channel.name = std::move(channelName);
    channel.description = std::move(channelDescription);
    channel.importance = 3;
    channel.lockScreenVisibility = 0;
    Package().CreateChannel(std::move(channel));
    // A notification that comes due while the game runs is not left in the tray.
    received_ = Package().Received.Connect(
        [](const engine::sdk::LocalNotification& notification) { Package().Cancel(notification.id); });
    // Without a current engine no tick is connected here. The lambda captures nothing and reaches
    // the package through Package(), so it does not depend on this object's address.
    if (auto* engine = engine::Engine::Current()) tick_ = engine->AddPreUpdate([] { Package().Tick(); });
}

engine::Task<> AndroidNotificationService::RequestAuthorization() {
    co_await Package().RequestAuthorization();
}

// Translates case by case, so the two enums need not share numbers. NotDetermined leaves the
// switch and becomes NotRequested, the value on which NotificationService::Create decides to ask.
NotificationAuthorizationStatus AndroidNotificationService::GetAuthorizationStatus() const {
    switch (Package().Authorization()) {
        case engine::sdk::AuthorizationStatus::Authorized:
            return NotificationAuthorizationStatus::Allowed;
        case engine::sdk::AuthorizationStatus::Denied:
            return NotificationAuthorizationStatus::Denied;
        case engine::sdk::AuthorizationStatus::DeniedDontAskAgain:
            return NotificationAuthorizationStatus::DeniedDontAskAgain;
        case engine::sdk::AuthorizationStatus::NotDetermined:
            break;
    }
    return NotificationAuthorizationStatus::NotRequested;
}

void AndroidNotificationService::SetLocalNotification(int id, const std::string& title,
                                                      const std::string& description,
                                                      engine::DateTime fireDate, const std::string& smallIcon,
                                                      const std::string& largeIcon, int notificationStyle) {
    if (!isAPIVersionSupported_) return;
    engine::sdk::LocalNotification notification;
    notification.id = id;
    notification.channelId = channelId_;
    notification.title = title;
    notification.text = description;
    notification.fireTime = fireDate;
    notification.smallIcon = smallIcon;
    notification.largeIcon = largeIcon;
    notification.style = notificationStyle;
    notification.number = 0;
    notification.autoCancel = true;
    // What the package already holds under the id picks the call. A delivered notification is
    // cancelled first and then scheduled anew; one still scheduled is updated rather than
    // scheduled a second time; any other status counts as a free id.
    switch (Package().Status(id)) {
        case engine::sdk::Notifications::StatusDelivered:
            Package().Cancel(id);
            Package().Schedule(std::move(notification));
            break;
        case engine::sdk::Notifications::StatusScheduled:
            Package().UpdateScheduled(std::move(notification));
            break;
        default:
            Package().Schedule(std::move(notification));
            break;
    }
}

void AndroidNotificationService::CancelLocalNotification(int id) {
    if (!isAPIVersionSupported_) return;
    Package().Cancel(id);
}

// Keyed by id, so repeated ids collapse: {10, 10, 11} gives two entries. Callers must look ids up
// and not count on one entry per request.
std::map<int, int> AndroidNotificationService::GetNotificationsStatus(const std::vector<int>& ids) const {
    std::map<int, int> statuses;
    if (!isAPIVersionSupported_) return statuses;
    for (int id : ids) statuses[id] = Package().Status(id);
    return statuses;
}

}  // namespace ZizivodiVuruv::Notifications
