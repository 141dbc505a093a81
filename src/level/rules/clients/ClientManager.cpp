/*
 * Keeps the live clients of a level and drives them from creation to destruction. Setup supplies
 * the stations, pet factory and loaded data, Begin hooks CreateClient into the level's spawning
 * and starts listening on the event bus, and Tick then advances clients, the send-away queue and
 * the spawning. Client signals and bus events lead back into handlers that check out, boost,
 * record or destroy clients. The client list, controller map and connection map are keyed by the
 * same raw pointers, so creation and destruction must keep them in step. Stop ends spawning but
 * leaves the clients alive, and DestroyAllClients belongs before Dispose, which drops the pet
 * factory.
 */
#include "level/rules/clients/ClientManager.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>

#include "content/BundleResources.h"
#include "content/IRemoteConfigService.h"
#include "core/GameServices.h"
#include "core/IEventManager.h"
#include "core/navigation/IGrounded.h"
#include "core/navigation/PathFollower.h"
#include "core/utilities/CollectionExtensions.h"
#include "economy/boosters/BoosterEvents.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/scene/GameObject.h"
#include "level/carrying/Carrier.h"
#include "level/controller/SoundEffects.h"
#include "level/pets/Pet.h"
#include "level/pets/effects/MovementEffects.h"
#include "level/pets/effects/PatienceEffects.h"
#include "level/rules/clients/Client.h"
#include "level/rules/clients/ClientController.h"
#include "level/rules/clients/ClientPatience.h"
#include "level/rules/clients/ClientSpawningBehaviour.h"
#include "level/rules/events/ClientPetEvents.h"
#include "level/rules/events/LevelEvents.h"
#include "level/rules/levels/LevelState.h"
#include "level/rules/pets/IPetFactory.h"

