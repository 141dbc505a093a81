/*
 * Tracks how far the player is in one pet shop and starts the level that is due. SetActivePetShop
 * takes the shop's two level collections and its saved record; the level index and the extra index
 * then decide which LevelState is built, and listeners receive it with the level index.
 * RequestStart checks for a level, lives and a screen, while BeginLevel applies the start gate,
 * dispatches the begin event and reads its outcome. A win goes through HandleLevelWon, which moves
 * the indices, saves and announces the next level.
 */
#include "idle/levels/LevelManager.h"

#include <utility>

#include "core/GameServices.h"
#include "core/IEventManager.h"
#include "engine/core/Log.h"
#include "engine/core/Task.h"
#include "idle/analytics/LevelAnalytics.h"
#include "idle/events/IdleEvents.h"
#include "idle/levels/ILevelStartScreen.h"
#include "idle/lives/ILivesProvider.h"
#include "idle/petshop/IPetShopLoader.h"
#include "idle/petshop/PetShopData.h"
#include "idle/save/IdleSaveData.h"
#include "level/rules/events/LevelEvents.h"
#include "level/rules/levels/LevelCollection.h"
#include "persistence/save/ISaveService.h"
#include "persistence/save/PetShopSaveData.h"
#include "persistence/save/SaveData.h"
#include "services/analytics/hub/IAnalyticsService.h"
#include "ui/framework/screens/IUIService.h"

