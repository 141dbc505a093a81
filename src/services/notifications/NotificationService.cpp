/*
 * Forwards each notification operation to one platform object held by value, so both live and end
 * together. Create is the asynchronous way in: it builds the service, may start a permission
 * request, and hands the finished object to the caller.
 */
#include "services/notifications/NotificationService.h"

#include "engine/core/Log.h"
#include "engine/core/Task.h"

namespace ZizivodiVuruv::Notifications {

// The platform member does its set-up in its own constructor, so on a supported device the channel
// has been requested before this object can be used.
NotificationService::NotificationService(std::string channelId, std::string channelName,
                                         std::string channelDescription)
    : platformNotificationService_(std::move(channelId), std::move(channelName),
                                   std::move(channelDescription)) {}

// The strings are taken by value because a coroutine keeps its parameters in its own frame;
// references could outlive the caller's strings. Ownership of the service passes to the caller
// through the returned pointer.
engine::Task<std::unique_ptr<NotificationService>> NotificationService::Create(std::string channelId,
                                                                               std::string channelName,
                                                                               std::string channelDescription,
                                                                               bool requestAuthorization) {
    auto service = std::make_unique<NotificationService>(std::move(channelId), std::move(channelName),
                                                         std::move(channelDescription));
    // Only NotRequested leads to a prompt. A player who has already allowed or denied is not asked
    // at start, whatever `requestAuthorization` says.
    if (requestAuthorization &&
        service->GetAuthorizationStatus() == NotificationAuthorizationStatus::NotRequested) {
        // Asked now, answered whenever the player answers; the start goes on meanwhile.
        service->RequestAuthorization().Forget();
        engine::Log::Info("[Notifications] Asked for permission to post notifications");
    }
    co_return service;
}

// Not a coroutine itself: it returns the platform's own task, so awaiting it waits for that
// request directly.
engine::Task<> NotificationService::RequestAuthorization() {
    return platformNotificationService_.RequestAuthorization();
}

NotificationAuthorizationStatus NotificationService::GetAuthorizationStatus() const {
    return platformNotificationService_.GetAuthorizationStatus();
}

void NotificationService::SetLocalNotification(int id, const std::string& title,
                                               const std::string& description, engine::DateTime fireDate,
                                               const std::string& smallIcon, const std::string& largeIcon,
                                               int notificationStyle) {
    platformNotificationService_.SetLocalNotification(id, title, description, fireDate, smallIcon, largeIcon,
                                                      notificationStyle);
}

void NotificationService::CancelLocalNotification(int id) {
    platformNotificationService_.CancelLocalNotification(id);
}

std::map<int, int> NotificationService::GetNotificationsStatus(const std::vector<int>& ids) const {
    return platformNotificationService_.GetNotificationsStatus(ids);
}

}  // namespace ZizivodiVuruv::Notifications
