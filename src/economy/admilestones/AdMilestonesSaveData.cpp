/*
 * Keeps the track's progress, gift id and last reward time, and converts them to and from one
 * table row. Each update sets its fields before it reports the change, so whoever reacts to it
 * reads the new values.
 */
#include "economy/admilestones/AdMilestonesSaveData.h"

#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "persistence/save/SaveDataModuleSerializers.h"

namespace Voredude::Idle::Save {

// The time is stamped even when the progress value stays the same, so each call restarts the wait.
void AdMilestonesSaveData::UpdateProgress(int progress) {
    _progress = progress;
    _lastRewardTimestamp = engine::Clock::Current().UtcNow().ToUnixSeconds();
    InvokeChanged();
}

void AdMilestonesSaveData::UpdateGiftBoosterId(std::optional<std::string> id) {
    _giftBoosterId = std::move(id);
    InvokeChanged();
}

std::string AdMilestoneDao::ToString() const {
    return "Progress " + std::to_string(Progress) + ", gift '" + GiftBoosterId + "', last reward " +
           std::to_string(LastRewardTimestamp);
}

std::unique_ptr<AdMilestonesSaveData> AdMilestonesSaveDataSerializer::Deserialize(
    const std::vector<AdMilestoneDao>& daos) {
    // No row yet gives the defaults: progress 0, no gift and time 0.
    if (daos.empty()) return std::make_unique<AdMilestonesSaveData>();
    if (daos.size() > 1) {
        std::string text =
            "Multiple entries found in 'AdMilestoneDao' database. Only the first will be used:\n";
        for (size_t i = 0; i < daos.size(); ++i)
            text += "  [" + std::to_string(i) + "]: " + daos[i].ToString() + "\n";
        engine::Log::Warning(text);
    }
    const auto& row = daos.front();
    std::optional<std::string> gift;
    // An empty text in the row stands for no gift; Serialize writes it that way.
    if (!row.GiftBoosterId.empty()) gift = row.GiftBoosterId;
    return std::make_unique<AdMilestonesSaveData>(row.Progress, gift, row.LastRewardTimestamp);
}

void AdMilestonesSaveDataSerializer::Serialize(const AdMilestonesSaveData& module,
                                               std::vector<AdMilestoneDao>& rows) {
    // The values must follow the field order of AdMilestoneDao.
    rows.push_back({module.GiftBoosterId().value_or(""), module.Progress(), module.LastRewardTimestamp()});
}

REGISTER_SAVE_MODULE_SERIALIZER(AdMilestonesSaveDataSerializer);

}  // namespace Voredude::Idle::Save
