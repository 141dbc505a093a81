/*
 * Runs a remote configuration system against a temporary folder that is deleted at the end. The
 * harness owns the preferences, engine and backend and hands pointers to the backend and
 * preferences to the system, so the system must not outlive it. Backend values, fetch mode and
 * folders are set first; Make then builds the system, while Start also initialises it and runs
 * frames.
 */
#pragma once
// A remote configuration on the real data/ defaults and schemas, over a private backend
// stand-in, with fresh preferences in a temporary folder.
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "content/ConfigDefaults.h"
#include "content/RemoteConfigSystem.h"
#include "engine/backend/BackendAnalytics.h"
#include "engine/backend/BackendDependencies.h"
#include "engine/backend/RemoteConfigBackend.h"
#include "engine/core/Engine.h"
#include "engine/core/Folders.h"
#include "engine/core/Log.h"
#include "engine/core/Preferences.h"
#include "game/persistence/PersistenceTestSupport.h"

namespace content_test {

namespace fs = std::filesystem;

inline fs::path MakeTempDir(const char* name) {
    return persistence_test::MakeTempFolder(name);
}

// Replaces an existing file; binary mode writes line ends unchanged.
inline void WriteFile(const fs::path& path, const std::string& text) {
    fs::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary);
    out << text;
}

class RemoteConfigHarness {
public:
    // The data path and the backend registries are process-wide, so leftovers of an earlier
    // harness are cleared here. Without the date key the fetch would wait up to 2.5 s.
    RemoteConfigHarness() : dir_(MakeTempDir("remote-config")), preferences_(dir_ / "prefs.json") {
        engine::Folders::SetPersistentDataPath(dir_);
        engine::backend::BackendDependencies::Reset();
        engine::backend::BackendAnalytics::Reset();
        preferences_.SetString("kv_creation_date", "20240101");
    }
    // The system goes before its folder, and the error code keeps a failed removal from throwing
    // out of the destructor.
    ~RemoteConfigHarness() {
        system_.reset();
        engine::Folders::SetPersistentDataPath({});
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }

    ZizivodiVuruv::Firebase::RemoteConfigSettings Settings() {
        ZizivodiVuruv::Firebase::RemoteConfigSettings settings;
        settings.backend.backend = &backend_;
        settings.backend.preferences = &preferences_;
        settings.defaultsFolder = defaultsFolder_;
        settings.schemaFolder = schemaFolder_;
        return settings;
    }

    // A second call replaces the system, so references from an earlier call dangle.
    Voredude::RemoteConfig::RemoteConfigSystem& Make() {
        system_ = std::make_unique<Voredude::RemoteConfig::RemoteConfigSystem>(Settings());
        return *system_;
    }

    // Starts the service and runs frames until initialisation has ended.
    Voredude::RemoteConfig::RemoteConfigSystem& Start(
        std::optional<std::map<std::string, std::string>> remote = {}) {
        // No argument means an empty remote side, not nullopt.
        backend_.SetRemoteValuesForTesting(remote ? remote : std::map<std::string, std::string>{});
        auto& system = Make();
        auto task = system.Initialize();
        // 2000 frames are about 33 s, past the time-out, so a hanging fetch still ends.
        engine_.RunUntil([&] { return task.IsCompleted(); }, 2000);
        EXPECT_TRUE(task.IsSucceeded());
        if (task.IsCompleted()) task.Result();
        return system;
    }

    engine::Engine& Engine() { return engine_; }
    engine::backend::RemoteConfigBackend& Backend() { return backend_; }
    engine::Preferences& Preferences() { return preferences_; }
    const fs::path& Dir() const { return dir_; }
    // Takes effect at the next Make, which copies the folder into the settings.
    void SetDefaultsFolder(fs::path folder) { defaultsFolder_ = std::move(folder); }
    void SetSchemaFolder(fs::path folder) { schemaFolder_ = std::move(folder); }

private:
    fs::path dir_;
    engine::Preferences preferences_;
    engine::Engine engine_;
    engine::backend::RemoteConfigBackend backend_;
    fs::path defaultsFolder_ = ZizivodiVuruv::Firebase::ConfigDefaults::DefaultFolder();
    fs::path schemaFolder_ = ZizivodiVuruv::Firebase::RemoteConfigValidator::DefaultFolder();
    std::unique_ptr<Voredude::RemoteConfig::RemoteConfigSystem> system_;
};

}  // namespace content_test
