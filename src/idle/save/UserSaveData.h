#pragma once
// The player's session statistics: days played, sessions, the dates of the first and the latest
// session (local dates) and the seconds played today. One row of the table UserSaveDao in
// "SaveData.db"; every operation marks the module changed, which writes the row at once.
#include <cstdint>
#include <vector>

#include "engine/core/DateTime.h"
#include "persistence/RecordDescriptor.h"
#include "persistence/save/SaveDataModule.h"
#include "persistence/save/SaveDataModuleSerializer.h"

namespace Voredude::SaveService {

class UserSaveData final : public SaveDataModule {
public:
    UserSaveData(int32_t playedDays, int32_t cumulativeSessions, engine::DateTime firstSessionDate,
                 engine::DateTime lastSessionDate, int32_t dailyPlayedTime);

    int32_t PlayedDays() const { return _playedDays; }
    int32_t CumulativeSessions() const { return _cumulativeSessions; }
    engine::DateTime FirstSessionDate() const { return _firstSessionDate; }
    engine::DateTime LastSessionDate() const { return _lastSessionDate; }
    // Seconds.
    int32_t DailyPlayedTime() const { return _dailyPlayedTime; }

    void SetTodayFirstSessionDate();
    void SetTodayLastSessionDate();
    void ResetDailyPlayedTime();
    void AddDailyPlayedTime(int32_t seconds);
    void AddSessionAmount();
    void ResetSessionAmount();
    void AddPlayedDays();

private:
    int32_t _playedDays;
    int32_t _cumulativeSessions;
    engine::DateTime _firstSessionDate;
    engine::DateTime _lastSessionDate;
    int32_t _dailyPlayedTime;
};

namespace Serialization {

// The table's one row (no primary key).
struct UserSaveDao {
    int32_t PlayedDays = 0;
    int32_t CumulativeSessions = 0;
    engine::DateTime FirstSessionDate;
    engine::DateTime LastSessionDate;
    int32_t DailyPlayedTime = 0;

    static ZizivodiVuruv::Database::RecordDescriptor<UserSaveDao> Describe() {
        using namespace ZizivodiVuruv::Database;
        return Table<UserSaveDao>("UserSaveDao", Column("PlayedDays", &UserSaveDao::PlayedDays),
                                  Column("CumulativeSessions", &UserSaveDao::CumulativeSessions),
                                  Column("FirstSessionDate", &UserSaveDao::FirstSessionDate),
                                  Column("LastSessionDate", &UserSaveDao::LastSessionDate),
                                  Column("DailyPlayedTime", &UserSaveDao::DailyPlayedTime));
    }
};

class UserSaveDataSerializer final : public SaveDataModuleSerializer<UserSaveData, UserSaveDao> {
public:
    // Every column zero: counters 0 and both dates at the smallest date-time value.
    static const UserSaveDao Default;

    std::unique_ptr<UserSaveData> Deserialize(const std::vector<UserSaveDao>& daos) override;
    void Serialize(const UserSaveData& saveDataModule, std::vector<UserSaveDao>& serializedData) override;
};

}  // namespace Serialization
}  // namespace Voredude::SaveService
