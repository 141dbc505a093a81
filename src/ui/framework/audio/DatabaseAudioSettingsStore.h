#pragma once
// The sound groups' settings in the table "AudioDAO" of the library database. The rows are
// read once when the store is made; lookups are served from that copy and every write goes
// to the copy and, queued, to the database.
#include <map>
#include <memory>

#include "engine/core/Task.h"
#include "persistence/IDatabase.h"
#include "ui/framework/audio/IAudioSettingsStore.h"

namespace ZizivodiVuruv::Persistence {

class DatabaseAudioSettingsStore : public IAudioSettingsStore {
public:
    static engine::Task<std::unique_ptr<DatabaseAudioSettingsStore>> Create(Database::IDatabase& database);

    std::optional<AudioDAO> GetAudioDAO(const std::string& id) override;
    void InsertData(const AudioDAO& row) override;

private:
    explicit DatabaseAudioSettingsStore(Database::IDatabase& database) : database_(database) {}
    Database::IDatabase& database_;
    std::map<std::string, AudioDAO> rows_;
};

}  // namespace ZizivodiVuruv::Persistence