namespace Voredude::Gameplay::Clients {

using ZizivodiVuruv::AssetBundleSimplified::BundleResources;

namespace {

IEventManager* Bus() {
    return ServiceLocator::GameServices::GetService<IEventManager>();
}

Navigation::PositionInSurface PositionOf(Navigation::IGrounded* grounded) {
    return grounded != nullptr ? grounded->GetPositionInSurface() : Navigation::PositionInSurface{};
}

}  // namespace

// Sets the default reference first, so a later SetShopMechanic from the scene replaces it.
ClientManager::ClientManager() {
    _shopMechanic.SetReference(DefaultShopMechanic());
}

// Repeats the call in OnDestroy for an object that dies without it. The _listening flag makes the
// second call do nothing.
ClientManager::~ClientManager() {
    Listen(false);
}

void ClientManager::OnDestroy() {
    Listen(false);
}

// Both a missing asset and an exception end as null. Setup still completes then, and the failure
// shows again when CreateClient throws for want of templates.
std::shared_ptr<ClientManagerData> ClientManager::LoadData() {
    ClientManagerData::RegisterAssetType();
    try {
        auto data = BundleResources::LoadAsset<ClientManagerData>(ClientManagerData::BundleName,
                                                                  ClientManagerData::AssetName);
        if (!data)
            engine::Log::Error(std::string("[ClientManager] No '") + ClientManagerData::AssetName +
                               "' in bundle '" + ClientManagerData::BundleName + "': no client can come");
        return data;
    } catch (const std::exception& e) {
        engine::Log::Error(std::string("[ClientManager] Couldn't load '") + ClientManagerData::AssetName +
                           "' of bundle '" + ClientManagerData::BundleName + "': " + e.what());
        return nullptr;
    }
}

// No service, an empty value and a bad record all give none, which leaves the templates' values in
// force. The catch covers JSON syntax errors as well as the range and type errors of FromJson.
std::optional<ClientRemoteData> ClientManager::ReadRemoteData() {
    auto* remote = ServiceLocator::GameServices::GetService<RemoteConfig::IRemoteConfigService>();
    if (remote == nullptr) return std::nullopt;
    const std::string text = remote->GetRemoteValue(ClientRemoteData::RemoteKey);
    if (text.empty()) return std::nullopt;
    try {
        return ClientRemoteData::FromJson(nlohmann::json::parse(text));
    } catch (const std::exception& e) {
        // The templates' own values are kept.
        engine::Log::Error(std::string("[ClientManager] Remote value '") + ClientRemoteData::RemoteKey +
                           "' is not a client record: " + e.what());
        return std::nullopt;
    }
}

// The stations and the factory are kept as plain pointers and not owned, so they must outlive
// their use here. Data and remote record are read once per Setup; a remote value that changes
// later is not seen until the next one.
void ClientManager::Setup(Pets::IPetFactory* petFactory, Workstations::ICheckOutStation* checkOut,
                          Workstations::ICheckInStation* checkIn, IObjectContainer* petContainerStorage,
                          Workstations::IShopStation* shop) {
    _data = LoadData();
    _remoteData = ReadRemoteData();
    _petFactory = petFactory;
    _checkOut = checkOut;
    _checkIn = checkIn;
    _petContainerStorage = petContainerStorage;
    _shop = shop;
    _shopMechanic.Mechanic();
}

void ClientManager::Begin(const Levels::LevelState& level, bool isPatienceEnabled) {
    _spawning = level.ClientSpawningBehaviour();
    if (_spawning != nullptr) {
        // The callback captures this, so the manager must outlive the spawning's use of it.
        _spawning->Setup(
            [this](const Levels::RemoteSerialization::ClientSpecs& specs) { CreateClient(specs); });
    } else {
        engine::Log::Error("[ClientManager] The level has no client spawning: no client will come");
    }
    _isPatienceEnabled = isPatienceEnabled;
    _servedClients = 0;
    _createdClients = 0;
    _isSpawning = true;
    // Listening starts after the counters are reset, so a service finished from here on counts
    // from 0. A second Begin without Stop does not register twice.
    Listen(true);
}

void ClientManager::Tick(float deltaTime) {
    // Works on a copy because a client's tick can raise OnLeft, and DestroyClient then erases from
    // _clients during the loop.
    const std::vector<Client*> clients = _clients;
    for (Client* client : clients) {
        // A client destroyed earlier in this same pass is still in the copy; its pointer must not
        // be used.
        if (std::find(_clients.begin(), _clients.end(), client) == _clients.end()) continue;
        client->Tick(deltaTime);
        // The client may have been destroyed by its own tick just above. ControllerOf uses the
        // pointer only as a map key and then finds nothing, so the pointer is not followed.
        if (ClientController* controller = ControllerOf(client)) controller->Tick(deltaTime);
    }
    TickSendAway(deltaTime);
    if (_isSpawning && !_isSpawningPaused && _spawning != nullptr) {
        // Comparing before and after the spawning's tick catches the moment the remaining time
        // crosses the threshold. With a threshold of 30, going from 30.01 to 29.99 boosts the
        // clients already checking out; those that start later are boosted in
        // HandlePetReadyToLeave.
        const bool boostedBefore = ShouldBoostCheckOut();
        _spawning->Tick(deltaTime);
        if (ShouldBoostCheckOut() && !boostedBefore) {
            for (Client* client : std::vector<Client*>(_clients))
                if (client->IsCheckingOut()) BoostCheckOut(client);
        }
    }
}

// Clients stay in the list and can still be ticked or sent away. _servedClients is kept for
// reading after the level and is reset by Begin, while the profit multiplier returns to 1, so a
// booster for the next level must be set after this call.
void ClientManager::Stop() {
    _isSpawning = false;
    _isSpawningPaused = false;
    _spawning = nullptr;
    _createdClients = 0;
    _boosterProfitMultiplier = 1;
    for (auto& [client, controller] : _controllers) controller->CancelReturnIfPending();
    Listen(false);
}

// After this DestroyClient can no longer hand pets back to the factory, so clients should be
// destroyed first.
void ClientManager::Dispose() {
    _data.reset();
    _petFactory = nullptr;
    _checkIn = nullptr;
    _checkOut = nullptr;
}

const std::vector<int>& ClientManager::MissedClientSpawnIndices() const {
    // A static empty list lets the method return a reference even when no level is running.
    static const std::vector<int> none;
    return _spawning != nullptr ? _spawning->MissedClientSpawnIndices() : none;
}

void ClientManager::Listen(bool listen) {
    // The flag changes only once a bus is found, so a call made without a bus can be repeated
    // later. The add and remove lists must match: a listener left behind would keep pointing at
    // this object after its death.
    if (listen == _listening) return;
    IEventManager* bus = Bus();
    if (bus == nullptr) return;
    _listening = listen;
    if (listen) {
        bus->AddEventListener<Events::PetReadyToLeaveEvent>(this, &ClientManager::HandlePetReadyToLeave);
        bus->AddEventListener<Events::PauseClientSpawningEvent>(this, &ClientManager::HandlePause);
        bus->AddEventListener<Events::UnPauseClientSpawningEvent>(this, &ClientManager::HandleUnPause);
        bus->AddEventListener<Events::ServiceFinishedEvent>(this, &ClientManager::HandleServiceFinished);
        bus->AddEventListener<Events::GoalFulfilledEvent>(this, &ClientManager::HandleGoalFulfilled);
        bus->AddEventListener<Events::SecondChanceAcceptedEvent>(this,
                                                                 &ClientManager::HandleSecondChanceAccepted);
        bus->AddEventListener<Events::SecondChanceOfferedEvent>(this,
                                                                &ClientManager::HandleSecondChanceOffered);
        bus->AddEventListener<Boosters::Events::DoubleProfitBoosterEvent>(
            this, &ClientManager::HandleDoubleProfitBooster);
    } else {
        bus->RemoveEventListener<Events::PetReadyToLeaveEvent>(this, &ClientManager::HandlePetReadyToLeave);
        bus->RemoveEventListener<Events::PauseClientSpawningEvent>(this, &ClientManager::HandlePause);
        bus->RemoveEventListener<Events::UnPauseClientSpawningEvent>(this, &ClientManager::HandleUnPause);
        bus->RemoveEventListener<Events::ServiceFinishedEvent>(this, &ClientManager::HandleServiceFinished);
        bus->RemoveEventListener<Events::GoalFulfilledEvent>(this, &ClientManager::HandleGoalFulfilled);
        bus->RemoveEventListener<Events::SecondChanceAcceptedEvent>(
            this, &ClientManager::HandleSecondChanceAccepted);
        bus->RemoveEventListener<Events::SecondChanceOfferedEvent>(this,
                                                                   &ClientManager::HandleSecondChanceOffered);
        bus->RemoveEventListener<Boosters::Events::DoubleProfitBoosterEvent>(
            this, &ClientManager::HandleDoubleProfitBooster);
    }
}

// A rejected value leaves the earlier multiplier in place. The isfinite test is needed because NaN
// is not less than 1 and would pass the second test. The factor reaches clients only through
// CreateClient, so those already in the shop keep theirs.
void ClientManager::HandleDoubleProfitBooster(Boosters::Events::DoubleProfitBoosterEvent* event) {
    if (event == nullptr) return;
    const float multiplier = event->ProfitMultiplier();
    // A factor below 1 would take coins from what the clients pay.
    if (!std::isfinite(multiplier) || multiplier < 1.f) {
        engine::Log::Error("[ClientManager] Profit multiplier " + std::to_string(multiplier) +
                           " is not a factor of 1 or more; the clients keep " +
                           std::to_string(_boosterProfitMultiplier));
        return;
    }
    _boosterProfitMultiplier = multiplier;
}

// Clients ----------------------------------------------------------------------------------------

void ClientManager::CreateClient(const Levels::RemoteSerialization::ClientSpecs& specs) {
    // These checks come before anything is made, so they can throw without cleaning up.
    if (_petFactory == nullptr) throw std::runtime_error("The client manager has no pet factory");
    if (!_data || _data->ClientTemplates.empty())
        throw std::runtime_error("The client manager has no client templates");
    const Navigation::PositionInSurface storeExit = PositionOf(_storeExit);

    // The pet is made first and outside the try. From here on each failure goes through the catch,
    // which gives the pet back.
    Pets::PetSpawnSpec pet = _petFactory->CreatePet(
        storeExit.Position, const_cast<Pets::PetBreed*>(specs.PetBreed), specs.PetServices);
    engine::GameObject* object = nullptr;
    Client* client = nullptr;
    try {
        if (pet.Pet == nullptr) throw std::runtime_error("The pet factory made no pet for the client");
        const ClientTemplate chosen = Utilities::CollectionExtensions::GetRandom(_data->ClientTemplates);
        object = engine::GameObject::Create(chosen.Name, &GetGameObject());
        object->SetPosition(storeExit.Position);
        object->AddComponent<Carrier>();
        object->AddComponent<ClientPatience>();
        object->AddComponent<Navigation::PathFollower>();
        object->AddComponent<ClientSoundEffects>();
        client = object->AddComponent<Client>();
        client->SetData(chosen.Data);
        client->SetRemoteData(_remoteData);
        // Passes the number of clients created so far, so the first client of a level gets 0. The
        // count rises only at the end, so a failed creation uses up no number.
        client->Setup(_createdClients, specs.WillShop, _boosterProfitMultiplier);
        client->SetPet(pet);

        // The connections are scoped: erasing the map entry disconnects all three handlers at
        // once.
        auto& connections = _clientConnections[client];
        connections.emplace_back(client->OnLeft.Connect([this](Client* c) { DestroyClient(c); }));
        connections.emplace_back(client->OnLeaving.Connect([this](Client* c) { HandleClientLeaving(c); }));
        connections.emplace_back(
            client->OnSurfaceChanged.Connect([this](Client* c) { HandleSurfaceChanged(c); }));
        if (!_isPatienceEnabled)
            client->AddStatusEffect(std::make_shared<StatusEffects::PatienceDrainingFrozen>());

        auto* controllerObject = engine::GameObject::Create(_data->ControllerTemplate, object);
        auto* controller = controllerObject->AddComponent<ClientController>();
        controller->Setup(client, _checkIn, _checkOut, _despawnPoint, _storeExit, _returnPosition, _shop,
                          _petContainerStorage, _shopMechanic.Mechanic());
        // Registered before CheckIn so that handlers triggered by it can already find the client
        // and its controller. CheckIn itself is inside the try, so its failure is undone too.
        _clients.push_back(client);
        _controllers[client] = controller;
        controller->CheckIn();
    } catch (...) {
        // Nothing of the half-made client stays: its pet goes with it.
        if (client != nullptr) {
            // Connections go first, so signals raised while the client is taken apart no longer
            // reach this manager. Erasing is harmless when the failure came before the client was
            // registered.
            _clientConnections.erase(client);
            _controllers.erase(client);
            std::erase(_clients, client);
            client->Dispose();
        }
        if (object != nullptr) engine::GameObject::Destroy(object);
        _petFactory->DestroyPet(pet);
        throw;
    }
    ++_createdClients;
    if (IEventManager* bus = Bus()) bus->DispatchEvent(Events::ClientSpawnedEvent(client));
}

void ClientManager::DestroyClient(Client* client) {
    // Ignores null and clients no longer in the list, so a repeated call does not free anything
    // twice.
    if (client == nullptr || std::find(_clients.begin(), _clients.end(), client) == _clients.end()) return;
    // The pet spec is read from the client, so this must happen while the client still exists.
    if (_petFactory != nullptr) _petFactory->DestroyPet(client->PetSpec());
    _clientConnections.erase(client);
    std::erase(_clients, client);
    // Without this the next send-away step could use a destroyed client.
    std::erase(_sendAwayQueue, client);
    if (auto found = _controllers.find(client); found != _controllers.end()) {
        found->second->Dispose();
        _controllers.erase(found);
    }
    client->Dispose();
    engine::GameObject::Destroy(&client->GetGameObject());
}

void ClientManager::DestroyAllClients() {
    // Emptied up front, so no client is sent away while the rest are destroyed. The loop below
    // ends because each call removes the client it was given.
    _sendAwayQueue.clear();
    while (!_clients.empty()) DestroyClient(_clients.back());
}

ClientController* ClientManager::ControllerOf(Client* client) const {
    auto found = _controllers.find(client);
    return found != _controllers.end() ? found->second : nullptr;
}

// True for an empty list as well, so no clients counts as all going away.
bool ClientManager::AllClientsGoingAway() const {
    return std::all_of(_clients.begin(), _clients.end(), [](Client* c) { return c->IsGoingAway(); });
}

// A level without a timer, or no spawning at all, makes the cast give null and the answer false.
// The limit is inclusive: exactly 30 seconds left already boosts at the default threshold.
bool ClientManager::ShouldBoostCheckOut() const {
    auto* timed = dynamic_cast<const Timed*>(_spawning);
    return timed != nullptr && timed->RemainingTime() <= _boostTimeThreshold;
}

void ClientManager::BoostCheckOut(Client* client) {
    // One bonus per client: the threshold crossing and the pet-ready event can both ask for it.
    if (client->HasStatusEffect<StatusEffects::SpeedBonus>()) return;
    client->AddStatusEffect(std::make_shared<StatusEffects::SpeedBonus>(_checkOutSpeedBonus));
}

void ClientManager::HandleClientLeaving(Client* client) {
    // Clients are over only when both hold: the spawning can bring no more, and everyone present
    // is going away. If spawning is still open, an emptying shop announces nothing.
    if (_spawning != nullptr && !(_spawning->IsSpawning() && _spawning->CanSpawnMoreClientsInternal()) &&
        AllClientsGoingAway()) {
        if (IEventManager* bus = Bus()) bus->DispatchEvent<Events::ClientsOverEvent>();
    }
    // _spawning is tested again because a listener to the event above may call Stop, which clears
    // it.
    if (client->IsLeavingImpatiently() && _spawning != nullptr)
        _spawning->AddMissedIndex(client->SpawnIndex());
}

// Runs on each surface change until the client has entered; the EnteredPetShop test keeps the
// event to one per client. Without a shop entrance set, no client is marked as entered.
void ClientManager::HandleSurfaceChanged(Client* client) {
    if (client->IsLeaving() || client->EnteredPetShop() || _shopEnterPosition == nullptr) return;
    const engine::Vector3 offset =
        client->GetGameObject().Position() - _shopEnterPosition->GetPositionInSurface().Position;
    // Compares squares and so needs no root. With a tolerance of 1, an offset of (0.6, 0, 0.6)
    // gives 0.72 and enters, while (0.8, 0, 0.8) gives 1.28 and does not.
    const float squared = offset.x * offset.x + offset.y * offset.y + offset.z * offset.z;
    if (squared > _entranceTolerance * _entranceTolerance) return;
    client->EnterPetShop();
    if (IEventManager* bus = Bus()) bus->DispatchEvent<Events::ClientEnteredPetShopEvent>();
}

// Send-away --------------------------------------------------------------------------------------

void ClientManager::SendAllClientsAwayAsync() {
    // Without loaded data the interval is 0.5 seconds, kept as 500 ms. Calling this again rebuilds
    // the queue from the present clients and starts over, with the first one sent at once.
    const float interval = _data ? _data->SendOwnerToPickupInterval : 0.5f;
    _sendAwayDelayMs = static_cast<int>(interval * 1000.f);
    _sendAwayQueue.assign(_clients.rbegin(), _clients.rend());
    _sendAwayWait = 0;
    SendNextClientAway();
}

void ClientManager::SendNextClientAway() {
    // Time overrun is carried over. At 0.5 seconds per client, a frame of 1.2 takes the wait from
    // 0.5 to -0.7, so two clients go (-0.2, then 0.3) and the loop stops. An interval of 0 sends
    // everybody in one call.
    while (!_sendAwayQueue.empty() && _sendAwayWait <= 0) {
        Client* client = _sendAwayQueue.front();
        // Taken off the queue before it is sent, so a client destroyed by the sending is not met
        // again.
        _sendAwayQueue.erase(_sendAwayQueue.begin());
        ClientController* controller = ControllerOf(client);
        if (controller == nullptr) {
            engine::Log::Error("Couldn't find controller for client '" + client->Name() + "'");
            // Skips without adding to the wait, so the next client goes in its place at once.
            continue;
        }
        try {
            controller->SendClientAway();
        } catch (const std::exception& e) {
            // One failure is only logged, so the others still get sent. The wait below is added
            // all the same.
            engine::Log::Error("[ClientManager] Sending '" + client->Name() + "' away failed: " + e.what());
        }
        _sendAwayWait += static_cast<float>(_sendAwayDelayMs) / 1000.f;
    }
}

void ClientManager::TickSendAway(float deltaTime) {
    if (_sendAwayQueue.empty()) return;
    _sendAwayWait -= deltaTime;
    SendNextClientAway();
}

// Events -----------------------------------------------------------------------------------------

void ClientManager::HandlePetReadyToLeave(Events::PetReadyToLeaveEvent* event) {
    // Finds the owner by comparing pet pointers; a pet whose owner is already gone is ignored.
    auto owner = std::find_if(_clients.begin(), _clients.end(),
                              [pet = event->Pet()](Client* c) { return c->Pet() == pet; });
    if (owner == _clients.end()) return;
    // Boosts before the check-out starts, so the bonus is on the client from its first step there.
    if (ShouldBoostCheckOut()) BoostCheckOut(*owner);
    if (ClientController* controller = ControllerOf(*owner)) controller->CheckOutAsync();
}

void ClientManager::HandlePause(Events::PauseClientSpawningEvent*) {
    // While paused, Tick leaves the spawning unticked, but clients and the send-away go on. The
    // boost crossing is not tested either, as it sits in the same branch.
    _isSpawningPaused = true;
}

void ClientManager::HandleUnPause(Events::UnPauseClientSpawningEvent*) {
    _isSpawningPaused = false;
}

void ClientManager::HandleServiceFinished(Events::ServiceFinishedEvent*) {
    ++_servedClients;
}

void ClientManager::HandleGoalFulfilled(Events::GoalFulfilledEvent*) {
    // Only new arrivals stop. The clients present finish their visit, and HandleClientLeaving can
    // then announce the end.
    if (_spawning != nullptr && _spawning->IsSpawning()) _spawning->StopSpawning();
}

void ClientManager::HandleSecondChanceOffered(Events::SecondChanceOfferedEvent*) {
    // Offer and acceptance are passed to the spawning as two separate steps. Both need the level
    // still running, since Stop clears the spawning and removes these listeners.
    if (_spawning != nullptr) _spawning->SetupSecondChance();
}

void ClientManager::HandleSecondChanceAccepted(Events::SecondChanceAcceptedEvent*) {
    if (_spawning != nullptr) _spawning->HandleSecondChance();
}

}  // namespace Voredude::Gameplay::Clients
