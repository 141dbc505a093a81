/*
 * Tracks progress towards a level's goal and creates the client spawning that a level end calls
 * for. Setup clears the progress and starts listening, either to a signal of the player or to the
 * event bus; each change updates the count and runs CheckFulfilled, which raises OnFulfilled.
 * Dispose stops the listening but leaves the last count readable.
 */
#include "level/rules/objectives/Goals.h"

#include "core/GameServices.h"
#include "core/IEventManager.h"
#include "level/rules/clients/ClientSpawningBehaviour.h"
#include "level/rules/events/ClientPetEvents.h"
#include "level/rules/player/Player.h"

namespace Voredude::Gameplay::Goals {

void Goal::Setup(Playing::Player* player) {
    _wasFulfilledEventInvoked = false;
    _player = player;
}

void Goal::CheckFulfilled() {
    if (_wasFulfilledEventInvoked || !WasFulfilled()) return;
    // Set before the signal is raised, so a handler that triggers another check cannot raise it a
    // second time.
    _wasFulfilledEventInvoked = true;
    OnFulfilled(this);
}

void PlayerCountGoal::Setup(Playing::Player* player) {
    Goal::Setup(player);
    _current = 0;
    // Comes before the null check, so a Setup without a player also drops the connection to the
    // previous one.
    _connection.Disconnect();
    if (!player) return;
    _connection = PlayerSignal(*player).Connect([this](int, int current) {
        // The count follows the signal alone and stays 0 until the first change, even if the
        // player already holds something.
        _current = current;
        CheckFulfilled();
    });
}

void PlayerCountGoal::Dispose() {
    _connection.Disconnect();
}

bool PlayerCountGoal::WasFulfilled() const {
    // With a player the live value decides. For a target of 50 and a player already at 60 this is
    // true right after Setup, yet OnFulfilled waits for the next change.
    return Player() ? PlayerValue(*Player()) >= _target : _current >= _target;
}

engine::Signal<int, int>& PlayerCountGoal::OnValueChanged() {
    // Without a player, callers still get a valid signal to connect to, but it is not carried over
    // to a player set later.
    return Player() ? PlayerSignal(*Player()) : _noPlayer;
}

engine::Signal<int, int>& EarnCoins::PlayerSignal(Playing::Player& player) const {
    return player.OnCoinsChanged;
}
int EarnCoins::PlayerValue(const Playing::Player& player) const {
    return player.TotalCoins();
}
engine::Signal<int, int>& EarnSmiles::PlayerSignal(Playing::Player& player) const {
    return player.OnSmilesChanged;
}
int EarnSmiles::PlayerValue(const Playing::Player& player) const {
    return player.Smiles();
}
engine::Signal<int, int>& EarnHearts::PlayerSignal(Playing::Player& player) const {
    return player.OnHeartsChanged;
}
int EarnHearts::PlayerValue(const Playing::Player& player) const {
    return player.Hearts();
}

ServeClients::~ServeClients() {
    Dispose();
}

void ServeClients::Setup(Playing::Player* player) {
    Goal::Setup(player);
    _clientsServed = 0;
    // A repeated Setup restarts the count but must not add a second listener, which would count
    // each client twice.
    if (_listening) return;
    if (auto* events = ServiceLocator::GameServices::GetService<IEventManager>()) {
        events->AddEventListener<Events::ServiceFinishedEvent>(this, &ServeClients::HandleServiceFinished);
        // Set only once the listener is added, so a Setup without an event manager can be retried.
        _listening = true;
    }
}

void ServeClients::Dispose() {
    if (!_listening) return;
    _listening = false;
    if (auto* events = ServiceLocator::GameServices::GetService<IEventManager>())
        events->RemoveEventListener<Events::ServiceFinishedEvent>(this, &ServeClients::HandleServiceFinished);
}

void ServeClients::HandleServiceFinished(Events::ServiceFinishedEvent*) {
    ++_clientsServed;
    CheckFulfilled();
}

std::shared_ptr<Clients::ClientSpawningBehaviour> LevelEndByTime::CreateClientSpawningBehaviour(
    const ClientList& bursts, const ClientList& secondChanceBursts, float burstSpawnInterval,
    float timeBetweenLoops) const {
    return std::make_shared<Clients::Timed>(bursts, secondChanceBursts, burstSpawnInterval, timeBetweenLoops,
                                            static_cast<float>(FirstChance),
                                            static_cast<float>(SecondChance));
}

std::shared_ptr<Clients::ClientSpawningBehaviour> LevelEndByClients::CreateClientSpawningBehaviour(
    const ClientList& bursts, const ClientList& secondChanceBursts, float burstSpawnInterval,
    float timeBetweenLoops) const {
    return std::make_shared<Clients::Limited>(bursts, secondChanceBursts, burstSpawnInterval,
                                              timeBetweenLoops, FirstChance, SecondChance);
}

}  // namespace Voredude::Gameplay::Goals
