#include "ui/idle/PlainIdleUI.h"

#include "core/GameServices.h"
#include "core/IEventManager.h"
#include "engine/core/Log.h"
#include "idle/events/IdleEventCommands.h"
#include "idle/events/PetShopUnlocked.h"
#include "idle/levels/LevelManager.h"
#include "idle/lives/ILivesProvider.h"
#include "idle/petshop/IPetShopLoader.h"
#include "idle/petshop/PetShopData.h"
#include "idle/petshop/PetShopDataSet.h"
#include "level/controller/ControllerEvents.h"
#include "level/rules/events/LevelEvents.h"
#include "ui/framework/screens/IUIService.h"
#include "ui/framework/screens/ScreenData.h"
#include "ui/framework/screens/VisibilityState.h"
#include "ui/idle/PlainIdleHud.h"
#include "ui/idle/PlainLevelEndScreen.h"
#include "ui/idle/PlainNewSceneryScreen.h"

namespace Voredude::UI {

using ServiceLocator::GameServices;

const ScreenData& PlainIdleUI::HudData() {
    static const ScreenData data{PlainIdleHud::SceneName};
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

engine::Task<> PlainIdleUI::Setup(Idle::Levels::ILevelStarter&, Idle::Lives::ILivesProvider& livesProvider,
                                  Idle::PetShop::IPetShopLoader& petShopLoader,
                                  Idle::Levels::LevelManager& levelManager) {
    _levelManager = &levelManager;
    _livesProvider = &livesProvider;
    _petShopLoader = &petShopLoader;
    auto* ui = GameServices::GetService<IUIService>();
    if (!ui) co_return;
    _hud = co_await ui->OpenScreenAsync<PlainIdleHud>(&HudData(), true, true);
    if (!_hud) {
        engine::Log::Error("[PlainIdleUI] The map's interface did not open");
        co_return;
    }
    _hud->Setup(levelManager, livesProvider, petShopLoader);
    // Shown once the map is ready (the first shop loaded, not the very first run).
    _hud->SetShown(_shown);
}

void PlainIdleUI::Dispose() {
    _hud = nullptr;
    _levelManager = nullptr;
    _livesProvider = nullptr;
    _petShopLoader = nullptr;
}

void PlainIdleUI::ShowIdleUI() {
    _shown = true;
    if (_hud) _hud->SetShown(true);
}

void PlainIdleUI::HideIdleUI() {
    _shown = false;
    if (_hud) _hud->SetShown(false);
}

void PlainIdleUI::SetIdleUIVisibility(VisibilityState state) {
    if (!_hud) return;
    if (state == VisibilityState::Hidden) {
        _hud->SetShown(false);
        return;
    }
    _hud->SetShown(_shown);
    _hud->SetTakesInput(state == VisibilityState::Interactable);
}

void PlainIdleUI::HandleWin(Gameplay::Events::LevelWonEvent& levelWonEvent, bool isLastLevel) {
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
    const auto* shop = _petShopLoader ? _petShopLoader->ActivePetShop() : nullptr;
    const int shopNumber = shop ? _petShopLoader->PetShopDataSet().ShopId(shop->PetShopKeyText()) : 1;
    const int levelNumber = _levelManager ? _levelManager->CurrentLevelIndex() + 1 : 1;
    const bool lifeLost = !won && !(_livesProvider && _livesProvider->InfiniteLivesActive());
    StartTask([this, won, coins, shopNumber, levelNumber, lifeLost] {
        return OpenLevelEndAsync(won, coins, shopNumber, levelNumber, lifeLost);
    }).Forget();
}

engine::Task<> PlainIdleUI::OpenLevelEndAsync(bool won, int coins, int shopNumber, int levelNumber,
                                              bool lifeLost) {
    auto finished = [] {
        if (auto* bus = GameServices::GetService<IEventManager>())
            bus->DispatchEvent<Gameplay::Events::LevelEndUIFinishedEvent>();
    };
    auto* ui = GameServices::GetService<IUIService>();
    auto* screen =
        ui ? co_await ui->OpenScreenAsync<PlainLevelEndScreen>(&LevelEndData(), true, false) : nullptr;
    if (!screen) {
        // Without the screen the map still takes over.
        engine::Log::Error("[PlainIdleUI] The level-end screen did not open");
        finished();
        co_return;
    }
    PlainLevelEndScreen::Outcome outcome;
    outcome.Won = won;
    outcome.Coins = coins;
    outcome.ShopNumber = shopNumber;
    outcome.LevelNumber = levelNumber;
    outcome.LifeLost = lifeLost;
    screen->Setup(outcome, finished);
}

void PlainIdleUI::ShowNewScenery() {
    auto* bus = GameServices::GetService<IEventManager>();
    if (!bus) return;
    bus->DispatchEvent(Idle::Events::IdleEventTriggered(std::make_shared<Idle::Events::PetShopUnlocked>(
        &NewSceneryData(), _petShopLoader, this, _saveDatabase)));
}

void PlainIdleUI::NamePlayer() {
    engine::Log::Info("[PlainIdleUI] The name prompt is not part of the plain interface");
}

}  // namespace Voredude::UI
