/*
 * Turns lists of client records into timed bursts and hands their clients one by one to a spawn
 * action, on a clock that the ticks advance. Setup comes first: it stores the action, resets the
 * run and schedules the first burst. Timed ends spawning when its duration has passed, Limited
 * when its count of clients reaches zero. A second chance takes two calls in order:
 * SetupSecondChance rebuilds the bursts and totals, then HandleSecondChance turns spawning back on
 * and schedules.
 */
#include "level/rules/clients/ClientSpawningBehaviour.h"

#include <cmath>
#include <exception>
#include <utility>

#include "core/GameServices.h"
#include "core/IEventManager.h"
#include "engine/core/Log.h"
#include "level/rules/events/LevelEvents.h"

namespace Voredude::Gameplay::Clients {

namespace {

// Order counts: the same records in another order are not equal.
bool SpecListsEqual(const std::vector<ClientSpecs>& a, const std::vector<ClientSpecs>& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (!a[i].Equals(b[i])) return false;
    }
    return true;
}

int ClientCount(const std::vector<BurstData>& bursts) {
    int count = 0;
    for (const auto& burst : bursts) count += static_cast<int>(burst.ClientSpecsList.size());
    return count;
}

}  // namespace

ClientSpawningBehaviour::ClientSpawningBehaviour(std::vector<ClientSpecs> firstChanceSpecs,
                                                 std::vector<ClientSpecs> secondChanceSpecs,
                                                 float burstSpawnInterval, float timeBetweenLoops)
    : _firstChanceSpecs(std::move(firstChanceSpecs)),
      _secondChanceSpecs(std::move(secondChanceSpecs)),
      _burstSpawnInterval(burstSpawnInterval),
      _timeBetweenLoops(timeBetweenLoops) {}

// Spawn times 0, 0, 5, 12 give three bursts: two clients after 0 s, one after 5 s and one after 7
// s. The records are expected in ascending time, as an earlier time would give a negative
// cooldown.
std::vector<BurstData> ClientSpawningBehaviour::BuildBursts(const std::vector<ClientSpecs>& specs) {
    std::vector<BurstData> bursts;
    int previousSpawnTime = 0;
    for (const auto& spec : specs) {
        // The empty test lets a first record at time 0 open a burst, although it equals the
        // initial previous time.
        if (!bursts.empty() && spec.SpawnTime == previousSpawnTime) {
            bursts.back().ClientSpecsList.push_back(spec);
            continue;
        }
        BurstData burst;
        burst.Cooldown = spec.SpawnTime - previousSpawnTime;
        burst.ClientSpecsList.push_back(spec);
        bursts.push_back(std::move(burst));
        previousSpawnTime = spec.SpawnTime;
    }
    return bursts;
}

// Works out to 6n + 2 seconds: for three services 8 x 3 - 2 x 2 = 20.
int ClientSpawningBehaviour::SecondChanceInterval(const ClientSpecs& specs) {
    const int n = static_cast<int>(specs.PetServices.Services().size());
    return SpawnTimeIncreaseByService * n - SpawnTimeDecreaseByServiceIteration * (n - 1);
}

void ClientSpawningBehaviour::Setup(SpawnAction spawnAction) {
    _spawnAction = std::move(spawnAction);
    _elapsed = 0;
    _isSpawning = true;
    _burstIndex = 0;
    _currentLoop = 0;
    _missedClientSpawnIndices.clear();
    _runningBursts.clear();
    _currentBursts = BuildBursts(_firstChanceSpecs);
    // Comes last because it reads the bursts, the clock and the loop counters reset above.
    ScheduleNextBurst();
}

