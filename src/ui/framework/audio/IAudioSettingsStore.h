#pragma once
// Where the sound groups' settings rows live. The game's store is the table "AudioDAO" of
// "GameData.db", read with "SELECT * FROM AudioDAO WHERE Id = ?" (the first row counts) and
// written with an insert-or-replace by primary key that is queued, not awaited.
// InMemoryAudioSettingsStore serves tests and runs without a database.
#include <map>
#include <optional>
#include <string>

#include "ui/framework/audio/AudioDAO.h"

namespace ZizivodiVuruv::Persistence {

class IAudioSettingsStore {
public:
    virtual ~IAudioSettingsStore() = default;
    // The row whose Id equals id, or nothing.
    virtual std::optional<AudioDAO> GetAudioDAO(const std::string& id) = 0;
    // Inserts or replaces the row by its Id.
    virtual void InsertData(const AudioDAO& row) = 0;
};

class InMemoryAudioSettingsStore : public IAudioSettingsStore {
public:
    std::optional<AudioDAO> GetAudioDAO(const std::string& id) override {
        auto it = rows.find(id);
        if (it == rows.end()) return std::nullopt;
        return it->second;
    }
    void InsertData(const AudioDAO& row) override {
        rows[row.Id] = row;
        ++writes;
    }

    std::map<std::string, AudioDAO> rows;
    int writes = 0;
};

}  // namespace ZizivodiVuruv::Persistence
