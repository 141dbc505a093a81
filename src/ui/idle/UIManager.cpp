/*
 * Connects the map's logic to its screens. Create puts the hub, the level-end controller and the
 * currency animator on one object, and Setup then stores the services it is given, opens the HUD
 * and starts listening for events. Wins and losses are gathered into plain values and handed to
 * the level-end controller in tasks that nobody waits for. Gifts and new scenery are instead sent
 * to the idle queue as events. Dispose cuts the connections and clears the stored pointers, which
 * is why the handlers test them before use.
 */
#include "ui/idle/UIManager.h"

#include "core/GameServices.h"
#include "core/IEventManager.h"
#include "economy/milestones/MilestoneManager.h"
#include "economy/rewards/Gift.h"
#include "economy/rewards/GiftEarnedEvent.h"
#include "economy/rewards/RewardManager.h"
#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "idle/events/IdleEventCommands.h"
#include "idle/events/PetShopUnlocked.h"
#include "idle/levels/ILevelStartScreen.h"
#include "idle/levels/LevelManager.h"
#include "level/rules/events/LevelEvents.h"
#include "level/rules/levels/LevelState.h"
#include "persistence/save/ISaveService.h"
#include "persistence/save/SaveData.h"
#include "ui/framework/screens/IUIService.h"
#include "ui/framework/screens/ScreenData.h"
#include "ui/framework/screens/VisibilityState.h"
#include "ui/framework/widgets/buttons/CostButton.h"
#include "ui/idle/BuyLivesScreen.h"
#include "ui/idle/CurrencyToHudAnimator.h"
#include "ui/idle/IdleHudWidgets.h"
#include "ui/idle/IdleScreen.h"
#include "ui/idle/LevelEndUI.h"
#include "ui/idle/LoseScreen.h"
#include "ui/idle/PreLevelScreen.h"
#include "ui/idle/VictoryScreen.h"
#include "ui/idle/gifts/OpenGiftEvent.h"
#include "ui/idle/name/PlayerNameScreen.h"
#include "ui/idle/store/NeedFundsScreen.h"
#include "ui/idle/travel/NewSceneryScreen.h"