void ClientSpawningBehaviour::ScheduleNextBurst() {
    const int n = static_cast<int>(_currentBursts.size());
    if (n == 0) {
        _hasNextBurst = false;
        // With infinity as the next time, Timed also reports that no more clients can come.
        _nextBurstTime = std::numeric_limits<float>::infinity();
        return;
    }
    // The burst index keeps growing over the loops. With three bursts, index 3 is loop 1, burst 0,
    // and only that change of loop adds the pause between loops.
    const int newLoop = _burstIndex / n;
    _nextBurst = _currentBursts[static_cast<size_t>(_burstIndex % n)];
    _hasNextBurst = true;
    // Counts from the clock at the time of scheduling, not from the moment the last burst was due,
    // so a late tick moves the rest of the schedule back.
    _nextBurstTime = _elapsed + static_cast<float>(_nextBurst.Cooldown) +
                     (newLoop != _currentLoop ? _timeBetweenLoops : 0.f);
    _currentLoop = newLoop;
    ++_burstIndex;
}

void ClientSpawningBehaviour::Tick(float deltaTime) {
    TickSchedule(deltaTime);
}

void ClientSpawningBehaviour::TickSchedule(float deltaTime) {
    _elapsed += deltaTime;
    RunBursts();
    // At most one new burst starts per tick, however long the tick was.
    if (_isSpawning && _hasNextBurst && _nextBurstTime <= _elapsed) {
        BurstData burst = _nextBurst;
        // The following burst is scheduled before this one fires, so a spawn action that asks
        // whether more clients can come gets an answer about the next burst. It overwrites
        // _nextBurst, hence the copy above.
        ScheduleNextBurst();
        FireBurst(burst);
    }
}

void ClientSpawningBehaviour::FireBurst(const BurstData& burst) {
    if (burst.ClientSpecsList.empty()) return;
    RunningBurst running;
    running.Specs = burst.ClientSpecsList;
    running.NextSpawnTime = _elapsed;
    _runningBursts.push_back(std::move(running));
    // Hands out the first client in the same tick instead of waiting for the next one.
    RunBursts();
}

void ClientSpawningBehaviour::RunBursts() {
    // Whole milliseconds, as the delay between two clients of a burst.
    const float delay = std::trunc(_burstSpawnInterval * 1000.f) / 1000.f;
    for (size_t i = 0; i < _runningBursts.size();) {
        // Spawning may stop (and clear the running bursts) inside a spawn.
        while (i < _runningBursts.size() && _runningBursts[i].Next < _runningBursts[i].Specs.size() &&
               _runningBursts[i].NextSpawnTime <= _elapsed) {
            RunningBurst& burst = _runningBursts[i];
            // A copy, because a spawn that stops spawning clears the running bursts and would
            // leave a reference dangling. For the same reason the burst's position and time are
            // advanced before the call.
            const ClientSpecs spec = burst.Specs[burst.Next++];
            burst.NextSpawnTime += delay;
            SpawnClient(spec);
        }
        if (i >= _runningBursts.size()) break;
        if (_runningBursts[i].Next >= _runningBursts[i].Specs.size()) {
            // The next burst moves into position i, so i stays as it is.
            _runningBursts.erase(_runningBursts.begin() + static_cast<long>(i));
        } else {
            ++i;
        }
    }
}

void ClientSpawningBehaviour::InvokeSpawnAction(const ClientSpecs& specs) {
    // Without an action no client is created, yet Limited still counts the client as spawned.
    if (!_spawnAction) return;
    try {
        _spawnAction(specs);
    } catch (const std::exception& e) {
        engine::Log::Error("Client of spawn time " + std::to_string(specs.SpawnTime) +
                           " could not be created: " + engine::DescribeException(e));
    } catch (...) {
        engine::Log::Error("Client of spawn time " + std::to_string(specs.SpawnTime) +
                           " could not be created: " + engine::DescribeCurrentException());
    }
}

// The step RunBursts calls for each client; Limited overrides it to count.
void ClientSpawningBehaviour::SpawnClient(const ClientSpecs& specs) {
    InvokeSpawnAction(specs);
}

void ClientSpawningBehaviour::StopSpawning() {
    if (!_isSpawning) return;
    _isSpawning = false;
    // Drops the clients of started bursts that have not spawned yet. The scheduled burst remains
    // set, but TickSchedule does not fire it while spawning is off.
    _runningBursts.clear();
}

