/*
 * Connects the map's requests and the results of levels to the screens and the idle event queue.
 * Setup stores the map's services, starts listening for gifts and opens the HUD; Show and Hide may
 * arrive before that is done, so the wish is kept in _shown. The win and defeat handlers all lead
 * to OpenLevelEndAsync, which shows the result and then announces LevelEndUIFinishedEvent, by way
 * of Continue when the player made a choice. Gifts and new scenery are not opened here but
 * dispatched as idle events.
 */
#include "ui/idle/PlainIdleUI.h"

#include "core/GameServices.h"
#include "core/IEventManager.h"
#include "economy/rewards/Gift.h"
#include "economy/rewards/GiftEarnedEvent.h"
#include "economy/rewards/RewardSaveData.h"
#include "engine/core/Log.h"
#include "idle/IdleSystem.h"
#include "idle/events/IdleEventCommands.h"
#include "idle/events/PetShopUnlocked.h"
#include "idle/levels/LevelManager.h"
#include "idle/lives/ILivesProvider.h"
#include "idle/petshop/IPetShopLoader.h"
#include "idle/petshop/PetShopData.h"
#include "idle/petshop/PetShopDataSet.h"
#include "level/controller/ControllerEvents.h"
#include "level/rules/events/LevelEvents.h"
#include "persistence/save/ISaveService.h"
#include "persistence/save/SaveData.h"
#include "ui/framework/screens/IUIService.h"
#include "ui/framework/screens/ScreenData.h"
#include "ui/framework/screens/VisibilityState.h"
#include "ui/idle/BuyLivesScreen.h"
#include "ui/idle/IdleScreen.h"
#include "ui/idle/PlainLevelEndScreen.h"
#include "ui/idle/PlainNewSceneryScreen.h"
#include "ui/idle/PreLevelScreen.h"
#include "ui/idle/gifts/OpenGiftEvent.h"

