#pragma once
// The upgrade level of every workstation kind (by data set id) in every pet shop.
#include <cstdint>
#include <string>
#include <vector>

#include "persistence/RecordDescriptor.h"
#include "persistence/save/SaveDataModule.h"

namespace Voredude::Gameplay::Save {

class WorkstationSaveData final : public SaveService::SaveDataModule {
public:
    static constexpr int DefaultLevel = 0;
    // A saved level outside 0 to MaxLevel is clamped when read, with a log line.
    static constexpr int32_t MaxLevel = 1000;

    struct Data {
        std::string DataSetId;
        int32_t Level = 0;
        std::string PetShopKey;
    };

    explicit WorkstationSaveData(const std::vector<Data>& data = {}) : _saveData(data) {}

    // The saved level; a kind never seen in that pet shop gets an entry at level 0, which is
    // saved at once.
    int GetWorkstationLevel(const std::string& dataSetId, const std::string& petShopKey);
    // Replaces the entry's level, or adds the entry; then saves.
    void UpdateLevel(const std::string& id, int level, const std::string& petShopKey);
    // Every entry in the order it was added.
    const std::vector<Data>& GetData() const { return _saveData; }

private:
    std::vector<Data> _saveData;
};

namespace Serialization {

struct WorkstationDao {
    std::string DataSetId;
    int32_t Level = 0;
    std::string PetShopKey;

    static ZizivodiVuruv::Database::RecordDescriptor<WorkstationDao> Describe() {
        using namespace ZizivodiVuruv::Database;
        return Table<WorkstationDao>("WorkstationDao", Column("DataSetId", &WorkstationDao::DataSetId),
                                     Column("Level", &WorkstationDao::Level),
                                     Column("PetShopKey", &WorkstationDao::PetShopKey));
    }
};

}  // namespace Serialization
}  // namespace Voredude::Gameplay::Save
