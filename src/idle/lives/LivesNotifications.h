#pragma once
// The lives' local notification (id 1): kept scheduled for the moment the lives are full again,
// cancelled while they are full.
#include "engine/core/Signal.h"
#include "services/notifications/game/NotificationEvent.h"

namespace Voredude::Idle::Save {
class IdleSaveData;
}

namespace Voredude::Idle::Lives {

class ILivesProvider;

class LivesNotifications final : public Notification::NotificationEvent {
public:
    LivesNotifications(Save::IdleSaveData& idleSave, ILivesProvider& livesProvider);
    ~LivesNotifications() override;

    void ScheduleAll() override { ScheduleNotification(); }
    void CancelAll() override;
    void GetNotificationIds(std::vector<int>& notificationIds) override;
    static int GenerateId() { return static_cast<int>(Notification::NotificationId::Lives); }

private:
    void HandleChange();
    void ScheduleNotification();

    Save::IdleSaveData* _idleSave;
    ILivesProvider* _livesProvider;
    engine::ScopedConnection _livesChanged, _moduleChanged;
};

}  // namespace Voredude::Idle::Lives