namespace Voredude::Idle::Levels {

using ServiceLocator::GameServices;

namespace {

SaveService::SaveData* CurrentSave() {
    auto* service = GameServices::GetService<SaveService::ISaveService>();
    return service ? service->SaveData() : nullptr;
}

// A collection that is not set counts as empty, so the index checks below need no null test of
// their own.
int CountOf(const std::shared_ptr<const Gameplay::Levels::LevelCollection>& levels) {
    return levels ? levels->Count() : 0;
}

}  // namespace

LevelManager::LevelManager() = default;

LevelManager::~LevelManager() {
    *_alive = nullptr;
    Dispose();
}

SaveService::PetShopSaveData* LevelManager::ShopSave() {
    auto* save = CurrentSave();
    return save ? save->GetData<SaveService::PetShopSaveData>() : nullptr;
}

void LevelManager::Setup(TutorialLookup gameplayTutorialMap, PetShop::IPetShopLoader* petShopLoader) {
    _tutorialMap = std::move(gameplayTutorialMap);
    _petShopLoader = petShopLoader;
    // The level events for analytics follow every level this progression begins.
    if (!_analytics) {
        _analytics = std::make_unique<Analytics::LevelAnalytics>();
        if (auto* hub = GameServices::GetService<Voredude::Analytics::IAnalyticsService>())
            hub->RegisterEvent(*_analytics);
    }
    auto* bus = GameServices::GetService<IEventManager>();
    // Setup may run again with another tutorial map or loader: _listening keeps the handlers from
    // being added twice, and it stays false without a bus so that a later Setup can still add
    // them.
    if (!bus || _listening) return;
    _listening = true;
    bus->AddEventListener<BlockLevelStartEvent>(this, &LevelManager::BlockLevelStart);
    bus->AddEventListener<UnblockLevelStartEvent>(this, &LevelManager::UnblockLevelStart);
    bus->AddEventListener<Gameplay::Events::StartLevelRequestedEvent>(this,
                                                                      &LevelManager::StartLevelRequested);
}

void LevelManager::Dispose() {
    if (_analytics) {
        // The hub was given a reference to this object, so it has to let go before the object is
        // disposed and freed.
        if (auto* hub = GameServices::GetService<Voredude::Analytics::IAnalyticsService>())
            hub->UnregisterEvent(*_analytics);
        _analytics->Dispose();
        _analytics.reset();
    }
    if (!_listening) return;
    _listening = false;
    if (auto* bus = GameServices::GetService<IEventManager>()) {
        bus->RemoveEventListener<BlockLevelStartEvent>(this, &LevelManager::BlockLevelStart);
        bus->RemoveEventListener<UnblockLevelStartEvent>(this, &LevelManager::UnblockLevelStart);
        bus->RemoveEventListener<Gameplay::Events::StartLevelRequestedEvent>(
            this, &LevelManager::StartLevelRequested);
    }
}

int LevelManager::LevelCount() const {
    return CountOf(_levels);
}

int LevelManager::ExtraLevelCount() const {
    return CountOf(_extraLevels);
}

void LevelManager::SetActivePetShop(PetShop::PetShopData& petShopData) {
    // The shop is held by plain pointer, so it must stay alive until ClearActivePetShop or until
    // another shop replaces it.
    _activePetShop = &petShopData;
    _levels = petShopData.Levels();
    _extraLevels = petShopData.ExtraLevels();
    SaveService::PetShopSaveData::Data record;
    if (auto* shops = ShopSave()) record = shops->GetData(petShopData.PetShopKeyText());
    _isCompleted = record.IsCompleted;
    _currentLevelIndex = std::max(0, record.LevelsCompleted);
    // Has to follow the completion flag, the level index and the collections: for a completed shop
    // with extra levels this call wraps the saved index and writes the record back at once, and a
    // level index left from the previous shop would be saved under this one's key.
    SetCurrentExtraLevelIndex(record.CurrentExtraLevel);
    _currentLevel = CreateCurrentLevelState();
    RaiseChanged();
}

void LevelManager::ClearActivePetShop() {
    _activePetShop = nullptr;
    _levels.reset();
    _extraLevels.reset();
    _currentLevel.reset();
    RaiseChanged();
}

void LevelManager::SetCurrentExtraLevelIndex(int value) {
    const int extras = ExtraLevelCount();
    if (_isCompleted && extras > 0) {
        // Adding the count before the second remainder keeps negative values in range: with 4
        // extra levels, 4 becomes 0 and -1 becomes 3.
        _currentExtraLevelIndex = ((value % extras) + extras) % extras;
        SaveProgress();
    } else {
        _currentExtraLevelIndex = 0;
    }
}

std::shared_ptr<Gameplay::Levels::LevelState> LevelManager::CreateCurrentLevelState() const {
    if (_currentLevelIndex < LevelCount()) return _levels->BuildLevel(_currentLevelIndex);
    // Past the regular levels the extra index picks the level and the running index goes along
    // with it: with 10 regular levels, level index 12 and extra index 2 this is BuildLevel(2, 12).
    if (ExtraLevelCount() > 0 && _currentExtraLevelIndex < ExtraLevelCount())
        return _extraLevels->BuildLevel(_currentExtraLevelIndex, _currentLevelIndex);
    return nullptr;
}

void LevelManager::SaveProgress() {
    if (!_activePetShop) return;
    const bool completed = _currentLevelIndex >= LevelCount();
    if (auto* shops = ShopSave()) {
        shops->GetData(_activePetShop->PetShopKeyText());
        shops->SetLevelsCompleted(_activePetShop->PetShopKeyText(), _currentLevelIndex,
                                  _currentExtraLevelIndex, completed);
    }
    // The rotation of the extra levels follows the completion at once.
    _isCompleted = _isCompleted || completed;
}

void LevelManager::RaiseChanged() {
    _onCurrentLevelChanged.Emit(_currentLevel.get(), _currentLevelIndex);
}

void LevelManager::SetLevel(int levelIndex) {
    if (LevelCount() == 0) {
        engine::Log::Error("No levels are in list.");
        return;
    }
    // The index is not range checked: at or past the regular count it leads to an extra level, or
    // to no level when the shop has no extras.
    _currentLevelIndex = levelIndex;
    _currentLevel = CreateCurrentLevelState();
    SaveProgress();
    RaiseChanged();
}

void LevelManager::SetExtraLevel(int index) {
    SetCurrentExtraLevelIndex(index);
}

void LevelManager::UpdateNextLevel() {
    RaiseChanged();
}

void LevelManager::OverrideLevels(std::shared_ptr<const Gameplay::Levels::LevelCollection> levels) {
    _activePetShop = nullptr;
    _levels = std::move(levels);
    _currentLevelIndex = 0;
    _onCurrentLevelChanged.Emit(_currentLevel.get(), 0);
}

// Works out what HandleLevelWon leads to without changing anything, so the two must be changed
// together. With 10 regular and 3 extra levels, a win at index 9 gives 10 completed, extra index 0
// and IsCompleted true; the next win, at index 10, gives 11 completed and extra index 1.
LevelManager::Progress LevelManager::ProgressAfterWin() const {
    Progress progress;
    const int extras = ExtraLevelCount();
    progress.CurrentExtraLevel = _isCompleted && extras > 0 ? (_currentExtraLevelIndex + 1) % extras : 0;
    progress.LevelsCompleted = _currentLevelIndex + 1;
    progress.IsCompleted = progress.LevelsCompleted >= LevelCount();
    if (LevelCount() == 0) {
        // Nothing advances without regular levels.
        progress.LevelsCompleted = _currentLevelIndex;
        progress.IsCompleted = true;
    }
    return progress;
}

void LevelManager::HandleLevelWon() {
    // The extra index moves first because SetLevel builds the next level from it. On the win that
    // completes the shop _isCompleted is still false here, so the extra index stays 0 and the
    // first extra level is not skipped; SetLevel then turns the flag on through SaveProgress.
    SetCurrentExtraLevelIndex(_currentExtraLevelIndex + 1);
    SetLevel(_currentLevelIndex + 1);
}

bool LevelManager::IsLastLevel() const {
    // True at index 9 of 10 regular levels, but only when a loader was given and another shop
    // follows this one.
    return _currentLevelIndex + 1 == LevelCount() && _petShopLoader && !_petShopLoader->IsLastPetShop();
}

// The level start screen, handed this progression once it is open (unless the progression went
// meanwhile).
engine::Task<> LevelManager::OpenLevelStartScreen(UI::IUIService* ui, const UI::ScreenData* data,
                                                  std::shared_ptr<LevelManager*> alive) {
    // The manager may be destroyed while the screen opens, so this static coroutine holds its own
    // share of alive and tests the pointer only after the wait.
    auto* screen = co_await ui->TryOpenScreenAsync<ILevelStartScreen>(data, true, false);
    if (screen && *alive) screen->Setup(**alive);
}

bool LevelManager::BeginLevel(const std::vector<Boosters::PreGameBooster*>& selectedPreGameBoosters) {
    if (!_canStart) {
        engine::Log::Info("Cannot start level");
        return false;
    }
    if (!_currentLevel) {
        engine::Log::Error("Tried to play null level");
        return false;
    }
    auto* bus = GameServices::GetService<IEventManager>();
    if (!bus) {
        engine::Log::Error("[LevelManager] No event bus: the level cannot begin");
        return false;
    }
    const std::string key = _activePetShop ? _activePetShop->PetShopKeyText() : std::string();
    Tutorials::GameplayTutorialData* tutorial =
        _tutorialMap ? _tutorialMap(key, _currentLevelIndex) : nullptr;
    engine::Log::Info("[LevelManager] Beginning level " + std::to_string(_currentLevelIndex + 1) + " of " +
                      key);
    // A copy of the boosters: the event keeps them while the level begins.
    Gameplay::Events::LevelBeginEvent begin(key, _currentLevel, _currentLevelIndex, tutorial,
                                            std::vector<Boosters::PreGameBooster*>(selectedPreGameBoosters));
    // Kept before the dispatch, because the begin is taken up or refused during it; a handler that
    // asks for LastBeginOutcome meanwhile already gets this begin's.
    _lastBeginOutcome = begin.Outcome();
    bus->DispatchEvent(begin);
    // The level controller takes a begin up while it is dispatched, or refuses it; a begin
    // nobody took reached no level.
    if (!_lastBeginOutcome->IsTaken()) {
        engine::Log::Error("[LevelManager] No level controller took up level " +
                           std::to_string(_currentLevelIndex + 1) + " of " + key);
        return false;
    }
    return !_lastBeginOutcome->IsFailed();
}

void LevelManager::RequestStart() {
    if (!_currentLevel) {
        // Every level of the shop is played: on to the next shop.
        if (auto* loader = GameServices::GetService<PetShop::IPetShopLoader>()) loader->LoadNextPetShop();
        return;
    }
    // Without a save or its idle data the lives count as 0, so only infinite lives let the start
    // go on.
    int lives = 0;
    if (auto* save = CurrentSave())
        if (auto* idle = save->GetData<Save::IdleSaveData>()) lives = idle->Lives();
    auto* livesProvider = GameServices::GetService<Lives::ILivesProvider>();
    const bool infinite = livesProvider && livesProvider->InfiniteLivesActive();
    auto* ui = GameServices::GetService<UI::IUIService>();
    if (lives <= 0 && !infinite) {
        // One out-of-lives screen however often the start is asked for.
        if (ui && _outOfLivesData)
            ui->TryOpenScreenAsync(_outOfLivesData, true, false).Forget();
        else
            engine::Log::Info("[LevelManager] No lives left: the level does not start");
        return;
    }
    // The start gate is not looked at here: the screen opens even while the gate is closed, and
    // the refusal comes in BeginLevel.
    if (ui && _preLevelScreenData) {
        OpenLevelStartScreen(ui, _preLevelScreenData, _alive).Forget();
        return;
    }
    if (_beginWithoutPreLevelScreen)
        BeginLevel(std::exchange(_boostersForNextStart, {}));
    else
        engine::Log::Error("[LevelManager] No pre-level screen to open");
}

}  // namespace Voredude::Idle::Levels
