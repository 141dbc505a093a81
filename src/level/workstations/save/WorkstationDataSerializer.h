#pragma once
#include <memory>
#include <vector>

#include "level/workstations/save/WorkstationSaveData.h"
#include "persistence/save/SaveDataModuleSerializer.h"

namespace Voredude::Gameplay::Save::Serialization {

class WorkstationDataSerializer final
    : public SaveService::SaveDataModuleSerializer<WorkstationSaveData, WorkstationDao> {
public:
    // One entry per row, in row order; an empty table gives a module without entries.
    std::unique_ptr<WorkstationSaveData> Deserialize(const std::vector<WorkstationDao>& daos) override;
    void Serialize(const WorkstationSaveData& saveDataModule,
                   std::vector<WorkstationDao>& serializedData) override;

private:
    std::vector<WorkstationSaveData::Data> _data;  // scratch
};

}  // namespace Voredude::Gameplay::Save::Serialization
