#pragma once
// One row per sound group in the table "AudioDAO" of "GameData.db". The decibel range, volume
// key and mixer group are not saved: they always come from the sound library.
#include <string>

#include "persistence/RecordDescriptor.h"

namespace ZizivodiVuruv::Persistence {

struct AudioDAO {
    std::string Id;  // primary key: the group id
    bool IsEnabled = true;
    float Volume = 1.0f;
    float PreviousVolume = 1.0f;

    static ZizivodiVuruv::Database::RecordDescriptor<AudioDAO> Describe() {
        using namespace ZizivodiVuruv::Database;
        return Table<AudioDAO>("AudioDAO", PrimaryKey("Id", &AudioDAO::Id),
                               Column("IsEnabled", &AudioDAO::IsEnabled), Column("Volume", &AudioDAO::Volume),
                               Column("PreviousVolume", &AudioDAO::PreviousVolume));
    }
};

}  // namespace ZizivodiVuruv::Persistence
