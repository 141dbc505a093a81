/*
 * Changes the streak module and turns it into its table row and back. Each setter ends in
 * InvokeChanged, so a change is reported after its fields are complete. Times are stamped as UTC
 * both when set and when loaded, so the getters hand out one kind.
 */
#include "economy/dailybonus/DailyLoginSaveData.h"

#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "persistence/save/SaveDataModuleSerializers.h"

namespace Voredude::Idle::DailyLoginBonus {

using Serialization::DailyLoginDao;

namespace {
engine::DateTime AsUtc(engine::DateTime value) {
    return value.SpecifyKind(engine::DateTimeKind::Utc);
}
}  // namespace

void DailyLoginSaveData::UpdateStreak(int day) {
    _currentLoginBonusDay = day;
    InvokeChanged();
}

// Both times go in together, so one claim's timer step reports a single change.
void DailyLoginSaveData::UpdateRewardTime(engine::DateTime last, engine::DateTime next) {
    _lastRewardUtc = AsUtc(last);
    _nextRewardUtc = AsUtc(next);
    InvokeChanged();
}

// The reward times are left out on purpose of the count: starting over does not reopen a day.
void DailyLoginSaveData::ResetDailyLoginBonus(engine::DateTime utcNow) {
    _currentLoginBonusDay = 0;
    _streakBeginUtc = AsUtc(utcNow);
    InvokeChanged();
}

std::string DailyLoginDao::ToString() const {
    return "| Current Bonus Day '" + std::to_string(CurrentBonusDay) + "' | Streak Begin Day '" +
           StreakBeginUtc.ToString() + "'";
}

std::unique_ptr<DailyLoginSaveData> DailyLoginSaveDataSerializer::Deserialize(
    const std::vector<DailyLoginDao>& daos) {
    // No row yet gives a module with zero ticks everywhere, which IsFirstTimeSetup recognizes.
    if (daos.empty()) return std::make_unique<DailyLoginSaveData>();
    if (daos.size() > 1) {
        std::string text =
            "Multiple entries found in 'DailyLoginSaveData' database. Only the first will be used:\n";
        for (size_t i = 0; i < daos.size(); ++i)
            text += "  [" + std::to_string(i) + "]: " + daos[i].ToString() + "\n";
        engine::Log::Warning(text);
    }
    const auto& row = daos.front();
    return std::make_unique<DailyLoginSaveData>(row.CurrentBonusDay, AsUtc(row.StreakBeginUtc),
                                                AsUtc(row.LastResetUtc), AsUtc(row.NextResetUtc));
}

void DailyLoginSaveDataSerializer::Serialize(const DailyLoginSaveData& module,
                                             std::vector<DailyLoginDao>& rows) {
    // Filled by position, so the order must follow the fields of DailyLoginDao.
    rows.push_back({module.CurrentLoginBonusDay(), module.StreakBeginUtc(), module.LastRewardUtc(),
                    module.NextRewardUtc()});
}

REGISTER_SAVE_MODULE_SERIALIZER(DailyLoginSaveDataSerializer);

}  // namespace Voredude::Idle::DailyLoginBonus
