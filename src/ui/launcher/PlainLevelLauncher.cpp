/*
 * Plays the pet shop levels in a loop driven by the save and by level events. PlayNext takes the
 * shop and level from the save, Retry reuses the last pair, and both start PlayAsync, which
 * readies the shop, shows waiting gifts and begins the level. Control then returns through the
 * event bus: a win is written to the save, and the end of the transition leads to gifts and the
 * end screen, whose callbacks lead back to PlayNext or Retry. _playing gates the loop, while
 * _petShopKey and _levelIndex tell the handlers which level an event belongs to.
 */
#include "ui/launcher/PlainLevelLauncher.h"

#include <algorithm>

#include "core/GameServices.h"
#include "core/IEventManager.h"
#include "economy/currencies/CurrencyProvider.h"
#include "economy/currencies/CurrencySaveData.h"
#include "economy/rewards/GiftEarnedEvent.h"
#include "economy/rewards/RewardManager.h"
#include "economy/rewards/RewardSaveData.h"
#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "level/rules/events/LevelEvents.h"
#include "level/scene/LevelSceneBuilder.h"
#include "narrative/tutorials/IGameplayTutorialProvider.h"
#include "persistence/save/ISaveService.h"
#include "persistence/save/PetShopSaveData.h"
#include "services/dlc/game/DownloadableContentFlow.h"
#include "services/dlc/game/IDownloadableContentService.h"
#include "ui/framework/audio/IPetShopAudioService.h"
#include "ui/framework/screens/IUIScreen.h"
#include "ui/framework/screens/IUIService.h"
#include "ui/framework/screens/LoadingScreen.h"
#include "ui/framework/screens/ScreenData.h"
#include "ui/launcher/LevelRewardWrite.h"
#include "ui/launcher/PlainConfirmationDialog.h"
#include "ui/launcher/PlainFeatureSwitches.h"
#include "ui/launcher/PlainGiftPanel.h"
#include "ui/launcher/PlainLevelEndScreen.h"

