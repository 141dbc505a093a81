#pragma once
// Progress of the rewarded-ad milestone track: a save module kept in the one-row table
// AdMilestoneDao of "SaveData.db" (the current step, the reward id drawn for the pending gift,
// and when the last step was given, in whole seconds since 1970 UTC). Every change marks the
// module changed, which writes the row in one transaction.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "persistence/RecordDescriptor.h"
#include "persistence/save/SaveDataModule.h"
#include "persistence/save/SaveDataModuleSerializer.h"

namespace Voredude::Idle::Save {

class AdMilestonesSaveData final : public SaveService::SaveDataModule {
public:
    AdMilestonesSaveData() = default;
    AdMilestonesSaveData(int progress, std::optional<std::string> giftBoosterId, int64_t lastRewardTimestamp)
        : _progress(progress),
          _giftBoosterId(std::move(giftBoosterId)),
          _lastRewardTimestamp(lastRewardTimestamp) {}

    int Progress() const { return _progress; }
    const std::optional<std::string>& GiftBoosterId() const { return _giftBoosterId; }
    int64_t LastRewardTimestamp() const { return _lastRewardTimestamp; }
    // Stores the progress with the time now.
    void UpdateProgress(int progress);
    void UpdateGiftBoosterId(std::optional<std::string> id);

private:
    int _progress = 0;
    std::optional<std::string> _giftBoosterId;
    int64_t _lastRewardTimestamp = 0;
};

struct AdMilestoneDao {
    std::string GiftBoosterId;  // empty for none
    int Progress = 0;
    int64_t LastRewardTimestamp = 0;

    std::string ToString() const;
    static ZizivodiVuruv::Database::RecordDescriptor<AdMilestoneDao> Describe() {
        using namespace ZizivodiVuruv::Database;
        return Table<AdMilestoneDao>("AdMilestoneDao",
                                     Column("GiftBoosterId", &AdMilestoneDao::GiftBoosterId),
                                     Column("Progress", &AdMilestoneDao::Progress),
                                     Column("LastRewardTimestamp", &AdMilestoneDao::LastRewardTimestamp));
    }
};

class AdMilestonesSaveDataSerializer final
    : public SaveService::SaveDataModuleSerializer<AdMilestonesSaveData, AdMilestoneDao> {
public:
    std::unique_ptr<AdMilestonesSaveData> Deserialize(const std::vector<AdMilestoneDao>& daos) override;
    void Serialize(const AdMilestonesSaveData& module, std::vector<AdMilestoneDao>& rows) override;
};

}  // namespace Voredude::Idle::Save
