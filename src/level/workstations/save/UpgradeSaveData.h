#pragma once
// The pending timed upgrades of workstations, each waiting on a wall-clock timer named
// "<dataSetId>_<petShopKey>" whose start and end live in the timers' table of the save.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/clocks/ClockInfo.h"
#include "engine/core/Signal.h"
#include "persistence/RecordDescriptor.h"
#include "persistence/save/SaveDataModule.h"

namespace Voredude::Gameplay::Workstations {
class WorkstationDataSet;
}

namespace Voredude::Gameplay::Save {

class UpgradeSaveData final : public SaveService::SaveDataModule {
public:
    struct Data {
        std::string DataSetId;
        // The delivery timer; none for an upgrade loaded without its timer row, which counts
        // as due.
        std::optional<ZizivodiVuruv::Clock::ClockInfo> ClockInfo;
        std::string PetShopKey;
        int32_t Level = 0;
        bool AdRush = false;
        bool InstantDelivery = false;

        // Seconds until delivery, fractions included; negative once overdue; 0 without timer.
        double RemainingSeconds() const;
        // The timer's id, also for an upgrade without its timer.
        std::string ClockId() const;
    };
    using UpgradeHandler = std::function<void(const Data&)>;

    explicit UpgradeSaveData(const std::vector<Data>& upgrades = {}) : _upgrades(upgrades) {}

    engine::Signal<const Data&> OnUpgradeAdded;
    engine::Signal<const Data&> OnUpgradeUpdated;
    engine::Signal<const Data&> OnUpgradeRemoved;

    const std::vector<Data>& Upgrades() const { return _upgrades; }

    static std::string FormatClockId(const Workstations::WorkstationDataSet& dataSet,
                                     const std::string& activePetShop);
    static std::string FormatClockId(const std::string& dataSetId, const std::string& activePetShop);

    // Whole seconds left (truncated toward zero); -1 when there is no such upgrade.
    int GetRemainingSeconds(const std::string& id, const std::string& petShopKey) const;
    bool TryGetUpgrade(const std::string& dataSetId, const std::string& petShopKey, Data& data) const;
    // The upgrade of the pet shop with the least remaining time; the first added among equals.
    bool TryGetNextUpgrade(const std::string& petShopKey, Data& data) const;
    bool HasUpgrade(const std::string& id, const std::string& petShopKey) const;
    void AddUpgrade(const Workstations::WorkstationDataSet& dataSet, const std::string& petShopKey,
                    int nextLevel, int durationSeconds);
    void AddUpgrade(const std::string& dataSetId, const std::string& petShopKey, int nextLevel,
                    int durationSeconds);
    void UpdateUpgrade(const std::string& id, const std::string& petShopKey, double remainingSeconds,
                       bool usedAd, bool instantDelivery);
    void RemoveUpgrade(const std::string& upgrade, const std::string& petShopKey);

private:
    std::vector<Data> _upgrades;
};

namespace Serialization {

struct UpgradeDao {
    std::string ClockId;
    std::string DataSetId;
    std::string PetShopKey;
    int32_t Level = 0;
    bool AdRush = false;
    bool InstantDelivery = false;

    static ZizivodiVuruv::Database::RecordDescriptor<UpgradeDao> Describe() {
        using namespace ZizivodiVuruv::Database;
        return Table<UpgradeDao>("UpgradeDao", Column("ClockId", &UpgradeDao::ClockId),
                                 Column("DataSetId", &UpgradeDao::DataSetId),
                                 Column("PetShopKey", &UpgradeDao::PetShopKey),
                                 Column("Level", &UpgradeDao::Level), Column("AdRush", &UpgradeDao::AdRush),
                                 Column("InstantDelivery", &UpgradeDao::InstantDelivery));
    }
};

}  // namespace Serialization
}  // namespace Voredude::Gameplay::Save
