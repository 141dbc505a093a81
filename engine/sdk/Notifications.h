#pragma once
// Stand-in for the mobile notification library: channels, the authorisation request and
// scheduled local notifications, all recorded, none shown.
//
// Authorisation starts NotDetermined (SetAuthorization changes that). RequestAuthorization is
// answered after the delay the test chooses (SetAuthorizationDelayMs): 0 (the default) at
// once, N ms of unscaled engine time later, or never (std::nullopt); the answer is Authorized
// unless SetAuthorizationAnswer(false) made it Denied.
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Cancellation.h"
#include "engine/core/DateTime.h"
#include "engine/core/Task.h"

namespace engine::sdk {

struct NotificationChannel {
    std::string id;
    std::string name;
    std::string description;
};

struct LocalNotification {
    int id = 0;
    std::string channelId;
    std::string title;
    std::string text;
    DateTime fireTime;
};

enum class AuthorizationStatus { NotDetermined, Denied, Authorized };

class Notifications {
public:
    static Notifications& Instance();

    // A channel with a known id replaces the earlier one.
    void CreateChannel(NotificationChannel channel);
    const std::vector<NotificationChannel>& Channels() const { return channels_; }

    AuthorizationStatus Authorization() const { return authorization_; }
    Task<AuthorizationStatus> RequestAuthorization();
    int AuthorizationRequestCount() const { return authorizationRequests_; }

    // A notification with a scheduled id replaces it.
    void Schedule(LocalNotification notification);
    void Cancel(int id);
    void CancelAll();
    const std::vector<LocalNotification>& Scheduled() const { return scheduled_; }
    const std::vector<int>& CancelledIds() const { return cancelled_; }

    // Test controls.
    void SetAuthorization(AuthorizationStatus status) { authorization_ = status; }
    void SetAuthorizationDelayMs(std::optional<int> milliseconds) { delayMs_ = milliseconds; }
    void SetAuthorizationAnswer(bool granted) { grants_ = granted; }
    // Forgets everything and ends pending requests (their awaiters see a cancellation).
    void Reset();

private:
    Notifications() = default;
    Task<AuthorizationStatus> Answer(std::optional<int> delayMs);

    std::vector<NotificationChannel> channels_;
    AuthorizationStatus authorization_ = AuthorizationStatus::NotDetermined;
    int authorizationRequests_ = 0;
    std::optional<int> delayMs_ = 0;
    bool grants_ = true;
    std::vector<LocalNotification> scheduled_;
    std::vector<int> cancelled_;
    CancellationTokenSource life_;
};

}  // namespace engine::sdk
