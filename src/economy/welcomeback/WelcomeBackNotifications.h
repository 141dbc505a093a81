#pragma once
// The absence notifications of welcome back (ids 10, 11 and 12 of the data's list): scheduled at
// the map's set-up and whenever the game loses focus, cancelled whenever it gains focus, each at
// its hours after the moment of scheduling, with a gift ("🎁") or sad-cat ("😿") frame around
// its title.
#include <memory>
#include <vector>

#include "engine/core/Signal.h"
#include "services/notifications/game/NotificationEvent.h"

namespace Voredude::Idle::WelcomeBack {

class WelcomeBackData;

class WelcomeBackNotifications final : public Notification::NotificationEvent {
public:
    explicit WelcomeBackNotifications(std::shared_ptr<WelcomeBackData> data);
    void ScheduleAll() override;
    void CancelAll() override;
    void GetNotificationIds(std::vector<int>& notificationIds) override;

private:
    std::shared_ptr<WelcomeBackData> _data;
    engine::ScopedConnection _focus;
};

}  // namespace Voredude::Idle::WelcomeBack
