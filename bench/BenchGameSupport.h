#pragma once
// What every benchmark that boots the whole game shares: the start through the real services
// (with a network that answers nothing) and the reset of the process-wide stand-ins after it.
#include <memory>

#include "engine/backend/BackendAnalytics.h"
#include "engine/backend/BackendAuth.h"
#include "engine/backend/BackendDependencies.h"
#include "engine/backend/CrashReports.h"
#include "engine/core/Engine.h"
#include "engine/core/Folders.h"
#include "engine/sdk/AdMediation.h"
#include "engine/sdk/Attribution.h"
#include "engine/sdk/MobileBackend.h"
#include "engine/sdk/Notifications.h"
#include "engine/sdk/StoreReview.h"
#include "persistence/DataMigration.h"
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

}  // namespace bench_support
