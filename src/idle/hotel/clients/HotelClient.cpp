/*
 * Joins a client's body (movement, carrier, tap collider) to a state machine that decides what it
 * does. The public orders hand a state its target and then switch to it, while queue news goes out
 * as signals that the states can listen to. Setup must come first, since it finds the components
 * and builds the states. `_pet` only remembers which pet the client deals with; whether it is in
 * the client's arms is asked of the carrier.
 */
#include "idle/hotel/clients/HotelClient.h"

#include "core/GameServices.h"
#include "core/IEventManager.h"
#include "core/navigation/ICanMove.h"
#include "core/navigation/PathFollower.h"
#include "engine/physics2d/Collider2D.h"
#include "idle/hotel/HotelEvents.h"
#include "idle/hotel/pets/HotelPet.h"
#include "level/carrying/Carrier.h"

namespace Voredude::Idle::Hotel::Clients {

HotelClient::HotelClient() = default;
HotelClient::~HotelClient() = default;

void HotelClient::Setup(const ClientIdentity& identity, Navigation::IGrounded* leavePosition) {
    _identity = identity;
    _movement = GetComponent<Navigation::PathFollower>();
    _carrier = GetComponent<Gameplay::Carrier>();
    _ownedStates = HotelClientStateFactory::CreateStates(*this);
    _states.clear();
    for (auto& state : _ownedStates) _states.push_back(state.get());
    _stateMachine = std::make_unique<Utilities::StateMachine<HotelClientState>>(_states);
    // Connected before the first state is set, so the collider follows the machine from the start:
    // taps land only in states that accept them.
    _stateChanged =
        _stateMachine->OnStateChanged.Connect([this](HotelClientState*, HotelClientState* current) {
            if (_collider) _collider->SetEnabled(current && current->IsInteractable());
        });
    if (auto* leaving = GetState<Leaving>()) leaving->SetLeavePosition(leavePosition);
    _stateMachine->SetState<Idle>();
}

void HotelClient::Tick(float deltaTime) {
    if (_stateMachine) _stateMachine->Tick(deltaTime);
}

void HotelClient::MoveToCheckIn(Pets::HotelPet* hotelPet, Gameplay::Stations::IPetShopQueue* checkInQueue) {
    _pet = hotelPet;
    if (_carrier && hotelPet) _carrier->Store(hotelPet);
    // The queue must be set before the switch, because CheckingIn reads it on entry and falls back
    // to Idle without one.
    if (auto* checkingIn = GetState<CheckingIn>()) checkingIn->SetCheckInQueue(checkInQueue);
    if (_stateMachine) _stateMachine->SetState<CheckingIn>();
}

void HotelClient::CheckIn() {
    // The pet jumps down where the client stands and starts roaming.
    if (_carrier) _carrier->Release();
    // The pet has to be out of the client's arms by now: a pet still carried when the client has
    // left is destroyed with it. `_pet` stays set, so the event can still name the guest.
    if (_stateMachine) _stateMachine->SetState<Leaving>();
    if (auto* bus = ServiceLocator::GameServices::GetService<IEventManager>())
        bus->DispatchEvent(CheckedInEvent(this, _pet));
}

void HotelClient::CheckOut(Pets::HotelPet* pet, Navigation::IGrounded* checkOutPoint) {
    _pet = pet;
    if (auto* checkingOut = GetState<CheckingOut>()) checkingOut->SetCheckOutPosition(checkOutPoint);
    if (_stateMachine) _stateMachine->SetState<CheckingOut>();
}

void HotelClient::Leave() {
    if (_stateMachine) _stateMachine->SetState<Leaving>();
}

bool HotelClient::IsCarryingPet() const {
    // `_pet` outlives the hand-over, so it proves nothing by itself; the carrier must hold that
    // same object.
    return _carrier && _pet && _carrier->Object() == static_cast<Gameplay::ICarriableObject*>(_pet);
}

void HotelClient::HandleQueuePositionUpdated(const PositionInQueue& position) {
    _positionInQueue = position;
    OnPositionInQueueChanged.Emit(position);
}

void HotelClient::HandleFirstInQueue() {
    OnFirstOfQueue.Emit();
}

void HotelClient::Interact() {
    if (auto* state = State()) state->HandleInteracted();
}

bool HotelClient::IsInteractable() {
    auto* state = State();
    return state && state->IsInteractable();
}

Navigation::Surface* HotelClient::GetSurface() {
    auto* grounded = dynamic_cast<Navigation::IGrounded*>(_movement);
    return grounded ? grounded->GetSurface() : nullptr;
}

Navigation::PositionInSurface HotelClient::GetPositionInSurface() {
    auto* grounded = dynamic_cast<Navigation::IGrounded*>(_movement);
    // Without a grounded movement there is no surface to give, only the object's own position.
    if (grounded) return grounded->GetPositionInSurface();
    return {nullptr, GetGameObject().Position()};
}

}  // namespace Voredude::Idle::Hotel::Clients
