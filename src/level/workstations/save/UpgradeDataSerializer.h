#pragma once
#include <memory>
#include <vector>

#include "core/clocks/IClocksDatabase.h"
#include "level/workstations/save/UpgradeSaveData.h"
#include "persistence/save/SaveDataModuleSerializer.h"

namespace Voredude::Gameplay::Save::Serialization {

// The upgrade rows name their timers; the timers are read from the same database as the rows
// (so a downloaded cloud copy brings its own timers, not the device's).
class UpgradeDataSerializer final
    : public SaveService::SaveDataModuleSerializer<UpgradeSaveData, UpgradeDao> {
public:
    engine::Task<std::unique_ptr<SaveService::SaveDataModule>> Fetch(
        ZizivodiVuruv::Database::IDatabase& database) override;
    // One upgrade per row with the timer its ClockId names; an upgrade whose timer is missing is
    // kept (logged) without a timer, which makes it due.
    std::unique_ptr<UpgradeSaveData> Deserialize(const std::vector<UpgradeDao>& daos) override;
    void Serialize(const UpgradeSaveData& saveDataModule, std::vector<UpgradeDao>& serializedData) override;

private:
    std::vector<UpgradeSaveData::Data> _deserialized;  // scratch
    ZizivodiVuruv::Persistence::ClockMap _clocks;      // the timers of the database being read
};

}  // namespace Voredude::Gameplay::Save::Serialization
