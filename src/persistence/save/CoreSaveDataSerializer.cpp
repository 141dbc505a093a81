/*
 * Converts the core module to and from its table row, letting only rows of the current format
 * version through. Loading a save without a row goes through Default, which carries that version
 * and so passes the same check.
 */
#include "persistence/save/CoreSaveDataSerializer.h"

#include "persistence/save/OutdatedSaveException.h"
#include "persistence/save/SaveDataModuleSerializerTasks.h"

namespace Voredude::SaveService::Serialization {

const CoreSaveDao CoreSaveDataSerializer::Default{"", SerializerVersion, false, engine::DateTime::MinValue};

std::unique_ptr<CoreSaveData> CoreSaveDataSerializer::Deserialize(const std::vector<CoreSaveDao>& daos) {
    const CoreSaveDao& row = daos.empty() ? Default : daos.front();
    // The match is exact text, not version precedence: "1" is refused although "1.0" is accepted.
    if (row.SerializationVersion != SerializerVersion) {
        throw OutdatedSaveException(SerializerVersion, row.SerializationVersion);
    }
    return std::make_unique<CoreSaveData>(row.Id, row.SerializationVersion, row.LoginBonus,
                                          row.SaveTimeUtc.SpecifyKind(engine::DateTimeKind::Utc));
}

void CoreSaveDataSerializer::Serialize(const CoreSaveData& saveDataModule,
                                       std::vector<CoreSaveDao>& serializedData) {
    // The row is appended; rows already in the vector stay.
    serializedData.push_back(
        {saveDataModule.Id(), SerializerVersion, saveDataModule.LoginBonus(), saveDataModule.SaveTimeUtc()});
}

}  // namespace Voredude::SaveService::Serialization
