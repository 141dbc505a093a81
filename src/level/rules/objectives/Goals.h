#pragma once
// A level's goal (what the player must have earned when the level ends) and its level end (what
// ends it: a time or a number of clients, with what a second chance adds). A goal reports
// `OnFulfilled` once per Setup, at the first change that meets its target.
#include <memory>
#include <string>
#include <vector>

#include "engine/bundles/Asset.h"
#include "engine/core/Signal.h"
#include "level/rules/levels/ChanceValues.h"
#include "level/rules/levels/LevelClientRecords.h"

namespace Voredude::Gameplay::Playing {
class Player;
}
namespace Voredude::Gameplay::Events {
class ServiceFinishedEvent;
}
namespace Voredude::Gameplay::Clients {
class ClientSpawningBehaviour;
}

namespace Voredude::Gameplay::Goals {

// The presentation of one goal kind, an asset of the bundle "level-data"; GoalType is the
// class name of the goal it describes.
struct GoalData : engine::Asset {
    std::string GoalType;
    std::string Icon;
    std::string FrameIcon;
    std::string Label;
    std::string FailedDescription;
    std::string TooltipKey;
};

class Goal {
public:
    engine::Signal<Goal*> OnFulfilled;

    explicit Goal(const GoalData* data) : _data(data) {}
    virtual ~Goal() = default;

    virtual void Setup(Playing::Player* player);
    virtual void Dispose() {}
    virtual bool WasFulfilled() const = 0;
    // The class name, as level records name it.
    virtual std::string TypeName() const = 0;

    // None when the bundle holds no asset for this kind.
    const GoalData* Data() const { return _data; }
    Playing::Player* Player() const { return _player; }

protected:
    // Raises OnFulfilled the first time the goal is met after Setup.
    void CheckFulfilled();

private:
    const GoalData* _data;
    Playing::Player* _player = nullptr;
    bool _wasFulfilledEventInvoked = false;
};

// The goals the HUD shows as a count against a target.
class IValueBasedGoal {
public:
    virtual ~IValueBasedGoal() = default;
    // (previous, current).
    virtual engine::Signal<int, int>& OnValueChanged() = 0;
    virtual int Current() const = 0;
    virtual int Target() const = 0;
    virtual int DefaultValue() const { return 0; }
};

// Coins, smiles or hearts of the level player against a target.
class PlayerCountGoal : public Goal, public IValueBasedGoal {
public:
    PlayerCountGoal(const GoalData* data, int target) : Goal(data), _target(target) {}
    void Setup(Playing::Player* player) override;
    void Dispose() override;
    bool WasFulfilled() const override;
    engine::Signal<int, int>& OnValueChanged() override;
    int Current() const override { return _current; }
    int Target() const override { return _target; }
    bool operator==(const PlayerCountGoal& other) const {
        return TypeName() == other.TypeName() && _target == other._target;
    }

protected:
    virtual engine::Signal<int, int>& PlayerSignal(Playing::Player& player) const = 0;
    virtual int PlayerValue(const Playing::Player& player) const = 0;

private:
    int _target;
    int _current = 0;
    engine::Connection _connection;
    engine::Signal<int, int> _noPlayer;
};

class EarnCoins : public PlayerCountGoal {
public:
    using PlayerCountGoal::PlayerCountGoal;
    std::string TypeName() const override { return "EarnCoins"; }
    int TotalEarned() const { return Current(); }

protected:
    engine::Signal<int, int>& PlayerSignal(Playing::Player& player) const override;
    int PlayerValue(const Playing::Player& player) const override;
};

class EarnSmiles : public PlayerCountGoal {
public:
    using PlayerCountGoal::PlayerCountGoal;
    std::string TypeName() const override { return "EarnSmiles"; }

protected:
    engine::Signal<int, int>& PlayerSignal(Playing::Player& player) const override;
    int PlayerValue(const Playing::Player& player) const override;
};

class EarnHearts : public PlayerCountGoal {
public:
    using PlayerCountGoal::PlayerCountGoal;
    std::string TypeName() const override { return "EarnHearts"; }

protected:
    engine::Signal<int, int>& PlayerSignal(Playing::Player& player) const override;
    int PlayerValue(const Playing::Player& player) const override;
};

// Counts the paid check-outs since Setup. Its OnValueChanged is never raised: the HUD follows
// served clients through its own feedback, and raising it too would count each one twice.
class ServeClients : public Goal, public IValueBasedGoal {
public:
    ServeClients(const GoalData* data, int clients) : Goal(data), _clients(clients) {}
    ~ServeClients() override;
    std::string TypeName() const override { return "ServeClients"; }
    void Setup(Playing::Player* player) override;
    void Dispose() override;
    bool WasFulfilled() const override { return _clientsServed >= _clients; }
    engine::Signal<int, int>& OnValueChanged() override { return _onValueChanged; }
    int Current() const override { return _clientsServed; }
    int Target() const override { return _clients; }
    bool operator==(const ServeClients& other) const { return _clients == other._clients; }

private:
    void HandleServiceFinished(Events::ServiceFinishedEvent* serviceEvent);

    int _clients;
    int _clientsServed = 0;
    bool _listening = false;
    engine::Signal<int, int> _onValueChanged;
};

// What ends a level; it makes the client spawning that enforces it.
class LevelEnd : public Levels::ChanceValues<int> {
public:
    using ClientList = std::vector<Levels::RemoteSerialization::ClientSpecs>;
    using ChanceValues::ChanceValues;

    virtual std::shared_ptr<Clients::ClientSpawningBehaviour> CreateClientSpawningBehaviour(
        const ClientList& bursts, const ClientList& secondChanceBursts, float burstSpawnInterval,
        float timeBetweenLoops) const = 0;
};

// FirstChance: seconds of play; SecondChance: bonus seconds.
class LevelEndByTime : public LevelEnd {
public:
    using LevelEnd::LevelEnd;
    std::shared_ptr<Clients::ClientSpawningBehaviour> CreateClientSpawningBehaviour(
        const ClientList& bursts, const ClientList& secondChanceBursts, float burstSpawnInterval,
        float timeBetweenLoops) const override;
};

// FirstChance: number of clients; SecondChance: bonus clients.
class LevelEndByClients : public LevelEnd {
public:
    using LevelEnd::LevelEnd;
    std::shared_ptr<Clients::ClientSpawningBehaviour> CreateClientSpawningBehaviour(
        const ClientList& bursts, const ClientList& secondChanceBursts, float burstSpawnInterval,
        float timeBetweenLoops) const override;
};

}  // namespace Voredude::Gameplay::Goals
