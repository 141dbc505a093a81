#include "ui/launcher/PlainLevelLauncher.h"

#include <algorithm>

#include "core/GameServices.h"
#include "core/IEventManager.h"
#include "economy/currencies/CurrencyProvider.h"
#include "economy/currencies/CurrencySaveData.h"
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
#include "ui/launcher/PlainLevelEndScreen.h"

namespace Voredude::UI::Launcher {

namespace {

using ServiceLocator::GameServices;
namespace Events = Gameplay::Events;

constexpr const char* kCoinsId = "coins";

PlainLevelLauncher* gCurrent = nullptr;

const ScreenData& EndScreenData() {
    static const ScreenData data{PlainLevelEndScreen::SceneName};
    return data;
}

constexpr const char* kInsideSnapshot = "Inside";
constexpr float kShopSnapshotTransitionSeconds = 0.5f;

SaveService::SaveData* Save() {
    auto* service = GameServices::GetService<SaveService::ISaveService>();
    return service ? service->SaveData() : nullptr;
}

}  // namespace

const std::vector<std::string>& PlainLevelLauncher::PetShopKeys() {
    static const std::vector<std::string> keys{SaveService::PetShopSaveData::DefaultPetShopKey,
                                               "pet_shop_002"};
    return keys;
}

PlainLevelLauncher* PlainLevelLauncher::Create(engine::Scene& scene,
                                               ZizivodiVuruv::Database::IDatabase* saveDatabase) {
    auto* object = engine::GameObject::Create(ObjectName, scene);
    auto* launcher = object->AddComponent<PlainLevelLauncher>();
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
    if (gCurrent == this) gCurrent = nullptr;
}

void PlainLevelLauncher::Start() {
    gCurrent = this;
    Listen(true);
    PlayNext();
}

void PlainLevelLauncher::OnDestroy() {
    Listen(false);
    LeaveShop();
    if (gCurrent == this) gCurrent = nullptr;
}

void PlainLevelLauncher::LeaveShop() {
    if (_level) _level->TearDown();
    _level.reset();
    if (!_holdsInsideSnapshot) return;
    _holdsInsideSnapshot = false;
    if (auto* audio = GameServices::GetService<Audio::IPetShopAudioService>())
        audio->TransitionBackSnapshot(kShopSnapshotTransitionSeconds);
}

void PlainLevelLauncher::Listen(bool on) {
    auto* bus = GameServices::GetService<IEventManager>();
    if (on == _listening || !bus) return;
    _listening = on;
    if (on) {
        bus->AddEventListener<Events::LevelWonEvent>(this, &PlainLevelLauncher::HandleWon);
        bus->AddEventListener<Events::LevelDefeatEvent>(this, &PlainLevelLauncher::HandleDefeat);
        bus->AddEventListener<Events::GoalNotReachedEvent>(this, &PlainLevelLauncher::HandleGoalNotReached);
        bus->AddEventListener<Events::LevelEndTransitionFinishedEvent>(
            this, &PlainLevelLauncher::HandleTransitionFinished);
    } else {
        bus->RemoveEventListener<Events::LevelWonEvent>(this, &PlainLevelLauncher::HandleWon);
        bus->RemoveEventListener<Events::LevelDefeatEvent>(this, &PlainLevelLauncher::HandleDefeat);
        bus->RemoveEventListener<Events::GoalNotReachedEvent>(this,
                                                              &PlainLevelLauncher::HandleGoalNotReached);
        bus->RemoveEventListener<Events::LevelEndTransitionFinishedEvent>(
            this, &PlainLevelLauncher::HandleTransitionFinished);
    }
}

void PlainLevelLauncher::NextBySave(std::string& petShopKey, int& levelIndex, bool& hasNext) const {
    const auto& keys = PetShopKeys();
    auto* save = Save();
    auto* shops = save ? save->GetData<SaveService::PetShopSaveData>() : nullptr;
    hasNext = true;
    if (!shops) {
        petShopKey = keys.front();
        levelIndex = 0;
        return;
    }
    for (const auto& key : keys) {
        auto record = shops->GetData(key);
        if (!record.IsCompleted) {
            petShopKey = key;
            levelIndex = std::max(0, record.LevelsCompleted);
            return;
        }
    }
    // Every shop is completed: the last level of the last shop again.
    petShopKey = keys.back();
    levelIndex = std::max(0, shops->GetData(petShopKey).LevelsCompleted - 1);
    hasNext = false;
}

void PlainLevelLauncher::PlayNext() {
    if (_playing) return;
    std::string key;
    int index = 0;
    bool hasNext = true;
    NextBySave(key, index, hasNext);
    _playing = true;
    StartTask([this, key, index] { return PlayAsync(key, index); }).Forget();
}

void PlainLevelLauncher::Retry() {
    if (_playing || _petShopKey.empty()) return;
    _playing = true;
    std::string key = _petShopKey;
    int index = _levelIndex;
    StartTask([this, key, index] { return PlayAsync(key, index); }).Forget();
}

bool PlainLevelLauncher::EnsureShop(const std::string& petShopKey) {
    if (_level && !_level->IsTornDown() && _level->PetShopKey() == petShopKey) return true;
    if (_level) {
        engine::Log::Info(std::string(LogPrefix) + "Leaving " + _level->PetShopKey() + " for " + petShopKey);
    }
    LeaveShop();
    try {
        _level = Gameplay::Scene::LevelSceneBuilder::Build(petShopKey, *GetGameObject().GetScene());
        // Standing in for the pet shop the map would open: inside it, the level music can start.
        if (auto* audio = GameServices::GetService<Audio::IPetShopAudioService>()) {
            audio->TransitionAudioSnapshot(kInsideSnapshot, kShopSnapshotTransitionSeconds);
            _holdsInsideSnapshot = true;
        }
        return true;
    } catch (const std::exception& e) {
        engine::Log::Error(std::string(LogPrefix) + "The pet shop " + petShopKey +
                           " could not be built: " + e.what());
        return false;
    }
}

engine::Task<> PlainLevelLauncher::PlayAsync(std::string petShopKey, int levelIndex) {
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
    const int count = _level->LevelCount();
    if (count > 0 && levelIndex >= count) {
        engine::Log::Warning(std::string(LogPrefix) + petShopKey + " has " + std::to_string(count) +
                             " levels; the saved progress points past them, so its last level is played");
        levelIndex = count - 1;
    }
    _levelIndex = levelIndex;
    engine::Log::Info(std::string(LogPrefix) + "Beginning level " + std::to_string(levelIndex + 1) + " of " +
                      petShopKey);
    // The level's tutorial, unless the player has seen it to its end.
    Tutorials::GameplayTutorialData* tutorial = nullptr;
    if (auto* tutorials = ServiceLocator::GameServices::GetService<Tutorials::IGameplayTutorialProvider>())
        tutorial = tutorials->GetTutorial(petShopKey, levelIndex);
    // The begin runs over several frames (camera, interface, intro); the player is shown the
    // level or, when any step of it failed, that it could not begin, never an empty shop.
    auto outcome = _level->BeginLevel(levelIndex, tutorial);
    auto settled = [outcome] { return outcome->IsSettled(); };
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
    if (!_playing || !won) return;
    ++_levelsWon;
    _lastWon = true;
    _lastCoins = won->EarnedCoins();
    auto* save = Save();
    auto* shops = save ? save->GetData<SaveService::PetShopSaveData>() : nullptr;
    auto* wallet = save ? save->GetData<Currencies::CurrencySaveData>() : nullptr;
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
    reward.IsCompleted = record.IsCompleted || (count > 0 && reward.LevelsCompleted >= count);
    reward.Coins = _lastCoins;
    LevelRewardWrite::Apply(_saveDatabase, *shops, *wallet, Currencies::CurrencyProvider::Find(kCoinsId),
                            reward);
    engine::Log::Info(std::string(LogPrefix) + "Level " + std::to_string(_levelIndex + 1) + " of " +
                      _petShopKey + " won: " + std::to_string(_lastCoins) + " coins");
}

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
    _playing = false;
    StartTask([this] { return ShowEndScreenAsync(); }).Forget();
}

engine::Task<> PlainLevelLauncher::ShowCouldNotBeginAsync() {
    // The player is told and may try again, rather than left in front of an empty shop.
    _playing = false;
    _couldNotBegin = true;
    co_await ShowEndScreenAsync();
}

engine::Task<> PlainLevelLauncher::ShowEndScreenAsync() {
    auto* ui = GameServices::GetService<IUIService>();
    if (!ui) {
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
    outcome.LevelNumber = _levelIndex + 1;
    outcome.Coins = _lastCoins;
    std::string key;
    int index = 0;
    NextBySave(key, index, outcome.HasNextLevel);
    screen->Setup(
        outcome, [this] { PlayNext(); }, [this] { Retry(); });
}

void PlainLevelLauncher::CloseLoadingScreen() {
    auto* ui = GameServices::GetService<IUIService>();
    if (!ui) return;
    if (auto* loading = ui->GetScreen<Screens::LoadingScreen>()) loading->Close();
}

}  // namespace Voredude::UI::Launcher
