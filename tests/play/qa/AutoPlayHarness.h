#pragma once
// One headless run of the whole game with the test player, in a data folder of its own: the real
// entry point, data, save and screens, the outside services' stand-ins, loopback only. Frames run
// with a coarser fixed step than a window's, so a level's minutes of game time take seconds. The
// run keeps the test player's wall clock (AutoPlayClock), as `petshop --autoplay` and the
// benchmarks do, unless the test installed a clock of its own before it started: on the
// machine's clock the map's wall-clock features (hotel stays, deliveries, lives, timed bonuses,
// the login day) would meet a slower run (a loaded machine, a sanitizer build) at other frames.
#include <filesystem>
#include <functional>
#include <memory>

#include "../BootHarness.h"
#include "core/GameServices.h"
#include "core/IEventManager.h"
#include "engine/core/Clock.h"
#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "idle/IdleEventHandler.h"
#include "idle/IdleSystem.h"
#include "idle/levels/LevelManager.h"
#include "idle/petshop/PetShopData.h"
#include "idle/petshop/PetShopManager.h"
#include "idle/save/IdleSaveData.h"
#include "level/rules/events/LevelEvents.h"
#include "persistence/save/ISaveService.h"
#include "persistence/save/PetShopSaveData.h"
#include "persistence/save/SaveData.h"
#include "qa/AutoPlayClock.h"
#include "qa/AutoPlayer.h"
#include "startup/Game.h"
#include "startup/ServicesInitializator.h"
#include "support/FakeHttpClient.h"
#include "ui/framework/screens/IUIService.h"
#include "ui/idle/IdleScreen.h"

namespace autoplay_test {

namespace fs = std::filesystem;

// The levels of one run as the game's event bus tells them: begun, won and lost, and the shop and
// level of the latest begin.
class LevelCounter {
public:
    ~LevelCounter() { Detach(); }
    // Listens once the game's bus exists (call it every frame until then).
    void Attach() {
        auto* bus = ServiceLocator::GameServices::GetService<Voredude::IEventManager>();
        if (!bus || bus == bus_) return;
        bus_ = bus;
        bus->AddEventListener<Voredude::Gameplay::Events::LevelBeginEvent>(this, &LevelCounter::Begun);
        bus->AddEventListener<Voredude::Gameplay::Events::LevelWonEvent>(this, &LevelCounter::Won);
        bus->AddEventListener<Voredude::Gameplay::Events::LevelDefeatEvent>(this, &LevelCounter::Defeat);
        bus->AddEventListener<Voredude::Gameplay::Events::GoalNotReachedEvent>(this,
                                                                               &LevelCounter::NotReached);
    }
    void Detach() {
        auto* bus = ServiceLocator::GameServices::GetService<Voredude::IEventManager>();
        if (bus && bus == bus_) {
            bus->RemoveEventListener<Voredude::Gameplay::Events::LevelBeginEvent>(this, &LevelCounter::Begun);
            bus->RemoveEventListener<Voredude::Gameplay::Events::LevelWonEvent>(this, &LevelCounter::Won);
            bus->RemoveEventListener<Voredude::Gameplay::Events::LevelDefeatEvent>(this,
                                                                                   &LevelCounter::Defeat);
            bus->RemoveEventListener<Voredude::Gameplay::Events::GoalNotReachedEvent>(
                this, &LevelCounter::NotReached);
        }
        bus_ = nullptr;
    }
    int Begun() const { return begun_; }
    int Won() const { return won_; }
    int Lost() const { return lost_; }
    const std::string& PetShopKey() const { return petShopKey_; }
    int LevelIndex() const { return levelIndex_; }

private:
    void Begun(Voredude::Gameplay::Events::LevelBeginEvent* e) {
        ++begun_;
        petShopKey_ = e->PetShopKey();
        levelIndex_ = e->LevelIndex();
    }
    void Won(Voredude::Gameplay::Events::LevelWonEvent*) { ++won_; }
    void Defeat(Voredude::Gameplay::Events::LevelDefeatEvent*) { ++lost_; }
    void NotReached(Voredude::Gameplay::Events::GoalNotReachedEvent*) { ++lost_; }

    Voredude::IEventManager* bus_ = nullptr;
    int begun_ = 0, won_ = 0, lost_ = 0;
    std::string petShopKey_;
    int levelIndex_ = -1;
};

inline engine::EngineConfig FastSteps() {
    engine::EngineConfig config;
    config.fixedDeltaTime = 1.0f / 60.0f;
    return config;
}

class AutoPlayRun {
public:
    // The seed of every run unless a test picks another. With this one the first shop's one
    // courier holds a pet no station has room for while a served pet blocks the station, which
    // the test player must untangle by setting the pet down on a cushion.
    static constexpr uint64_t kSeed = 1;

