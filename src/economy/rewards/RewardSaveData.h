#pragma once
// The gifts announced and not yet opened: a save module with their keys in announcement order,
// kept in the table RewardSaveDao of "SaveData.db". One key may be pending more than once (two
// unopened gifts of a kind), so the table's Id column is not unique: every pending entry comes
// back after a restart. Each change writes the whole table in one transaction.
#include <memory>
#include <string>
#include <vector>

#include "persistence/RecordDescriptor.h"
#include "persistence/save/SaveDataModule.h"
#include "persistence/save/SaveDataModuleSerializer.h"

namespace Voredude::SaveService {

class RewardSaveData final : public SaveDataModule {
public:
    struct Data {
        std::string Id;
    };

    explicit RewardSaveData(std::vector<Data> pending = {}) : _pendingRewards(std::move(pending)) {}

    const std::vector<Data>& PendingRewards() const { return _pendingRewards; }
    bool HasPendingReward(const std::string& id) const;
    // An empty id is refused with "Reward id is invalid."
    void AddPendingReward(const std::string& id);
    // Removes the first entry of the id; "Reward not found." when there is none.
    void RemovePendingReward(const std::string& id);

private:
    std::vector<Data> _pendingRewards;
};

struct RewardSaveDao {
    std::string Id;

    static ZizivodiVuruv::Database::RecordDescriptor<RewardSaveDao> Describe() {
        using namespace ZizivodiVuruv::Database;
        return Table<RewardSaveDao>("RewardSaveDao", Column("Id", &RewardSaveDao::Id));
    }
};

class RewardSaveDataSerializer final : public SaveDataModuleSerializer<RewardSaveData, RewardSaveDao> {
public:
    std::unique_ptr<RewardSaveData> Deserialize(const std::vector<RewardSaveDao>& daos) override;
    void Serialize(const RewardSaveData& module, std::vector<RewardSaveDao>& rows) override;
};

}  // namespace Voredude::SaveService
