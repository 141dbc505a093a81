/*
 * Holds the entries in a plain list searched by id and turns them to and from table rows. The
 * achievement system reads an entry at its start and writes it back after every change or claim;
 * the serializer builds the module from rows and lists its entries as rows again.
 */
#include "narrative/achievements/AchievementsSaveData.h"

#include <algorithm>

#include "narrative/achievements/Achievement.h"
#include "persistence/save/SaveDataModuleSerializers.h"

namespace Voredude::Achievements {

AchievementsSaveData::Data AchievementsSaveData::GetAchievement(const std::string& id) {
    auto it =
        std::find_if(_achievements.begin(), _achievements.end(), [&id](const Data& d) { return d.Id == id; });
    if (it != _achievements.end()) return *it;
    // InvokeChanged is not called here, so merely looking up an unknown id announces no change.
    _achievements.push_back(Data{id, 0, 0});
    return _achievements.back();
}

void AchievementsSaveData::UpdateItem(const Achievement& achievement) {
    Data entry{achievement.GetId(), achievement.GetProgress(), achievement.GetClaimedRewardsCount()};
    auto it = std::find_if(_achievements.begin(), _achievements.end(),
                           [&entry](const Data& d) { return d.Id == entry.Id; });
    if (it != _achievements.end())
        *it = entry;
    else
        _achievements.push_back(entry);
    InvokeChanged();
}

void AchievementsSaveData::GetData(std::vector<Data>& data) const {
    data.insert(data.end(), _achievements.begin(), _achievements.end());
}

std::unique_ptr<AchievementsSaveData> AchievementDataSerializer::Deserialize(
    const std::vector<AchievementDao>& daos) {
    _data.clear();
    for (const auto& row : daos) _data.push_back({row.Id, row.Progress, row.ClaimedRewardsCount});
    // The module gets its own copy; the scratch list can be cleared without touching it.
    return std::make_unique<AchievementsSaveData>(_data);
}

void AchievementDataSerializer::Serialize(const AchievementsSaveData& saveDataModule,
                                          std::vector<AchievementDao>& serializedData) {
    // GetData appends, so without this clear the entries of the previous run would be written
    // again.
    _data.clear();
    saveDataModule.GetData(_data);
    for (const auto& entry : _data)
        serializedData.push_back({entry.Id, entry.Progress, entry.ClaimedRewardsCount});
}

}  // namespace Voredude::Achievements

REGISTER_SAVE_MODULE_SERIALIZER(Voredude::Achievements::AchievementDataSerializer);
