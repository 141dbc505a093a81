/*
 * Holds the player's idle progress in memory and converts it to and from its saved row. Changes go
 * through setters that raise InvokeChanged, and a change of lives also emits OnLivesChanged. The
 * serializer builds the module from the first stored row, or from defaults when there is none, and
 * writes it back as a single row stamped with the time of saving.
 */
#include "idle/save/IdleSaveData.h"

#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "persistence/save/SaveDataModuleSerializers.h"

namespace Voredude::Idle::Save {

// Both times are marked as UTC here and in their setters, so the module holds one kind of time
// however it was filled.
IdleSaveData::IdleSaveData(std::string playerName, std::string activePetShop, int32_t lives,
                           int32_t previousLives, engine::DateTime livesReferenceTime,
                           engine::DateTime lastShutOffTime, bool hasPendingSceneEndReward)
    : _playerName(std::move(playerName)),
      _activePetShop(std::move(activePetShop)),
      _lives(lives),
      _previousLives(previousLives),
      _livesReferenceTime(livesReferenceTime.SpecifyKind(engine::DateTimeKind::Utc)),
      _lastShutOffTime(lastShutOffTime.SpecifyKind(engine::DateTimeKind::Utc)),
      _hasPendingSceneEndReward(hasPendingSceneEndReward) {}

void IdleSaveData::SetPlayerName(const char* name) {
    // A null name keeps the old one and reports no change.
    if (!name) return;
    _playerName = name;
    InvokeChanged();
}

void IdleSaveData::SetLives(int32_t lives) {
    // The old value must be saved before it is overwritten. Going from 3 to 5 leaves 3 as previous
    // and emits (3, 5); setting 5 again makes both 5 and still emits.
    _previousLives = _lives;
    _lives = lives;
    // Both fields are already updated here, so listeners that read the module see the same values
    // as the arguments.
    OnLivesChanged.Emit(_previousLives, _lives);
    InvokeChanged();
}

void IdleSaveData::OverrideLives(int32_t lives) {
    // Unlike SetLives, an equal value changes nothing: the previous lives are kept and no signal
    // is sent.
    if (lives == _lives) return;
    SetLives(lives);
}

void IdleSaveData::SetLivesReferenceTime(engine::DateTime time) {
    _livesReferenceTime = time.SpecifyKind(engine::DateTimeKind::Utc);
    InvokeChanged();
}

void IdleSaveData::SetLastShutOffTime(engine::DateTime time) {
    _lastShutOffTime = time.SpecifyKind(engine::DateTimeKind::Utc);
    InvokeChanged();
}

void IdleSaveData::ChangeActivePetShop(const std::string& petShopKey) {
    // Choosing the shop that is already active reports no change.
    if (petShopKey == _activePetShop) return;
    _activePetShop = petShopKey;
    InvokeChanged();
}

void IdleSaveData::UpdatePendingSceneEnd(bool state) {
    // Reports a change even when the flag already had this value.
    _hasPendingSceneEndReward = state;
    InvokeChanged();
}

IdleSaveDao IdleSaveDataSerializer::Default() {
    // Made afresh each time: a row made once per process would give a save started later (after
    // a reset, or the next run of a long-lived process) the times of the first one, and with
    // them a welcome back for an absence that never was.
    const auto now = engine::Clock::Current().UtcNow();
    IdleSaveDao dao;
    dao.PlayerName = DefaultPlayerName;
    dao.ActivePetShop = DefaultActivePetShop;
    dao.Lives = DefaultLives;
    // Equal to Lives, so a new save shows no gain or loss of lives.
    dao.PreviousLives = DefaultLives;
    dao.LivesReferenceTime = now;
    // The same instant as the reference time, so a new save starts with no time elapsed between
    // the two.
    dao.LastShutOffTime = now;
    dao.HasPendingSceneEndReward = false;
    return dao;
}

std::string IdleSaveDataSerializer::Describe(const IdleSaveDao& row) {
    // The player's name stays out of the log: logs travel in bug reports.
    return "Lives: '" + std::to_string(row.Lives) + "' | Previous Lives: '" +
           std::to_string(row.PreviousLives) + "' | Lives Reference Time: '" +
           row.LivesReferenceTime.ToString() + "' | Active Pet Shop: '" + row.ActivePetShop + "'";
}

std::unique_ptr<IdleSaveData> IdleSaveDataSerializer::Deserialize(const std::vector<IdleSaveDao>& daos) {
    // No stored row means a new save. The row is copied, so both cases go on in the same way.
    const IdleSaveDao row = daos.empty() ? Default() : daos.front();
    if (daos.size() > 1) {
        std::string warning =
            "Multiple entries found in 'IdleSaveData' database. Only the first will be used:\n";
        // Lists each row with its index so the log shows which one was used, [0], and which were
        // ignored.
        for (size_t i = 0; i < daos.size(); ++i)
            warning += "  [" + std::to_string(i) + "]: " + Describe(daos[i]) + "\n";
        engine::Log::Warning(warning);
    }
    return std::make_unique<IdleSaveData>(row.PlayerName, row.ActivePetShop, row.Lives, row.PreviousLives,
                                          row.LivesReferenceTime, row.LastShutOffTime,
                                          row.HasPendingSceneEndReward);
}

void IdleSaveDataSerializer::Serialize(const IdleSaveData& saveDataModule,
                                       std::vector<IdleSaveDao>& serializedData) {
    IdleSaveDao row;
    row.PlayerName = saveDataModule.PlayerName();
    row.ActivePetShop = saveDataModule.ActivePetShop();
    row.Lives = saveDataModule.Lives();
    row.PreviousLives = saveDataModule.PreviousLives();
    row.LivesReferenceTime = saveDataModule.LivesReferenceTime();
    // The time of the last save of this module, whatever the module holds.
    row.LastShutOffTime = engine::Clock::Current().UtcNow();
    row.HasPendingSceneEndReward = saveDataModule.HasPendingSceneEndReward();
    // Appends without clearing, so the caller must pass an empty list; rows left in it would come
    // first, and Deserialize reads the first.
    serializedData.push_back(std::move(row));
}

}  // namespace Voredude::Idle::Save

REGISTER_SAVE_MODULE_SERIALIZER(Voredude::Idle::Save::IdleSaveDataSerializer);
