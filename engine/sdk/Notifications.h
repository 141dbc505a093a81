#pragma once
// Stand-in for the device's local-notification package: channels, the permission to post,
// notifications posted with explicit ids, their status by the wall clock, and the notice that
// one came due while the game runs. Nothing is shown. Every notification sent, updated or
// cancelled is also written for a person to read to "notifications.log" in the data folder
// (id, title, text, fire time in UTC).
//
// Permission starts NotDetermined (SetAuthorization changes that). RequestAuthorization is
// answered after the delay the test chooses (SetAuthorizationDelayMs): 0 (the default) at
// once, N ms of unscaled engine time later, or never (std::nullopt); the answer is the one set
// with SetAuthorizationAnswer (Authorized by default). A player who chose "don't ask again" is
// not asked: the request is answered DeniedDontAskAgain at once.
//
// Status of an id (the package's numbers): 1 scheduled while its fire time (engine::Clock) is
// ahead, 2 delivered once it has passed, 0 for an id that was never posted or was cancelled;
// SetStatusUnavailable makes every answer -1. Tick() delivers the notifications that came due
// and raises Received for each.
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Cancellation.h"
#include "engine/core/DateTime.h"
#include "engine/core/Signal.h"
#include "engine/core/TaskFwd.h"

namespace engine::sdk {

struct NotificationChannel {
    std::string id;
    std::string name;
    std::string description;
    int importance = 3;
    bool canBypassDnd = false;
    bool canShowBadge = false;
    bool enableLights = false;
    bool enableVibration = false;
    int lockScreenVisibility = 0;
};

struct LocalNotification {
    int id = 0;
    std::string channelId;
    std::string title;
    std::string text;
    DateTime fireTime;
    std::string smallIcon;
    std::string largeIcon;
    int style = 0;
    int number = 0;
    bool autoCancel = true;
};

enum class AuthorizationStatus { NotDetermined, Denied, Authorized, DeniedDontAskAgain };

class Notifications {
public:
    static constexpr const char* RecordFile = "notifications.log";
    static constexpr int StatusUnavailable = -1;
    static constexpr int StatusUnknown = 0;
    static constexpr int StatusScheduled = 1;
    static constexpr int StatusDelivered = 2;

    static Notifications& Instance();

    // A channel with a known id replaces the earlier one.
    void CreateChannel(NotificationChannel channel);
    const std::vector<NotificationChannel>& Channels() const { return channels_; }

    AuthorizationStatus Authorization() const { return authorization_; }
    Task<AuthorizationStatus> RequestAuthorization();
    bool IsAuthorizationPending() const { return pendingRequests_ > 0; }
    int AuthorizationRequestCount() const { return authorizationRequests_; }

    // Posts a notification under its id (a posted one with that id is replaced).
    void Schedule(LocalNotification notification);
    // Changes the content and fire time of a scheduled notification in place.
    void UpdateScheduled(LocalNotification notification);
    // Removes the notification with that id, scheduled or delivered.
    void Cancel(int id);
    void CancelAll();
    int Status(int id) const;
    // Delivers the notifications whose fire time has passed; Received is raised for each.
    void Tick();
    Signal<const LocalNotification&> Received;

    // Scheduled and delivered notifications not cancelled, in the order they were posted.
    const std::vector<LocalNotification>& Scheduled() const { return scheduled_; }
    const std::vector<int>& CancelledIds() const { return cancelled_; }
    int SdkLevel() const { return sdkLevel_; }

    // Test controls.
    void SetAuthorization(AuthorizationStatus status) { authorization_ = status; }
    void SetAuthorizationDelayMs(std::optional<int> milliseconds) { delayMs_ = milliseconds; }
    void SetAuthorizationAnswer(AuthorizationStatus answer) { answer_ = answer; }
    void SetAuthorizationAnswer(bool granted) {
        answer_ = granted ? AuthorizationStatus::Authorized : AuthorizationStatus::Denied;
    }
    void SetSdkLevel(int level) { sdkLevel_ = level; }
    void SetStatusUnavailable(bool unavailable) { statusUnavailable_ = unavailable; }
    // Forgets everything and ends pending requests (their awaiters see a cancellation).
    void Reset();

private:
    Notifications() = default;
    Task<AuthorizationStatus> Answer(std::optional<int> delayMs);
    static void Record(const char* what, const LocalNotification& notification);

    std::vector<NotificationChannel> channels_;
    AuthorizationStatus authorization_ = AuthorizationStatus::NotDetermined;
    AuthorizationStatus answer_ = AuthorizationStatus::Authorized;
    int authorizationRequests_ = 0;
    int pendingRequests_ = 0;
    std::optional<int> delayMs_ = 0;
    int sdkLevel_ = 33;
    bool statusUnavailable_ = false;
    std::vector<LocalNotification> scheduled_;
    std::map<int, bool> delivered_;
    std::vector<int> cancelled_;
    CancellationTokenSource life_;
};

}  // namespace engine::sdk
