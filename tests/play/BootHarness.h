#pragma once
// One headless launch of the game in a data folder of its own: the real entry point, the real
// data, the SDK stand-ins in their default state (tests change them before Launch), and a
// scripted HTTP client for the connectivity probe, so nothing leaves the machine.
#include <sqlite3.h>
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/backend/BackendAnalytics.h"
#include "engine/backend/BackendAuth.h"
#include "engine/backend/BackendDependencies.h"
#include "engine/backend/CrashReports.h"
#include "engine/core/Engine.h"
#include "engine/core/Folders.h"
#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/sdk/AdMediation.h"
#include "engine/sdk/Attribution.h"
#include "engine/sdk/MobileBackend.h"
#include "engine/sdk/Notifications.h"
#include "engine/sdk/StoreBilling.h"
#include "engine/sdk/StoreReview.h"
#include "game/persistence/PersistenceTestSupport.h"
#include "persistence/DataMigration.h"
#include "startup/Game.h"
#include "startup/ServicesInitializator.h"
#include "support/FakeHttpClient.h"

namespace boot_test {

namespace fs = std::filesystem;

// Every launch of the test run gets a folder below one root, removed when the run ends (the
// process-wide preferences stay bound to the first folder for the whole run).
inline fs::path NewDataFolder() {
    struct Root {
        fs::path path;
        Root() { path = persistence_test::MakeTempFolder("petshop-boot-play"); }
        ~Root() {
            std::error_code ignored;
            fs::remove_all(path, ignored);
        }
    };
    static Root root;
    static int next = 0;
    fs::path folder = root.path / ("launch-" + std::to_string(next++));
    fs::create_directories(folder);
    return folder;
}

inline void ResetStandIns() {
    engine::backend::BackendDependencies::Reset();
    engine::sdk::AdMediation::Instance().Reset();
    engine::sdk::Notifications::Instance().Reset();
    engine::sdk::StoreReview::Instance().Reset();
    engine::sdk::StoreBilling::Instance().Reset();
    engine::sdk::MobileBackend::Instance().Reset();
    engine::backend::BackendAuth::Reset();
    engine::backend::BackendAnalytics::Reset();
    engine::backend::CrashReports::Reset();
    engine::sdk::Attribution::Instance().Reset();
}

// The table names of a database file.
inline std::set<std::string> Tables(const fs::path& file) {
    std::set<std::string> names;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(file.string().c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT name FROM sqlite_master WHERE type = 'table'", -1, &statement,
                               nullptr) == SQLITE_OK) {
            while (sqlite3_step(statement) == SQLITE_ROW) {
                names.insert(reinterpret_cast<const char*>(sqlite3_column_text(statement, 0)));
            }
        }
        sqlite3_finalize(statement);
    }
    sqlite3_close(db);
    return names;
}

// The rows of one query on a database file, each row's columns as text (NULL as "").
inline std::vector<std::vector<std::string>> Rows(const fs::path& file, const std::string& sql) {
    std::vector<std::vector<std::string>> rows;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(file.string().c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(db, sql.c_str(), -1, &statement, nullptr) == SQLITE_OK) {
            while (sqlite3_step(statement) == SQLITE_ROW) {
                std::vector<std::string> row;
                for (int i = 0; i < sqlite3_column_count(statement); ++i) {
                    const unsigned char* text = sqlite3_column_text(statement, i);
                    row.emplace_back(text ? reinterpret_cast<const char*>(text) : "");
                }
                rows.push_back(std::move(row));
            }
        }
        sqlite3_finalize(statement);
    }
    sqlite3_close(db);
    return rows;
}

class Launch {
public:
    explicit Launch(fs::path dataFolder = NewDataFolder()) : dir_(std::move(dataFolder)) {
        engine::Folders::SetPersistentDataPath(dir_);
        http_ = std::make_unique<engine::FakeHttpClient>(*engine_);
        http_->SetScript(
            [](const engine::HttpRequest&) { return engine::FakeHttpClient::Reply::Status(204); });
        settings_.httpClient = http_.get();
        settings_.adsInitializationTimeoutMilliseconds = 2000;
    }
    ~Launch() {
        Voredude::Startup::EndGame();
        Voredude::Master::Base::ServicesInitializator::Configure({});
        http_.reset();
        engine_.reset();
        ZizivodiVuruv::Database::DataMigration::SetVersionSource(nullptr);
        ResetStandIns();
        engine::Folders::SetPersistentDataPath({});
    }
    Launch(const Launch&) = delete;
    Launch& operator=(const Launch&) = delete;

    Voredude::Master::Base::ServicesInitializatorSettings& Settings() { return settings_; }
    // The loopback stand-in the connectivity probe talks to (204 unless a test scripts it).
    engine::FakeHttpClient& Http() { return *http_; }

    void Start() {
        Voredude::Master::Base::ServicesInitializator::Configure(settings_);
        Voredude::Startup::BeginGame(*engine_);
    }
    bool RunUntil(const std::function<bool()>& predicate, int maxFrames = 1200) {
        return engine_->RunUntil(predicate, maxFrames);
    }

    void RunFrames(int count) { engine_->RunFrames(count); }
    engine::Engine& Engine() { return *engine_; }
    const fs::path& Dir() const { return dir_; }
    engine::LogCapture& Log() { return log_; }
    engine::GameObject* FindInPersistent(const char* name) {
        return engine_->Scenes().PersistentScene().Find(name);
    }

private:
    fs::path dir_;
    engine::LogCapture log_;
    std::unique_ptr<engine::Engine> engine_ = std::make_unique<engine::Engine>();
    std::unique_ptr<engine::FakeHttpClient> http_;
    Voredude::Master::Base::ServicesInitializatorSettings settings_;
};

}  // namespace boot_test
