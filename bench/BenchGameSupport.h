#pragma once
// What every benchmark that boots the whole game shares: the start through the real services
// (with a network that answers nothing) and the reset of the process-wide stand-ins after it.
#include <stdlib.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "engine/backend/BackendAnalytics.h"
#include "engine/backend/BackendAuth.h"
#include "engine/backend/BackendDependencies.h"
#include "engine/backend/CrashReports.h"
#include "engine/core/Clock.h"
#include "engine/core/Engine.h"
#include "engine/core/Folders.h"
#include "engine/core/Random.h"
#include "engine/sdk/AdMediation.h"
#include "engine/sdk/Attribution.h"
#include "engine/sdk/MobileBackend.h"
#include "engine/sdk/Notifications.h"
#include "engine/sdk/StoreReview.h"
#include "persistence/DataMigration.h"
#include "qa/AutoPlayClock.h"
#include "startup/Game.h"
#include "startup/ServicesInitializator.h"
#include "support/FakeHttpClient.h"

namespace bench_support {

// Boots the game on `engine` with a loopback network kept in `http`.
inline void BeginBenchGame(engine::Engine& engine, std::unique_ptr<engine::FakeHttpClient>& http) {
    http = std::make_unique<engine::FakeHttpClient>(engine);
    http->SetScript([](const engine::HttpRequest&) { return engine::FakeHttpClient::Reply::Status(204); });
    Voredude::Master::Base::ServicesInitializatorSettings settings;
    settings.httpClient = http.get();
    Voredude::Master::Base::ServicesInitializator::Configure(settings);
    Voredude::Startup::BeginGame(engine);
}

inline void EndBenchGame() {
    Voredude::Startup::EndGame();
    Voredude::Master::Base::ServicesInitializator::Configure({});
}

// The outside services' stand-ins are process-wide: the next game starts them afresh.
inline void ResetStandIns() {
    ZizivodiVuruv::Database::DataMigration::SetVersionSource(nullptr);
    engine::backend::BackendDependencies::Reset();
    engine::sdk::AdMediation::Instance().Reset();
    engine::sdk::Notifications::Instance().Reset();
    engine::sdk::StoreReview::Instance().Reset();
    engine::sdk::MobileBackend::Instance().Reset();
    engine::backend::BackendAuth::Reset();
    engine::backend::BackendAnalytics::Reset();
    engine::backend::CrashReports::Reset();
    engine::sdk::Attribution::Instance().Reset();
    engine::Folders::SetPersistentDataPath({});
}

// One booted game in a data folder of its own (`prefix`-XXXXXX in the temporary folder), on the
// test player's clock, which follows the game's time: on the machine's clock a slower run (a
// loaded machine, a profiler) would meet the map's timed events at other frames and play
// another game. Seeded when asked, as the play tests are. Ended, reset and removed as it goes.
class ClockedGame {
public:
    explicit ClockedGame(const char* prefix, std::optional<uint64_t> seed = std::nullopt) {
        std::string pattern =
            (std::filesystem::temp_directory_path() / (std::string(prefix) + "-XXXXXX")).string();
        if (mkdtemp(pattern.data())) dir_ = pattern;
        engine::Folders::SetPersistentDataPath(dir_);
        if (seed) engine::Random::Default().Seed(*seed);
        clock_ = std::make_unique<Voredude::QA::AutoPlayClock>(dir_);
        useClock_ = std::make_unique<engine::ScopedClockOverride>(*clock_);
        engine_ = std::make_unique<engine::Engine>();
        BeginBenchGame(*engine_, http_);
    }
    ~ClockedGame() {
        EndBenchGame();
        http_.reset();
        engine_.reset();
        useClock_.reset();
        clock_.reset();
        ResetStandIns();
        std::error_code ignored;
        std::filesystem::remove_all(dir_, ignored);
    }
    ClockedGame(const ClockedGame&) = delete;
    ClockedGame& operator=(const ClockedGame&) = delete;

    engine::Engine& Engine() { return *engine_; }

protected:
    std::filesystem::path dir_;
    std::unique_ptr<Voredude::QA::AutoPlayClock> clock_;
    std::unique_ptr<engine::ScopedClockOverride> useClock_;
    std::unique_ptr<engine::Engine> engine_;
    std::unique_ptr<engine::FakeHttpClient> http_;
};

}  // namespace bench_support
