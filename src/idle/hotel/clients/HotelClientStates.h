#pragma once
// The states of a hotel client: standing still, queueing and checking its pet in at the desk
// (taps: the check-in), walking out of the scene, and fetching its pet at the check-out point.
#include <memory>
#include <vector>

#include "core/IState.h"
#include "core/navigation/IGrounded.h"
#include "engine/core/Signal.h"

namespace Voredude::Gameplay {
class Carrier;
}
namespace Voredude::Gameplay::Stations {
class IPetShopQueue;
}

namespace Voredude::Idle::Hotel::Clients {

class HotelClient;

class HotelClientState : public Utilities::IState {
public:
    explicit HotelClientState(HotelClient& client) : _client(&client) {}
    HotelClient& Client() const { return *_client; }
    void Enter() override {}
    void Exit() override {}
    void Tick(float) override {}
    virtual bool IsInteractable() const { return false; }
    virtual void HandleInteracted() {}

protected:
    HotelClient* _client;
};

class Idle final : public HotelClientState {
public:
    using HotelClientState::HotelClientState;
};

class CheckingIn final : public HotelClientState {
public:
    // The client stands at the head of the queue and waits for the player's tap.
    engine::Signal<> OnCheckInStarted;

    using HotelClientState::HotelClientState;
    void SetCheckInQueue(Gameplay::Stations::IPetShopQueue* queue) { _checkInQueue = queue; }
    void Enter() override;
    void Exit() override;
    bool IsInteractable() const override { return true; }
    void HandleInteracted() override;
    bool HasBegunCheckIn() const { return _hasBegunCheckIn; }
    bool ShouldCheckIn() const { return !_hasBegunCheckIn && _inFrontOfQueue; }
    // Begins the check-in at once, wherever the client stands (tutorials and tools).
    void RequestCheckIn();

private:
    void HandlePathFinished();

    Gameplay::Stations::IPetShopQueue* _checkInQueue = nullptr;
    bool _hasBegunCheckIn = false;
    bool _inFrontOfQueue = false;
    bool _joined = false;
    engine::ScopedConnection _pathFinished, _positionChanged, _firstOfQueue;
};

class Leaving final : public HotelClientState {
public:
    using HotelClientState::HotelClientState;
    void SetLeavePosition(Navigation::IGrounded* position) { _leavePosition = position; }
    void Enter() override;
    void Tick(float deltaTime) override;

private:
    Navigation::IGrounded* _leavePosition = nullptr;
    bool _left = false;
};

class CheckingOut final : public HotelClientState {
public:
    static constexpr float UpdateIntervalInSeconds = 1.0f;
    static constexpr float PickUpDistance = 0.5f;

    using HotelClientState::HotelClientState;
    void SetCheckOutPosition(Navigation::IGrounded* position) { _checkOutPosition = position; }
    void Enter() override;
    void Tick(float deltaTime) override;

private:
    Navigation::IGrounded* _checkOutPosition = nullptr;
    float _timeSinceLastDestinationUpdate = 0;
};

struct HotelClientStateFactory {
    // One of each state, in the order Idle, CheckingIn, Leaving, CheckingOut.
    static std::vector<std::unique_ptr<HotelClientState>> CreateStates(HotelClient& client);
};

}  // namespace Voredude::Idle::Hotel::Clients
