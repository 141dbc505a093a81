// Frames of a save service writing a change every few frames while another connection holds
// the file's write lock: the longest frame must stay far below the 50 ms a player would notice
// (before, every queued write waited up to a second for the lock on the main loop). Reports the
// longest frame in milliseconds as "max_frame_ms".
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Folders.h"
#include "persistence/DataMigration.h"
#include "persistence/DatabaseProvider.h"
#include "persistence/ObjectTableConnection.h"
#include "persistence/save/PetShopSaveData.h"
#include "persistence/save/SaveConflictResolver.h"
#include "persistence/save/SaveService.h"
#include "services/storage/StorageService.h"

namespace {

using namespace ZizivodiVuruv::Database;
using Voredude::SaveService::PetShopSaveData;

void BM_SaveFramesUnderAnotherProgramsLock(benchmark::State& state) {
    std::string pattern = (std::filesystem::temp_directory_path() / "petshop-bench-XXXXXX").string();
    const std::filesystem::path folder = mkdtemp(pattern.data());
    {
        engine::Engine engine;
        engine::Folders::SetPersistentDataPath(folder);
        DataMigration::SetVersionSource([] { return PackageVersions{"1.0.0", {}}; });
        DatabaseProvider provider("SaveData.db", (folder / "SaveData.db").string(),
                                  DataMigrationOptions::Update, false);
        auto initialized = provider.Initialized();
        engine.RunUntil([&] { return initialized.IsCompleted(); }, 100);
        Voredude::Storage::StorageService storage;
        Voredude::SaveService::SaveService service(
            provider, std::make_unique<Voredude::SaveService::SaveConflictResolver>(), storage);
        auto setup = service.SetupAsync();
        engine.RunUntil([&] { return setup.IsCompleted(); }, 100);
        auto* shops = service.SaveData()->GetData<PetShopSaveData>();
        shops->GetData("pet_shop_001");
        ObjectTableConnection other((folder / "SaveData.db").string());
        other.Sqlite().Execute("BEGIN IMMEDIATE");
        double longest = 0;
        int levels = 0;
        for (auto _ : state) {
            if (state.iterations() % 5 == 0) shops->SetLevelsCompleted("pet_shop_001", ++levels, 0, false);
            const auto start = std::chrono::steady_clock::now();
            engine.RunFrame();
            longest = std::max(
                longest,
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
        }
        other.Sqlite().Execute("ROLLBACK");
        state.counters["max_frame_ms"] = longest;
        DataMigration::SetVersionSource(nullptr);
        engine::Folders::SetPersistentDataPath({});
    }
    std::filesystem::remove_all(folder);
}

}  // namespace

BENCHMARK(BM_SaveFramesUnderAnotherProgramsLock)->Unit(benchmark::kMicrosecond)->Iterations(600);
