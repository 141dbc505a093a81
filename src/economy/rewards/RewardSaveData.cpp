/*
 * Keeps the list of pending gift ids and converts it to and from table rows. Adding and removing
 * change the list first and then call InvokeChanged, while refused calls log an error and leave
 * both alone. The serializer carries the ids over one by one, in order and with their duplicates.
 */
#include "economy/rewards/RewardSaveData.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "persistence/save/SaveDataModuleSerializers.h"

namespace Voredude::SaveService {

bool RewardSaveData::HasPendingReward(const std::string& id) const {
    return std::any_of(_pendingRewards.begin(), _pendingRewards.end(),
                       [&](const Data& d) { return d.Id == id; });
}

// Does not look for an equal id, since the same one may be pending several times; each add needs
// its own removal.
void RewardSaveData::AddPendingReward(const std::string& id) {
    if (id.empty()) {
        engine::Log::Error("Reward id is invalid.");
        return;
    }
    _pendingRewards.push_back({id});
    InvokeChanged();
}

void RewardSaveData::RemovePendingReward(const std::string& id) {
    auto it = std::find_if(_pendingRewards.begin(), _pendingRewards.end(),
                           [&](const Data& d) { return d.Id == id; });
    if (it == _pendingRewards.end()) {
        engine::Log::Error("Reward not found.");
        return;
    }
    // Erases a single entry: with "a", "b", "a" pending, removing "a" leaves "b", "a".
    _pendingRewards.erase(it);
    InvokeChanged();
}

std::unique_ptr<RewardSaveData> RewardSaveDataSerializer::Deserialize(
    const std::vector<RewardSaveDao>& daos) {
    std::vector<RewardSaveData::Data> pending;
    for (const auto& row : daos) pending.push_back({row.Id});
    // Goes through the constructor, so loading does not raise a change.
    return std::make_unique<RewardSaveData>(std::move(pending));
}

void RewardSaveDataSerializer::Serialize(const RewardSaveData& module, std::vector<RewardSaveDao>& rows) {
    for (const auto& entry : module.PendingRewards()) rows.push_back({entry.Id});
}

REGISTER_SAVE_MODULE_SERIALIZER(RewardSaveDataSerializer);

}  // namespace Voredude::SaveService