    explicit AutoPlayRun(fs::path dataFolder = boot_test::NewDataFolder())
        : dir_(std::move(dataFolder)), engine_(std::make_unique<engine::Engine>(FastSteps())) {
        engine::Folders::SetPersistentDataPath(dir_);
        http_ = std::make_unique<engine::FakeHttpClient>(*engine_);
        http_->SetScript(
            [](const engine::HttpRequest&) { return engine::FakeHttpClient::Reply::Status(204); });
        settings_.httpClient = http_.get();
        settings_.adsInitializationTimeoutMilliseconds = 2000;
    }
    ~AutoPlayRun() {
        levels_.Detach();
        Voredude::Startup::EndGame();
        Voredude::Master::Base::ServicesInitializator::Configure({});
        http_.reset();
        engine_.reset();
        useClock_.reset();
        clock_.reset();
        ZizivodiVuruv::Database::DataMigration::SetVersionSource(nullptr);
        boot_test::ResetStandIns();
        engine::Folders::SetPersistentDataPath({});
    }
    AutoPlayRun(const AutoPlayRun&) = delete;
    AutoPlayRun& operator=(const AutoPlayRun&) = delete;

    // Seeded as `--seed` seeds the game, so a run plays the same every time.
    void Start(Voredude::QA::AutoPlayMode mode, uint64_t seed = kSeed) {
        engine::Random::Default().Seed(seed);
        UsePlayersClock();
        Voredude::Master::Base::ServicesInitializator::Configure(settings_);
        Voredude::Startup::BeginGame(*engine_);
        player_ = Voredude::QA::AutoPlayer::Start(*engine_, mode, clock_.get());
    }
    // Boots, lets `prepare` change the save once it is loaded (progress of the shops), then starts
    // the test player; false when the save never came.
    bool StartAfter(const std::function<void()>& prepare, Voredude::QA::AutoPlayMode mode,
                    uint64_t seed = kSeed) {
        engine::Random::Default().Seed(seed);
        UsePlayersClock();
        Voredude::Master::Base::ServicesInitializator::Configure(settings_);
        Voredude::Startup::BeginGame(*engine_);
        auto saveReady = [] {
            auto* save = ServiceLocator::GameServices::GetService<Voredude::SaveService::ISaveService>();
            return save && save->SaveData();
        };
        if (!engine_->RunUntil(saveReady, 3000)) return false;
        prepare();
        player_ = Voredude::QA::AutoPlayer::Start(*engine_, mode, clock_.get());
        return true;
    }
    bool RunUntil(const std::function<bool()>& predicate, int maxFrames) {
        return engine_->RunUntil(
            [&] {
                levels_.Attach();
                return predicate();
            },
            maxFrames);
    }
    void RunFrames(int count) {
        for (int i = 0; i < count; ++i) {
            levels_.Attach();
            engine_->RunFrames(1);
        }
    }

    // Runs until a level has begun (true) or gives up.
    bool RunIntoTheFirstLevel(int maxFrames = 1500) {
        return RunUntil([this] { return levels_.Begun() > 0; }, maxFrames);
    }
    // Runs until `count` levels have begun.
    bool RunUntilLevelsBegun(int count, int maxFrames) {
        return RunUntil([this, count] { return levels_.Begun() >= count; }, maxFrames);
    }