namespace Voredude::UI {

using ServiceLocator::GameServices;

// This getter and the ones below build their data on the first call and return the same object
// from then on. Callers such as LevelEndUI and LevelManager are given its address, so it must not
// become a temporary.
const ScreenData& UIManager::IdleScreenData() {
    static const ScreenData data{IdleScreen::SceneName};
    return data;
}
const ScreenData& UIManager::PreLevelScreenData() {
    static const ScreenData data{PreLevelScreen::SceneName};
    return data;
}
const ScreenData& UIManager::OutOfLivesData() {
    static const ScreenData data{BuyLivesScreen::SceneName};
    return data;
}
const ScreenData& UIManager::VictoryScreenData() {
    static const ScreenData data{VictoryScreen::SceneName};
    return data;
}
const ScreenData& UIManager::LoseScreenData() {
    static const ScreenData data{LoseScreen::SceneName};
    return data;
}
const ScreenData& UIManager::NewSceneryScreenData() {
    static const ScreenData data{Idle::UI::NewScenery::NewSceneryScreen::SceneName};
    return data;
}

// Only builds and links the parts. The hub has no level starter and no HUD until Setup has run.
UIManager* UIManager::Create(engine::GameObject* object) {
    auto* hub = object->AddComponent<UIManager>();
    hub->_levelEnd = object->AddComponent<LevelEndUI>();
    hub->_levelEnd->_victoryScreenData = &VictoryScreenData();
    hub->_levelEnd->_loseScreenData = &LoseScreenData();
    hub->_currencyToHud = CurrencyToHudAnimator::Build(object);
    return hub;
}

// The references are used again after the HUD has opened, so the objects must outlive this task.
// Their addresses are also kept until Dispose.
engine::Task<> UIManager::Setup(Idle::Levels::ILevelStarter& levelStarter,
                                Idle::Lives::ILivesProvider& livesProvider,
                                Idle::PetShop::IPetShopLoader& petShopLoader,
                                Idle::Levels::LevelManager& levelManager) {
    if (_currencyToHud) _currencyToHud->Setup();
    // Stored before the await, so a call that arrives while the HUD is still opening already finds
    // them.
    _levelStarter = &levelStarter;
    _livesProvider = &livesProvider;
    _petShopLoader = &petShopLoader;
    _levelManager = &levelManager;
    // The progression's own start requests open the same screens.
    levelManager.SetScreens(&PreLevelScreenData(), &OutOfLivesData());
    auto* ui = GameServices::GetService<IUIService>();
    // Without a screen service the setup ends here: no HUD opens, and neither the try-again signal
    // nor the bus events are connected.
    if (!ui) co_return;
    _idleScreen = co_await ui->OpenScreenAsync<IdleScreen>(&IdleScreenData(), true, true);
    // A failed HUD does not stop the setup. The level-end handling and the events work without it,
    // and code that uses the HUD tests the pointer.
    if (!_idleScreen) {
        engine::Log::Error("[UIManager] The map's HUD did not open");
    } else {
        _idleScreen->Setup(levelStarter, livesProvider, petShopLoader, &PreLevelScreenData(),
                           &OutOfLivesData());
        // The HUD starts hidden and appears when the map calls ShowIdleUI or sets its visibility.
        _idleScreen->SetVisibility(VisibilityState::Hidden);
    }
    if (_levelEnd)
        _triedAgain = _levelEnd->OnTryingAgain.Connect(
            [this] { StartTask([this] { return HandleTriedAgainAsync(); }).Forget(); });
    Listen(true);
}

// The flag makes repeated calls harmless: a second Listen(true) would otherwise register each
// handler twice, and Dispose followed by OnDestroy removes them once. Without a bus the flag keeps
// its value, so it records only what was really done. A listener added in one branch needs its
// match in the other.
void UIManager::Listen(bool on) {
    auto* bus = GameServices::GetService<IEventManager>();
    if (!bus || on == _listening) return;
    _listening = on;
    if (on) {
        bus->AddEventListener<Idle::Rewards::GiftEarnedEvent>(this, &UIManager::HandleGiftEarned);
        bus->AddEventListener<NeedFundsEvent>(this, &UIManager::HandleFundsNeeded);
        bus->AddEventListener<Gameplay::Events::LevelEndTransitionFinishedEvent>(
            this, &UIManager::HandledLevelEndTransitionFinished);
    } else {
        bus->RemoveEventListener<Idle::Rewards::GiftEarnedEvent>(this, &UIManager::HandleGiftEarned);
        bus->RemoveEventListener<NeedFundsEvent>(this, &UIManager::HandleFundsNeeded);
        bus->RemoveEventListener<Gameplay::Events::LevelEndTransitionFinishedEvent>(
            this, &UIManager::HandledLevelEndTransitionFinished);
    }
}

// Covers an object destroyed without Dispose, since the bus was given a raw pointer to this hub.
void UIManager::OnDestroy() {
    Listen(false);
}

// The gift may be opened long after this handler returns, so the queued event is built from
// gift->Share() and not from the raw event pointer.
void UIManager::HandleGiftEarned(Idle::Rewards::GiftEarnedEvent* gift) {
    auto* bus = GameServices::GetService<IEventManager>();
    if (!gift || !bus) return;
    // Opened by the idle queue: on the map at once, after a level once its end screen is done.
    bus->DispatchEvent(Idle::Events::IdleEventTriggered(
        std::make_shared<Idle::UI::OpenGiftEvent>(gift->Share(), &Idle::UI::OpenGiftEvent::ScreenData())));
}

void UIManager::HandleFundsNeeded(NeedFundsEvent* e) {
    if (!e) return;
    // The cost is copied out of the event here, because the task can still be running when the
    // event no longer exists.
    StartTask([this, cost = e->Cost()] { return OpenNeedFundsAsync(cost); }).Forget();
}

engine::Task<> UIManager::OpenNeedFundsAsync(Currencies::Cost cost) {
    auto* ui = GameServices::GetService<IUIService>();
    if (!ui) co_return;
    // None while the popup is open or opening: a second shortfall then opens nothing.
    auto open = ui->TryOpenScreenAsync<NeedFundsScreen>(&NeedFundsScreen::Data(), true, false);
    auto* screen = co_await open;
    if (screen) screen->Setup(cost);
}

// Afterwards StartLoss and HandleTriedAgainAsync return early, as they find no level starter. The
// screens themselves are not closed here.
void UIManager::Dispose() {
    if (_currencyToHud) _currencyToHud->Dispose();
    _triedAgain.Disconnect();
    Listen(false);
    _idleScreen = nullptr;
    _levelStarter = nullptr;
    _livesProvider = nullptr;
    _petShopLoader = nullptr;
    _levelManager = nullptr;
}

void UIManager::ShowIdleUI() {
    if (!_idleScreen) {
        engine::Log::Error("Trying to show IdleScreen, but it's null");
        return;
    }
    _idleScreen->Show();
}

void UIManager::HideIdleUI() {
    if (!_idleScreen) {
        engine::Log::Error("Trying to hide IdleScreen, but it's null");
        return;
    }
    _idleScreen->Hide();
}

// Unlike show and hide, this does nothing without a HUD and logs no error.
void UIManager::SetIdleUIVisibility(VisibilityState state) {
    if (_idleScreen) _idleScreen->SetVisibility(state);
}

// Copies the figures out of the event first, because the win screen's task can outlast the event.
// The win screen is started before the gift's particles are queued, and the new scenery is queued
// after them.
void UIManager::HandleWin(Gameplay::Events::LevelWonEvent& e, bool isLastLevel) {
    LevelWinFigures figures;
    figures.BaseCoins = e.BaseCoins();
    figures.HeartBonusCoins = e.HeartBonusCoins();
    figures.SmileBonusCoins = e.SmileBonusCoins();
    figures.BoosterCoins = e.BoosterCoins();
    figures.ServedClients = e.ServedClients();
    figures.EarnedHearts = e.EarnedStars();
    figures.EarnedSmiles = e.EarnedSmiles();
    // Read now: the progression moves past the won level right after.
    figures.LevelNumber = _levelStarter ? _levelStarter->CurrentLevelIndex() + 1 : 1;
    if (_levelEnd && _levelStarter) {
        // The lambda holds its own copy of the pointer, so it does not depend on the member that
        // Dispose sets to null.
        auto* starter = _levelStarter;
        StartTask([this, figures, starter] {
            return _levelEnd->ShowWinScreenAsync(figures, *starter);
        }).Forget();
    }
    // A gift reached by this win zooms out of the progress bar first, once the map is idle.
    auto* rewards = dynamic_cast<Idle::Rewards::RewardManager*>(
        GameServices::GetService<Idle::Rewards::IRewardManager>());
    std::shared_ptr<Idle::Rewards::Gift> gift;
    // The order of the tests matters, as the later ones use the pointers tested first. The lookup
    // takes the number of the level just won, so a win at index 9 asks for the gift of level 10.
    // The gift pointer is tested as well as the result.
    if (rewards && _idleScreen && _idleScreen->ProgressionUI() &&
        Idle::Milestones::MilestoneManager::TryGetGift(rewards->ActiveTrack(), figures.LevelNumber, gift) &&
        gift)
        if (auto* bus = GameServices::GetService<IEventManager>())
            bus->DispatchEvent(Idle::Events::IdleEventTriggered(
                PlayerProgressionUI::MakePlayGiftParticles(_idleScreen->ProgressionUI())));
    // The completion's reward was made pending with the win's own save write.
    if (isLastLevel) ShowNewScenery();
}

// Shared path of both kinds of loss. A null goal means the current level's own goal is used, and a
// null failed condition means that no defeat condition ended the level.
void UIManager::StartLoss(Gameplay::Goals::Goal* goal, Gameplay::Goals::IDefeatCondition* failed) {
    if (!_levelEnd || !_levelStarter) return;
    auto* level = _levelStarter->CurrentLevel();
    // Empty lists for when there is no current level. They are static so that they still exist
    // while the lose screen's task runs on.
    static const std::vector<std::shared_ptr<Gameplay::Goals::IDefeatCondition>> kNone;
    static const std::vector<std::string> kNoNames;
    // Must come before ShowLoseScreenAsync, which takes no arguments and relies on what was handed
    // over here.
    _levelEnd->Setup(
        level ? level->DefeatConditions() : kNone, goal ? goal : (level ? level->Goal() : nullptr), failed,
        level ? level->DefeatConditionNames() : kNoNames, _levelStarter->CurrentLevelIndex() + 1);
    StartTask([this] { return _levelEnd->ShowLoseScreenAsync(); }).Forget();
}

void UIManager::HandleDefeat(Gameplay::Goals::IDefeatCondition* condition) {
    StartLoss(nullptr, condition);
}

void UIManager::HandleGoalNotReached(Gameplay::Goals::Goal* goal, Gameplay::Events::GoalNotReachedEvent& e) {
    if (e.LoseByGiveUp()) {
        // No lose screen after giving up.
        if (_levelEnd) _levelEnd->Finish();
        return;
    }
    StartLoss(goal, nullptr);
}

void UIManager::HandledLevelEndTransitionFinished(Gameplay::Events::LevelEndTransitionFinishedEvent*) {
    if (_levelEnd) StartTask([this] { return _levelEnd->HandleEndScreenTransitionFinished(); }).Forget();
}

// Opens the start screen through its interface, and only while there is a current level to start.
engine::Task<> UIManager::HandleTriedAgainAsync() {
    auto* ui = GameServices::GetService<IUIService>();
    if (!ui || !_levelStarter || !_levelStarter->CurrentLevel()) co_return;
    auto* screen =
        co_await ui->OpenScreenAsync<Idle::Levels::ILevelStartScreen>(&PreLevelScreenData(), true, false);
    // The starter is tested again because Dispose may have cleared it while the screen was
    // opening.
    if (screen && _levelStarter) screen->Setup(*_levelStarter);
}

// The event is given this hub and the current shop loader as raw pointers, so both have to outlast
// its wait in the queue.
void UIManager::ShowNewScenery() {
    auto* bus = GameServices::GetService<IEventManager>();
    if (!bus) return;
    bus->DispatchEvent(Idle::Events::IdleEventTriggered(
        std::make_shared<Idle::Events::PetShopUnlocked>(&NewSceneryScreenData(), _petShopLoader, this)));
}

void UIManager::NamePlayer() {
    auto* ui = GameServices::GetService<IUIService>();
    if (!ui) return;
    // Static, so the lambda below can use it without capturing it. The lambda is a temporary and a
    // coroutine: captures would die with it at the first suspension, while the service passed as a
    // parameter lives on in the coroutine's own frame.
    static const ScreenData data{Idle::UI::PlayerNameScreen::SceneName};
    // Try-open: a pet-shop load and a level end close together ask once.
    [](IUIService* ui) -> engine::Task<> {
        // A null result means that this call opened no screen, so there is nothing to wait for.
        auto* screen = co_await ui->TryOpenScreenAsync<Idle::UI::PlayerNameScreen>(&data, true, false);
        if (!screen) co_return;
        // (The screen service has set it up.) Done when the player has named the player (or another screen
        // stands on top).
        while (ui->ActiveScreen() == screen) co_await engine::NextFrame();
    }(ui)
                              .Forget();
}

}  // namespace Voredude::UI
