/*
 * Keeps station levels in a flat list, searched from the front by the pair of data set id and pet
 * shop key, and converts that list to and from table rows. Level reads and updates work on the
 * same list and call InvokeChanged after touching it. Rows enter through Deserialize, which forces
 * levels into range, and leave through Serialize; the registration at the end announces the
 * serializer to the save system.
 */
#include "level/workstations/save/WorkstationSaveData.h"

#include <algorithm>
#include <string>

#include "engine/core/Log.h"
#include "level/workstations/save/WorkstationDataSerializer.h"
#include "persistence/save/SaveDataModuleSerializers.h"

namespace Voredude::Gameplay::Save {

// A read can grow the list, so do not call this while iterating over GetData(): the push_back may
// invalidate references and iterators into it.
int WorkstationSaveData::GetWorkstationLevel(const std::string& dataSetId, const std::string& petShopKey) {
    for (const auto& entry : _saveData) {
        if (entry.DataSetId == dataSetId && entry.PetShopKey == petShopKey) return entry.Level;
    }
    _saveData.push_back(Data{dataSetId, DefaultLevel, petShopKey});
    InvokeChanged();
    return DefaultLevel;
}

// InvokeChanged runs even when the new level equals the stored one.
void WorkstationSaveData::UpdateLevel(const std::string& id, int level, const std::string& petShopKey) {
    bool found = false;
    for (auto& entry : _saveData) {
        if (entry.DataSetId == id && entry.PetShopKey == petShopKey) {
            entry.Level = level;
            found = true;
            break;
        }
    }
    if (!found) _saveData.push_back(Data{id, level, petShopKey});
    InvokeChanged();
}

namespace Serialization {

std::unique_ptr<WorkstationSaveData> WorkstationDataSerializer::Deserialize(
    const std::vector<WorkstationDao>& daos) {
    _data.clear();
    for (const auto& row : daos) {
        // A row with 1200 becomes 1000 and one with -3 becomes 0; a row with 7 passes unchanged
        // and logs nothing.
        const int32_t level = std::clamp(row.Level, 0, WorkstationSaveData::MaxLevel);
        if (level != row.Level) {
            engine::Log::Warning("[WorkstationSaveData] Station '" + row.DataSetId + "' of pet shop '" +
                                 row.PetShopKey + "': the saved level " + std::to_string(row.Level) +
                                 " is outside 0 to " + std::to_string(WorkstationSaveData::MaxLevel) +
                                 "; it is read as " + std::to_string(level));
        }
        _data.push_back(WorkstationSaveData::Data{row.DataSetId, level, row.PetShopKey});
    }
    // The constructor copies the list, so the next call may clear the scratch vector without
    // touching this module.
    return std::make_unique<WorkstationSaveData>(_data);
}

void WorkstationDataSerializer::Serialize(const WorkstationSaveData& saveDataModule,
                                          std::vector<WorkstationDao>& serializedData) {
    // Rows are appended in entry order; whatever serializedData already holds stays in front of
    // them.
    _data = saveDataModule.GetData();
    for (const auto& entry : _data)
        serializedData.push_back(WorkstationDao{entry.DataSetId, entry.Level, entry.PetShopKey});
}

}  // namespace Serialization
}  // namespace Voredude::Gameplay::Save

REGISTER_SAVE_MODULE_SERIALIZER(Voredude::Gameplay::Save::Serialization::WorkstationDataSerializer);
