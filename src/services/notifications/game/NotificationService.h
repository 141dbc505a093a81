#pragma once
// The game's notification service (INotifyService) over the notification library
// (ZizivodiVuruv::Notifications::INotificationService, fetched by Setup). It schedules only
// while the save's NotificationSaveData is on and the id is not 0.
//
// Where it departs from the first design, and why:
// - cancelling takes out every notification that has not been shown yet, also one whose status
//   the device cannot tell (only a notification already shown stays in the tray), so a
//   reminder whose reason went can never fire later;
// - status lists answer Unknown for an id the device does not report (an old device reports
//   none) instead of failing;
// - switching notifications off needs no permission: it always succeeds and asks nothing.
#include <functional>
#include <vector>

#include "services/notifications/game/INotifyService.h"

namespace ZizivodiVuruv::Notifications {
class INotificationService;
}

namespace Voredude::Notification {

class NotificationSaveData;

class NotificationService final : public INotifyService {
public:
    // Asked at every use rather than kept: a cloud copy taken over replaces the save's modules.
    using SaveDataSource = std::function<NotificationSaveData*()>;

    explicit NotificationService(SaveDataSource saveData);

    void Setup() override;
    void Register(NotificationEvent& notificationEvent) override;
    void Unregister(NotificationEvent& notificationEvent) override;
    bool AuthorizedNotifications() override;
    void ScheduleNotification(int id, const NotificationData& notification) override;
    void ScheduleNotification(NotificationId id, const NotificationData& notification) override;
    void CancelNotification(NotificationId id) override;
    void CancelNotification(int id) override;
    engine::Task<bool> TryEnable(bool isEnabled) override;
    NotificationStatus GetNotificationStatus(NotificationId id) override;
    NotificationStatus GetNotificationStatus(int id) override;
    void GetNotificationStatuses(const std::vector<NotificationId>& ids,
                                 std::vector<NotificationStatus>& statuses) override;
    void GetNotificationStatuses(const std::vector<int>& ids,
                                 std::vector<NotificationStatus>& statuses) override;
    void GetAllNotificationStatuses(std::map<int, NotificationStatus>& statuses) override;

    // The save's switch (on when the save has no module yet).
    bool ShouldScheduleNotifications() const;
    void SetEnabled(bool isEnabled);
    void ScheduleAllNotifications();
    void CancelAllNotifications();

private:
    std::vector<INotificationEvent*> _notificationEvents;
    ZizivodiVuruv::Notifications::INotificationService* _notificationService = nullptr;
    SaveDataSource _saveData;
};

}  // namespace Voredude::Notification
