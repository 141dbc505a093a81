#pragma once
// The bases of a client's states: what each state tells the taps and the service meter, the
// service states' queue and patience protocol, the walks to a station's queue, and the timed
// celebrations.
#include <string>
#include <vector>

#include "core/IState.h"
#include "engine/core/Signal.h"
#include "level/stations/queues/PetShopQueue.h"

namespace Voredude {
class ICanMove;
}
namespace Voredude::Gameplay {
class IInteractable;
}

namespace Voredude::Gameplay::Clients {

class Client;
class ClientPatience;

// A service a client takes part in; the service meter shows it.
class IClientService {
public:
    virtual ~IClientService() = default;
    virtual bool HasBegunService() const = 0;
};

class ClientState : public Utilities::IState {
public:
    explicit ClientState(Client& client) : _client(client) {}

    void Enter() override {}
    void Exit() override {}
    void Tick(float deltaTime) override { (void)deltaTime; }

    // What a tap on the client means now (a client being served stands for its station).
    virtual IInteractable* OtherInteractable() const { return nullptr; }
    virtual bool IsInteractable() const { return false; }
    virtual bool ShowServiceMeter() const { return false; }
    virtual IClientService* OverrideServiceMeter() const { return _overrideServiceMeter; }
    virtual void SetOverrideServiceMeter(IClientService* service) { _overrideServiceMeter = service; }

    // The state's class name.
    std::string ToString() const;
    Client& Owner() const { return _client; }

protected:
    Client& _client;
    IClientService* _overrideServiceMeter = nullptr;
};

// A state in which the client waits in a station's queue to be served. Patience drains here
// and nowhere else.
class ClientServiceState : public ClientState, public IClientService {
public:
    engine::Signal<> OnServiceBegin;

    explicit ClientServiceState(Client& client) : ClientState(client) {}

    void Enter() override;
    void Exit() override;
    bool IsInteractable() const override { return _hasBegunService; }
    bool HasBegunService() const override { return _hasBegunService; }
    bool IsInFrontOfQueue() const { return _isInFrontOfQueue; }

    virtual void BeginService();

protected:
    // The station's own call: check-in, check-out or shop request.
    virtual void AskStation() = 0;
    virtual void LeaveQueue() = 0;
    void StopDraining();
    void StartDraining();

private:
    void HandlePositionChanged(const Stations::ICanQueue::PositionInQueue& position);
    void HandleFirstOfQueue();

    bool _hasBegunService = false;
    bool _isInFrontOfQueue = false;
    std::vector<engine::ScopedConnection> _connections;
};

// A walk to a station's queue; the arrival moves the client on to the station's service.
class MovingToClientStation : public ClientState {
public:
    explicit MovingToClientStation(Client& client) : ClientState(client) {}

    void Enter() override;
    void Exit() override;

protected:
    // Joins the station's queue; false when there is no station or no queue to join.
    virtual bool JoinQueue() = 0;
    virtual void LeaveQueue() = 0;
    // The service the walk leads to: the one state that keeps the place in the queue.
    virtual bool IsOwnService(const ClientState* next) const = 0;
    virtual void HandlePathFinished() = 0;

private:
    std::vector<engine::ScopedConnection> _connections;
};

// Plays an animation with the client's walking paused, then sends it to its pickup spot.
class WaitingAnimation : public ClientState {
public:
    explicit WaitingAnimation(Client& client) : ClientState(client) {}

    void Enter() override;
    void Tick(float deltaTime) override;
    virtual std::string AnimationId() const { return {}; }
    float RemainingTime() const { return _remainingTime; }

private:
    float _remainingTime = 0;
};

}  // namespace Voredude::Gameplay::Clients