namespace Voredude::UI::Launcher {

namespace {

using ServiceLocator::GameServices;
namespace Events = Gameplay::Events;

constexpr const char* kCoinsId = "coins";

PlainLevelLauncher* gCurrent = nullptr;

// A function-local static gives the data a fixed address, which matters because OpenScreenAsync
// gets a pointer to it and is awaited across frames.
const ScreenData& EndScreenData() {
    static const ScreenData data{PlainLevelEndScreen::SceneName};
    return data;
}

const ScreenData& GiftPanelData() {
    static const ScreenData data{PlainGiftPanel::SceneName};
    return data;
}

constexpr const char* kInsideSnapshot = "Inside";
constexpr float kShopSnapshotTransitionSeconds = 0.5f;

// Null when no save service is registered, so callers check the result before asking it for a
// module.
SaveService::SaveData* Save() {
    auto* service = GameServices::GetService<SaveService::ISaveService>();
    return service ? service->SaveData() : nullptr;
}

}  // namespace

// The order matters beyond play order: a key's position is the shop index given to the reward
// manager and, plus one, the shop number on the end screen. Putting a key in front of another
// shifts both.
const std::vector<std::string>& PlainLevelLauncher::PetShopKeys() {
    static const std::vector<std::string> keys{SaveService::PetShopSaveData::DefaultPetShopKey,
                                               "pet_shop_002"};
    return keys;
}

PlainLevelLauncher* PlainLevelLauncher::Create(engine::Scene& scene,
                                               ZizivodiVuruv::Database::IDatabase* saveDatabase) {
    auto* object = engine::GameObject::Create(ObjectName, scene);
    auto* launcher = object->AddComponent<PlainLevelLauncher>();
    // Kept as a raw pointer and handed to LevelRewardWrite at each recorded win, so the database
    // has to outlive the launcher's play.
    launcher->_saveDatabase = saveDatabase;
    // The questions a level asks (giving up a second chance) get their dialog.
    object->AddComponent<PlainConfirmationDialog>();
    return launcher;
}

PlainLevelLauncher* PlainLevelLauncher::Current() {
    return gCurrent;
}

PlainLevelLauncher::PlainLevelLauncher() = default;
PlainLevelLauncher::~PlainLevelLauncher() {
    // Clears the pointer only while it still names this launcher, since a later one may have taken
    // the place in its own Start.
    if (gCurrent == this) gCurrent = nullptr;
}

void PlainLevelLauncher::Start() {
    gCurrent = this;
    // Listening comes before the reward manager is set up and a shop is loaded, because gifts
    // announced by either reach _gifts only through the bus.
    Listen(true);
    // As the map does when it is set up: the bonuses that ran before the game was closed are
    // announced again, and the level gifts are ready.
    _timedBonuses.Setup();
    _rewards = std::make_unique<Idle::Rewards::RewardManager>();
    // The lambda reads _levelIndex when it is called, so the manager sees the level being played
    // at that moment and not the one at setup.
    _rewards->Setup([this] { return _levelIndex; });
    PlayNext();
}

void PlainLevelLauncher::OnDestroy() {
    // Handlers come off the bus first, so events raised while the shop is torn down no longer
    // reach this object.
    Listen(false);
    LeaveShop();
    if (_rewards) _rewards->Dispose();
    _gifts.clear();
    if (gCurrent == this) gCurrent = nullptr;
}

// Safe to call with no shop standing: both the level and the snapshot are checked. EnsureShop uses
// it before each build and OnDestroy at the end.
void PlainLevelLauncher::LeaveShop() {
    if (_level) _level->TearDown();
    _level.reset();
    // The flag pairs each push of the snapshot with one transition back; without it a second call
    // would step back from a snapshot this launcher did not push.
    if (!_holdsInsideSnapshot) return;
    _holdsInsideSnapshot = false;
    if (auto* audio = GameServices::GetService<Audio::IPetShopAudioService>())
        audio->TransitionBackSnapshot(kShopSnapshotTransitionSeconds);
}

void PlainLevelLauncher::Listen(bool on) {
    auto* bus = GameServices::GetService<IEventManager>();
    // Repeated calls with the same value do nothing, so a handler is not registered twice. Without
    // a bus _listening keeps its value, and a later call can still register.
    if (on == _listening || !bus) return;
    _listening = on;
    if (on) {
        bus->AddEventListener<Events::LevelWonEvent>(this, &PlainLevelLauncher::HandleWon);
        bus->AddEventListener<Events::LevelDefeatEvent>(this, &PlainLevelLauncher::HandleDefeat);
        bus->AddEventListener<Events::GoalNotReachedEvent>(this, &PlainLevelLauncher::HandleGoalNotReached);
        bus->AddEventListener<Events::LevelEndTransitionFinishedEvent>(
            this, &PlainLevelLauncher::HandleTransitionFinished);
        bus->AddEventListener<Idle::Rewards::GiftEarnedEvent>(this, &PlainLevelLauncher::HandleGiftEarned);
    } else {
        bus->RemoveEventListener<Idle::Rewards::GiftEarnedEvent>(this, &PlainLevelLauncher::HandleGiftEarned);
        bus->RemoveEventListener<Events::LevelWonEvent>(this, &PlainLevelLauncher::HandleWon);
        bus->RemoveEventListener<Events::LevelDefeatEvent>(this, &PlainLevelLauncher::HandleDefeat);
        bus->RemoveEventListener<Events::GoalNotReachedEvent>(this,
                                                              &PlainLevelLauncher::HandleGoalNotReached);
        bus->RemoveEventListener<Events::LevelEndTransitionFinishedEvent>(
            this, &PlainLevelLauncher::HandleTransitionFinished);
    }
}

// Fills all three outputs on every path. hasNext is false only when each shop's record is
// completed, and even then key and index name a playable level.
void PlainLevelLauncher::NextBySave(std::string& petShopKey, int& levelIndex, bool& hasNext) const {
    const auto& keys = PetShopKeys();
    auto* save = Save();
    auto* shops = save ? save->GetData<SaveService::PetShopSaveData>() : nullptr;
    hasNext = true;
    // Without a save, play starts at the first level of the first shop.
    if (!shops) {
        petShopKey = keys.front();
        levelIndex = 0;
        return;
    }
    for (const auto& key : keys) {
        auto record = shops->GetData(key);
        if (!record.IsCompleted) {
            petShopKey = key;
            // LevelsCompleted is a count and levelIndex starts at zero, so the count is itself the
            // next index: with 3 levels completed the index is 3, the fourth level. A negative
            // count becomes 0.
            levelIndex = std::max(0, record.LevelsCompleted);
            return;
        }
    }
    // Every shop is completed: the last level of the last shop again.
    petShopKey = keys.back();
    // Here the last completed level is wanted, so one is taken off: 10 completed gives index 9. A
    // completed shop with a count of 0 gives 0 instead of -1.
    levelIndex = std::max(0, shops->GetData(petShopKey).LevelsCompleted - 1);
    hasNext = false;
}

const Idle::Milestones::MilestoneTrack* PlainLevelLauncher::Milestones(const std::string& petShopKey) const {
    auto it = _tracks.find(petShopKey);
    return it == _tracks.end() ? nullptr : &it->second;
}

void PlainLevelLauncher::HandleGiftEarned(Idle::Rewards::GiftEarnedEvent* gift) {
    // Share gives a shared pointer, so the queued gift stays alive after the event has been
    // dispatched, until ShowGiftsAsync takes it.
    if (gift) _gifts.push_back(gift->Share());
}

void PlainLevelLauncher::PlayNext(std::vector<Boosters::PreGameBooster*> boosters) {
    if (_playing) return;
    std::string key;
    int index = 0;
    bool hasNext = true;
    NextBySave(key, index, hasNext);
    // Set before the task starts, so a second call in the meantime returns at the check above
    // instead of starting another run.
    _playing = true;
    StartTask([this, key, index, boosters] { return PlayAsync(key, index, boosters); }).Forget();
}

void PlainLevelLauncher::Retry(std::vector<Boosters::PreGameBooster*> boosters) {
    // An empty key means no level has been tried since the launcher started, so there is nothing
    // to repeat.
    if (_playing || _petShopKey.empty()) return;
    _playing = true;
    std::string key = _petShopKey;
    int index = _levelIndex;
    StartTask([this, key, index, boosters] { return PlayAsync(key, index, boosters); }).Forget();
}

// Returns true at once when the wanted shop already stands, which keeps its scene across levels.
// Otherwise the old shop is left before the new one is built, so the two do not share the scene. A
// standard exception on the way is logged and becomes false, which PlayAsync turns into the
// could-not-begin screen.
bool PlainLevelLauncher::EnsureShop(const std::string& petShopKey) {
    if (_level && !_level->IsTornDown() && _level->PetShopKey() == petShopKey) return true;
    if (_level) {
        engine::Log::Info(std::string(LogPrefix) + "Leaving " + _level->PetShopKey() + " for " + petShopKey);
    }
    LeaveShop();
    try {
        _level = Gameplay::Scene::LevelSceneBuilder::Build(petShopKey, *GetGameObject().GetScene());
        // The shop is loaded: its gift milestones, and its gifts left unopened announced again.
        if (_rewards) {
            const auto& keys = PetShopKeys();
            const int shopIndex =
                static_cast<int>(std::find(keys.begin(), keys.end(), petShopKey) - keys.begin());
            // The index is 0 for the first key and 1 for the second. Indexing _tracks creates an
            // empty track on a shop's first load, and from then on Milestones finds an entry for
            // that key.
            _rewards->HandlePetShopLoaded(shopIndex, petShopKey, _tracks[petShopKey]);
        }
        // Standing in for the pet shop the map would open: inside it, the level music can start.
        if (auto* audio = GameServices::GetService<Audio::IPetShopAudioService>()) {
            audio->TransitionAudioSnapshot(kInsideSnapshot, kShopSnapshotTransitionSeconds);
            // Noted only when an audio service took the snapshot, so LeaveShop has something to
            // undo.
            _holdsInsideSnapshot = true;
        }
        return true;
    } catch (const std::exception& e) {
        engine::Log::Error(std::string(LogPrefix) + "The pet shop " + petShopKey +
                           " could not be built: " + e.what());
        return false;
    }
}

// The parameters are taken by value because the coroutine runs on after its caller has returned,
// and its frame needs its own copies. On success it ends with _playing still true, which
// HandleTransitionFinished clears later; each failed begin goes through ShowCouldNotBeginAsync,
// which clears it at once.
engine::Task<> PlainLevelLauncher::PlayAsync(std::string petShopKey, int levelIndex,
                                             std::vector<Boosters::PreGameBooster*> boosters) {
    // The results of the previous level are reset before the first wait, so a run that fails early
    // does not show an old win or its coins.
    _petShopKey = petShopKey;
    _levelIndex = levelIndex;
    _lastWon = false;
    _lastCoins = 0;
    _couldNotBegin = false;
    // The feature switches follow the saved progress before the shop is built.
    if (auto* save = Save()) {
        if (auto* shops = save->GetData<SaveService::PetShopSaveData>())
            PlainFeatureSwitches::Evaluate(*shops);
    }
    // A shop held as downloadable content is downloaded first (through its screens).
    const bool built = _level && !_level->IsTornDown() && _level->PetShopKey() == petShopKey;
    // A shop that already stands needs no download check, so a retry or the next level in the same
    // shop skips it.
    if (!built) {
        auto* content = GameServices::GetService<DownloadableContent::IDownloadableContentService>();
        if (content && !content->IsBundleGroupDownloaded(petShopKey)) {
            CloseLoadingScreen();
            auto ensure =
                DownloadableContent::DownloadableContentFlow::EnsureBundleGroupDownloaded(petShopKey, "shop");
            const bool downloaded = co_await ensure;
            if (!downloaded) {
                engine::Log::Warning(std::string(LogPrefix) + petShopKey +
                                     " is not on the device; it cannot be played");
                co_await ShowCouldNotBeginAsync();
                co_return;
            }
        }
    }
    if (!EnsureShop(petShopKey)) {
        CloseLoadingScreen();
        co_await ShowCouldNotBeginAsync();
        co_return;
    }
    // A new scene's level controller wires its managers when it starts, in the next frame.
    co_await engine::NextFrame();
    CloseLoadingScreen();
    // Gifts announced again at the shop's load are opened before its level begins.
    co_await ShowGiftsAsync();
    // Frames have passed while gifts were open, so the shop may be gone by now and is checked
    // again.
    if (!_level) co_return;
    const int count = _level->LevelCount();
    // A save can hold more completed levels than the shop has: index 12 in a shop of 10 levels
    // becomes 9. A count of 0 leaves the index alone, as the clamp would give -1.
    if (count > 0 && levelIndex >= count) {
        engine::Log::Warning(std::string(LogPrefix) + petShopKey + " has " + std::to_string(count) +
                             " levels; the saved progress points past them, so its last level is played");
        levelIndex = count - 1;
    }
    // Stored again after the clamp, because the win record, the end screen and Retry all read
    // _levelIndex.
    _levelIndex = levelIndex;
    engine::Log::Info(std::string(LogPrefix) + "Beginning level " + std::to_string(levelIndex + 1) + " of " +
                      petShopKey);
    // The level's tutorial, unless the player has seen it to its end.
    Tutorials::GameplayTutorialData* tutorial = nullptr;
    if (auto* tutorials = ServiceLocator::GameServices::GetService<Tutorials::IGameplayTutorialProvider>())
        tutorial = tutorials->GetTutorial(petShopKey, levelIndex);
    // The begin runs over several frames (camera, interface, intro); the player is shown the
    // level or, when any step of it failed, that it could not begin, never an empty shop.
    auto outcome = _level->BeginLevel(levelIndex, tutorial, std::move(boosters));
    auto settled = [outcome] { return outcome->IsSettled(); };
    // The begin may have settled already, and then no wait is needed. Settled covers failure too,
    // so IsBegun is asked separately.
    if (!settled()) co_await engine::WaitUntil(settled);
    if (!outcome->IsBegun()) {
        engine::Log::Error(std::string(LogPrefix) + "Level " + std::to_string(levelIndex + 1) + " of " +
                           petShopKey + " could not begin: " + outcome->Reason());
        co_await ShowCouldNotBeginAsync();
        co_return;
    }
    ++_levelsBegun;
}

void PlainLevelLauncher::HandleWon(Events::LevelWonEvent* won) {
    // Wins that arrive while no level is being played are ignored, so they neither pay nor move
    // the progress.
    if (!_playing || !won) return;
    ++_levelsWon;
    _lastWon = true;
    _lastCoins = won->EarnedCoins();
    auto* save = Save();
    auto* shops = save ? save->GetData<SaveService::PetShopSaveData>() : nullptr;
    auto* wallet = save ? save->GetData<Currencies::CurrencySaveData>() : nullptr;
    // The win and its coins are already noted for the end screen, but without both modules nothing
    // is written and no gift is tried.
    if (!shops || !wallet) {
        engine::Log::Error(std::string(LogPrefix) + "No save to record the won level in");
        return;
    }
    auto record = shops->GetData(_petShopKey);
    LevelReward reward;
    reward.PetShopKey = _petShopKey;
    // Winning an earlier level again pays again but never moves the progress back.
    reward.LevelsCompleted = std::max(record.LevelsCompleted, _levelIndex + 1);
    reward.CurrentExtraLevel = record.CurrentExtraLevel;
    const int count = _level ? _level->LevelCount() : 0;
    // Once completed, a shop stays completed. Otherwise it needs a known level count: winning
    // index 9 of 10 makes LevelsCompleted 10, and 10 >= 10 completes it, while a count of 0 never
    // does.
    reward.IsCompleted = record.IsCompleted || (count > 0 && reward.LevelsCompleted >= count);
    reward.Coins = _lastCoins;
    LevelRewardWrite::Apply(_saveDatabase, *shops, *wallet, Currencies::CurrencyProvider::Find(kCoinsId),
                            reward);
    engine::Log::Info(std::string(LogPrefix) + "Level " + std::to_string(_levelIndex + 1) + " of " +
                      _petShopKey + " won: " + std::to_string(_lastCoins) + " coins");
    // A gift level gives its gift, announced to be opened before the next level.
    if (_rewards) _rewards->TryRewardPlayer();
}

// Only the result is noted here. _playing stays set until the end transition has finished, so
// Retry is still refused during it.
void PlainLevelLauncher::HandleDefeat(Events::LevelDefeatEvent*) {
    if (!_playing) return;
    ++_levelsLost;
    _lastWon = false;
}

void PlainLevelLauncher::HandleGoalNotReached(Events::GoalNotReachedEvent*) {
    if (!_playing) return;
    ++_levelsLost;
    _lastWon = false;
}

void PlainLevelLauncher::HandleTransitionFinished(Events::LevelEndTransitionFinishedEvent*) {
    if (!_playing) return;
    // Cleared before the end screen is started, since its callbacks call PlayNext and Retry, which
    // return while it is set. It also makes a repeated event do nothing.
    _playing = false;
    StartTask([this] { return ShowEndScreenAsync(); }).Forget();
}

engine::Task<> PlainLevelLauncher::ShowCouldNotBeginAsync() {
    // The player is told and may try again, rather than left in front of an empty shop.
    _playing = false;
    // Tells ShowEndScreenAsync that this was a failed begin and not a lost level.
    _couldNotBegin = true;
    co_await ShowEndScreenAsync();
}

engine::Task<> PlainLevelLauncher::ShowGiftsAsync() {
    auto* ui = GameServices::GetService<IUIService>();
    // Without a screen service nobody can open a gift: it stays pending for a later start.
    if (!ui) co_return;
    // The queue is tested again after each panel closes, so gifts announced while one was open are
    // shown in the same pass.
    while (!_gifts.empty()) {
        auto gift = _gifts.front();
        _gifts.pop_front();
        if (!gift || gift->IsClaimed()) continue;
        // One pending entry announced twice (its shop loaded again before it was opened) is
        // shown once: the first opening takes the entry.
        auto* save = Save();
        auto* pending = save ? save->GetData<SaveService::RewardSaveData>() : nullptr;
        // The save decides whether a gift is still to be opened. When the reward data cannot be
        // reached, the gift is shown without this check.
        if (pending && !pending->HasPendingReward(gift->Gift()->Key())) continue;
        auto* panel = co_await ui->OpenScreenAsync<PlainGiftPanel>(&GiftPanelData(), true, false);
        if (!panel) {
            engine::Log::Error(std::string(LogPrefix) +
                               "The gift panel did not open; the gift stays pending");
            // The gift has left the queue, but its entry in the save is untouched, so it can be
            // announced again.
            continue;
        }
        // The flag is shared by the callback and the wait, so it does not depend on the panel,
        // which may be gone when it is read. Connecting before Setup means a panel disposed early
        // is noticed too, and the connection is dropped at the end of each round.
        auto closed = std::make_shared<bool>(false);
        engine::ScopedConnection disposed =
            panel->OnDisposed().Connect([closed](IUIScreen*) { *closed = true; });
        panel->Setup(gift);
        co_await engine::WaitUntil([closed] { return *closed; });
    }
}

engine::Task<> PlainLevelLauncher::ShowEndScreenAsync() {
    co_await ShowGiftsAsync();
    auto* ui = GameServices::GetService<IUIService>();
    if (!ui) {
        // With no screen to offer a choice, retrying a failed begin at once could repeat without
        // end, so the run stops here.
        if (_couldNotBegin) co_return;
        engine::Log::Warning(std::string(LogPrefix) + "No screen service: the next level begins at once");
        if (_lastWon)
            PlayNext();
        else
            Retry();
        co_return;
    }
    auto* screen = co_await ui->OpenScreenAsync<PlainLevelEndScreen>(&EndScreenData(), true, false);
    if (!screen) co_return;
    PlainLevelEndScreen::Outcome outcome;
    outcome.Won = _lastWon;
    outcome.CouldNotBegin = _couldNotBegin;
    const auto& keys = PetShopKeys();
    outcome.ShopNumber =
        static_cast<int>(std::find(keys.begin(), keys.end(), _petShopKey) - keys.begin()) + 1;
    // Shown to the player counting from one: index 4 is level 5.
    outcome.LevelNumber = _levelIndex + 1;
    outcome.Coins = _lastCoins;
    std::string key;
    int index = 0;
    // Only HasNextLevel is used; PlayNext works out key and index again when it is called. A win
    // has to be in the save before this, or the last level would still seem to have a successor.
    NextBySave(key, index, outcome.HasNextLevel);
    screen->Setup(
        outcome, [this](std::vector<Boosters::PreGameBooster*> boosters) { PlayNext(std::move(boosters)); },
        [this](std::vector<Boosters::PreGameBooster*> boosters) { Retry(std::move(boosters)); });
}

// Does nothing without a screen service or an open loading screen, so PlayAsync can call it on
// each of its paths without checking first.
void PlainLevelLauncher::CloseLoadingScreen() {
    auto* ui = GameServices::GetService<IUIService>();
    if (!ui) return;
    if (auto* loading = ui->GetScreen<Screens::LoadingScreen>()) loading->Close();
}

}  // namespace Voredude::UI::Launcher
