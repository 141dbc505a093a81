#pragma once
// Runs a level's clients for the level controller: creates each client with its pet when the
// level's spawning asks, sends owners to the check-out when their pets are ready, speeds up
// the check-out near the end of a timed level, announces when no more clients will come,
// records the clients that left impatiently for the second chance, counts the served clients
// and sends everybody home at the end.
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "core/ModularMechanicReference.h"
#include "engine/core/Signal.h"
#include "engine/scene/Behaviour.h"
#include "level/controller/LevelManagers.h"
#include "level/rules/clients/ClientData.h"
#include "level/rules/clients/ClientManagerData.h"
#include "level/rules/clients/IClientProvider.h"
#include "level/rules/levels/LevelClientRecords.h"
#include "level/stations/FeatureSwitches.h"

namespace Voredude::Navigation {
class IGrounded;
}
namespace Voredude::Gameplay::Events {
class PetReadyToLeaveEvent;
class PauseClientSpawningEvent;
class UnPauseClientSpawningEvent;
class ServiceFinishedEvent;
class GoalFulfilledEvent;
class SecondChanceAcceptedEvent;
class SecondChanceOfferedEvent;
}  // namespace Voredude::Gameplay::Events

namespace Voredude::Boosters::Events {
class DoubleProfitBoosterEvent;
}

namespace Voredude::Gameplay::Clients {

class Client;
class ClientController;
class ClientSpawningBehaviour;

class ClientManager : public engine::Behaviour, public IClientManager, public IClientProvider {
public:
    // The shop switch the manager loads unless the scene names another.
    static ModularMechanicReference DefaultShopMechanic() { return {"modular-mechanic", "ShopMechanic"}; }

    ClientManager();
    ~ClientManager() override;

    // Designer fields of the scene.
    void SetStoreExit(Navigation::IGrounded* position) { _storeExit = position; }
    void SetReturnPosition(Navigation::IGrounded* position) { _returnPosition = position; }
    void SetShopEnterPosition(Navigation::IGrounded* position) { _shopEnterPosition = position; }
    void SetDespawnPoint(Navigation::IGrounded* position) { _despawnPoint = position; }
    void SetShopMechanic(ModularMechanicReference reference) {
        _shopMechanic.SetReference(std::move(reference));
    }
    void SetShopMechanic(ModularMechanic* mechanic) { _shopMechanic.Set(mechanic); }
    void SetCheckOutSpeedBonus(float bonus) { _checkOutSpeedBonus = bonus; }
    void SetBoostTimeThreshold(float seconds) { _boostTimeThreshold = seconds; }
    void SetEntranceTolerance(float distance) { _entranceTolerance = distance; }

    // IClientManager
    void Setup(Pets::IPetFactory* petFactory, Workstations::ICheckOutStation* checkOut,
               Workstations::ICheckInStation* checkIn, IObjectContainer* petContainerStorage,
               Workstations::IShopStation* shop) override;
    void Begin(const Levels::LevelState& level, bool isPatienceEnabled) override;
    void Tick(float deltaTime) override;
    void Stop() override;
    void Dispose() override;
    bool HasClients() const override { return !_clients.empty(); }
    void DestroyAllClients() override;
    void SendAllClientsAwayAsync() override;
    int ServedClients() const override { return _servedClients; }
    IClientProvider* ClientProvider() override { return this; }

    // IClientProvider: empty outside a level.
    const std::vector<int>& MissedClientSpawnIndices() const override;

    // The spawn action: one client with its pet. A failure leaves nothing behind (no client
    // without its pet, no pet without its client) and is thrown on to the schedule.
    void CreateClient(const Levels::RemoteSerialization::ClientSpecs& specs);
    void DestroyClient(Client* client);

    const std::vector<Client*>& Clients() const { return _clients; }
    ClientController* ControllerOf(Client* client) const;
    bool AllClientsGoingAway() const;
    bool ShouldBoostCheckOut() const;
    bool IsSpawning() const { return _isSpawning; }
    bool IsSpawningPaused() const { return _isSpawningPaused; }
    bool IsSendingAway() const { return !_sendAwayQueue.empty(); }
    int CreatedClients() const { return _createdClients; }
    const ClientManagerData* Data() const { return _data.get(); }
    const std::optional<ClientRemoteData>& RemoteData() const { return _remoteData; }
    ModularMechanic* ShopMechanic() const { return _shopMechanic.Mechanic(); }
    // Where its clients leave their pets' boxes.
    IObjectContainer* PetContainerStorage() const { return _petContainerStorage; }
    // The profit booster's factor for clients created from now on (also set by its event while
    // the level runs).
    void SetProfitMultiplier(float multiplier) { _boosterProfitMultiplier = multiplier; }

    // Loads "ClientManagerData" of the bundle "clients"; none (logged) when it is missing or bad.
    static std::shared_ptr<ClientManagerData> LoadData();
    // The remote "Client" record; none without a remote value, or (logged) with a bad one.
    static std::optional<ClientRemoteData> ReadRemoteData();

protected:
    void OnDestroy() override;

private:
    void Listen(bool listen);
    void HandlePetReadyToLeave(Events::PetReadyToLeaveEvent* event);
    void HandlePause(Events::PauseClientSpawningEvent*);
    void HandleUnPause(Events::UnPauseClientSpawningEvent*);
    void HandleServiceFinished(Events::ServiceFinishedEvent*);
    void HandleGoalFulfilled(Events::GoalFulfilledEvent*);
    void HandleSecondChanceAccepted(Events::SecondChanceAcceptedEvent*);
    void HandleSecondChanceOffered(Events::SecondChanceOfferedEvent*);
    void HandleDoubleProfitBooster(Boosters::Events::DoubleProfitBoosterEvent* event);
    void HandleClientLeaving(Client* client);
    void HandleSurfaceChanged(Client* client);
    void BoostCheckOut(Client* client);
    void TickSendAway(float deltaTime);
    void SendNextClientAway();

    // Designer fields.
    Navigation::IGrounded* _storeExit = nullptr;
    Navigation::IGrounded* _returnPosition = nullptr;
    Navigation::IGrounded* _shopEnterPosition = nullptr;
    Navigation::IGrounded* _despawnPoint = nullptr;
    Stations::FeatureSwitch _shopMechanic;
    float _checkOutSpeedBonus = 0.2f;
    float _boostTimeThreshold = 30;
    float _entranceTolerance = 1;

    std::shared_ptr<ClientManagerData> _data;
    std::optional<ClientRemoteData> _remoteData;
    Pets::IPetFactory* _petFactory = nullptr;
    Workstations::ICheckInStation* _checkIn = nullptr;
    Workstations::ICheckOutStation* _checkOut = nullptr;
    IObjectContainer* _petContainerStorage = nullptr;
    Workstations::IShopStation* _shop = nullptr;

    std::vector<Client*> _clients;
    std::map<Client*, ClientController*> _controllers;
    std::map<Client*, std::vector<engine::ScopedConnection>> _clientConnections;
    ClientSpawningBehaviour* _spawning = nullptr;
    bool _isSpawning = false;
    bool _isSpawningPaused = false;
    bool _isPatienceEnabled = true;
    bool _listening = false;
    int _servedClients = 0;
    int _createdClients = 0;
    float _boosterProfitMultiplier = 1;

    // The send-away in progress: the clients still to send, last created first, and the game
    // time left before the next one.
    std::vector<Client*> _sendAwayQueue;
    int _sendAwayDelayMs = 0;
    float _sendAwayWait = 0;
};

}  // namespace Voredude::Gameplay::Clients
