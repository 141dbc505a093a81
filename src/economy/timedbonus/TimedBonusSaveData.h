#pragma once
// The running timed bonuses: a save module with one entry per running bonus, in order of
// activation, kept in the table TimedBonusDao of "SaveData.db" (no primary key). Every change
// marks the module changed, which writes the whole table in one transaction.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/DateTime.h"
#include "persistence/RecordDescriptor.h"
#include "persistence/save/SaveDataModule.h"
#include "persistence/save/SaveDataModuleSerializer.h"

namespace Voredude::TimedBonus {
class TimedBonusData;
}

namespace Voredude::TimedBonus::Save {

class TimedBonusSaveData final : public SaveService::SaveDataModule {
public:
    struct Data {
        std::string BonusID;
        engine::DateTime ActivationDate;   // UTC, the first activation
        float BonusDurationInSeconds = 0;  // grown by every extension
        bool operator==(const Data&) const = default;
    };

    explicit TimedBonusSaveData(std::vector<Data> entries = {}) : _saveData(std::move(entries)) {}

    const std::vector<Data>& BonusDatas() const { return _saveData; }
    bool CheckForBonusData(const std::string& id) const;
    void CreateEntry(const TimedBonusData& bonusData, engine::DateTime creationDate, float durationInSeconds);
    // Adds to every entry of the bonus's id, marking the module changed for each.
    void AddDuration(const TimedBonusData& bonusData, float seconds);
    // Removes the first equal entry when there is one; marks the module changed in any case.
    void RemoveEntry(const Data& entry);
    // The duration of the bonus's entry; 0 (logged) when it has none.
    float GetBonusDuration(const TimedBonusData& bonusData) const;
    float GetBonusDuration(const std::string& bonusId) const;
    void GetData(std::vector<Data>& list) const;

private:
    std::vector<Data> _saveData;
};

struct TimedBonusDao {
    std::string BonusID;
    engine::DateTime ActivationDate;
    float BonusDurationInSeconds = 0;

    static ZizivodiVuruv::Database::RecordDescriptor<TimedBonusDao> Describe() {
        using namespace ZizivodiVuruv::Database;
        return Table<TimedBonusDao>("TimedBonusDao", Column("BonusID", &TimedBonusDao::BonusID),
                                    Column("ActivationDate", &TimedBonusDao::ActivationDate),
                                    Column("BonusDurationInSeconds", &TimedBonusDao::BonusDurationInSeconds));
    }
};

class TimedBonusDataSerializer final
    : public SaveService::SaveDataModuleSerializer<TimedBonusSaveData, TimedBonusDao> {
public:
    std::unique_ptr<TimedBonusSaveData> Deserialize(const std::vector<TimedBonusDao>& daos) override;
    void Serialize(const TimedBonusSaveData& module, std::vector<TimedBonusDao>& rows) override;
};

}  // namespace Voredude::TimedBonus::Save
