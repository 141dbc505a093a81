/*
 * Builds the map's managers in a fixed order, loads the shop the save names, and from then on lets
 * bus events and the frame update drive them. A level passes through its begin, its win or defeat
 * and the end of its screens, and the flags _isLevelInProgress and _isFirstTimeSetup keep the map
 * from ticking meanwhile. Features post idle events at any point of this, but the update gives the
 * queue a turn only when tutorials and screens allow it. Progress lives in the save modules, which
 * are fetched again at each use and may be absent.
 */
#include "idle/IdleSystem.h"

#include <map>

#include "core/CoreEvents.h"
#include "core/GameServices.h"
#include "core/IEventManager.h"
#include "core/camera/ICameraService.h"
#include "core/clocks/IRealWorldClocks.h"
#include "economy/adgift/IdleScreenAdPlacementGift.h"
#include "economy/currencies/CurrencySaveData.h"
#include "economy/dailybonus/ClaimDailyBonus.h"
#include "economy/dailybonus/DailyLoginBonusManager.h"
#include "economy/dailybonus/DailyLoginSaveData.h"
#include "economy/iap/IIAPService.h"
#include "economy/milestones/PetShopMilestone.h"
#include "economy/rewards/RewardManager.h"
#include "economy/timedbonus/IdleTimedBonusManager.h"
#include "economy/timedbonus/TimedBonusEvents.h"
#include "engine/core/ApplicationFocus.h"
#include "engine/core/Clock.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Task.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "idle/IIdleUIManager.h"
#include "idle/IdleEventHandler.h"
#include "idle/IdleNotifications.h"
#include "idle/TransitionToStoreFrontEvent.h"
#include "idle/analytics/IAPAnalytics.h"
#include "idle/analytics/UserAnalytics.h"
#include "idle/audio/IdleAudioManager.h"
#include "idle/events/IdleEventCommands.h"
#include "idle/events/IdleEvents.h"
#include "idle/levels/LevelManager.h"
#include "idle/lives/LivesManager.h"
#include "idle/petshop/PetShopData.h"
#include "idle/petshop/PetShopDataSet.h"
#include "idle/petshop/PetShopManager.h"
#include "idle/playing/IdlePlayerManager.h"
#include "idle/rescue/RescueCutscenesManager.h"
#include "idle/rescue/RescuedPetManager.h"
#include "idle/save/IdleSaveData.h"
#include "idle/save/IdleSaveWrites.h"
#include "level/controller/ControllerEvents.h"
#include "level/rules/events/LevelEvents.h"
#include "narrative/idletutorials/IdleTutorialManager.h"
#include "narrative/tutorials/IGameplayTutorialProvider.h"
#include "persistence/save/ISaveService.h"
#include "persistence/save/PetShopSaveData.h"
#include "persistence/save/SaveData.h"
#include "services/analytics/hub/IAnalyticsService.h"
#include "ui/framework/screens/IUIService.h"
#include "ui/framework/screens/ScreenData.h"
#include "ui/framework/screens/ScreenDependencies.h"
#include "ui/framework/screens/VisibilityState.h"
#include "ui/idle/offers/MapOffers.h"

namespace Voredude::Idle {

using ServiceLocator::GameServices;
namespace GameplayEvents = Gameplay::Events;

namespace {

// Set by Start, and cleared only by the object it points to, so an old map that is destroyed late
// does not unset a newer one.
IdleSystem* gCurrent = nullptr;

// Looks the service up at each call, so no pointer into the save is kept between calls. Gives null
// when no save service is registered.
SaveService::SaveData* CurrentSave() {
    auto* service = GameServices::GetService<SaveService::ISaveService>();
    return service ? service->SaveData() : nullptr;
}

constexpr const char* kQuitGameScene = "QuitGame";

}  // namespace

// Defined here and held through a unique_ptr, so the constructor and destructor of IdleSystem have
// to stay in this file, where the type is complete.
struct IdleSystem::Connections {
    engine::ScopedConnection focus;
    engine::ScopedConnection eventStarted;
    engine::ScopedConnection eventFinished;
    // The level gifts (each loaded shop's milestones) and the timed bonuses of the map.
    std::unique_ptr<Rewards::RewardManager> rewards;
    // Keyed by shop key. A std::map does not move its entries, so the track handed to the reward
    // manager keeps its address when other shops are added.
    std::map<std::string, Milestones::MilestoneTrack> tracks;
    TimedBonus::IdleTimedBonusManager timedBonuses;
    // The daily login calendar, set up with the local time at every set-up of the map; its
    // screen's idle event while it is queued; the ad gift after a welcome back.
    DailyLoginBonus::DailyLoginBonusManager dailyBonus;
    // The result of the last calendar set-up. Once it is false, QueueDailyBonus returns at once
    // until the map is set up again.
    bool dailyBonusReady = false;
    std::weak_ptr<DailyLoginBonus::ClaimDailyBonus> claim;
    std::unique_ptr<IdleScreenAdPlacementGift> adGift;
    // The offers, the welcome back and the rating prompt.
    ::Voredude::Offers::MapOffers offers;
    // The player's user properties and the bundles taken, registered with the analytics hub.
    std::unique_ptr<Analytics::UserAnalytics> userAnalytics;
    std::unique_ptr<Analytics::IAPAnalytics> iapAnalytics;

