#pragma once
// The achievements' counters and claimed tiers, one entry per achievement id, in table
// "AchievementDao" of "SaveData.db". Rows of achievements that no longer exist stay as they are.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "persistence/RecordDescriptor.h"
#include "persistence/save/SaveDataModule.h"
#include "persistence/save/SaveDataModuleSerializer.h"

namespace Voredude::Achievements {

class Achievement;

class AchievementsSaveData final : public SaveService::SaveDataModule {
public:
    struct Data {
        std::string Id;
        int32_t Progress = 0;
        int32_t ClaimedRewardsCount = 0;
        bool operator==(const Data&) const = default;
    };

    AchievementsSaveData() = default;
    explicit AchievementsSaveData(std::vector<Data> achievements) : _achievements(std::move(achievements)) {}

    // The entry of the id (exact comparison); a new entry (id, 0, 0) is added when there is
    // none, and reaches the table with the module's next save.
    Data GetAchievement(const std::string& id);
    // Writes the achievement's counter and claimed count into its entry and saves.
    void UpdateItem(const Achievement& achievement);
    // Appends every entry.
    void GetData(std::vector<Data>& data) const;

private:
    std::vector<Data> _achievements;
};

// A row of "AchievementDao".
struct AchievementDao {
    std::string Id;
    int32_t Progress = 0;
    int32_t ClaimedRewardsCount = 0;

    std::string ToString() const {
        return "Id: " + Id + ", Progress: " + std::to_string(Progress) +
               ", ClaimedRewardsCount: " + std::to_string(ClaimedRewardsCount);
    }

    static ZizivodiVuruv::Database::RecordDescriptor<AchievementDao> Describe() {
        using namespace ZizivodiVuruv::Database;
        return Table<AchievementDao>("AchievementDao", PrimaryKey("Id", &AchievementDao::Id),
                                     Column("Progress", &AchievementDao::Progress),
                                     Column("ClaimedRewardsCount", &AchievementDao::ClaimedRewardsCount));
    }
};

class AchievementDataSerializer final
    : public SaveService::SaveDataModuleSerializer<AchievementsSaveData, AchievementDao> {
public:
    std::unique_ptr<AchievementsSaveData> Deserialize(const std::vector<AchievementDao>& daos) override;
    void Serialize(const AchievementsSaveData& saveDataModule,
                   std::vector<AchievementDao>& serializedData) override;

private:
    std::vector<AchievementsSaveData::Data> _data;  // scratch, reused by both directions
};

}  // namespace Voredude::Achievements
