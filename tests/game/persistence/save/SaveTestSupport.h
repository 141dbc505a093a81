#pragma once
// A save database in a fresh data folder, a fake clock, and helpers to read the file as another
// reader would.
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/clocks/ClocksDAO.h"
#include "engine/core/Clock.h"
#include "engine/core/Engine.h"
#include "game/persistence/PersistenceTestSupport.h"
#include "persistence/DatabaseProvider.h"
#include "persistence/ObjectTableConnection.h"
#include "persistence/save/CoreSaveDataSerializer.h"
#include "persistence/save/PetShopSaveData.h"

namespace save_test {

using Voredude::SaveService::PetShopDao;
using Voredude::SaveService::Serialization::CoreSaveDao;
using ZizivodiVuruv::Persistence::ClocksDAO;

inline const engine::DateTime StartTime(2024, 5, 1, 12, 0, 0, 0, engine::DateTimeKind::Utc);

template <typename T>
T Await(engine::Engine& engine, engine::Task<T>& task, int maxFrames = 300) {
    engine.RunUntil([&] { return task.IsCompleted(); }, maxFrames);
    if (!task.IsCompleted()) throw std::runtime_error("task did not complete");
    return task.Result();
}

// One table of a database file, read through a connection of its own; empty when missing.
template <typename T>
std::vector<T> ReadTable(const std::filesystem::path& file) {
    ZizivodiVuruv::Database::ObjectTableConnection raw(file.string());
    if (!raw.TableExists(ZizivodiVuruv::Database::DescriptorOf<T>().TableName())) return {};
    return raw.Table<T>();
}

inline bool HasTable(const std::filesystem::path& file, const std::string& table) {
    ZizivodiVuruv::Database::ObjectTableConnection raw(file.string());
    return raw.TableExists(table);
}

// Writes a save file directly, as another device (or an older version) would have left it.
struct SaveFileContent {
    std::optional<CoreSaveDao> core;
    std::vector<PetShopDao> petShops;
    std::vector<ClocksDAO> clocks;
    bool petShopTable = true;
    std::string extraSql;  // run last
};

inline std::vector<uint8_t> MakeSaveFileBytes(const std::filesystem::path& folder,
                                              const SaveFileContent& content) {
    const auto path = folder / "made-save.db";
    std::filesystem::remove(path);
    {
        ZizivodiVuruv::Database::ObjectTableConnection raw(path.string());
        raw.Sqlite().Execute("PRAGMA journal_mode=DELETE");
        raw.CreateTable<CoreSaveDao>();
        if (content.petShopTable) raw.CreateTable<PetShopDao>();
        raw.CreateTable<ClocksDAO>();
        if (content.core) raw.InsertOrReplace(*content.core);
        for (const auto& row : content.petShops) raw.InsertOrReplace(row);
        for (const auto& row : content.clocks) raw.InsertOrReplace(row);
        if (!content.extraSql.empty()) raw.Sqlite().Execute(content.extraSql);
    }
    std::ifstream in(path, std::ios::binary);
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::filesystem::remove(path);
    return bytes;
}

// The engine, a fake clock, a fresh data folder with versions for the migration, and the
// provider of "SaveData.db" in it (re-opened by Reopen, as at the next start).
class SaveHarness {
public:
    explicit SaveHarness(engine::EngineConfig config = {})
        : engine_(config), clockOverride_(clock_), versions_({"1.0.0", {}}) {
        Reopen();
    }

    engine::Engine& Engine() { return engine_; }
    engine::FakeClock& Clock() { return clock_; }
    const std::filesystem::path& Folder() const { return folder_.Path(); }
    std::filesystem::path SaveFile() const { return folder_.Path() / "SaveData.db"; }
    ZizivodiVuruv::Database::DatabaseProvider& Provider() { return *provider_; }

    void Close() { provider_.reset(); }
    void Reopen() {
        provider_.reset();
        provider_ = std::make_unique<ZizivodiVuruv::Database::DatabaseProvider>(
            "SaveData.db", SaveFile().string(), ZizivodiVuruv::Database::DataMigrationOptions::Update, false);
        auto initialized = provider_->Initialized();
        save_test::Await(engine_, initialized);
    }
    // Lets the database run everything queued so far.
    void Drain(int frames = 30) { engine_.RunFrames(frames); }

    template <typename T>
    T Await(engine::Task<T>& task, int maxFrames = 300) {
        return save_test::Await(engine_, task, maxFrames);
    }

private:
    engine::Engine engine_;
    engine::FakeClock clock_{StartTime};
    engine::ScopedClockOverride clockOverride_;
    persistence_test::ScopedDataFolder folder_;
    persistence_test::ScopedVersions versions_;
    std::unique_ptr<ZizivodiVuruv::Database::DatabaseProvider> provider_;
};

}  // namespace save_test
