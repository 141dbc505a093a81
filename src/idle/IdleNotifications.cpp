/*
 * Schedules one reminder per day offset, under an id made from that offset, so scheduling,
 * cancelling and listing agree on the ids.
 */
#include "idle/IdleNotifications.h"

#include "engine/core/Clock.h"
#include "services/notifications/game/INotifyService.h"

namespace Voredude::Idle {

IdleNotifications::IdleNotifications() {
    ScheduleAll();
}

engine::DateTime IdleNotifications::LoginBonusTime() {
    // Date drops the time of day: asked at 15:30, this gives 12:00 of the same day, which has
    // already passed.
    return engine::Clock::Current().Now().Date().AddHours(LoginBonusHour);
}

int IdleNotifications::GetScheduleId(int daysAhead) {
    // The offset is added to the base id: with the base at 20, three days ahead gives 23.
    return static_cast<int>(Notification::NotificationId::LoginBonus) + daysAhead;
}

void IdleNotifications::ScheduleTimeNotifications() {
    if (!NotifyService()) return;
    const std::string description = Text("daily_login_description");
    const std::string title = "🎁 " + Text("daily_login_title") + " 🎁";
    const auto noon = LoginBonusTime();
    // The comparison is strict, so at exactly noon today's reminder is skipped. At 15:30 only
    // offsets 1 to 5 are scheduled.
    if (noon > engine::Clock::Current().Now()) ScheduleNotification(0, noon, title, description);
    for (int day = 1; day < MaxScheduleDays; ++day) ScheduleNotification(day, noon, title, description);
}

void IdleNotifications::ScheduleNotification(int daysAhead, engine::DateTime initialTime,
                                             const std::string& title, const std::string& description) {
    auto* service = NotifyService();
    if (!service) return;
    // Cancelling the id first makes a repeated scheduling replace the day's reminder.
    CancelNotification(daysAhead);
    Notification::NotificationData data(title, description, initialTime.AddDays(daysAhead));
    data.Style = Notification::NotificationStyle::MultipleLines;
    service->ScheduleNotification(GetScheduleId(daysAhead), data);
}

void IdleNotifications::CancelNotification(int daysAhead) {
    if (auto* service = NotifyService()) service->CancelNotification(GetScheduleId(daysAhead));
}

void IdleNotifications::CancelAll() {
    for (int day = 0; day < MaxScheduleDays; ++day) CancelNotification(day);
}

void IdleNotifications::GetNotificationIds(std::vector<int>& notificationIds) {
    // Lists all six ids, whether or not today's was scheduled, and appends them to what the
    // caller's list already holds.
    for (int day = 0; day < MaxScheduleDays; ++day) notificationIds.push_back(GetScheduleId(day));
}

}  // namespace Voredude::Idle