bool ClientSpawningBehaviour::CanOfferSecondChance() const {
    return !_missedClientSpawnIndices.empty() || !_secondChanceSpecs.empty();
}

std::vector<ClientSpecs> ClientSpawningBehaviour::MissedSpecs() const {
    std::vector<ClientSpecs> specs;
    // Also keeps the modulo below from dividing by zero.
    if (_firstChanceSpecs.empty()) return specs;
    // Spawn indices count every client of the level, over all loops; a client of a later loop
    // stands for the client record it was made from.
    const int n = static_cast<int>(_firstChanceSpecs.size());
    for (int index : _missedClientSpawnIndices) {
        if (index < 0) continue;
        // With five records, spawn index 7 is the third client of the second loop and stands for
        // record 2.
        specs.push_back(_firstChanceSpecs[static_cast<size_t>(index % n)]);
    }
    return specs;
}

// Prepares the bursts without starting them; no burst is scheduled until HandleSecondChance. The
// missed indices stay, as Timed reads them again for its bonus time.
void ClientSpawningBehaviour::SetupSecondChance() {
    _elapsed = 0;
    _burstIndex = 0;
    _currentLoop = 0;
    _currentBursts.clear();
    _runningBursts.clear();
    // Second-chance records take precedence; the missed clients return only when there are none.
    if (!_secondChanceSpecs.empty()) {
        _currentBursts = BuildBursts(_secondChanceSpecs);
        return;
    }
    const std::vector<ClientSpecs> missed = MissedSpecs();
    for (size_t i = 0; i < missed.size(); ++i) {
        BurstData burst;
        // Each client waits for the interval of the one before it. Missed clients with two, one
        // and three services come after 8, 14 and 8 seconds.
        burst.Cooldown = i == 0 ? SpawnTimeIncreaseByService : SecondChanceInterval(missed[i - 1]);
        burst.ClientSpecsList.push_back(missed[i]);
        _currentBursts.push_back(std::move(burst));
    }
}

void ClientSpawningBehaviour::HandleSecondChance() {
    _isSpawning = true;
    // The clock and burst index were reset by SetupSecondChance, so this picks the first of the
    // new bursts.
    ScheduleNextBurst();
}

bool ClientSpawningBehaviour::SpecsEqual(const ClientSpawningBehaviour& other) const {
    return SpecListsEqual(_firstChanceSpecs, other._firstChanceSpecs) &&
           SpecListsEqual(_secondChanceSpecs, other._secondChanceSpecs) &&
           _burstSpawnInterval == other._burstSpawnInterval && _timeBetweenLoops == other._timeBetweenLoops;
}

bool ClientSpawningBehaviour::Equals(const ClientSpawningBehaviour& other) const {
    return this == &other || SpecsEqual(other);
}

// Timed

Timed::Timed(std::vector<ClientSpecs> firstChanceSpecs, std::vector<ClientSpecs> secondChanceSpecs,
             float burstSpawnInterval, float timeBetweenLoops, float duration, float secondChanceBonusTime)
    : ClientSpawningBehaviour(std::move(firstChanceSpecs), std::move(secondChanceSpecs), burstSpawnInterval,
                              timeBetweenLoops),
      _duration(duration),
      _secondChanceBonusTime(secondChanceBonusTime) {}

void Timed::Setup(SpawnAction spawnAction) {
    ClientSpawningBehaviour::Setup(std::move(spawnAction));
    _finished = false;
    _totalDuration = _duration;
    // Rounded up, so a started second counts as a whole one: 90.5 s shows 91.
    _remainingSeconds = static_cast<int>(std::ceil(_duration));
}

void Timed::Tick(float deltaTime) {
    // Runs before the end check, so a burst that falls due in the last tick still starts.
    TickSchedule(deltaTime);
    const int remaining = std::max(0, static_cast<int>(std::ceil(_totalDuration - Elapsed())));
    // Listeners hear of whole-second changes only, not of each tick.
    if (remaining != _remainingSeconds) {
        _remainingSeconds = remaining;
        OnRemainingSecondsChanged(remaining);
    }
    if (Elapsed() >= _totalDuration && !_finished) {
        // Set before the event goes out, so the end is announced once per run, until a second
        // chance clears it.
        _finished = true;
        StopSpawning();
        if (auto* events = ServiceLocator::GameServices::GetService<IEventManager>())
            events->DispatchEvent(Events::TimeEndedEvent());
    }
}

