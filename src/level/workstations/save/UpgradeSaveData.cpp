/*
 * Keeps the list of pending upgrades and ties each one to a wall-clock timer. Data set id and pet
 * shop key together identify an upgrade, and the lookups take the first match. The methods that
 * change the list handle the timer and the list first, then emit their own signal, then report the
 * module as changed. On loading, the serializer fetches the rows and their timers from one
 * database and joins them by timer id; on saving, it writes only the id of each timer.
 */
#include "level/workstations/save/UpgradeSaveData.h"

#include <cmath>

#include "core/GameServices.h"
#include "core/clocks/ClocksDatabase.h"
#include "core/clocks/IRealWorldClocks.h"
#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "level/workstations/WorkstationDataSet.h"
#include "level/workstations/save/UpgradeDataSerializer.h"
#include "persistence/save/SaveDataModuleSerializers.h"

namespace Voredude::Gameplay::Save {

using ZizivodiVuruv::Clock::ClockInfo;
using ZizivodiVuruv::Clock::IRealWorldClocks;

namespace {

// Starts the timer through the wall-clock service; without one the timer lives in memory only.
ClockInfo StartClock(const std::string& id, double seconds) {
    if (auto* clocks = ServiceLocator::GameServices::GetService<IRealWorldClocks>())
        return clocks->SetClock(id, seconds);
    engine::Log::Error("[UpgradeSaveData] No wall-clock timers: the timer '" + id + "' is not kept");
    const auto now = engine::Clock::Current().UtcNow();
    // Same start and length as a kept timer would have, so the upgrade still counts down in this
    // session.
    return ClockInfo(id, now, now + engine::TimeSpan::FromSeconds(seconds));
}

}  // namespace

double UpgradeSaveData::Data::RemainingSeconds() const {
    return ClockInfo ? ClockInfo->RemainingTime().TotalSeconds() : 0.0;
}

std::string UpgradeSaveData::Data::ClockId() const {
    // Rebuilds the id AddUpgrade would have used, so an upgrade without its timer can still be
    // saved with a timer id.
    return ClockInfo ? ClockInfo->Id() : FormatClockId(DataSetId, PetShopKey);
}

std::string UpgradeSaveData::FormatClockId(const Workstations::WorkstationDataSet& dataSet,
                                           const std::string& activePetShop) {
    return FormatClockId(dataSet.Id(), activePetShop);
}

std::string UpgradeSaveData::FormatClockId(const std::string& dataSetId, const std::string& activePetShop) {
    // "wash" and "shop1" give "wash_shop1". The id is stored in the save, so with another format
    // RemoveUpgrade would no longer name the timers of existing saves.
    return dataSetId + "_" + activePetShop;
}

int UpgradeSaveData::GetRemainingSeconds(const std::string& id, const std::string& petShopKey) const {
    for (const auto& upgrade : _upgrades) {
        if (upgrade.DataSetId == id && upgrade.PetShopKey == petShopKey)
            return static_cast<int>(std::trunc(upgrade.RemainingSeconds()));
    }
    return -1;
}

bool UpgradeSaveData::TryGetUpgrade(const std::string& dataSetId, const std::string& petShopKey,
                                    Data& data) const {
    for (const auto& upgrade : _upgrades) {
        if (upgrade.DataSetId == dataSetId && upgrade.PetShopKey == petShopKey) {
            data = upgrade;
            return true;
        }
    }
    // The output is overwritten on a miss too, so no values of an earlier call remain in it.
    data = Data{};
    return false;
}

bool UpgradeSaveData::TryGetNextUpgrade(const std::string& petShopKey, Data& data) const {
    const Data* best = nullptr;
    double bestSeconds = 0;
    for (const auto& upgrade : _upgrades) {
        if (upgrade.PetShopKey != petShopKey) continue;
        // Read once per upgrade, since the remaining time moves on between two calls and the
        // comparison and the stored minimum must agree.
        const double seconds = upgrade.RemainingSeconds();
        // Overdue upgrades are negative and come first, then those without a timer at 0, then the
        // running ones: of 30, 0 and -5 the -5 wins. The strict comparison keeps the earlier entry
        // on a tie.
        if (!best || seconds < bestSeconds) {
            best = &upgrade;
            bestSeconds = seconds;
        }
    }
    data = best ? *best : Data{};
    return best != nullptr;
}

bool UpgradeSaveData::HasUpgrade(const std::string& id, const std::string& petShopKey) const {
    for (const auto& upgrade : _upgrades) {
        if (upgrade.DataSetId == id && upgrade.PetShopKey == petShopKey) return true;
    }
    return false;
}

void UpgradeSaveData::AddUpgrade(const Workstations::WorkstationDataSet& dataSet,
                                 const std::string& petShopKey, int nextLevel, int durationSeconds) {
    AddUpgrade(dataSet.Id(), petShopKey, nextLevel, durationSeconds);
}

void UpgradeSaveData::AddUpgrade(const std::string& dataSetId, const std::string& petShopKey, int nextLevel,
                                 int durationSeconds) {
    ClockInfo clock = StartClock(FormatClockId(dataSetId, petShopKey), durationSeconds);
    // Both flags start as false; UpdateUpgrade is what sets them later.
    Data upgrade{dataSetId, clock, petShopKey, nextLevel, false, false};
    _upgrades.push_back(upgrade);
    // Emitted after the insertion, so listeners already find the upgrade in the list.
    OnUpgradeAdded.Emit(_upgrades.back());
    InvokeChanged();
}

void UpgradeSaveData::UpdateUpgrade(const std::string& id, const std::string& petShopKey,
                                    double remainingSeconds, bool usedAd, bool instantDelivery) {
    for (auto& upgrade : _upgrades) {
        if (upgrade.DataSetId != id || upgrade.PetShopKey != petShopKey) continue;
        // The new time counts from now under the same timer id; it replaces the time left and is
        // not added to it.
        ClockInfo clock = StartClock(FormatClockId(id, petShopKey), remainingSeconds);
        upgrade = Data{upgrade.DataSetId, clock, upgrade.PetShopKey, upgrade.Level, usedAd, instantDelivery};
        // Listeners get a copy, because one that adds or removes upgrades would move or destroy
        // the list's own element.
        const Data updated = upgrade;
        OnUpgradeUpdated.Emit(updated);
        InvokeChanged();
        return;
    }
    // Reached when no entry matched; no timer was started and no signal sent.
    engine::Log::Error("Tried to update timer for '" + id + "', but it wasn't found in UpgradeSaveData");
}

void UpgradeSaveData::RemoveUpgrade(const std::string& upgrade, const std::string& petShopKey) {
    for (auto it = _upgrades.begin(); it != _upgrades.end(); ++it) {
        if (it->DataSetId != upgrade || it->PetShopKey != petShopKey) continue;
        // Copied before the erase, which destroys the element the signal still has to report.
        const Data removed = *it;
        _upgrades.erase(it);
        if (auto* clocks = ServiceLocator::GameServices::GetService<IRealWorldClocks>())
            clocks->RemoveClock(FormatClockId(upgrade, petShopKey));
        OnUpgradeRemoved.Emit(removed);
        InvokeChanged();
        // The iterator is invalid after the erase, so the loop must not go on. Without a match the
        // method does nothing.
        return;
    }
}

namespace Serialization {

engine::Task<std::unique_ptr<SaveService::SaveDataModule>> UpgradeDataSerializer::Fetch(
    ZizivodiVuruv::Database::IDatabase& database) {
    auto readRows = database.GetTable<UpgradeDao>();
    std::vector<UpgradeDao> rows = co_await readRows;
    // Deserialize takes only the rows and finds the timers through this member, so it must be
    // filled first. It is emptied before and after, so that timers of one database never meet rows
    // of another. As it lives across the awaits, two fetches on one serializer must not overlap.
    _clocks.clear();
    if (!rows.empty()) {
        // Without pending upgrades the timers' table is not touched (nor made).
        ZizivodiVuruv::Persistence::ClocksDatabase clocksDb(database);
        auto readClocks = clocksDb.Load();
        _clocks = co_await readClocks;
    }
    std::unique_ptr<SaveService::SaveDataModule> module = Deserialize(rows);
    _clocks.clear();
    co_return module;
}

std::unique_ptr<UpgradeSaveData> UpgradeDataSerializer::Deserialize(const std::vector<UpgradeDao>& daos) {
    _deserialized.clear();
    for (const auto& row : daos) {
        std::optional<ClockInfo> clock;
        // Outside Fetch the map is empty, and each row would then load without a timer.
        if (auto it = _clocks.find(row.ClockId); it != _clocks.end()) {
            clock = it->second;
        } else {
            engine::Log::Warning("[UpgradeSaveData] The pending upgrade of '" + row.DataSetId + "' in '" +
                                 row.PetShopKey + "' has no timer '" + row.ClockId +
                                 "'; it is kept and counts as due");
        }
        // Keeps the row order, which decides ties in TryGetNextUpgrade.
        _deserialized.push_back(UpgradeSaveData::Data{row.DataSetId, clock, row.PetShopKey, row.Level,
                                                      row.AdRush, row.InstantDelivery});
    }
    // The list goes in through the constructor, so loading emits no added signals.
    return std::make_unique<UpgradeSaveData>(_deserialized);
}

void UpgradeDataSerializer::Serialize(const UpgradeSaveData& saveDataModule,
                                      std::vector<UpgradeDao>& serializedData) {
    for (const auto& upgrade : saveDataModule.Upgrades()) {
        // Appends without clearing the target. ClockId() also fills the column for an upgrade that
        // has no timer.
        serializedData.push_back(UpgradeDao{upgrade.ClockId(), upgrade.DataSetId, upgrade.PetShopKey,
                                            upgrade.Level, upgrade.AdRush, upgrade.InstantDelivery});
    }
}

}  // namespace Serialization
}  // namespace Voredude::Gameplay::Save

REGISTER_SAVE_MODULE_SERIALIZER(Voredude::Gameplay::Save::Serialization::UpgradeDataSerializer);