    void StartAnalytics(Levels::ILevelStarter* levels, PetShop::IPetShopDataProvider* shops) {
        auto* hub = GameServices::GetService<Voredude::Analytics::IAnalyticsService>();
        userAnalytics = std::make_unique<Analytics::UserAnalytics>();
        iapAnalytics = std::make_unique<Analytics::IAPAnalytics>(levels, shops);
        if (hub) {
            hub->RegisterEvent(*userAnalytics);
            hub->RegisterEvent(*iapAnalytics);
        }
    }
    // Unregisters before destroying, because the hub was given references to both objects. The
    // null checks cover a map that went away before its analytics started.
    void StopAnalytics() {
        auto* hub = GameServices::GetService<Voredude::Analytics::IAnalyticsService>();
        if (hub && userAnalytics) hub->UnregisterEvent(*userAnalytics);
        if (hub && iapAnalytics) hub->UnregisterEvent(*iapAnalytics);
        userAnalytics.reset();
        iapAnalytics.reset();
    }
};

IdleSystem::IdleSystem() : _connections(std::make_unique<Connections>()) {}

IdleSystem::~IdleSystem() {
    if (gCurrent == this) gCurrent = nullptr;
}

IdleSystem* IdleSystem::Current() {
    return gCurrent;
}

Save::IdleSaveData* IdleSystem::IdleSave() const {
    auto* save = CurrentSave();
    return save ? save->GetData<Save::IdleSaveData>() : nullptr;
}

// _isFirstTimeSetup is cleared when the interface is shown after a shop has loaded, when a level
// has ended, or when a begin was refused or failed. Until then the map stands still even though
// its shop is loaded.
bool IdleSystem::ShouldTick() const {
    return !_isLevelInProgress && _petShopManager && _petShopManager->IsPetShopLoaded() && !_isFirstTimeSetup;
}

void IdleSystem::Start() {
    // Set before the set-up begins, so code that runs during it can already reach the map through
    // Current.
    gCurrent = this;
    StartTask([this] { return StartAsync(); }).Forget();
}

engine::Task<> IdleSystem::StartAsync() {
    // 1. The map's scene is the active one.
    if (auto* engine = engine::Engine::Current())
        if (auto* scene = GetGameObject().GetScene()) engine->Scenes().SetActiveScene(scene);
    // 2.-3. Listeners and the queue.
    Listen(true);
    // The queue exists before any manager is set up, so an idle event posted during the set-up is
    // kept and waits for the first tick that may run it.
    _idleEventHandler = std::make_unique<IdleEventHandler>();
    _connections->eventStarted =
        _idleEventHandler->OnEventStarted.Connect([this](IIdleEvent* e) { HandleIdleEventStarted(e); });
    _connections->eventFinished =
        _idleEventHandler->OnEventFinished.Connect([this](IIdleEvent* e) { HandleIdleEventFinished(e); });
    // 4. The save modules.
    auto* idleSave = IdleSave();
    // The lives manager takes the module by reference, so the set-up cannot go on without one.
    if (!idleSave) throw std::runtime_error("the save holds no IdleSaveData");
    // 5. The managers, in this order.
    _setupSteps.clear();
    _livesManager = std::make_unique<Lives::LivesManager>();
    _livesManager->Setup(*idleSave);
    _setupSteps.push_back("LivesManager");
    // A data set that is already there is kept; the asset is loaded only when there is none.
    if (!_petShopDataSet) _petShopDataSet = PetShop::PetShopDataSet::Load();
    _petShopManager = std::make_unique<PetShop::PetShopManager>(_petShopDataSet);
    _petShopManager->Setup(*this);
    // A journey to another shop shows the airplane's loading screen.
    _petShopManager->SetScreens(nullptr, ::Voredude::UI::ScreenData::Load("PetShopLoadingScreen"));
    _setupSteps.push_back("PetShopManager");
    _levelManager = std::make_unique<Levels::LevelManager>();
    // The level's tutorial, looked up at every begin (none when the player has seen it).
    _levelManager->Setup(
        [](const std::string& petShopKey, int levelIndex) -> Tutorials::GameplayTutorialData* {
            auto* tutorials = GameServices::GetService<Tutorials::IGameplayTutorialProvider>();
            return tutorials ? tutorials->GetTutorial(petShopKey, levelIndex) : nullptr;
        },
        _petShopManager.get());
    _setupSteps.push_back("LevelManager");
    _tutorialManager = std::make_unique<Tutorials::IdleTutorialManager>();
    _tutorialManager->Setup();
    _setupSteps.push_back("IdleTutorialManager");
    // The rescue story, then its animal: both react to the shop the loader names below.
    _rescueCutscenesManager = std::make_unique<Rescue::RescueCutscenesManager>();
    // The shop is asked for at the time of use, because none is loaded yet at this point.
    _rescueCutscenesManager->Setup(
        [this] { return _petShopManager ? _petShopManager->ActivePetShop() : nullptr; });
    _setupSteps.push_back("RescueCutscenesManager");
    // This manager, the player manager and the interface are not created here and may be absent,
    // so each use of them is checked.
    if (_rescuedPetManager) {
        _rescuedPetManager->Setup(_petShopDataSet);
        _setupSteps.push_back("RescuedPetManager");
    }
    // The gifts of the levels: the won level's index is the level progression's until it moves on.
    _connections->rewards = std::make_unique<Rewards::RewardManager>();
    _connections->rewards->Setup([this] { return _levelManager ? _levelManager->CurrentLevelIndex() : 0; });
    if (_playerManager) {
        _playerManager->Setup(GameServices::GetService<Cameras::ICameraService>());
        _setupSteps.push_back("IdlePlayerManager");
    }
    // 6. The interface.
    if (_uiManager) {
        // The set-up waits here, so frames may pass and Update may already run with only part of
        // the managers in place. The level manager goes in twice, once as the level starter and
        // once as itself.
        co_await _uiManager->Setup(*_levelManager, *_livesManager, *_petShopManager, *_levelManager);
        _setupSteps.push_back("UIManager");
    }
    // 7. The rest, and the shop the save names.
    _audioManager = std::make_unique<Audio::IdleAudioManager>();
    _audioManager->Setup();
    _setupSteps.push_back("IdleAudioManager");
    // The bonuses that ran before the game was closed are announced again (lives infinite).
    _connections->timedBonuses.Setup();
    // A purchase the store completed before the game ended, without paying out, pays out now.
    if (auto* iap = GameServices::GetService<::Voredude::Economy::IAP::IIAPService>())
        iap->CompletePendingPurchases();
    _connections->dailyBonusReady = _connections->dailyBonus.Setup(
        [] {
            auto* service = GameServices::GetService<SaveService::ISaveService>();
            auto* save = service ? service->SaveData() : nullptr;
            return save ? save->GetData<DailyLoginBonus::DailyLoginSaveData>() : nullptr;
        },
        engine::Clock::Current().Now());
    _connections->adGift = std::make_unique<IdleScreenAdPlacementGift>(
        IdleScreenAdPlacementGift::ShippedAdGift(),
        GameServices::GetService<ZizivodiVuruv::Clock::IRealWorldClocks>());
    // The welcome back is decided here, once per set-up of the map.
    _connections->offers.Setup(
        [this] { return IdleSave(); },
        [this] { return _levelManager ? _levelManager->CurrentLevelIndex() : 0; },
        [this] {
            // A missing save or module counts as no completed levels. The active shop's key is
            // read from the save at each call, so the answer follows a journey to another shop.
            auto* save = CurrentSave();
            auto* shops = save ? save->GetData<SaveService::PetShopSaveData>() : nullptr;
            auto* idle = IdleSave();
            return shops && idle ? shops->GetData(idle->ActivePetShop()).LevelsCompleted : 0;
        },
        [] {
            auto* save = CurrentSave();
            auto* shops = save ? save->GetData<SaveService::PetShopSaveData>() : nullptr;
            std::vector<SaveService::PetShopSaveData::Data> all;
            if (shops) shops->GetAllData(all);
            // Adds up every shop in the save: 30 levels completed in one shop and 12 in another
            // give 42, and without a save the total stays 0.
            int total = 0;
            for (const auto& shop : all) total += shop.LevelsCompleted;
            return total;
        });
    auto active = GetActivePetShop();
    // Comes after the managers and the interface, because the handler for the loaded shop uses the
    // level manager, the rewards, the offers and the interface set up above.
    _petShopManager->Load(active);
    _setupSteps.push_back("Load " + (active ? active->PetShopKeyText() : std::string("nothing")));
    _notifications = std::make_unique<IdleNotifications>();
    _connections->StartAnalytics(_levelManager.get(), _petShopManager.get());
    _setupSteps.push_back("IdleNotifications");
    CheckForPendingSceneEndReward();
    _started = true;
    std::string steps;
    for (const auto& step : _setupSteps) steps += (steps.empty() ? "" : ", ") + step;
    engine::Log::Info(std::string(LogPrefix) + "The map is set up: " + steps);
}

// Takes the shop the save names. An empty key, or one the data set does not know (a negative
// index), falls back to the first shop; null comes back only when the data set is empty.
std::shared_ptr<const PetShop::PetShopBundleData> IdleSystem::GetActivePetShop() const {
    const auto& shops = _petShopDataSet->PetShops();
    if (shops.empty()) return nullptr;
    auto* idle = IdleSave();
    const std::string key = idle ? idle->ActivePetShop() : std::string();
    if (!key.empty()) {
        const int index = _petShopDataSet->GetPetShopIndex(key);
        if (index >= 0) return shops[static_cast<size_t>(index)];
    }
    return shops.front();
}

// HandleLevelWon writes this flag together with the won level, so a celebration that did not take
// place before the game closed is queued at the next set-up.
void IdleSystem::CheckForPendingSceneEndReward() {
    auto* idle = IdleSave();
    if (idle && idle->HasPendingSceneEndReward() && _uiManager) _uiManager->ShowNewScenery();
}

// The flag turns a repeated call into a no-op. Both branches must name the same events and
// handlers: a listener added in the first needs its removal in the second, or the bus keeps a
// pointer to a destroyed map. Without a bus the focus connection is not made either.
void IdleSystem::Listen(bool on) {
    auto* bus = GameServices::GetService<IEventManager>();
    if (!bus || on == _listening) return;
    _listening = on;
    if (on) {
        bus->AddEventListener<GameplayEvents::LevelWonEvent>(this, &IdleSystem::HandleLevelWon);
        bus->AddEventListener<GameplayEvents::LevelBeginEvent>(this, &IdleSystem::HandleLevelBegun);
        bus->AddEventListener<GameplayEvents::GoalNotReachedEvent>(this, &IdleSystem::HandleGoalNotReached);
        bus->AddEventListener<GameplayEvents::LevelDefeatEvent>(this, &IdleSystem::HandleDefeat);
        bus->AddEventListener<Events::PetShopLoadedEvent>(this, &IdleSystem::HandlePetShopLoaded);
        bus->AddEventListener<Events::PetShopUnloadEvent>(this, &IdleSystem::HandlePetShopUnload);
        bus->AddEventListener<ExitAttemptEvent>(this, &IdleSystem::HandleExitAttempt);
        bus->AddEventListener<Gameplay::Events::LevelEndUIFinishedEvent>(this, &IdleSystem::HandleLevelEnded);
        bus->AddEventListener<Voredude::TimedBonus::Events::InfiniteLivesBonusEvent>(
            this, &IdleSystem::HandleInfiniteLives);
        _connections->focus = engine::ApplicationFocus::OnFocusChanged().Connect(
            [this](bool hasFocus) { HandleApplicationFocusChanged(hasFocus); });
    } else {
        bus->RemoveEventListener<GameplayEvents::LevelWonEvent>(this, &IdleSystem::HandleLevelWon);
        bus->RemoveEventListener<GameplayEvents::LevelBeginEvent>(this, &IdleSystem::HandleLevelBegun);
        bus->RemoveEventListener<GameplayEvents::GoalNotReachedEvent>(this,
                                                                      &IdleSystem::HandleGoalNotReached);
        bus->RemoveEventListener<GameplayEvents::LevelDefeatEvent>(this, &IdleSystem::HandleDefeat);
        bus->RemoveEventListener<Events::PetShopLoadedEvent>(this, &IdleSystem::HandlePetShopLoaded);
        bus->RemoveEventListener<Events::PetShopUnloadEvent>(this, &IdleSystem::HandlePetShopUnload);
        bus->RemoveEventListener<ExitAttemptEvent>(this, &IdleSystem::HandleExitAttempt);
        bus->RemoveEventListener<Gameplay::Events::LevelEndUIFinishedEvent>(this,
                                                                            &IdleSystem::HandleLevelEnded);
        bus->RemoveEventListener<Voredude::TimedBonus::Events::InfiniteLivesBonusEvent>(
            this, &IdleSystem::HandleInfiniteLives);
        // Assigning an empty connection drops the old one, so focus changes no longer reach this
        // object.
        _connections->focus = engine::ScopedConnection();
    }
}

void IdleSystem::Update(float deltaTime) {
    // Runs ahead of the ShouldTick test, because a begin is watched precisely while
    // _isLevelInProgress is set and the rest of the map stands still. The tutorial manager ticks
    // during levels for the same reason of position.
    CheckLevelBegin();
    if (_tutorialManager) _tutorialManager->Tick();
    if (!ShouldTick()) return;
    if (ShouldProcessIdleEvent()) {
        // An event's waits end with the map.
        engine::CancellationScope scope(DestroyCancellationToken());
        _idleEventHandler->ExecuteNextEvent();
    }
    // Needs no null check: ShouldTick has seen a pet shop manager, and the lives manager is
    // created before it. The time is UTC, so a change of the device's time zone does not shift it.
    _livesManager->Tick(engine::Clock::Current().UtcNow());
    if (_connections->adGift) _connections->adGift->Tick();
    if (_playerManager) _playerManager->Tick(deltaTime);
    if (_rescuedPetManager) _rescuedPetManager->Tick(deltaTime);
}

bool IdleSystem::ShouldProcessIdleEvent() const {
    if (!_idleEventHandler || !_idleEventHandler->HasPendingEvents() ||
        _idleEventHandler->IsRunningIdleEvent() ||
        (_tutorialManager && _tutorialManager->IsTutorialInProgress()))
        return false;
    auto* ui = GameServices::GetService<UI::IUIService>();
    // Without an interface service there is no screen that could be in the way.
    if (!ui) return true;
    // A loading screen holds back even the events that may bypass open screens.
    if (ui->IsLoadingScreen()) return false;
    bool onlyPersistent = true;
    // One valid screen that is not persistent is enough to hold the queue. With a persistent and
    // an ordinary screen in the history, only an event with the bypass flag gets through.
    for (const auto& record : ui->History())
        if (record.IsValid() && !record.IsPersistent) onlyPersistent = false;
    return onlyPersistent || _idleEventHandler->ShouldNextIdleEventBypassOpenedScreens();
}

// Worked out from the progress, not from a stored flag: the level index is still 0 and the shop is
// the first one. A player who leaves before winning the first level therefore counts as a first
// run again.
bool IdleSystem::IsFirstRun() const {
    const auto* data = _petShopManager ? _petShopManager->ActivePetShop() : nullptr;
    if (!data || !_levelManager) return false;
    return _levelManager->CurrentLevelIndex() <= 0 && _petShopDataSet->IsFirstPetShop(data->PetShopKeyText());
}

void IdleSystem::HandlePetShopUnload(Events::PetShopUnloadEvent*) {
    // The shop's data goes with its bundle: nothing may still point at it.
    if (_levelManager) _levelManager->ClearActivePetShop();
}

void IdleSystem::HandlePetShopLoaded(Events::PetShopLoadedEvent*) {
    // The bus handler returns at once; the work is a task because the first run has to wait before
    // its level begins.
    StartTask([this] { return HandlePetShopLoadedAsync(); }).Forget();
}

engine::Task<> IdleSystem::HandlePetShopLoadedAsync() {
    auto* data = _petShopManager ? _petShopManager->ActivePetShop() : nullptr;
    if (!data) co_return;
    try {
        // The save is told first, because the offers called further down count the completed
        // levels of the shop the save names as active.
        if (auto* idle = IdleSave()) idle->ChangeActivePetShop(data->PetShopKeyText());
        _levelManager->SetActivePetShop(*data);
        // The shop's gift milestones; its gifts left unopened are announced again.
        if (_connections->rewards) {
            const std::string key = data->PetShopKeyText();
            // The reward manager takes an index that is one below the shop's id: id 1 becomes 0
            // and id 3 becomes 2.
            const int shopIndex = _petShopManager->PetShopDataSet().ShopId(key) - 1;
            _connections->rewards->HandlePetShopLoaded(shopIndex, key, _connections->tracks[key]);
        }
        if (auto* camera = GameServices::GetService<Cameras::ICameraService>()) {
            camera->SetCameraData(&data->CameraData());
            camera->FocusOnPetShop();
        }
        // Needs the level index of the new shop, so it has to follow SetActivePetShop.
        TryShowNamePlayerScreen();
        _connections->offers.HandlePetShopLoaded();
        if (_tutorialManager) _tutorialManager->HandlePetShopLoaded(_levelManager->CurrentLevelIndex());
    } catch (const std::exception& e) {
        // The map stays playable: the player gets the interface even when a step failed.
        engine::Log::Exception(std::string(LogPrefix) + "Setting up the map for " + data->PetShopKeyText() +
                               " failed: " + e.what());
    }
    // In a first run the interface is not shown and _isFirstTimeSetup stays set, so the map does
    // not tick and no idle event can run in front of the first level.
    if (!IsFirstRun()) {
        if (_uiManager) _uiManager->ShowIdleUI();
        QueueDailyBonus();
        _isFirstTimeSetup = false;
        co_return;
    }
    // The very first run: the first level begins by itself, without the pre-level screen.
    co_await engine::Delay(FirstRunLevelDelayMilliseconds);
    engine::Log::Info(std::string(LogPrefix) + "First run: level 1 of " + data->PetShopKeyText() + " begins");
    // A false result counts as a refusal only while no level runs. One that began during the delay
    // must keep the interface hidden.
    if (!_levelManager->BeginLevel() && !_isLevelInProgress) {
        // A level that is refused leaves the player on the map, not in front of an idle shop (a
        // begin that failed is taken back by CheckLevelBegin).
        if (_uiManager) _uiManager->ShowIdleUI();
        _isFirstTimeSetup = false;
    }
}

void IdleSystem::TryShowNamePlayerScreen() {
    auto* idle = IdleSave();
    const auto* data = _petShopManager ? _petShopManager->ActivePetShop() : nullptr;
    if (!idle || !data || !_uiManager) return;
    // Index 3 is the fourth level, as the log counts them. The test runs after each shop load and
    // each level end, so a player who keeps the default name can be asked again while the index is
    // still 3.
    if (idle->PlayerName() == Save::IdleSaveDataSerializer::DefaultPlayerName &&
        _petShopDataSet->IsFirstPetShop(data->PetShopKeyText()) && _levelManager->CurrentLevelIndex() == 3)
        _uiManager->NamePlayer();
}

void IdleSystem::HandleLevelBegun(GameplayEvents::LevelBeginEvent* e) {
    // A second begin while a level runs is refused by the level controller; the map follows the
    // first.
    if (_isLevelInProgress) return;
    _isLevelInProgress = true;
    // Kept for CheckLevelBegin, which reads it on the following frames. A null event leaves
    // nothing to watch, and its label is empty.
    _beginOutcome = e ? e->Outcome() : nullptr;
    _beginLabel =
        e ? "Level " + std::to_string(e->LevelIndex() + 1) + " of " + e->PetShopKey() : std::string();
    // Each step from here is taken back in two places, HandleLevelEnded and
    // HandleLevelBeginFailed. A step added here needs its counterpart in both.
    if (_petShopManager) _petShopManager->LockFacadeFade();
    if (_uiManager) _uiManager->HideIdleUI();
    if (_playerManager) _playerManager->SetEnabled(false);
}

// Asks once a frame how the begin went. An outcome that is taken but neither begun nor failed is
// left for the next frame, so a level that needs time to load is simply asked again.
void IdleSystem::CheckLevelBegin() {
    if (!_beginOutcome) return;
    if (_beginOutcome->IsBegun()) {
        _beginOutcome.reset();
        return;
    }
    // Dispatched at once: by the next frame an untaken begin reached no level controller.
    if (_beginOutcome->IsFailed())
        HandleLevelBeginFailed(_beginOutcome->Reason());
    else if (!_beginOutcome->IsTaken())
        HandleLevelBeginFailed("no level controller took it up");
}

void IdleSystem::HandleLevelBeginFailed(const std::string& reason) {
    _beginOutcome.reset();
    engine::Log::Error(std::string(LogPrefix) + _beginLabel + " could not begin: " + reason);
    // Takes back what HandleLevelBegun did. _isFirstTimeSetup is cleared too, since a failed
    // first-run level would otherwise leave the map without ticks.
    _isLevelInProgress = false;
    _isFirstTimeSetup = false;
    if (_petShopManager) _petShopManager->UnlockFacadeFade();
    if (_uiManager) _uiManager->ShowIdleUI();
    if (_playerManager) _playerManager->SetEnabled(true);
    // The player is told, on the map again, and may try once more.
    if (auto* bus = GameServices::GetService<IEventManager>())
        bus->DispatchEvent(
            Voredude::Events::InformActionEvent("level_begin_failed_title", "level_begin_failed", "ok"));
}

void IdleSystem::HandleLevelWon(GameplayEvents::LevelWonEvent* e) {
    if (!e || !_levelManager) return;
    // Asked before the level index advances: it speaks of the level just won.
    const bool isLastLevel = _levelManager->IsLastLevel();
    auto* save = CurrentSave();
    auto* shops = save ? save->GetData<SaveService::PetShopSaveData>() : nullptr;
    auto* wallet = save ? save->GetData<Currencies::CurrencySaveData>() : nullptr;
    auto* idle = IdleSave();
    const auto* data = _levelManager->ActivePetShop();
    // When a module or the shop is missing nothing is recorded, but the steps below still run, so
    // the player gets the victory screen and the progression moves on.
    if (shops && wallet && idle && data) {
        // The coins, the progress and a completed shop's pending reward in one write.
        const auto progress = _levelManager->ProgressAfterWin();
        // ProgressAfterWin tells where the win leads while the level manager still stands on the
        // won level; the manager itself moves only at HandleLevelWon below.
        Save::LevelWin win;
        win.PetShopKey = data->PetShopKeyText();
        win.LevelsCompleted = progress.LevelsCompleted;
        win.CurrentExtraLevel = progress.CurrentExtraLevel;
        win.IsCompleted = progress.IsCompleted;
        win.Coins = e->EarnedCoins();
        // CheckForPendingSceneEndReward reads this mark at the next set-up of the map.
        win.MarkPendingSceneEndReward = isLastLevel;
        Save::IdleSaveWrites::ApplyLevelWin(GameServices::GetService<SaveService::ISaveService>(), *shops,
                                            *wallet, *idle, win);
        engine::Log::Info(std::string(LogPrefix) + "Level " +
                          std::to_string(_levelManager->CurrentLevelIndex() + 1) + " of " + win.PetShopKey +
                          " won: " + std::to_string(win.Coins) + " coins");
    } else {
        engine::Log::Error(std::string(LogPrefix) + "No save to record the won level in");
    }
    // A gift level gives its gift (announced to be opened), before the progression moves on.
    if (_connections->rewards) _connections->rewards->TryRewardPlayer();
    if (_uiManager) _uiManager->HandleWin(*e, isLastLevel);
    if (_playerManager) _playerManager->SetEnabled(true);
    // Has to follow the save write, the log and the gift, which all read the won level's index.
    // _isLevelInProgress stays set until the level-end screens report that they are done.
    _levelManager->HandleLevelWon();
    // After the progression moved on: the rating prompt and the offers may be queued.
    _connections->offers.HandleLevelWon();
}

// Only passes the goal on to the interface, as HandleDefeat does with its condition. The level
// still counts as running, and the map comes back when LevelEndUIFinishedEvent arrives.
void IdleSystem::HandleGoalNotReached(GameplayEvents::GoalNotReachedEvent* e) {
    if (e && _uiManager) _uiManager->HandleGoalNotReached(e->Goal(), *e);
}

void IdleSystem::HandleDefeat(GameplayEvents::LevelDefeatEvent* e) {
    if (e && _uiManager) _uiManager->HandleDefeat(e->DefeatCondition());
}

void IdleSystem::QueueDailyBonus() {
    // The map's interface asks at its set-up and after each level: an open day queues its
    // screen once.
    auto& c = *_connections;
    if (!c.dailyBonusReady) return;
    // Set up again with the present time, because the day may have changed while the map stayed
    // open.
    c.dailyBonusReady = c.dailyBonus.Setup(
        [] {
            auto* service = GameServices::GetService<SaveService::ISaveService>();
            auto* save = service ? service->SaveData() : nullptr;
            return save ? save->GetData<DailyLoginBonus::DailyLoginSaveData>() : nullptr;
        },
        engine::Clock::Current().Now());
    if (!c.dailyBonusReady || c.dailyBonus.HasClaimedDailyBonus(engine::Clock::Current().Now())) return;
    // The queue owns the event, and this weak pointer only tells whether an earlier one is still
    // waiting or open. The queue's own duplicate test compares objects and would let a second,
    // newly made one through.
    if (auto pending = c.claim.lock(); pending && !pending->HasFinished()) return;
    auto event = std::make_shared<DailyLoginBonus::ClaimDailyBonus>(&c.dailyBonus);
    c.claim = event;
    if (auto* bus = GameServices::GetService<IEventManager>())
        bus->DispatchEvent(Events::IdleEventTriggered(event));
}

void IdleSystem::HandleLevelEnded(Gameplay::Events::LevelEndUIFinishedEvent*) {
    // Clears both flags that stop the tick, whether the level was won or lost, so that the events
    // queued below can run in a later Update.
    _isLevelInProgress = false;
    _isFirstTimeSetup = false;
    if (_petShopManager) _petShopManager->UnlockFacadeFade();
    if (_uiManager) _uiManager->ShowIdleUI();
    if (_playerManager) _playerManager->SetEnabled(true);
    // Only queued here; when it runs relative to other waiting events is settled by their
    // priorities.
    if (auto* bus = GameServices::GetService<IEventManager>())
        bus->DispatchEvent(Events::IdleEventTriggered(std::make_shared<TransitionToStoreFrontEvent>()));
    QueueDailyBonus();
    // A win has already moved the progression on, so the level index read by the name screen and
    // by the tutorials below is no longer that of the level just won.
    TryShowNamePlayerScreen();
    if (_rescuedPetManager) _rescuedPetManager->HandleLevelEnded();
    if (_tutorialManager && _levelManager)
        _tutorialManager->HandleLevelEnd(_levelManager->CurrentLevelIndex());
}

void IdleSystem::HandleExitAttempt(ExitAttemptEvent*) {
    auto* bus = GameServices::GetService<IEventManager>();
    if (!bus) return;
    // Shown when there is no text source or when the text comes back empty.
    std::string message = "Not found";
    if (auto* texts = GameServices::GetService<UI::ILocalizedTextSource>()) {
        auto text = texts->GetLocalizedString("CertainScreenTable", "confirm_exit");
        if (!text.empty()) message = text;
    }
    // Nothing ends until the player confirms. The callback captures nothing and looks the engine
    // up again, so it does not depend on this map still being there.
    bus->DispatchEvent(Voredude::Events::ConfirmActionEvent(
        [] {
            if (auto* engine = engine::Engine::Current())
                engine->Scenes().LoadSceneAsync(kQuitGameScene, engine::LoadSceneMode::Single);
        },
        message));
}

void IdleSystem::HandleApplicationFocusChanged(bool hasFocus) {
    if (hasFocus) return;
    // Gaining focus returns above without writing, so coming back does not overwrite the moment
    // the absence is measured from.
    if (auto* idle = IdleSave()) idle->SetLastShutOffTime(engine::Clock::Current().UtcNow());
}

void IdleSystem::HandleIdleEventStarted(IIdleEvent* idleEvent) {
    // A missing event leaves the camera input on.
    const bool cameraInput = !(idleEvent && idleEvent->DisableCameraInput());
    if (_playerManager) {
        _playerManager->SetPanEnabled(cameraInput);
        _playerManager->SetPinchEnabled(cameraInput);
    }
    // HandleIdleEventFinished sets the state back to Interactable, so the two handlers have to
    // stay a pair.
    if (_uiManager) _uiManager->SetIdleUIVisibility(UI::VisibilityState::Visible);
}

void IdleSystem::HandleIdleEventFinished(IIdleEvent*) {
    // Pan and pinch are switched on whatever the event asked for, which is enough because the
    // queue runs one event at a time.
    if (_playerManager) {
        _playerManager->SetPanEnabled(true);
        _playerManager->SetPinchEnabled(true);
    }
    if (_uiManager) _uiManager->SetIdleUIVisibility(UI::VisibilityState::Interactable);
}

void IdleSystem::HandleInfiniteLives(Voredude::TimedBonus::Events::InfiniteLivesBonusEvent* e) {
    // The listener and the lives manager are both in place before the timed bonuses are set up, so
    // a bonus announced again during the set-up arrives here.
    if (e && _livesManager) _livesManager->SetInfiniteLivesActive(e->IsActive());
}

void IdleSystem::OnDestroy() {
    _notifications.reset();
    // Stopped before the level and pet shop managers are disposed, because the purchase analytics
    // hold pointers to both.
    _connections->StopAnalytics();
    // The two queue signals are cut before the managers go, so an event that ends during the
    // tear-down no longer changes the camera or the interface.
    _connections->eventStarted = engine::ScopedConnection();
    _connections->eventFinished = engine::ScopedConnection();
    if (_tutorialManager) _tutorialManager->Dispose();
    if (_rescueCutscenesManager) _rescueCutscenesManager->Dispose();
    if (_rescuedPetManager) _rescuedPetManager->Dispose();
    if (_idleEventHandler) _idleEventHandler->Dispose();
    if (_playerManager) _playerManager->Dispose();
    if (_audioManager) _audioManager->Dispose();
    if (_levelManager) _levelManager->Dispose();
    if (_livesManager) _livesManager->Dispose();
    if (_uiManager) _uiManager->Dispose();
    _connections->offers.Dispose();
    if (_connections->rewards) _connections->rewards->Dispose();
    // The reward manager goes before the tracks are cleared, because it was handed references to
    // them.
    _connections->rewards.reset();
    _connections->tracks.clear();
    // Disposed after the managers that were given a pointer to it or to the active shop's data.
    if (_petShopManager) _petShopManager->Dispose();
    // The listeners go last, so an event sent while the managers wind down still finds its
    // handler. The managers are disposed but not yet freed, so the handlers' pointers are still
    // valid.
    Listen(false);
    if (gCurrent == this) gCurrent = nullptr;
}

}  // namespace Voredude::Idle
