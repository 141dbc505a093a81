/*
 * Turns saved pet-shop rows into an in-memory module and turns such a module back into rows. Both
 * directions pass their records through the one scratch vector, so two calls on the same
 * serializer must not overlap. Reading mends what it can: a row without a key is dropped, and a
 * number out of range is clamped and logged. Writing copies the records without checking them
 * again.
 */
#include "persistence/save/PetShopSaveDataSerializer.h"

#include <algorithm>
#include <string>

#include "engine/core/Log.h"
#include "persistence/save/SaveDataModuleSerializerTasks.h"

namespace Voredude::SaveService {

namespace {

// The value within [0, max]; one outside is logged, naming the shop and the column.
int32_t Checked(const PetShopDao& row, const char* column, int32_t value, int32_t max) {
    // With a max of 10, a saved 12 becomes 10 and a saved -3 becomes 0; both differ from the
    // input, so both are logged.
    const int32_t kept = std::clamp(value, 0, max);
    if (kept != value) {
        engine::Log::Warning("[PetShopSaveData] Pet shop '" + row.PetShopKey + "': the saved " + column +
                             " " + std::to_string(value) + " is outside 0 to " + std::to_string(max) +
                             "; it is read as " + std::to_string(kept));
    }
    return kept;
}

}  // namespace

std::unique_ptr<PetShopSaveData> PetShopSaveDataSerializer::Deserialize(const std::vector<PetShopDao>& daos) {
    // Records left by an earlier call would otherwise become part of this module.
    petShopData_.clear();
    for (const auto& row : daos) {
        if (row.PetShopKey.empty()) {
            engine::Log::Warning("[PetShopSaveData] A saved record without a pet-shop key is left out");
            continue;
        }
        petShopData_.emplace_back(
            row.PetShopKey, Checked(row, "LevelsCompleted", row.LevelsCompleted, PetShopSaveData::MaxLevels),
            Checked(row, "CurrentExtraLevel", row.CurrentExtraLevel, PetShopSaveData::MaxLevels),
            row.IsCompleted, row.IsHotelEnabled,
            Checked(row, "HotelLevel", row.HotelLevel, PetShopSaveData::MaxHotelLevel),
            row.HotelClientTimerStart.SpecifyKind(engine::DateTimeKind::Utc), row.RescuedPetName);
    }
    return std::make_unique<PetShopSaveData>(petShopData_);
}

void PetShopSaveDataSerializer::Serialize(const PetShopSaveData& saveDataModule,
                                          std::vector<PetShopDao>& serializedData) {
    petShopData_.clear();
    saveDataModule.GetAllData(petShopData_);
    for (const auto& record : petShopData_) {
        // Rows are only appended, so whatever the caller already had in serializedData stays in
        // front.
        serializedData.emplace_back(record.PetShopKey, record.LevelsCompleted, record.CurrentExtraLevel,
                                    record.IsCompleted, record.IsHotelEnabled, record.HotelLevel,
                                    record.HotelClientTimerStart, record.RescuedPetName);
    }
}

}  // namespace Voredude::SaveService
