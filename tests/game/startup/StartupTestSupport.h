#pragma once
// A fresh data folder, a headless engine and clean stand-ins for one start-up under test; the
// services made by the initialiser are torn down before the engine goes.
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "engine/backend/BackendDependencies.h"
#include "engine/core/Engine.h"
#include "engine/core/Folders.h"
#include "engine/core/Log.h"
#include "persistence/DataMigration.h"
#include "startup/ServicesInitializator.h"

namespace startup_test {

class StartupHarness {
public:
    StartupHarness() {
        std::string pattern = (std::filesystem::temp_directory_path() / "petshop-boot-XXXXXX").string();
        dir_ = mkdtemp(pattern.data());
        engine::Folders::SetPersistentDataPath(dir_);
        engine::backend::BackendDependencies::Reset();
        Voredude::Master::Base::ServicesInitializator::Configure({});
    }
    ~StartupHarness() {
        Voredude::Master::Base::ServicesInitializator::Shutdown();
        Voredude::Master::Base::ServicesInitializator::Configure({});
        engine_.reset();
        ZizivodiVuruv::Database::DataMigration::SetVersionSource(nullptr);
        engine::backend::BackendDependencies::Reset();
        engine::Folders::SetPersistentDataPath({});
        std::error_code ignored;
        std::filesystem::remove_all(dir_, ignored);
    }
    StartupHarness(const StartupHarness&) = delete;
    StartupHarness& operator=(const StartupHarness&) = delete;

    engine::Engine& Engine() { return *engine_; }
    const std::filesystem::path& Dir() const { return dir_; }
    engine::LogCapture& Log() { return log_; }

private:
    std::filesystem::path dir_;
    engine::LogCapture log_;
    std::unique_ptr<engine::Engine> engine_ = std::make_unique<engine::Engine>();
};

}  // namespace startup_test
