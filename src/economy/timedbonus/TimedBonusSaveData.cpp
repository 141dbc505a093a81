/*
 * Keeps the entries of the running bonuses in memory and converts them to and from table rows. The
 * methods that alter entries call InvokeChanged, so the save learns of each change. The serializer
 * copies the three fields one to one and keeps the order of the entries.
 */
#include "economy/timedbonus/TimedBonusSaveData.h"

#include <algorithm>

#include "economy/timedbonus/TimedBonusData.h"
#include "engine/core/Log.h"
#include "persistence/save/SaveDataModuleSerializers.h"

namespace Voredude::TimedBonus::Save {

bool TimedBonusSaveData::CheckForBonusData(const std::string& id) const {
    return std::any_of(_saveData.begin(), _saveData.end(), [&](const Data& d) { return d.BonusID == id; });
}

void TimedBonusSaveData::CreateEntry(const TimedBonusData& bonusData, engine::DateTime creationDate,
                                     float durationInSeconds) {
    _saveData.push_back({bonusData.ID(), creationDate, durationInSeconds});
    InvokeChanged();
}

void TimedBonusSaveData::AddDuration(const TimedBonusData& bonusData, float seconds) {
    for (auto& entry : _saveData) {
        if (entry.BonusID != bonusData.ID()) continue;
        entry.BonusDurationInSeconds += seconds;
        InvokeChanged();
    }
}

// Equality covers all three fields, so a copy taken before an extension no longer matches: a copy
// with 1800 seconds does not remove an entry that has grown to 3600.
void TimedBonusSaveData::RemoveEntry(const Data& entry) {
    auto it = std::find(_saveData.begin(), _saveData.end(), entry);
    if (it != _saveData.end()) _saveData.erase(it);
    InvokeChanged();
}

float TimedBonusSaveData::GetBonusDuration(const TimedBonusData& bonusData) const {
    return GetBonusDuration(bonusData.ID());
}

float TimedBonusSaveData::GetBonusDuration(const std::string& bonusId) const {
    for (const auto& entry : _saveData) {
        if (entry.BonusID == bonusId) return entry.BonusDurationInSeconds;
    }
    engine::Log::Error("The bonus you are checking is not active!");
    return 0;
}

// Appends to the list and leaves what it already holds.
void TimedBonusSaveData::GetData(std::vector<Data>& list) const {
    list.insert(list.end(), _saveData.begin(), _saveData.end());
}

// Rows are taken over unchecked against the configured bonuses; TimedBonusSystem drops the unknown
// ids later.
std::unique_ptr<TimedBonusSaveData> TimedBonusDataSerializer::Deserialize(
    const std::vector<TimedBonusDao>& daos) {
    std::vector<TimedBonusSaveData::Data> entries;
    entries.reserve(daos.size());
    for (const auto& row : daos)
        entries.push_back({row.BonusID, row.ActivationDate, row.BonusDurationInSeconds});
    return std::make_unique<TimedBonusSaveData>(std::move(entries));
}

// Rows are appended in entry order, after those already in the vector.
void TimedBonusDataSerializer::Serialize(const TimedBonusSaveData& module, std::vector<TimedBonusDao>& rows) {
    std::vector<TimedBonusSaveData::Data> entries;
    module.GetData(entries);
    for (const auto& e : entries) rows.push_back({e.BonusID, e.ActivationDate, e.BonusDurationInSeconds});
}

REGISTER_SAVE_MODULE_SERIALIZER(TimedBonusDataSerializer);

}  // namespace Voredude::TimedBonus::Save