    const LevelCounter& Levels() const { return levels_; }
    static Voredude::Idle::IdleSystem* Map() { return Voredude::Idle::IdleSystem::Current(); }
    // Whether a level is being played: begun and its end screens not yet closed.
    static bool IsPlaying() { return Map() && Map()->IsLevelInProgress(); }
    // Between levels with nothing more to come: no loading screen shows (the popups of a start
    // wait for it), no idle event waits or runs and the map's HUD is the screen on top (a pop-up
    // the map opened by itself, such as the affordable upgrade, has been answered).
    static bool IsSettledOnTheMap() {
        auto* ui = ServiceLocator::GameServices::GetService<Voredude::UI::IUIService>();
        return Map() && !IsPlaying() && ui && !ui->IsLoadingScreen() &&
               !Map()->EventHandler().HasPendingEvents() && !Map()->EventHandler().IsRunningIdleEvent() &&
               ui && dynamic_cast<Voredude::UI::IdleScreen*>(ui->ActiveScreen());
    }
    Voredude::QA::AutoPlayer* Player() const { return player_; }
    engine::Engine& Engine() { return *engine_; }
    const fs::path& Dir() const { return dir_; }
    fs::path SaveFile() const { return dir_ / "SaveData.db"; }
    engine::LogCapture& Log() { return log_; }
    // The test player's clock the run keeps; none when the test brought its own.
    Voredude::QA::AutoPlayClock* PlayersClock() const { return clock_.get(); }

private:
    // Installs the test player's clock for the run (from the data folder's kept reading, as the
    // shipped run does), unless a clock of the test's own is in place.
    void UsePlayersClock() {
        if (clock_ || &engine::Clock::Current() != &engine::Clock::System()) return;
        clock_ = std::make_unique<Voredude::QA::AutoPlayClock>(dir_, engine::Clock::System().UtcNow());
        useClock_ = std::make_unique<engine::ScopedClockOverride>(*clock_);
    }

    fs::path dir_;
    engine::LogCapture log_;
    LevelCounter levels_;
    std::unique_ptr<engine::Engine> engine_;
    std::unique_ptr<engine::FakeHttpClient> http_;
    Voredude::Master::Base::ServicesInitializatorSettings settings_;
    std::unique_ptr<Voredude::QA::AutoPlayClock> clock_;
    std::unique_ptr<engine::ScopedClockOverride> useClock_;
    Voredude::QA::AutoPlayer* player_ = nullptr;
};

// The saved progress of a pet shop and the coins, as "SaveData.db" holds them.
struct SavedProgress {
    int levelsCompleted = 0;
    int coins = 0;
    // Station levels owned or on their way (each one bought with coins).
    int upgrades = 0;
};
inline SavedProgress ReadProgress(const fs::path& saveFile, const std::string& petShopKey = "pet_shop_001") {
    SavedProgress progress;
    for (const auto& row : boot_test::Rows(
             saveFile, "SELECT LevelsCompleted FROM PetShopDao WHERE PetShopKey = '" + petShopKey + "'"))
        progress.levelsCompleted = std::stoi(row.at(0));
    for (const auto& row : boot_test::Rows(saveFile, "SELECT Amount FROM CurrencyDao WHERE Id = 'coins'"))
        progress.coins = std::stoi(row.at(0));
    for (const auto& row : boot_test::Rows(saveFile, "SELECT Level FROM WorkstationDao"))
        progress.upgrades += std::stoi(row.at(0));
    progress.upgrades +=
        static_cast<int>(boot_test::Rows(saveFile, "SELECT DataSetId FROM UpgradeDao").size());
    return progress;
}

// The coins the test player spent on upgrades in a run, from the wallet's transactions in its log
// (in the play mode it buys the upgrade the map suggests whenever the wallet holds its price).
inline int CoinsSpentOnUpgrades(const engine::LogCapture& log) {
    int spent = 0;
    for (const auto& entry : log.Entries()) {
        if (entry.message.find("transaction_credit=coins") == std::string::npos ||
            entry.message.find("transaction_source=UpgradeScreen") == std::string::npos)
            continue;
        const auto at = entry.message.find("credit_delta=-");
        if (at != std::string::npos) spent += std::stoi(entry.message.substr(at + 14));
    }
    return spent;
}

// The lives "SaveData.db" holds (-1 without a row).
inline int ReadLives(const fs::path& saveFile) {
    int lives = -1;
    for (const auto& row : boot_test::Rows(saveFile, "SELECT Lives FROM IdleSaveDao"))
        lives = std::stoi(row.at(0));
    return lives;
}

// A save preparation for StartAfter: the first shop completed and the second one active with
// `levelsCompleted` of its levels won.
inline std::function<void()> InTheSecondShop(int levelsCompleted) {
    return [levelsCompleted] {
        auto* data =
            ServiceLocator::GameServices::GetService<Voredude::SaveService::ISaveService>()->SaveData();
        auto* shops = data->GetData<Voredude::SaveService::PetShopSaveData>();
        shops->GetData("pet_shop_001");
        shops->GetData("pet_shop_002");
        shops->SetLevelsCompleted("pet_shop_001", 12, 0, true);
        shops->SetLevelsCompleted("pet_shop_002", levelsCompleted, 0, false);
        data->GetData<Voredude::Idle::Save::IdleSaveData>()->ChangeActivePetShop("pet_shop_002");
    };
}

}  // namespace autoplay_test
