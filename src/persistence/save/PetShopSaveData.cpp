/*
 * Keeps pet-shop records in a vector for stable order and a map from key to position for lookup.
 * Records are added but never removed or reordered, which keeps the stored positions valid.
 * Setters look up an existing record, change it in place and then report the change; only GetData
 * creates a missing one.
 */
#include "persistence/save/PetShopSaveData.h"

#include "engine/core/Clock.h"
#include "engine/core/Log.h"

namespace Voredude::SaveService {

PetShopSaveData::PetShopSaveData(const std::vector<Data>& data) {
    records_.reserve(data.size());
    index_.reserve(data.size());
    for (const auto& record : data) {
        // Skipping a repeated key keeps the vector and the index the same size.
        if (!index_.count(record.PetShopKey)) Add(record);
    }
}

PetShopSaveData::Data PetShopSaveData::CreateDefault(const std::string& key) {
    // The timer comes before the name here, although the fields are declared the other way round.
    return Data(key, 0, 0, false, false, 0, engine::Clock::Current().UtcNow(), DefaultRescuedPetName);
}

void PetShopSaveData::Add(Data data) {
    // The size before the push is the new record's position, and the key must be read before data
    // is moved from.
    index_.emplace(data.PetShopKey, records_.size());
    records_.push_back(std::move(data));
}

PetShopSaveData::Data* PetShopSaveData::Find(const std::string& key) {
    auto it = index_.find(key);
    // The pointer is good only until the next Add, which may reallocate the vector.
    return it == index_.end() ? nullptr : &records_[it->second];
}

PetShopSaveData::Data* PetShopSaveData::FindOrLog(const std::string& key) {
    Data* record = Find(key);
    if (!record) engine::Log::Error("Couldn't find data for pet shop '" + key + "'");
    return record;
}

PetShopSaveData::Data PetShopSaveData::GetData(const std::string& key) {
    if (const Data* record = Find(key)) return *record;
    Add(CreateDefault(key));
    // The caller gets a copy, so edits to it do not reach the save; changes go through the
    // setters.
    return records_.back();
}

void PetShopSaveData::GetAllData(std::vector<Data>& data) const {
    data.insert(data.end(), records_.begin(), records_.end());
}

void PetShopSaveData::SetLevelsCompleted(const std::string& petShopKey, int32_t levelsCompleted,
                                         int32_t currentExtraLevelIndex, bool isCompleted) {
    Data* record = FindOrLog(petShopKey);
    if (!record) return;
    record->LevelsCompleted = levelsCompleted;
    record->CurrentExtraLevel = currentExtraLevelIndex;
    record->IsCompleted = isCompleted;
    // Reported even when the values are the same as before.
    InvokeChanged();
}

void PetShopSaveData::SetHotelClientSpawnStartTime(const std::string& petShopKey, engine::DateTime time) {
    Data* record = FindOrLog(petShopKey);
    if (!record) return;
    record->HotelClientTimerStart = time;
    engine::Log::Info("'" + petShopKey + "' client spawn timer set to (" + time.ToString() + ")");
    InvokeChanged();
}

void PetShopSaveData::SetRescuedPetName(const std::string& petShopKey, const std::string& rescuedPetName) {
    Data* record = FindOrLog(petShopKey);
    if (!record) return;
    record->RescuedPetName = rescuedPetName;
    InvokeChanged();
}

void PetShopSaveData::SetHotelActive(const std::string& petShopKey) {
    Data* record = FindOrLog(petShopKey);
    if (!record) return;
    record->IsHotelEnabled = true;
    engine::Log::Info("'" + petShopKey + "' enabling hotel");
    InvokeChanged();
}

void PetShopSaveData::SetHotelLevel(const std::string& petShopKey, int32_t level) {
    Data* record = FindOrLog(petShopKey);
    if (!record) return;
    record->HotelLevel = level;
    engine::Log::Info("'" + petShopKey + "' upgrading hotel level");
    // The level is already stored, so a listener reading the record sees it. The record pointer is
    // not used after this, as a listener may add records.
    OnHotelLevelChanged.Emit(level);
    InvokeChanged();
}

}  // namespace Voredude::SaveService
