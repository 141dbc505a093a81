#pragma once
// The running definition of one level, built from its index and its record. The record is
// outside input (remote configuration): it is checked whole first, and a record that cannot
// make a complete level throws InvalidLevelRecordException naming the field and the value, so
// no half-built level ever exists. The rule objects it holds (goal, defeat conditions,
// spawning, servicing) belong to this one level; every begin of a level gets a new LevelState.
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "economy/currencies/Cost.h"
#include "level/rules/levels/LevelClientRecords.h"
#include "level/rules/levels/LevelContent.h"
#include "level/rules/levels/SerializedLevelData.h"

namespace Voredude::Gameplay::Levels {

// What was wrong with a record: the field (a path such as "ClientSpawning.ClientDataList[2].PetBreed"),
// the value found there, and why it cannot be used.
struct LevelRecordError {
    std::string Field;
    std::string Value;
    std::string Reason;
};

class InvalidLevelRecordException : public std::runtime_error {
public:
    explicit InvalidLevelRecordException(LevelRecordError error);
    const LevelRecordError& Error() const { return _error; }

private:
    LevelRecordError _error;
};

class LevelState {
public:
    static constexpr const char* kReturnOfTheOwner = "ReturnOfTheOwner";

    // Throws InvalidLevelRecordException.
    LevelState(int levelIndex, RemoteSerialization::SerializedLevelData data,
               const LevelContent& content = LevelContent::Current());

    // The first problem of a record, or none when a level can be built from it.
    static std::optional<LevelRecordError> Validate(const RemoteSerialization::SerializedLevelData& data,
                                                    const LevelContent& content = LevelContent::Current());

    // A fresh definition of the same level from the same record.
    std::shared_ptr<LevelState> Rebuild() const;

    int LevelIndex() const { return _levelIndex; }
    const RemoteSerialization::SerializedLevelData& SerializedLevelData() const {
        return _serializedLevelData;
    }
    const std::vector<RemoteSerialization::ClientSpecs>& FirstChanceClientData() const {
        return _firstChanceClientData;
    }
    const std::vector<RemoteSerialization::ClientSpecs>& SecondChanceClientData() const {
        return _secondChanceClientData;
    }
    // Each may be none while its builder is not filled in (see LevelContent).
    Goals::LevelEnd* LevelEnd() const { return _levelEnd.get(); }
    Clients::ClientSpawningBehaviour* ClientSpawningBehaviour() const {
        return _clientSpawningBehaviour.get();
    }
    Pets::ServicingBehaviour* ServicingBehaviour() const { return _servicingBehaviour.get(); }
    Goals::Goal* Goal() const { return _goal.get(); }
    const std::vector<std::shared_ptr<Goals::IDefeatCondition>>& DefeatConditions() const {
        return _defeatConditions;
    }
    // The class names of the defeat conditions, in order, "ReturnOfTheOwner" always among them;
    // an unknown name of the record is logged and left out.
    const std::vector<std::string>& DefeatConditionNames() const { return _defeatConditionNames; }
    // None without a second chance.
    const Currencies::Cost* SecondChanceCost() const { return _secondChanceCost.get(); }
    // Level end amounts: (LevelEnd.Amount, bonus of the second chance or 0).
    int LevelEndFirstChance() const { return _levelEndFirstChance; }
    int LevelEndSecondChance() const { return _levelEndSecondChance; }

    bool PatienceEnabled() const { return _serializedLevelData.PatienceEnabled; }
    bool HardLevel() const { return _serializedLevelData.HardLevel; }
    bool HasSecondChance() const { return _serializedLevelData.SecondChance.has_value(); }
    float ClientBurstSpawnInterval() const { return _serializedLevelData.ClientSpawning.BurstSpawnInterval; }
    int TimeBetweenClientBurstLoops() const { return _serializedLevelData.ClientSpawning.TimeBetweenLoops; }

    bool CanOfferSecondChance() const;

    // Set by the level controller when a level begins with this definition.
    bool HasBegun() const { return _hasBegun; }
    void MarkBegun() { _hasBegun = true; }

private:
    int _levelIndex;
    RemoteSerialization::SerializedLevelData _serializedLevelData;
    LevelContent _content;
    std::vector<RemoteSerialization::ClientSpecs> _firstChanceClientData;
    std::vector<RemoteSerialization::ClientSpecs> _secondChanceClientData;
    std::shared_ptr<Goals::LevelEnd> _levelEnd;
    std::shared_ptr<Clients::ClientSpawningBehaviour> _clientSpawningBehaviour;
    std::shared_ptr<Pets::ServicingBehaviour> _servicingBehaviour;
    std::shared_ptr<Goals::Goal> _goal;
    std::vector<std::shared_ptr<Goals::IDefeatCondition>> _defeatConditions;
    std::vector<std::string> _defeatConditionNames;
    std::unique_ptr<Currencies::Cost> _secondChanceCost;
    int _levelEndFirstChance = 0;
    int _levelEndSecondChance = 0;
    bool _hasBegun = false;
};

}  // namespace Voredude::Gameplay::Levels
