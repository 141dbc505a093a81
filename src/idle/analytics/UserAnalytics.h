#pragma once
// Keeps the player's user properties current: currency balances, lives, the stock of pre-game
// and in-game boosters, the screens shown, the furthest shop and level unlocked and the
// play-time counters. Made and registered with the
// analytics hub by the map's root while it lives.
#include <string>
#include <vector>

#include "engine/core/Signal.h"
#include "services/analytics/hub/AnalyticsEvents.h"

namespace Voredude {
class IEventManager;
}
namespace Voredude::Currencies {
class CurrencyType;
class CurrencySaveData;
}  // namespace Voredude::Currencies
namespace Voredude::Gameplay::Events {
class LevelWonEvent;
}
namespace Voredude::SaveService {
class UserSaveData;
}
namespace Voredude::UI {
class IUIScreen;
class IUIService;
}  // namespace Voredude::UI

namespace Voredude::Idle::Analytics {

class UserAnalytics final : public Voredude::Analytics::AnalyticsEvents {
public:
    UserAnalytics();
    ~UserAnalytics() override;
    void Dispose();

    // The "daily_time" form: hh:mm:ss, preceded by the days and "." from one day on.
    static std::string DurationText(int seconds);

private:
    void OnSceneChanged(UI::IUIScreen* screen);
    void OnCurrencyUpdate(const Currencies::CurrencyType* currency, int previous, int current);
    void OnLivesChanged(int previous, int current);
    // The amount of a booster changed: the sum of its kind's amounts.
    void OnBoostersChanged(bool preGame);
    void HandleLevelWon(Gameplay::Events::LevelWonEvent* e);
    void SendPlayedTimeUserProperties();

    SaveService::UserSaveData* _userSaveData = nullptr;
    UI::IUIService* _uiService = nullptr;
    IEventManager* _bus = nullptr;
    engine::ScopedConnection _screens, _currencies, _lives, _focus, _quit;
    std::vector<engine::ScopedConnection> _boosters;
};

}  // namespace Voredude::Idle::Analytics
