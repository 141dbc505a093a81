/*
 * Declares the steps of a client's visit as small classes over a few bases. Walks in a queue build
 * on MovingToClientStation, services on ClientServiceState, cheers on WaitingAnimation, and the
 * remaining steps directly on ClientState. A service also implements the interface through which
 * its station talks back, so the station is handed the state and not the client. Targets are
 * public raw pointers or positions that must be set before Enter, which is where most of them are
 * first read.
 */
#pragma once
// The 18 states of a client. The client's step operations give a state its target right
// before switching to it; a state whose target is missing logs and leaves the client Idle.
#include <memory>
#include <string>
#include <vector>

#include "core/navigation/PositionInSurface.h"
#include "level/rules/clients/states/ClientState.h"
#include "level/stations/shop/ShopStation.h"
#include "level/workstations/StationInterfaces.h"

namespace Voredude::Gameplay {
// Only pointers to these types appear here, so their full definitions are left to the source file.
class IHasObject;
class IObjectContainer;
class IReservable;
}  // namespace Voredude::Gameplay

namespace Voredude::Gameplay::Clients::States {

// The resting state, with no behaviour added here. The other states fall back to it through GoIdle
// when a target is missing or their work is done.
class Idle : public ClientState {
public:
    using ClientState::ClientState;
};

// Walks to the client's place in the check-in line and keeps that place only if CheckingIn comes
// next.
class MovingToCheckIn : public MovingToClientStation {
public:
    using MovingToClientStation::MovingToClientStation;
    // Not owned. While it is null no queue is joined or left, because the lookup then finds none.
    Workstations::ICheckInStation* Station = nullptr;

protected:
    bool JoinQueue() override;
    void HandlePathFinished() override;
    void LeaveQueue() override;
    bool IsOwnService(const ClientState* next) const override;
};

// The same walk for the check-out line, with CheckingOut as the service that keeps the place.
class MovingToCheckOut : public MovingToClientStation {
public:
    using MovingToClientStation::MovingToClientStation;
    Workstations::ICheckOutStation* Station = nullptr;

protected:
    bool JoinQueue() override;
    void HandlePathFinished() override;
    void LeaveQueue() override;
    bool IsOwnService(const ClientState* next) const override;
};

// The same walk for the shop, but this one checks its station on entry and goes idle without one.
class MovingToShop : public MovingToClientStation {
public:
    using MovingToClientStation::MovingToClientStation;
    Workstations::IShopStation* Station = nullptr;

    void Enter() override;
    // True only while the client still wants to shop; the meter itself is borrowed from Shopping.
    bool ShowServiceMeter() const override;

protected:
    bool JoinQueue() override;
    void HandlePathFinished() override;
    void LeaveQueue() override;
    bool IsOwnService(const ClientState* next) const override;
};

// Passed to the station as ICanCheckIn, which reads the pet's data from it and reports the start
// and end of the check-in.
class CheckingIn : public ClientServiceState, public Workstations::ICanCheckIn {
public:
    using ClientServiceState::ClientServiceState;
    Workstations::ICheckInStation* Station = nullptr;

    IInteractable* OtherInteractable() const override;
    // ICanCheckIn
    ICarriableObject* CarriedPetContainer() const override;
    Pets::PetSpawnSpec PetSpec() const override;
    void HandleCheckInStarted() override;
    void HandleCheckInFinished(IReservable* container) override;

protected:
    void AskStation() override;
    void LeaveQueue() override;
};

// The check-out counterpart; its end brings a multiplier that goes into the client's payment.
class CheckingOut : public ClientServiceState, public Workstations::ICanCheckOut {
public:
    using ClientServiceState::ClientServiceState;
    Workstations::ICheckOutStation* Station = nullptr;

    IInteractable* OtherInteractable() const override;
    Pets::PetSpawnSpec PetSpec() const override;
    bool HasBegunCheckingOut() const override { return HasBegunService(); }
    void HandleCheckoutStarted() override;
    void HandleCheckOutFinished(float smilePayMultiplier) override;

protected:
    void AskStation() override;
    void LeaveQueue() override;
};

// Besides serving the client, this state is the meter override for the walking and storing states,
// which fetch it from the client before shopping has begun.
class Shopping : public ClientServiceState, public Stations::ICanShop {
public:
    using ClientServiceState::ClientServiceState;
    Workstations::IShopStation* Station = nullptr;

