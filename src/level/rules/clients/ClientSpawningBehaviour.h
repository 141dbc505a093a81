#pragma once
// The level's client schedule: bursts of clients that share a spawn time, one client per burst
// interval, the whole list repeating in loops until spawning stops. `Timed` also runs the level
// clock and announces its end; `Limited` stops after a number of clients. Both prepare and start
// the second chance: the level's second-chance clients, or the clients that left impatiently.
//
// Runs on the behaviour's own clock, which only moves while the client manager ticks it, so a
// pause of client spawning also holds a burst in progress and the level clock.
#include <functional>
#include <limits>
#include <vector>

#include "engine/core/Signal.h"
#include "level/rules/levels/ChanceValues.h"
#include "level/rules/levels/LevelClientRecords.h"

namespace Voredude::Gameplay::Clients {

using Levels::RemoteSerialization::BurstData;
using Levels::RemoteSerialization::ClientSpecs;

class ClientSpawningBehaviour : public Levels::ISecondChanceHandler {
public:
    using SpawnAction = std::function<void(const ClientSpecs&)>;

    static constexpr int SpawnTimeIncreaseByService = 8;
    static constexpr int SpawnTimeDecreaseByServiceIteration = 2;

    ClientSpawningBehaviour(std::vector<ClientSpecs> firstChanceSpecs,
                            std::vector<ClientSpecs> secondChanceSpecs, float burstSpawnInterval,
                            float timeBetweenLoops);
    ~ClientSpawningBehaviour() override = default;

    virtual void Setup(SpawnAction spawnAction);
    virtual void Tick(float deltaTime);
    void SetupSecondChance() override;
    void HandleSecondChance() override;
    virtual bool Equals(const ClientSpawningBehaviour& other) const;
    // At least one missed client or one second-chance client record.
    virtual bool CanOfferSecondChance() const;
    virtual bool CanSpawnMoreClientsInternal() const = 0;
    virtual void SpawnClient(const ClientSpecs& specs);

    bool CanSpawnMoreClients() const { return _isSpawning && CanSpawnMoreClientsInternal(); }
    // Turns spawning off and ends every burst still handing out clients.
    void StopSpawning();
    void AddMissedIndex(int spawnIndex) { _missedClientSpawnIndices.push_back(spawnIndex); }

    bool IsSpawning() const { return _isSpawning; }
    float Elapsed() const { return _elapsed; }
    float NextBurstTime() const { return _nextBurstTime; }
    const std::vector<int>& MissedClientSpawnIndices() const { return _missedClientSpawnIndices; }
    const std::vector<BurstData>& CurrentBursts() const { return _currentBursts; }
    const std::vector<ClientSpecs>& FirstChanceSpecs() const { return _firstChanceSpecs; }
    const std::vector<ClientSpecs>& SecondChanceSpecs() const { return _secondChanceSpecs; }

    // Consecutive client records of one spawn time form a burst; each cooldown counts from the previous
    // burst's spawn time.
    static std::vector<BurstData> BuildBursts(const std::vector<ClientSpecs>& specs);
    // Seconds a returning client of n services is spaced from the next: 8, 14, 20, ...
    static int SecondChanceInterval(const ClientSpecs& specs);

protected:
    // Advances the clock, hands out the due clients of running bursts and fires a due burst.
    void TickSchedule(float deltaTime);
    // The spawn action, with a failure logged so that it costs only this one client.
    void InvokeSpawnAction(const ClientSpecs& specs);
    // The first-chance client records the missed clients stand for, in the order they left.
    std::vector<ClientSpecs> MissedSpecs() const;
    bool SpecsEqual(const ClientSpawningBehaviour& other) const;

private:
    struct RunningBurst {
        std::vector<ClientSpecs> Specs;
        size_t Next = 0;
        float NextSpawnTime = 0;
    };

    void ScheduleNextBurst();
    void FireBurst(const BurstData& burst);
    void RunBursts();

    std::vector<ClientSpecs> _firstChanceSpecs;
    std::vector<ClientSpecs> _secondChanceSpecs;
    float _burstSpawnInterval;
    float _timeBetweenLoops;
    SpawnAction _spawnAction;
    BurstData _nextBurst;
    bool _hasNextBurst = false;
    int _burstIndex = 0;
    int _currentLoop = 0;
    bool _isSpawning = false;
    float _nextBurstTime = std::numeric_limits<float>::infinity();
    float _elapsed = 0;
    std::vector<int> _missedClientSpawnIndices;
    std::vector<BurstData> _currentBursts;
    std::vector<RunningBurst> _runningBursts;
};

class Timed : public ClientSpawningBehaviour {
public:
    engine::Signal<int> OnRemainingSecondsChanged;

    Timed(std::vector<ClientSpecs> firstChanceSpecs, std::vector<ClientSpecs> secondChanceSpecs,
          float burstSpawnInterval, float timeBetweenLoops, float duration, float secondChanceBonusTime);

    void Setup(SpawnAction spawnAction) override;
    void Tick(float deltaTime) override;
    void SetupSecondChance() override;
    void HandleSecondChance() override;
    bool Equals(const ClientSpawningBehaviour& other) const override;
    bool CanSpawnMoreClientsInternal() const override { return NextBurstTime() < _totalDuration; }

    float Duration() const { return _duration; }
    float SecondChanceBonusTime() const { return _secondChanceBonusTime; }
    float TotalDuration() const { return _totalDuration; }
    int RemainingSeconds() const { return _remainingSeconds; }
    float RemainingTime() const { return _totalDuration - Elapsed(); }
    float TimeRatio() const {
        return _totalDuration > 0 ? (_totalDuration - Elapsed()) / _totalDuration : 0.f;
    }
    int TotalSecondChanceBonusClients() const { return _totalSecondChanceBonusClients; }
    float TotalSecondChanceBonusTime() const { return _totalSecondChanceBonusTime; }

private:
    float _duration;
    float _secondChanceBonusTime;
    float _totalDuration = 0;
    int _remainingSeconds = 0;
    bool _finished = false;
    int _totalSecondChanceBonusClients = 0;
    float _totalSecondChanceBonusTime = 0;
};

class Limited : public ClientSpawningBehaviour {
public:
    engine::Signal<int> OnRemainingClientsChanged;

    Limited(std::vector<ClientSpecs> firstChanceSpecs, std::vector<ClientSpecs> secondChanceSpecs,
            float burstSpawnInterval, float timeBetweenLoops, int maxClients, int secondChanceBonusClients);

    void Setup(SpawnAction spawnAction) override;
    void SetupSecondChance() override;
    void HandleSecondChance() override;
    bool Equals(const ClientSpawningBehaviour& other) const override;
    bool CanSpawnMoreClientsInternal() const override { return _remainingClients > 0; }
    // A client whose creation failed still counts, so the level always runs out of clients.
    void SpawnClient(const ClientSpecs& specs) override;

    int MaxClients() const { return _maxClients; }
    int RemainingClients() const { return _remainingClients; }
    int TotalSecondChanceBonusClients() const { return _totalSecondChanceBonusClients; }

private:
    int _maxClients;
    int _secondChanceBonusClients;
    int _remainingClients = 0;
    int _totalSecondChanceBonusClients = 0;
};

}  // namespace Voredude::Gameplay::Clients
