#pragma once
#include <vector>

#include "persistence/save/PetShopSaveData.h"
#include "persistence/save/SaveDataModuleSerializer.h"

namespace Voredude::SaveService {

class PetShopSaveDataSerializer final : public SaveDataModuleSerializer<PetShopSaveData, PetShopDao> {
public:
    // One record per row, in row order; an empty table gives a module without records.
    std::unique_ptr<PetShopSaveData> Deserialize(const std::vector<PetShopDao>& daos) override;
    // One row per record, in the module's order.
    void Serialize(const PetShopSaveData& saveDataModule, std::vector<PetShopDao>& serializedData) override;

private:
    std::vector<PetShopSaveData::Data> petShopData_;  // scratch, emptied by every call
};

}  // namespace Voredude::SaveService
