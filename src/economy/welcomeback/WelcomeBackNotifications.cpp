/*
 * Every operation walks the welcome-back data's notification list, so scheduling, cancelling and
 * listing work on the same ids. Scheduling and cancelling do nothing without a notification
 * service or data.
 */
#include "economy/welcomeback/WelcomeBackNotifications.h"

#include "economy/welcomeback/WelcomeBackManager.h"
#include "engine/core/ApplicationFocus.h"
#include "engine/core/Clock.h"
#include "services/notifications/game/INotifyService.h"

namespace Voredude::Idle::WelcomeBack {

WelcomeBackNotifications::WelcomeBackNotifications(std::shared_ptr<WelcomeBackData> data)
    : _data(std::move(data)) {
    // The handler captures this. The connection is the last member declared, so it is dropped
    // before the data the handler reads.
    _focus = engine::ApplicationFocus::OnFocusChanged().Connect([this](bool hasFocus) {
        if (hasFocus)
            CancelAll();
        else
            ScheduleAll();
    });
}

void WelcomeBackNotifications::ScheduleAll() {
    // Clearing the ids first means that losing focus twice in a row still leaves one notification
    // per id.
    CancelAll();
    auto* service = NotifyService();
    if (!service || !_data) return;
    for (const auto& n : _data->Notifications()) {
        const std::string title = Text(n.TitleKey);
        const std::string frame = n.Id == 12 ? "😿" : "🎁";
        // An entry of 24 hours fires 86400 seconds from now.
        Notification::NotificationData data(
            frame + " " + title + " " + frame, Text(n.DescriptionKey),
            engine::Clock::Current().Now().AddSeconds(n.FireDateHours * 3600.0));
        data.Style = Notification::NotificationStyle::MultipleLines;
        service->ScheduleNotification(n.Id, data);
    }
}

void WelcomeBackNotifications::CancelAll() {
    auto* service = NotifyService();
    if (!service || !_data) return;
    for (const auto& n : _data->Notifications()) service->CancelNotification(n.Id);
}

void WelcomeBackNotifications::GetNotificationIds(std::vector<int>& notificationIds) {
    if (!_data) return;
    // Appends without clearing the caller's list.
    for (const auto& n : _data->Notifications()) notificationIds.push_back(n.Id);
}

}  // namespace Voredude::Idle::WelcomeBack
