/*
 * Holds the streak's state in memory, the row it is stored as and the serializer that maps one to
 * the other. The manager reads the getters and changes the state through three methods, while the
 * row type just carries values between module and table. Zero ticks stand for a time that was
 * never set.
 */
#pragma once
// The daily login streak: a save module kept in the one-row table DailyLoginDao of
// "SaveData.db" (date-times as UTC tick counts). Every change marks the module changed, which
// writes the row in one transaction.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/DateTime.h"
#include "persistence/RecordDescriptor.h"
#include "persistence/save/SaveDataModule.h"
#include "persistence/save/SaveDataModuleSerializer.h"

namespace Voredude::Idle::DailyLoginBonus {

class DailyLoginSaveData final : public SaveService::SaveDataModule {
public:
    DailyLoginSaveData() = default;
    // Used for loading: it stores the times as given, so the caller stamps them as UTC, and it
    // reports no change.
    DailyLoginSaveData(int day, engine::DateTime streakBegin, engine::DateTime lastReward,
                       engine::DateTime nextReward)
        : _currentLoginBonusDay(day),
          _streakBeginUtc(streakBegin),
          _lastRewardUtc(lastReward),
          _nextRewardUtc(nextReward) {}

    int CurrentLoginBonusDay() const { return _currentLoginBonusDay; }
    engine::DateTime StreakBeginUtc() const { return _streakBeginUtc; }
    engine::DateTime LastRewardUtc() const { return _lastRewardUtc; }
    engine::DateTime NextRewardUtc() const { return _nextRewardUtc; }
    // Turns false with the first ResetDailyLoginBonus, which sets the streak's begin.
    bool IsFirstTimeSetup() const { return _streakBeginUtc.Ticks() == 0; }

    void UpdateStreak(int day);
    void UpdateRewardTime(engine::DateTime last, engine::DateTime next);
    void ResetDailyLoginBonus(engine::DateTime utcNow);

private:
    // The last day claimed in this window, counted from 1; 0 means none yet.
    int _currentLoginBonusDay = 0;
    // The streak window is measured from here, not from the first claim.
    engine::DateTime _streakBeginUtc = engine::DateTime::FromTicks(0, engine::DateTimeKind::Utc);
    // The day start that was in force before _nextRewardUtc, not the moment of the claim. It stays
    // at zero ticks through the first timer update, which has no earlier day start to pass on.
    engine::DateTime _lastRewardUtc = engine::DateTime::FromTicks(0, engine::DateTimeKind::Utc);
    // Claims are closed until this time.
    engine::DateTime _nextRewardUtc = engine::DateTime::FromTicks(0, engine::DateTimeKind::Utc);
};

namespace Serialization {

// Serialize fills this by position, so moving or adding a field means changing that call too.
struct DailyLoginDao {
    int CurrentBonusDay = 0;
    engine::DateTime StreakBeginUtc;
    engine::DateTime LastResetUtc;
    engine::DateTime NextResetUtc;

    std::string ToString() const;
    // Ties each column name to its field. LastResetUtc and NextResetUtc carry the module's
    // LastRewardUtc and NextRewardUtc.
    static ZizivodiVuruv::Database::RecordDescriptor<DailyLoginDao> Describe() {
        using namespace ZizivodiVuruv::Database;
        return Table<DailyLoginDao>("DailyLoginDao",
                                    Column("CurrentBonusDay", &DailyLoginDao::CurrentBonusDay),
                                    Column("StreakBeginUtc", &DailyLoginDao::StreakBeginUtc),
                                    Column("LastResetUtc", &DailyLoginDao::LastResetUtc),
                                    Column("NextResetUtc", &DailyLoginDao::NextResetUtc));
    }
};

}  // namespace Serialization

class DailyLoginSaveDataSerializer final
    : public SaveService::SaveDataModuleSerializer<DailyLoginSaveData, Serialization::DailyLoginDao> {
public:
    std::unique_ptr<DailyLoginSaveData> Deserialize(
        const std::vector<Serialization::DailyLoginDao>& daos) override;
    void Serialize(const DailyLoginSaveData& module,
                   std::vector<Serialization::DailyLoginDao>& rows) override;
};

}  // namespace Voredude::Idle::DailyLoginBonus
