/*
 * Keeps the session counters and dates in memory and converts them to and from their single
 * database row. Each mutator sets one field and then calls InvokeChanged, so whoever reacts to the
 * change reads the new value. The mutators don't call each other: starting a new day or session
 * takes several calls, and the caller decides which.
 */
#include "idle/save/UserSaveData.h"

#include "core/TypeName.h"
#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "persistence/save/SaveDataModuleSerializers.h"

namespace Voredude::SaveService {

namespace {

engine::DateTime Today() {
    // Date() drops the time of day, so two sessions on the same day store equal dates.
    return engine::Clock::Current().Now().Date();
}

}  // namespace

UserSaveData::UserSaveData(int32_t playedDays, int32_t cumulativeSessions, engine::DateTime firstSessionDate,
                           engine::DateTime lastSessionDate, int32_t dailyPlayedTime)
    : _playedDays(playedDays),
      _cumulativeSessions(cumulativeSessions),
      _firstSessionDate(firstSessionDate),
      _lastSessionDate(lastSessionDate),
      _dailyPlayedTime(dailyPlayedTime) {}

void UserSaveData::SetTodayFirstSessionDate() {
    _firstSessionDate = Today();
    InvokeChanged();
}

void UserSaveData::SetTodayLastSessionDate() {
    _lastSessionDate = Today();
    InvokeChanged();
}

void UserSaveData::ResetDailyPlayedTime() {
    // Touches only the seconds; the session dates and the day counter have their own methods.
    _dailyPlayedTime = 0;
    InvokeChanged();
}

void UserSaveData::AddDailyPlayedTime(int32_t seconds) {
    // Adds to the running total, so 120 and then 60 gives 180. Nothing here notices a change of
    // day: ResetDailyPlayedTime must be called first for the count to start from 0.
    _dailyPlayedTime += seconds;
    InvokeChanged();
}

void UserSaveData::AddSessionAmount() {
    ++_cumulativeSessions;
    InvokeChanged();
}

void UserSaveData::ResetSessionAmount() {
    _cumulativeSessions = 0;
    InvokeChanged();
}

void UserSaveData::AddPlayedDays() {
    ++_playedDays;
    InvokeChanged();
}

namespace Serialization {

// The values are matched to the fields of UserSaveDao by position, so a reordered field needs the
// same reordering here and in Serialize.
const UserSaveDao UserSaveDataSerializer::Default{0, 0, engine::DateTime::MinValue,
                                                  engine::DateTime::MinValue, 0};

std::unique_ptr<UserSaveData> UserSaveDataSerializer::Deserialize(const std::vector<UserSaveDao>& daos) {
    // Emptiness is tested first because front() on an empty vector is undefined. The reference
    // binds to Default or to the caller's row without copying it.
    const UserSaveDao& row = daos.empty() ? Default : daos.front();
    if (daos.size() > 1) {
        std::string warning =
            "Multiple entries found in 'UserSaveDao' database. Only the first will be used:\n";
        // Lists the index and the type name of each row, without its column values.
        for (size_t i = 0; i < daos.size(); ++i)
            warning += "  [" + std::to_string(i) + "]: " + TypeFullName<UserSaveDao>() + "\n";
        engine::Log::Warning(warning);
    }
    return std::make_unique<UserSaveData>(row.PlayedDays, row.CumulativeSessions, row.FirstSessionDate,
                                          row.LastSessionDate, row.DailyPlayedTime);
}

void UserSaveDataSerializer::Serialize(const UserSaveData& saveDataModule,
                                       std::vector<UserSaveDao>& serializedData) {
    // Drops whatever the caller's vector held, so the result is exactly one row.
    serializedData.clear();
    serializedData.push_back(UserSaveDao{saveDataModule.PlayedDays(), saveDataModule.CumulativeSessions(),
                                         saveDataModule.FirstSessionDate(), saveDataModule.LastSessionDate(),
                                         saveDataModule.DailyPlayedTime()});
}

}  // namespace Serialization
}  // namespace Voredude::SaveService

// Stands outside the namespaces, hence the fully qualified name.
REGISTER_SAVE_MODULE_SERIALIZER(Voredude::SaveService::Serialization::UserSaveDataSerializer);
