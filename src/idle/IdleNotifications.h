#pragma once
// The daily login bonus's reminders: one local notification per day at noon, today (while noon
// is still ahead) and the five days after, ids 20 to 25. Noon is worked out at every scheduling,
// so a game left running past midnight schedules from the new day.
#include "services/notifications/game/NotificationEvent.h"

namespace Voredude::Idle {

class IdleNotifications final : public Notification::NotificationEvent {
public:
    static constexpr int MaxScheduleDays = 6;
    static constexpr int LoginBonusHour = 12;

    // Schedules at once.
    IdleNotifications();

    void ScheduleAll() override { ScheduleTimeNotifications(); }
    void CancelAll() override;
    void GetNotificationIds(std::vector<int>& notificationIds) override;
    void ScheduleTimeNotifications();
    void CancelNotification(int daysAhead);
    static int GetScheduleId(int daysAhead);
    // Today's noon, local time.
    static engine::DateTime LoginBonusTime();

private:
    void ScheduleNotification(int daysAhead, engine::DateTime initialTime, const std::string& title,
                              const std::string& description);
};

}  // namespace Voredude::Idle
