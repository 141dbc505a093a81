/*
 * Keeps the pending notification in step with the lives by reacting to signals from the save data.
 * Each signal leads to HandleChange, which asks the provider whether the lives are full and then
 * cancels the notification or replaces it with a newly timed one.
 */
#include "idle/lives/LivesNotifications.h"

#include "engine/core/Clock.h"
#include "idle/lives/ILivesProvider.h"
#include "idle/save/IdleSaveData.h"
#include "services/notifications/game/INotifyService.h"

namespace Voredude::Idle::Lives {

// Both referenced objects are borrowed and must outlive this one. The scoped connections end with
// it, so the captured pointer is not called afterwards.
LivesNotifications::LivesNotifications(Save::IdleSaveData& idleSave, ILivesProvider& livesProvider)
    : _idleSave(&idleSave), _livesProvider(&livesProvider) {
    _livesChanged = idleSave.OnLivesChanged.Connect([this](int, int) { HandleChange(); });
    _moduleChanged = idleSave.OnChanged.Connect([this](SaveService::SaveDataModule&) { HandleChange(); });
}

LivesNotifications::~LivesNotifications() = default;

void LivesNotifications::HandleChange() {
    if (_livesProvider->IsAtMax())
        CancelAll();
    else
        ScheduleNotification();
}

void LivesNotifications::ScheduleNotification() {
    auto* service = NotifyService();
    if (!service) return;
    // The old entry goes first, because each change moves the moment of full lives: 70 minutes
    // left now may be 100 after another lost life.
    service->CancelNotification(Notification::NotificationId::Lives);
    Notification::NotificationData data("💖 " + Text("lives_title") + " 💖", Text("lives_description"),
                                        engine::Clock::Current().Now() + _livesProvider->TimeTillMaxLives());
    data.Style = Notification::NotificationStyle::MultipleLines;
    service->ScheduleNotification(Notification::NotificationId::Lives, data);
}

void LivesNotifications::CancelAll() {
    if (auto* service = NotifyService()) service->CancelNotification(Notification::NotificationId::Lives);
}

void LivesNotifications::GetNotificationIds(std::vector<int>& notificationIds) {
    notificationIds.push_back(GenerateId());
}

}  // namespace Voredude::Idle::Lives
