/*
 * Stands between the game's notification groups and the device library, and applies the player's
 * switch to what gets scheduled. Setup must run before anything can be scheduled, since it fetches
 * the library; until then scheduling and cancelling do nothing. Groups add themselves to a list of
 * plain pointers that this service does not own. Turning the switch stores the new value first and
 * then walks that list, and the groups are expected to come back through ScheduleNotification and
 * CancelNotification.
 */
#include "services/notifications/game/NotificationService.h"

#include <algorithm>

#include "core/GameServices.h"
#include "engine/core/Log.h"
#include "engine/core/Task.h"
#include "services/notifications/INotificationService.h"
#include "services/notifications/game/NotificationEvent.h"
#include "services/notifications/game/NotificationSaveData.h"

namespace Voredude::Notification {

using ZizivodiVuruv::Notifications::NotificationAuthorizationStatus;

namespace {

// Values outside 0 to 2 become Unknown, so -1 maps to its namesake and a number such as 7 cannot
// produce a value the enum does not have.
NotificationStatus FromNumber(int value) {
    switch (value) {
        case 0:
            return NotificationStatus::NotFound;
        case 1:
            return NotificationStatus::Scheduled;
        case 2:
            return NotificationStatus::Delivered;
        default:
            return NotificationStatus::Unknown;
    }
}

}  // namespace

// Keeps the source and not a module: the module is asked for at each use, so none is held across a
// change of save.
NotificationService::NotificationService(SaveDataSource saveData) : _saveData(std::move(saveData)) {}

void NotificationService::Setup() {
    _notificationService =
        ServiceLocator::GameServices::GetService<ZizivodiVuruv::Notifications::INotificationService>();
    if (!_notificationService)
        engine::Log::Error("[NotificationService] No notification library: nothing will be scheduled");
}

// Must only store the address. The call comes from NotificationEvent's constructor, when the
// derived group does not exist yet and its virtual methods cannot be called.
void NotificationService::Register(NotificationEvent& notificationEvent) {
    _notificationEvents.push_back(&notificationEvent);
}

void NotificationService::Unregister(NotificationEvent& notificationEvent) {
    auto it = std::find(_notificationEvents.begin(), _notificationEvents.end(), &notificationEvent);
    if (it != _notificationEvents.end()) _notificationEvents.erase(it);
}

bool NotificationService::AuthorizedNotifications() {
    return _notificationService &&
           _notificationService->GetAuthorizationStatus() == NotificationAuthorizationStatus::Allowed;
}

// A missing source and a source that returns null are treated alike: the default of a new save
// applies.
bool NotificationService::ShouldScheduleNotifications() const {
    NotificationSaveData* module = _saveData ? _saveData() : nullptr;
    return module ? module->IsEnabled() : NotificationSaveDataSerializer::Default.IsEnabled;
}

// Drops the request silently when it cannot or must not be posted. Id 0 is NotificationId::None
// and stands for no notification.
void NotificationService::ScheduleNotification(int id, const NotificationData& notification) {
    if (!_notificationService || id == 0 || !ShouldScheduleNotifications()) return;
    _notificationService->SetLocalNotification(id, notification.Title, notification.Description,
                                               notification.FireDate, notification.SmallIcon,
                                               notification.LargeIcon, static_cast<int>(notification.Style));
}

void NotificationService::ScheduleNotification(NotificationId id, const NotificationData& notification) {
    ScheduleNotification(static_cast<int>(id), notification);
}

void NotificationService::CancelNotification(NotificationId id) {
    CancelNotification(static_cast<int>(id));
}

void NotificationService::CancelNotification(int id) {
    if (!_notificationService) return;
    // A notification the player has already been shown stays in the tray; anything else goes,
    // also when the device cannot say whether it is still pending.
    if (GetNotificationStatus(id) == NotificationStatus::Delivered) return;
    _notificationService->CancelLocalNotification(id);
}

// Switching off needs no permission and succeeds even without the library. Switching on needs
// Allowed: a player who can no longer be asked gets false at once, the others are prompted. On
// false the stored switch and the scheduled notifications stay as they were.
engine::Task<bool> NotificationService::TryEnable(bool isEnabled) {
    if (!isEnabled) {
        SetEnabled(false);
        co_return true;
    }
    if (!_notificationService) co_return false;
    const auto status = _notificationService->GetAuthorizationStatus();
    if (status == NotificationAuthorizationStatus::Allowed) {
        SetEnabled(true);
        co_return true;
    }
    if (status == NotificationAuthorizationStatus::DeniedDontAskAgain) co_return false;
    co_await _notificationService->RequestAuthorization();
    // The request's task carries no result, so the status is read a second time to learn the
    // answer.
    if (_notificationService->GetAuthorizationStatus() != NotificationAuthorizationStatus::Allowed)
        co_return false;
    SetEnabled(true);
    co_return true;
}

NotificationStatus NotificationService::GetNotificationStatus(NotificationId id) {
    return GetNotificationStatus(static_cast<int>(id));
}

// An id missing from the answer counts as Delivered here, which makes CancelNotification return
// early; the list versions below report Unknown for the same case.
NotificationStatus NotificationService::GetNotificationStatus(int id) {
    if (!_notificationService) return NotificationStatus::Unknown;
    auto answer = _notificationService->GetNotificationsStatus({id});
    auto it = answer.find(id);
    // An old device reports nothing and posts nothing: nothing there to cancel.
    return it == answer.end() ? NotificationStatus::Delivered : FromNumber(it->second);
}

void NotificationService::GetNotificationStatuses(const std::vector<NotificationId>& ids,
                                                  std::vector<NotificationStatus>& statuses) {
    std::vector<int> numbers;
    numbers.reserve(ids.size());
    for (auto id : ids) numbers.push_back(static_cast<int>(id));
    GetNotificationStatuses(numbers, statuses);
}

// Appends one status per requested id, in order and with repeats, without clearing `statuses`. For
// ids {1, 10} and an answer holding only 1 as 1, it adds Scheduled and then Unknown.
void NotificationService::GetNotificationStatuses(const std::vector<int>& ids,
                                                  std::vector<NotificationStatus>& statuses) {
    std::map<int, int> answer;
    if (_notificationService) answer = _notificationService->GetNotificationsStatus(ids);
    for (int id : ids) {
        auto it = answer.find(id);
        statuses.push_back(it == answer.end() ? NotificationStatus::Unknown : FromNumber(it->second));
    }
}

void NotificationService::GetAllNotificationStatuses(std::map<int, NotificationStatus>& statuses) {
    std::vector<int> ids;
    for (auto* group : _notificationEvents) group->GetNotificationIds(ids);
    // Must start empty: the call below appends, and found[i] belongs to ids[i] only when both
    // begin at index 0.
    std::vector<NotificationStatus> found;
    GetNotificationStatuses(ids, found);
    for (size_t i = 0; i < ids.size(); ++i) statuses[ids[i]] = found[i];
}

// The switch is stored before the groups run, because ScheduleNotification reads it: in the other
// order, switching on would still see false and drop each notification. Without a save the error
// is logged and the groups are run all the same.
void NotificationService::SetEnabled(bool isEnabled) {
    if (NotificationSaveData* module = _saveData ? _saveData() : nullptr) {
        module->SetEnabled(isEnabled);
    } else {
        engine::Log::Error("[NotificationService] No save to keep the notifications switch in");
    }
    if (isEnabled) {
        ScheduleAllNotifications();
    } else {
        CancelAllNotifications();
    }
}

void NotificationService::ScheduleAllNotifications() {
    // A copy: a group may register or leave while it schedules.
    const auto groups = _notificationEvents;
    for (auto* group : groups) {
        // Clears the group's pending notifications first, so ones that ScheduleAll no longer wants
        // do not linger.
        group->CancelAll();
        group->ScheduleAll();
    }
}

void NotificationService::CancelAllNotifications() {
    // Copied for the same reason as above: a change to the list during the loop would invalidate
    // its iterators.
    const auto groups = _notificationEvents;
    for (auto* group : groups) group->CancelAll();
}

}  // namespace Voredude::Notification
