/*
 * Mirrors player state into analytics user properties through UserPropertyInvoke. The constructor
 * looks up the services and save modules once and subscribes a handler to each one it finds, so a
 * missing one simply leaves its properties unsent. From then on a change signal or a won level
 * leads to a handler that turns the current value into text and sends it. Play-time counters have
 * no change signal here and go out on focus changes and on quitting. Dispose undoes the
 * subscriptions and also runs from the destructor.
 */
#include "idle/analytics/UserAnalytics.h"

#include <cstdio>

#include "core/GameServices.h"
#include "core/IEventManager.h"
#include "economy/boosters/BoosterSaveData.h"
#include "economy/boosters/InGameBooster.h"
#include "economy/boosters/PreGameBooster.h"
#include "economy/currencies/CurrencySaveData.h"
#include "economy/currencies/CurrencyType.h"
#include "engine/core/ApplicationFocus.h"
#include "engine/core/Engine.h"
#include "engine/scene/Scene.h"
#include "idle/petshop/IPetShopDataProvider.h"
#include "idle/petshop/PetShopData.h"
#include "idle/petshop/PetShopDataSet.h"
#include "idle/save/IdleSaveData.h"
#include "idle/save/UserSaveData.h"
#include "level/rules/events/LevelEvents.h"
#include "persistence/save/ISaveService.h"
#include "persistence/save/PetShopSaveData.h"
#include "persistence/save/SaveData.h"
#include "ui/framework/screens/IUIScreen.h"
#include "ui/framework/screens/IUIService.h"
#include "ui/framework/screens/ScreenActivation.h"

