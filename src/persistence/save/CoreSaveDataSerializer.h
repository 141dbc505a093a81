#pragma once
#include <string>

#include "engine/core/DateTime.h"
#include "persistence/RecordDescriptor.h"
#include "persistence/save/CoreSaveData.h"
#include "persistence/save/SaveDataModuleSerializer.h"

namespace Voredude::SaveService::Serialization {

// The core row; after every save the table holds exactly one.
struct CoreSaveDao {
    std::string Id;
    std::string SerializationVersion;
    bool LoginBonus = false;
    engine::DateTime SaveTimeUtc;

    static ZizivodiVuruv::Database::RecordDescriptor<CoreSaveDao> Describe() {
        using namespace ZizivodiVuruv::Database;
        return Table<CoreSaveDao>("CoreSaveDao", PrimaryKey("Id", &CoreSaveDao::Id),
                                  Column("SerializationVersion", &CoreSaveDao::SerializationVersion),
                                  Column("LoginBonus", &CoreSaveDao::LoginBonus),
                                  Column("SaveTimeUtc", &CoreSaveDao::SaveTimeUtc));
    }
};

class CoreSaveDataSerializer final : public SaveDataModuleSerializer<CoreSaveData, CoreSaveDao> {
public:
    static constexpr const char* SerializerVersion = "1.0";
    // The row of a save that has never been written.
    static const CoreSaveDao Default;

    // No rows: the default. Otherwise the first row, which must carry this build's version
    // (OutdatedSaveException when it is absent or another).
    std::unique_ptr<CoreSaveData> Deserialize(const std::vector<CoreSaveDao>& daos) override;
    // One row; the version written is always this build's.
    void Serialize(const CoreSaveData& saveDataModule, std::vector<CoreSaveDao>& serializedData) override;
};

}  // namespace Voredude::SaveService::Serialization
