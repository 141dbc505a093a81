#include "persistence/save/PetShopSaveDataSerializer.h"

namespace Voredude::SaveService {

std::unique_ptr<PetShopSaveData> PetShopSaveDataSerializer::Deserialize(const std::vector<PetShopDao>& daos) {
    petShopData_.clear();
    for (const auto& row : daos) {
        petShopData_.emplace_back(row.PetShopKey, row.LevelsCompleted, row.CurrentExtraLevel, row.IsCompleted,
                                  row.IsHotelEnabled, row.HotelLevel,
                                  row.HotelClientTimerStart.SpecifyKind(engine::DateTimeKind::Utc),
                                  row.RescuedPetName);
    }
    return std::make_unique<PetShopSaveData>(petShopData_);
}

void PetShopSaveDataSerializer::Serialize(const PetShopSaveData& saveDataModule,
                                          std::vector<PetShopDao>& serializedData) {
    petShopData_.clear();
    saveDataModule.GetAllData(petShopData_);
    for (const auto& record : petShopData_) {
        serializedData.emplace_back(record.PetShopKey, record.LevelsCompleted, record.CurrentExtraLevel,
                                    record.IsCompleted, record.IsHotelEnabled, record.HotelLevel,
                                    record.HotelClientTimerStart, record.RescuedPetName);
    }
}

}  // namespace Voredude::SaveService