namespace Voredude::UI {

using ServiceLocator::GameServices;

// Here and in the four functions below, the data is a function-local static: made on the first
// call and kept for the rest of the program. Its address can therefore be handed to screens,
// events and the level manager without anyone owning it.
const ScreenData& PlainIdleUI::HudData() {
    static const ScreenData data{IdleScreen::SceneName};
    return data;
}
const ScreenData& PlainIdleUI::LevelEndData() {
    static const ScreenData data{PlainLevelEndScreen::SceneName};
    return data;
}
const ScreenData& PlainIdleUI::NewSceneryData() {
    static const ScreenData data{PlainNewSceneryScreen::SceneName};
    return data;
}
const ScreenData& PlainIdleUI::PreLevelData() {
    static const ScreenData data{PreLevelScreen::SceneName};
    return data;
}
const ScreenData& PlainIdleUI::OutOfLivesData() {
    static const ScreenData data{BuyLivesScreen::SceneName};
    return data;
}

void PlainIdleUI::Listen(bool on) {
    auto* bus = GameServices::GetService<IEventManager>();
    if (!bus || on == _listening) return;
    _listening = on;
    if (on)
        bus->AddEventListener<Idle::Rewards::GiftEarnedEvent>(this, &PlainIdleUI::HandleGiftEarned);
    else
        bus->RemoveEventListener<Idle::Rewards::GiftEarnedEvent>(this, &PlainIdleUI::HandleGiftEarned);
}

// The gift subscription ends here and not in Dispose, so it lasts as long as this object and must
// not outlive it.
void PlainIdleUI::OnDestroy() {
    Listen(false);
}

void PlainIdleUI::HandleGiftEarned(Idle::Rewards::GiftEarnedEvent* gift) {
    auto* bus = GameServices::GetService<IEventManager>();
    if (!gift || !bus) return;
    // Opened by the idle queue: on the map at once, after a level once its end screen is done.
    bus->DispatchEvent(Idle::Events::IdleEventTriggered(
        std::make_shared<Idle::UI::OpenGiftEvent>(gift->Share(), &Idle::UI::OpenGiftEvent::ScreenData())));
}

// The three services are stored as plain pointers and used again after the wait, so the caller
// must keep them alive until the task has finished, and afterwards until Dispose.
engine::Task<> PlainIdleUI::Setup(Idle::Levels::ILevelStarter&, Idle::Lives::ILivesProvider& livesProvider,
                                  Idle::PetShop::IPetShopLoader& petShopLoader,
                                  Idle::Levels::LevelManager& levelManager) {
    _levelManager = &levelManager;
    _livesProvider = &livesProvider;
    _petShopLoader = &petShopLoader;
    // Done before the wait below, so gifts earned while the HUD is still loading are queued too.
    Listen(true);
    auto* ui = GameServices::GetService<IUIService>();
    if (!ui) co_return;
    _hud = co_await ui->OpenScreenAsync<IdleScreen>(&HudData(), true, true);
    if (!_hud) {
        engine::Log::Error("[PlainIdleUI] The map's interface did not open");
        co_return;
    }
    levelManager.SetScreens(&PreLevelData(), &OutOfLivesData());
    _hud->Setup(levelManager, livesProvider, petShopLoader, &PreLevelData(), &OutOfLivesData());
    _hud->SetVisibility(VisibilityState::Hidden);
    // Shown once the map is ready (the first shop loaded, not the very first run).
    if (_shown) _hud->Show();
}

// Only forgets the pointers; it closes no screen. From then on Show and Hide change just the flag,
// and OpenLevelEnd falls back to shop 1 and level 1.
void PlainIdleUI::Dispose() {
    _hud = nullptr;
    _levelManager = nullptr;
    _livesProvider = nullptr;
    _petShopLoader = nullptr;
}

void PlainIdleUI::ShowIdleUI() {
    _shown = true;
    if (_hud) _hud->Show();
}

void PlainIdleUI::HideIdleUI() {
    _shown = false;
    if (_hud) _hud->Hide();
}

// Leaves _shown alone, so this state is not remembered if the HUD is not open yet.
void PlainIdleUI::SetIdleUIVisibility(VisibilityState state) {
    if (_hud) _hud->SetVisibility(state);
}

void PlainIdleUI::HandleWin(Gameplay::Events::LevelWonEvent& levelWonEvent, bool isLastLevel) {
    // Only starts the opening and does not wait for the player, so for a shop's last level the
    // celebration is queued right behind it.
    OpenLevelEnd(true, levelWonEvent.EarnedCoins());
    if (isLastLevel) ShowNewScenery();
}

void PlainIdleUI::HandleDefeat(Gameplay::Goals::IDefeatCondition*) {
    OpenLevelEnd(false, 0);
}

void PlainIdleUI::HandleGoalNotReached(Gameplay::Goals::Goal*, Gameplay::Events::GoalNotReachedEvent&) {
    OpenLevelEnd(false, 0);
}

void PlainIdleUI::OpenLevelEnd(bool won, int coins) {
    // The numbers are read now and passed by value, because the current shop or level may have
    // changed by the time the screen has loaded. Index 6 is shown as level 7.
    const auto* shop = _petShopLoader ? _petShopLoader->ActivePetShop() : nullptr;
    const int shopNumber = shop ? _petShopLoader->PetShopDataSet().ShopId(shop->PetShopKeyText()) : 1;
    const int levelNumber = _levelManager ? _levelManager->CurrentLevelIndex() + 1 : 1;
    StartTask([this, won, coins, shopNumber, levelNumber] {
        return OpenLevelEndAsync(won, coins, shopNumber, levelNumber);
    }).Forget();
}

// The boosters are handed over before the event goes out, so a listener that begins a level
// straight away already finds them set.
void PlainIdleUI::Continue(std::vector<Boosters::PreGameBooster*> boosters) {
    // The boosters chosen wait for the level the map's play control begins next.
    if (_levelManager) _levelManager->SetBoostersForNextStart(std::move(boosters));
    if (auto* bus = GameServices::GetService<IEventManager>())
        bus->DispatchEvent<Gameplay::Events::LevelEndUIFinishedEvent>();
}

engine::Task<> PlainIdleUI::OpenLevelEndAsync(bool won, int coins, int shopNumber, int levelNumber) {
    auto* ui = GameServices::GetService<IUIService>();
    auto* screen =
        ui ? co_await ui->OpenScreenAsync<PlainLevelEndScreen>(&LevelEndData(), true, false) : nullptr;
    if (!screen) {
        // Without the screen the map still takes over.
        engine::Log::Error("[PlainIdleUI] The level-end screen did not open");
        if (auto* bus = GameServices::GetService<IEventManager>())
            bus->DispatchEvent<Gameplay::Events::LevelEndUIFinishedEvent>();
        co_return;
    }
    PlainLevelEndScreen::Outcome outcome;
    outcome.Won = won;
    outcome.Coins = coins;
    outcome.ShopNumber = shopNumber;
    outcome.LevelNumber = levelNumber;
    // Any win offers the next level, the last one of a shop included; the button only hands the
    // map back, and the map decides what follows.
    outcome.HasNextLevel = won;
    // A choice hands the map back and begins the level; a screen closed without one hands the
    // map back all the same, once.
    auto chosen = std::make_shared<bool>(false);
    // The screen can outlive this hub, so the callbacks hold a reference they test through Get
    // before use. The shared flag lives as long as either callback, well after this coroutine has
    // ended.
    engine::Ref<PlainIdleUI> self(this);
    auto choose = [self, chosen](std::vector<Boosters::PreGameBooster*> boosters) {
        if (*chosen) return;
        *chosen = true;
        if (auto* live = self.Get()) live->Continue(std::move(boosters));
    };
    // (The screen closes itself before it reports the choice: the closing is looked at a frame
    // later.)
    screen->OnDisposed().Connect([self, chosen](IUIScreen*) {
        auto* live = self.Get();
        if (!live || *chosen) return;
        // After a button press, choose has set the flag by the time the frame is over and the task
        // ends without a word. After any other closing the flag is still false, so the task sets
        // it and announces the end itself.
        live->StartTask([chosen]() -> engine::Task<> {
                co_await engine::NextFrame();
                if (*chosen) co_return;
                *chosen = true;
                if (auto* bus = GameServices::GetService<IEventManager>())
                    bus->DispatchEvent<Gameplay::Events::LevelEndUIFinishedEvent>();
            })
            .Forget();
    });
    // Both buttons share one callback, since a retry and a next level are handed back in the same
    // way.
    screen->Setup(outcome, choose, choose);
}

void PlainIdleUI::ShowNewScenery() {
    auto* bus = GameServices::GetService<IEventManager>();
    if (!bus) return;
    // The event gets this hub, the loader and the database as they are at this moment, so Setup
    // should have run before.
    bus->DispatchEvent(Idle::Events::IdleEventTriggered(std::make_shared<Idle::Events::PetShopUnlocked>(
        &NewSceneryData(), _petShopLoader, this, _saveDatabase)));
}

void PlainIdleUI::NamePlayer() {
    engine::Log::Info("[PlainIdleUI] The name prompt is not part of the plain interface");
}

}  // namespace Voredude::UI
