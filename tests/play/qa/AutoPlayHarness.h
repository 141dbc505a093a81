#pragma once
// One headless run of the whole game with the test player, in a data folder of its own: the real
// entry point, data, save and screens, the outside services' stand-ins, loopback only. Frames run
// with a coarser fixed step than a window's, so a level's minutes of game time take seconds.
#include <filesystem>
#include <functional>
#include <memory>

#include "../BootHarness.h"
#include "core/GameServices.h"
#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "engine/net/FakeHttpClient.h"
#include "persistence/save/ISaveService.h"
#include "qa/AutoPlayer.h"
#include "startup/Game.h"
#include "startup/ServicesInitializator.h"
#include "ui/launcher/PlainLevelLauncher.h"

namespace autoplay_test {

namespace fs = std::filesystem;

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
        Voredude::Startup::EndGame();
        Voredude::Master::Base::ServicesInitializator::Configure({});
        http_.reset();
        engine_.reset();
        ZizivodiVuruv::Database::DataMigration::SetVersionSource(nullptr);
        boot_test::ResetStandIns();
        engine::Folders::SetPersistentDataPath({});
    }
    AutoPlayRun(const AutoPlayRun&) = delete;
    AutoPlayRun& operator=(const AutoPlayRun&) = delete;

    // Seeded as `--seed` seeds the game, so a run plays the same every time.
    void Start(Voredude::QA::AutoPlayMode mode, uint64_t seed = kSeed) {
        engine::Random::Default().Seed(seed);
        Voredude::Master::Base::ServicesInitializator::Configure(settings_);
        Voredude::Startup::BeginGame(*engine_);
        player_ = Voredude::QA::AutoPlayer::Start(*engine_, mode);
    }
    // Boots, lets `prepare` change the save once it is loaded (progress of the shops), then starts
    // the test player; false when the save never came.
    bool StartAfter(const std::function<void()>& prepare, Voredude::QA::AutoPlayMode mode,
                    uint64_t seed = kSeed) {
        engine::Random::Default().Seed(seed);
        Voredude::Master::Base::ServicesInitializator::Configure(settings_);
        Voredude::Startup::BeginGame(*engine_);
        auto saveReady = [] {
            auto* save = ServiceLocator::GameServices::GetService<Voredude::SaveService::ISaveService>();
            return save && save->SaveData();
        };
        if (!engine_->RunUntil(saveReady, 3000)) return false;
        prepare();
        player_ = Voredude::QA::AutoPlayer::Start(*engine_, mode);
        return true;
    }
    bool RunUntil(const std::function<bool()>& predicate, int maxFrames) {
        return engine_->RunUntil(predicate, maxFrames);
    }
    void RunFrames(int count) { engine_->RunFrames(count); }

    // Runs until the launcher has tried to begin its first level (true) or gives up.
    bool RunIntoTheFirstLevel(int maxFrames = 1500) {
        return RunUntil([this] { return log_.Contains("[PlainLevelLauncher] Beginning level"); }, maxFrames);
    }

    static Voredude::UI::Launcher::PlainLevelLauncher* Launcher() {
        return Voredude::UI::Launcher::PlainLevelLauncher::Current();
    }
    Voredude::QA::AutoPlayer* Player() const { return player_; }
    engine::Engine& Engine() { return *engine_; }
    const fs::path& Dir() const { return dir_; }
    fs::path SaveFile() const { return dir_ / "SaveData.db"; }
    engine::LogCapture& Log() { return log_; }

private:
    fs::path dir_;
    engine::LogCapture log_;
    std::unique_ptr<engine::Engine> engine_;
    std::unique_ptr<engine::FakeHttpClient> http_;
    Voredude::Master::Base::ServicesInitializatorSettings settings_;
    Voredude::QA::AutoPlayer* player_ = nullptr;
};

// The saved progress of a pet shop and the coins, as "SaveData.db" holds them.
struct SavedProgress {
    int levelsCompleted = 0;
    int coins = 0;
};
inline SavedProgress ReadProgress(const fs::path& saveFile, const std::string& petShopKey = "pet_shop_001") {
    SavedProgress progress;
    for (const auto& row : boot_test::Rows(
             saveFile, "SELECT LevelsCompleted FROM PetShopDao WHERE PetShopKey = '" + petShopKey + "'"))
        progress.levelsCompleted = std::stoi(row.at(0));
    for (const auto& row : boot_test::Rows(saveFile, "SELECT Amount FROM CurrencyDao WHERE Id = 'coins'"))
        progress.coins = std::stoi(row.at(0));
    return progress;
}

}  // namespace autoplay_test
