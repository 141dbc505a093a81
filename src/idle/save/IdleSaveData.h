#pragma once
// The idle map's per-player scalars: the player's name, the pet shop on the map, the lives with
// the reference point of their regeneration clock, the time of the module's last write and a
// pending scene-end reward (a completed pet shop whose celebration has not given its reward yet).
// One row of the table IdleSaveDao in "SaveData.db"; every setter marks the module changed, which
// writes the row at once.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/DateTime.h"
#include "engine/core/Signal.h"
#include "persistence/RecordDescriptor.h"
#include "persistence/save/SaveDataModule.h"
#include "persistence/save/SaveDataModuleSerializer.h"

namespace Voredude::Idle::Save {

class IdleSaveData final : public SaveService::SaveDataModule {
public:
    // (previous lives, new lives).
    using LifeChangeHandler = engine::Signal<int, int>;

    IdleSaveData(std::string playerName, std::string activePetShop, int32_t lives, int32_t previousLives,
                 engine::DateTime livesReferenceTime, engine::DateTime lastShutOffTime,
                 bool hasPendingSceneEndReward);

    // Raised by SetLives before the module is saved.
    LifeChangeHandler OnLivesChanged;

    const std::string& PlayerName() const { return _playerName; }
    const std::string& ActivePetShop() const { return _activePetShop; }
    int32_t Lives() const { return _lives; }
    int32_t PreviousLives() const { return _previousLives; }
    engine::DateTime LivesReferenceTime() const { return _livesReferenceTime; }
    engine::DateTime LastShutOffTime() const { return _lastShutOffTime; }
    bool HasPendingSceneEndReward() const { return _hasPendingSceneEndReward; }

    // A null name (nullptr) is ignored.
    void SetPlayerName(const char* name);
    void SetPlayerName(const std::string& name) { SetPlayerName(name.c_str()); }
    void SetLives(int32_t lives);
    // Only a different value changes anything.
    void OverrideLives(int32_t lives);
    void SetLivesReferenceTime(engine::DateTime time);
    void SetLastShutOffTime(engine::DateTime time);
    // The same key again changes nothing.
    void ChangeActivePetShop(const std::string& petShopKey);
    void UpdatePendingSceneEnd(bool state);

private:
    std::string _playerName;
    std::string _activePetShop;
    int32_t _lives;
    int32_t _previousLives;
    engine::DateTime _livesReferenceTime;
    engine::DateTime _lastShutOffTime;
    bool _hasPendingSceneEndReward;
};

// The table's one row (no primary key).
struct IdleSaveDao {
    std::string PlayerName;
    std::string ActivePetShop;
    int32_t Lives = 0;
    int32_t PreviousLives = 0;
    engine::DateTime LivesReferenceTime;
    engine::DateTime LastShutOffTime;
    bool HasPendingSceneEndReward = false;

    static ZizivodiVuruv::Database::RecordDescriptor<IdleSaveDao> Describe() {
        using namespace ZizivodiVuruv::Database;
        return Table<IdleSaveDao>("IdleSaveDao", Column("PlayerName", &IdleSaveDao::PlayerName),
                                  Column("ActivePetShop", &IdleSaveDao::ActivePetShop),
                                  Column("Lives", &IdleSaveDao::Lives),
                                  Column("PreviousLives", &IdleSaveDao::PreviousLives),
                                  Column("LivesReferenceTime", &IdleSaveDao::LivesReferenceTime),
                                  Column("LastShutOffTime", &IdleSaveDao::LastShutOffTime),
                                  Column("HasPendingSceneEndReward", &IdleSaveDao::HasPendingSceneEndReward));
    }
};

class IdleSaveDataSerializer final : public SaveService::SaveDataModuleSerializer<IdleSaveData, IdleSaveDao> {
public:
    static constexpr const char* DefaultPlayerName = "PlayerName";
    static constexpr const char* DefaultActivePetShop = "pet_shop_001";
    static constexpr int32_t DefaultLives = 5;

    // The row of a save that has none, with the moment it is needed as both times.
    static IdleSaveDao Default();

    // The first row (or the default row); more than one row is logged with a warning that lists
    // them (without the player's name) and only the first is used.
    std::unique_ptr<IdleSaveData> Deserialize(const std::vector<IdleSaveDao>& daos) override;
    // One row; the shut-off time written is the moment of writing.
    void Serialize(const IdleSaveData& saveDataModule, std::vector<IdleSaveDao>& serializedData) override;

    // The text of one row in the warning.
    static std::string Describe(const IdleSaveDao& row);
};

}  // namespace Voredude::Idle::Save
