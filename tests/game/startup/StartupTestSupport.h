#pragma once
// A fresh data folder, a headless engine and clean stand-ins for one start-up under test; the
// services made by the initialiser are torn down before the engine goes.
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "engine/backend/BackendAnalytics.h"
#include "engine/backend/BackendAuth.h"
#include "engine/backend/BackendDependencies.h"
#include "engine/backend/CrashReports.h"
#include "engine/core/Engine.h"
#include "engine/core/Folders.h"
#include "engine/core/Log.h"
#include "engine/sdk/AdMediation.h"
#include "engine/sdk/Attribution.h"
#include "engine/sdk/MobileBackend.h"
#include "engine/sdk/Notifications.h"
#include "engine/sdk/StoreReview.h"
#include "game/persistence/PersistenceTestSupport.h"
#include "persistence/DataMigration.h"
#include "startup/ServicesInitializator.h"
#include "support/FakeHttpClient.h"

namespace startup_test {

class StartupHarness {
public:
    // Members are initialised before this body runs, so Settings() already finds a live client in
    // http_.
    StartupHarness() {
        dir_ = persistence_test::MakeTempFolder("petshop-boot");
        engine::Folders::SetPersistentDataPath(dir_);
        ResetStandIns();
        Voredude::Master::Base::ServicesInitializator::Configure(Settings());
    }
    ~StartupHarness() {
        Voredude::Master::Base::ServicesInitializator::Shutdown();
        // The settings hold a raw pointer to the client, so they are replaced with empty ones
        // before http_ is released.
        Voredude::Master::Base::ServicesInitializator::Configure({});
        ResetStandIns();
        http_.reset();
        engine_.reset();
        ZizivodiVuruv::Database::DataMigration::SetVersionSource(nullptr);
        engine::Folders::SetPersistentDataPath({});
        std::error_code ignored;
        // The error code overload reports a failed delete through its argument, so the destructor
        // does not throw a filesystem error.
        std::filesystem::remove_all(dir_, ignored);
    }
    StartupHarness(const StartupHarness&) = delete;
    StartupHarness& operator=(const StartupHarness&) = delete;

    // The settings a test starts from: the connectivity monitor talks to a scripted client
    // that answers 204, so no test ever reaches an outside host.
    Voredude::Master::Base::ServicesInitializatorSettings Settings() {
        Voredude::Master::Base::ServicesInitializatorSettings settings;
        settings.httpClient = http_.get();
        return settings;
    }

    static void ResetStandIns() {
        engine::backend::BackendDependencies::Reset();
        engine::sdk::AdMediation::Instance().Reset();
        engine::sdk::Notifications::Instance().Reset();
        engine::sdk::StoreReview::Instance().Reset();
        engine::sdk::MobileBackend::Instance().Reset();
        engine::backend::BackendAuth::Reset();
        engine::backend::BackendAnalytics::Reset();
        engine::backend::CrashReports::Reset();
        engine::sdk::Attribution::Instance().Reset();
    }

    engine::Engine& Engine() { return *engine_; }
    engine::FakeHttpClient& Http() { return *http_; }
    const std::filesystem::path& Dir() const { return dir_; }
    engine::LogCapture& Log() { return log_; }

private:
    std::filesystem::path dir_;
    engine::LogCapture log_;
    std::unique_ptr<engine::Engine> engine_ = std::make_unique<engine::Engine>();
    // Runs while the members are being initialised and dereferences engine_, so engine_ must stay
    // declared above it.
    std::unique_ptr<engine::FakeHttpClient> http_ = [this] {
        auto client = std::make_unique<engine::FakeHttpClient>(*engine_);
        client->SetScript(
            [](const engine::HttpRequest&) { return engine::FakeHttpClient::Reply::Status(204); });
        return client;
    }();
};

}  // namespace startup_test