void Timed::SetupSecondChance() {
    // Must run first, since the count below reads the bursts it builds.
    ClientSpawningBehaviour::SetupSecondChance();
    int clients = 0;
    for (const auto& burst : CurrentBursts()) clients += static_cast<int>(burst.ClientSpecsList.size());
    _totalSecondChanceBonusClients = clients;
    float bonus = _secondChanceBonusTime;
    for (const auto& spec : MissedSpecs()) bonus += static_cast<float>(SecondChanceInterval(spec));
    _totalSecondChanceBonusTime = bonus;
    // The clock restarts at zero, so unused seconds are carried over. A bonus of 20 s, missed
    // clients with one and two services and 3 s left give 20 + 8 + 14 + 3 = 45 s.
    _totalDuration = _totalSecondChanceBonusTime + static_cast<float>(_remainingSeconds);
}

void Timed::HandleSecondChance() {
    ClientSpawningBehaviour::HandleSecondChance();
    _finished = false;
    _remainingSeconds = static_cast<int>(std::ceil(_totalDuration));
    // Announced at once, so listeners need not wait for the next change of second.
    OnRemainingSecondsChanged(_remainingSeconds);
}

bool Timed::Equals(const ClientSpawningBehaviour& other) const {
    if (this == &other) return true;
    // A schedule of another kind fails the cast and is never equal, even with the same records.
    const auto* timed = dynamic_cast<const Timed*>(&other);
    return timed && SpecsEqual(other) && _duration == timed->_duration &&
           _secondChanceBonusTime == timed->_secondChanceBonusTime;
}

// Limited

Limited::Limited(std::vector<ClientSpecs> firstChanceSpecs, std::vector<ClientSpecs> secondChanceSpecs,
                 float burstSpawnInterval, float timeBetweenLoops, int maxClients,
                 int secondChanceBonusClients)
    : ClientSpawningBehaviour(std::move(firstChanceSpecs), std::move(secondChanceSpecs), burstSpawnInterval,
                              timeBetweenLoops),
      _maxClients(maxClients),
      _secondChanceBonusClients(secondChanceBonusClients) {}

void Limited::Setup(SpawnAction spawnAction) {
    ClientSpawningBehaviour::Setup(std::move(spawnAction));
    _remainingClients = _maxClients;
}

void Limited::SpawnClient(const ClientSpecs& specs) {
    // The action runs before the count drops, so during it the count still includes this client.
    InvokeSpawnAction(specs);
    _remainingClients = std::max(0, _remainingClients - 1);
    OnRemainingClientsChanged(_remainingClients);
    // Stopping also ends the burst in progress: with three clients remaining, a burst of five
    // spawns three.
    if (_remainingClients == 0 && IsSpawning()) StopSpawning();
}

void Limited::SetupSecondChance() {
    ClientSpawningBehaviour::SetupSecondChance();
    _totalSecondChanceBonusClients = ClientCount(CurrentBursts());
    // The new allowance is exactly the clients in the rebuilt bursts, so spawning ends after one
    // pass instead of looping.
    _remainingClients = _totalSecondChanceBonusClients;
}

void Limited::HandleSecondChance() {
    ClientSpawningBehaviour::HandleSecondChance();
    // Tells listeners the new count, which SetupSecondChance set silently.
    OnRemainingClientsChanged(_remainingClients);
}

bool Limited::Equals(const ClientSpawningBehaviour& other) const {
    if (this == &other) return true;
    const auto* limited = dynamic_cast<const Limited*>(&other);
    return limited && SpecsEqual(other) && _maxClients == limited->_maxClients &&
           _secondChanceBonusClients == limited->_secondChanceBonusClients;
}

}  // namespace Voredude::Gameplay::Clients