    IInteractable* OtherInteractable() const override;
    bool ShowServiceMeter() const override { return true; }
    void HandleShoppingStarted() override;
    void HandleShoppingFinished(int bill) override;

protected:
    void AskStation() override;
    void LeaveQueue() override;
};

// Walks to the reserved container and hands the pet over on arrival, with the client sped up from
// here on.
class DroppingOffPet : public ClientState {
public:
    using ClientState::ClientState;
    IReservable* Container = nullptr;

    void Enter() override;
    void Tick(float deltaTime) override;
};

// Walks to the storage and then asks the client to store its container there.
class MovingToPetContainerStorage : public ClientState {
public:
    using ClientState::ClientState;
    IObjectContainer* Storage = nullptr;

    void Enter() override;
    void Tick(float deltaTime) override;
    bool ShowServiceMeter() const override;
};

// Hands the container over once the client stands at the storage and still carries it.
class StoringPetContainer : public ClientState {
public:
    using ClientState::ClientState;
    IObjectContainer* Storage = nullptr;

    void Enter() override;
    void Tick(float deltaTime) override;
    bool ShowServiceMeter() const override;
};

class Leaving : public ClientState {
public:
    using ClientState::ClientState;
    // Read once on entry, so a later change does not redirect a walk under way.
    Navigation::PositionInSurface Position;

    void Enter() override;
    void Tick(float deltaTime) override;
};

class Returning : public ClientState {
public:
    // How close the client must come to its pet to take it.
    static constexpr float PickUpDistance = 0.5f;

    using ClientState::ClientState;
    // Only the destination of the walk. The pick-up is decided by the distance to the pet itself,
    // wherever it is by then.
    Navigation::PositionInSurface Position;

    void Enter() override;
    void Tick(float deltaTime) override;
};

// Looks up its own target on entry instead of being given one, from where the client's pet is at
// that moment.
class MovingToPickupSpot : public ClientState {
public:
    using ClientState::ClientState;

    void Enter() override;
    void Tick(float deltaTime) override;
    // Where the pet waits: the holder of its carriable container, else its own holder.
    IHasObject* ChosenContainer() const { return _container; }
    // Static, so the spot can be worked out without entering the state; null means there is none.
    static IHasObject* FindPickupSpot(Client& client);

private:
    // Chosen once on entry, so the client picks up from the very spot it walked to even if the
    // pet's holder changes on the way.
    IHasObject* _container = nullptr;
    // True only after a walk has been ordered. Without it, Tick would take a client that has no
    // path for one that has arrived.
    bool _walking = false;
};

// Has no Tick: it either takes the pet on entry or logs the failure and goes idle.
class PickingUpPet : public ClientState {
public:
    using ClientState::ClientState;
    IHasObject* Container = nullptr;

    void Enter() override;
};

// The three cheers differ only in their animation id; the pause and the timing come from
// WaitingAnimation.
class JumpingCheer : public WaitingAnimation {
public:
    using WaitingAnimation::WaitingAnimation;
    std::string AnimationId() const override;
};

class ThumbsUpCheer : public WaitingAnimation {
public:
    using WaitingAnimation::WaitingAnimation;
    std::string AnimationId() const override;
};

class DancingCheer : public WaitingAnimation {
public:
    using WaitingAnimation::WaitingAnimation;
    std::string AnimationId() const override;
};

}  // namespace Voredude::Gameplay::Clients::States

namespace Voredude::Gameplay::Clients {

class ClientStateFactory {
public:
    // The client's 18 states in their fixed order: Idle, CheckingIn, DroppingOffPet,
    // CheckingOut, PickingUpPet, Returning, Leaving, Shopping, MovingToPickupSpot,
    // WaitingAnimation, JumpingCheer, ThumbsUpCheer, DancingCheer, StoringPetContainer,
    // MovingToPetContainerStorage, MovingToCheckIn, MovingToCheckOut, MovingToShop.
    static std::vector<std::unique_ptr<ClientState>> CreateStates(Client& client);
};

}  // namespace Voredude::Gameplay::Clients
