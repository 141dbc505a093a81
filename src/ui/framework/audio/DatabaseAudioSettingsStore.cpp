/*
 * Serves settings from a map filled once from the database table and keeps both in step on writes.
 */
#include "ui/framework/audio/DatabaseAudioSettingsStore.h"

namespace ZizivodiVuruv::Persistence {

engine::Task<std::unique_ptr<DatabaseAudioSettingsStore>> DatabaseAudioSettingsStore::Create(
    Database::IDatabase& database) {
    // The constructor is private, which std::make_unique cannot reach.
    std::unique_ptr<DatabaseAudioSettingsStore> store(new DatabaseAudioSettingsStore(database));
    auto rows = co_await database.GetTable<AudioDAO>();
    for (auto& row : rows) store->rows_[row.Id] = row;
    co_return store;
}

std::optional<AudioDAO> DatabaseAudioSettingsStore::GetAudioDAO(const std::string& id) {
    auto it = rows_.find(id);
    if (it == rows_.end()) return std::nullopt;
    return it->second;
}

void DatabaseAudioSettingsStore::InsertData(const AudioDAO& row) {
    // The copy changes first, so a lookup right after this call sees the new row while the
    // database write is still queued.
    rows_[row.Id] = row;
    database_.InsertData(row).Forget();
}

}  // namespace ZizivodiVuruv::Persistence