namespace Voredude::Idle::Analytics {

namespace {

// Gives null when the save service, its loaded data or the module itself is absent, so callers
// test the result before use.
template <typename T>
T* SaveModule() {
    auto* save = ServiceLocator::GameServices::GetService<SaveService::ISaveService>();
    return save && save->SaveData() ? save->SaveData()->GetData<T>() : nullptr;
}

// A null screen, or one without a scene, gives an empty string rather than an error.
std::string SceneNameOf(const UI::IUIScreen* screen) {
    auto* scene = screen ? screen->Scene() : nullptr;
    return scene ? scene->Name() : std::string();
}

// Fills with zeros on the left up to the given width and never cuts: Padded(3, 2) is "03", while
// Padded(120, 2) stays "120".
std::string Padded(int value, int digits) {
    std::string text = std::to_string(value);
    if (static_cast<int>(text.size()) < digits)
        text.insert(0, static_cast<size_t>(digits) - text.size(), '0');
    return text;
}

}  // namespace

UserAnalytics::UserAnalytics() {
    _uiService = ServiceLocator::GameServices::GetService<UI::IUIService>();
    _userSaveData = SaveModule<SaveService::UserSaveData>();
    if (_uiService)
        _screens =
            _uiService->OnSceneChanged().Connect([this](UI::IUIScreen* screen) { OnSceneChanged(screen); });
    if (auto* wallet = SaveModule<Currencies::CurrencySaveData>())
        _currencies = wallet->OnCurrencyChanged.Connect(
            [this](const Currencies::CurrencyType* currency, int previous, int current) {
                OnCurrencyUpdate(currency, previous, current);
            });
    if (auto* idle = SaveModule<Save::IdleSaveData>())
        _lives = idle->OnLivesChanged.Connect(
            [this](int previous, int current) { OnLivesChanged(previous, current); });
    if (auto* boosters = SaveModule<Boosters::Save::BoosterSaveData>())
        for (auto* booster : boosters->Boosters()) {
            // The kind is settled once here and captured by the handler, which then knows which of
            // the two sums to send. Boosters of neither kind get no subscription.
            const bool preGame = dynamic_cast<Boosters::PreGameBooster*>(booster) != nullptr;
            if (!preGame && !dynamic_cast<Boosters::InGameBooster*>(booster)) continue;
            _boosters.emplace_back(
                booster->OnAmountChanged.Connect([this, preGame](int) { OnBoostersChanged(preGame); }));
        }
    // The focus flag is ignored, so the counters are sent both when focus is lost and when it
    // returns.
    _focus =
        engine::ApplicationFocus::OnFocusChanged().Connect([this](bool) { SendPlayedTimeUserProperties(); });
    if (auto* engine = engine::Engine::Current())
        _quit = engine->Quitting.Connect([this] { SendPlayedTimeUserProperties(); });
    _bus = ServiceLocator::GameServices::GetService<IEventManager>();
    if (_bus) _bus->AddEventListener<Gameplay::Events::LevelWonEvent>(this, &UserAnalytics::HandleLevelWon);
}

UserAnalytics::~UserAnalytics() {
    Dispose();
}

void UserAnalytics::Dispose() {
    _screens.Disconnect();
    _currencies.Disconnect();
    _lives.Disconnect();
    _focus.Disconnect();
    _quit.Disconnect();
    _boosters.clear();
    // The listener is removed only if the registered event manager is still the one subscribed to;
    // otherwise _bus may point to an object that no longer exists. Clearing _bus afterwards lets
    // the destructor call Dispose again without a second removal.
    if (_bus && ServiceLocator::GameServices::GetService<IEventManager>() == _bus)
        _bus->RemoveEventListener<Gameplay::Events::LevelWonEvent>(this, &UserAnalytics::HandleLevelWon);
    _bus = nullptr;
}

void UserAnalytics::OnSceneChanged(UI::IUIScreen* screen) {
    UserPropertyInvoke("screen_current", SceneNameOf(screen));
    // The conditional yields a temporary vector, which the const reference keeps alive to the end
    // of the method, with or without a UI service.
    const auto& history = _uiService ? _uiService->History() : std::vector<UI::ScreenActivation>{};
    // Each index is read only after a size check. With two history entries the first property gets
    // entry 0 and the second is sent as an empty string; a third entry is needed before entry 1 is
    // used.
    const std::string first = history.size() >= 2 ? SceneNameOf(history[0].Screen) : std::string();
    const std::string second = history.size() >= 3 ? SceneNameOf(history[1].Screen) : std::string();
    UserPropertyInvoke("screen_previous1", first);
    UserPropertyInvoke("screen_previous2", second);
}

void UserAnalytics::OnCurrencyUpdate(const Currencies::CurrencyType* currency, int, int current) {
    if (!currency) return;
    // Only these two currency ids are reported; a change of another currency sends nothing.
    if (currency->Id() == "coins") UserPropertyInvoke("current_sc", std::to_string(current));
    if (currency->Id() == "gems") UserPropertyInvoke("current_hc", std::to_string(current));
}

void UserAnalytics::OnLivesChanged(int, int current) {
    UserPropertyInvoke("current_energy", std::to_string(current));
}

// Adds up the whole kind again instead of applying a difference, so the value sent doesn't depend
// on earlier calls. The sum is a long long because several int amounts together could exceed an
// int.
void UserAnalytics::OnBoostersChanged(bool preGame) {
    auto* boosters = SaveModule<Boosters::Save::BoosterSaveData>();
    if (!boosters) return;
    long long sum = 0;
    for (auto* booster : boosters->Boosters()) {
        const bool isPreGame = dynamic_cast<Boosters::PreGameBooster*>(booster) != nullptr;
        const bool isInGame = dynamic_cast<Boosters::InGameBooster*>(booster) != nullptr;
        if ((preGame && isPreGame) || (!preGame && isInGame)) sum += booster->Amount();
    }
    UserPropertyInvoke(preGame ? "current_pregame_boosters" : "current_ingame_boosters", std::to_string(sum));
}

// The event serves only as a trigger: the shop and its progress are read from the services, and
// nothing is sent if either is missing.
void UserAnalytics::HandleLevelWon(Gameplay::Events::LevelWonEvent*) {
    auto* shops = ServiceLocator::GameServices::GetService<PetShop::IPetShopDataProvider>();
    auto* active = shops ? shops->ActivePetShop() : nullptr;
    auto* progress = SaveModule<SaveService::PetShopSaveData>();
    if (!active || !progress) return;
    const std::string key = active->PetShopKeyText();
    // Index and level count are both raised by one before padding: index 2 with 14 completed
    // levels gives "03" and "03_015".
    const std::string world = Padded(shops->PetShopDataSet().GetPetShopIndex(key) + 1, 2);
    UserPropertyInvoke("last_world_unlock", world);
    UserPropertyInvoke("last_world_level_unlock",
                       world + "_" + Padded(progress->GetData(key).LevelsCompleted + 1, 3));
}

std::string UserAnalytics::DurationText(int seconds) {
    if (seconds < 0) seconds = 0;
    // Each unit is a whole division followed by the remainder of the next larger unit. For 93784
    // seconds that is 1 day, 26 % 24 = 2 hours, 1563 % 60 = 3 minutes and 4 seconds, printed as
    // "1.02:03:04".
    const int days = seconds / 86400, hours = seconds / 3600 % 24, minutes = seconds / 60 % 60,
              rest = seconds % 60;
    char text[48];
    if (days > 0)
        std::snprintf(text, sizeof text, "%d.%02d:%02d:%02d", days, hours, minutes, rest);
    else
        std::snprintf(text, sizeof text, "%02d:%02d:%02d", hours, minutes, rest);
    return text;
}

// Uses the module found at construction; if there was none then, these three properties are not
// sent for the life of this object.
void UserAnalytics::SendPlayedTimeUserProperties() {
    if (!_userSaveData) return;
    UserPropertyInvoke("cumulative_sessions", std::to_string(_userSaveData->CumulativeSessions()));
    UserPropertyInvoke("cumulative_days_played", std::to_string(_userSaveData->PlayedDays()));
    UserPropertyInvoke("daily_time", DurationText(_userSaveData->DailyPlayedTime()));
}

}  // namespace Voredude::Idle::Analytics
