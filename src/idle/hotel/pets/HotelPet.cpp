/*
 * Steers one hotel guest through a state machine: SetRoaming, Hide and Call pick a state, and the
 * states move the guest back through SetDestination. SetContainer picks a state too, whenever the
 * guest is taken up or put down. Until Setup has built the machine, those state changes are
 * skipped. Status effects form a separate layer that answers the check-out and treat questions.
 * Check-out requests and given treats leave as events on the event bus, so nothing here depends on
 * who handles them.
 */
#include "idle/hotel/pets/HotelPet.h"

#include "core/GameServices.h"
#include "core/IEventManager.h"
#include "core/navigation/ICanMove.h"
#include "core/navigation/PathFollower.h"
#include "core/utilities/MathExtensions.h"
#include "idle/hotel/HotelEffects.h"
#include "idle/hotel/HotelEvents.h"
#include "level/carrying/IObjectCarrier.h"

namespace Voredude::Idle::Hotel::Pets {

namespace {
constexpr float kSamePlace = 0.01f;
}

// The component exists from construction because Tick and the effect queries use it without a null
// check, also before Setup.
HotelPet::HotelPet() : _statusEffects(std::make_unique<StatusEffects::StatusEffectsComponent>(this)) {}
HotelPet::~HotelPet() = default;

// The current parent is remembered as home, so this must run while the guest stands in the scene
// and not in a container. The waypoints and hiding spots are handed over before those states can
// be entered, since their Enter already uses them.
void HotelPet::Setup(const PetIdentity& identity, std::vector<Navigation::IGrounded*> waypoints,
                     std::vector<Navigation::IGrounded*> hidingSpots) {
    _identity = identity;
    _home = GetGameObject().Parent();
    _movement = GetComponent<Navigation::PathFollower>();
    _statusEffects = std::make_unique<StatusEffects::StatusEffectsComponent>(this);
    _ownedStates = HotelPetStateFactory::CreateStates(*this);
    _states.clear();
    // The machine gets plain pointers while _ownedStates keeps the ownership, so the owned states
    // must live as long as the machine.
    for (auto& state : _ownedStates) _states.push_back(state.get());
    _stateMachine = std::make_unique<Utilities::StateMachine<HotelPetState>>(_states);
    if (auto* roaming = GetState<Roaming>()) roaming->SetWaypoints(std::move(waypoints));
    if (auto* hiding = GetState<Hiding>()) hiding->SetHidingSpots(std::move(hidingSpots));
    _stateMachine->SetState<Idle>();
}

void HotelPet::Tick(float deltaTime) {
    _statusEffects->Tick(deltaTime);
    if (_stateMachine) _stateMachine->Tick(deltaTime);
}

void HotelPet::SetRoaming() {
    if (_stateMachine) _stateMachine->SetState<Roaming>();
}

void HotelPet::Hide() {
    if (_stateMachine) _stateMachine->SetState<Hiding>();
}

void HotelPet::Call(const Navigation::PositionInSurface& position) {
    if (!_stateMachine) return;
    // The destination goes in before the switch, because Returning::Enter sends the guest there at
    // once.
    if (auto* returning = GetState<Returning>()) returning->SetDestination(position);
    _stateMachine->SetState<Returning>();
}

void HotelPet::RequestCheckout() {
    if (auto* bus = ServiceLocator::GameServices::GetService<IEventManager>())
        bus->DispatchEvent(CheckOutRequestedEvent(this));
}

// A standing guest is compared by its own place, a walking one by the end of its path. States may
// therefore repeat the same target every second without restarting the walk.
void HotelPet::SetDestination(const Navigation::PositionInSurface& target) {
    if (!_movement) return;
    if (!_movement->HasPath()) {
        if (Utilities::VectorExtensions::IsNear(GetGameObject().Position(), target.Position, kSamePlace))
            return;
    } else if (Utilities::VectorExtensions::IsNear(_movement->CurrentDestination().Position, target.Position,
                                                   kSamePlace)) {
        return;
    }
    _movement->SetDestination(target);
}

bool HotelPet::CanBeCheckedOut() const {
    return _statusEffects->HasEffect<CanCheckOut>();
}
bool HotelPet::IsCheckingOut() const {
    return _statusEffects->HasEffect<CheckingOut>();
}
bool HotelPet::IsDesiringTreat() const {
    return _statusEffects->HasEffect<DesiringTreatEffect>();
}
bool HotelPet::IsHiding() const {
    return dynamic_cast<Hiding*>(State()) != nullptr;
}
bool HotelPet::IsMoving() const {
    return _movement && _movement->HasPath();
}

bool HotelPet::IsInteractable() {
    auto* state = State();
    return state && state->IsInteractable();
}

void HotelPet::Interact() {
    // The state reacts first, so a roaming guest's check-out request goes out before the treat.
    // Whether a treat is wanted is read only afterwards.
    if (auto* state = State()) state->HandleInteracted();
    if (IsDesiringTreat()) HandleTreatGiven();
    OnInteracted.Emit();
}

void HotelPet::HandleTreatGiven() {
    // The event goes out before the effect is removed, so a handler that runs during the dispatch
    // still sees a guest desiring its treat. The effect ends even without an event bus.
    if (auto* bus = ServiceLocator::GameServices::GetService<IEventManager>())
        bus->DispatchEvent(HotelTreatGivenEvent(this));
    _statusEffects->Remove<DesiringTreatEffect>();
}

Navigation::Surface* HotelPet::GetSurface() {
    // A cast from null gives null, so this also covers a guest that has no movement yet.
    auto* grounded = dynamic_cast<Navigation::IGrounded*>(_movement);
    return grounded ? grounded->GetSurface() : nullptr;
}

Navigation::PositionInSurface HotelPet::GetPositionInSurface() {
    auto* grounded = dynamic_cast<Navigation::IGrounded*>(_movement);
    if (grounded) return grounded->GetPositionInSurface();
    return {nullptr, GetGameObject().Position()};
}

void HotelPet::SetContainer(Gameplay::IHasObject* container) {
    Gameplay::IHasObject* previous = _container;
    _container = container;
    auto& object = GetGameObject();
    if (container) {
        if (auto* attach = container->AttachPosition()) {
            object.SetParent(attach, false);
            object.SetLocalPosition({0, 0, 0});
            object.SetRotation(0);
        }
        if (_stateMachine) {
            // A carrier means the guest is on the move with someone; a container of another kind
            // just holds it still.
            if (dynamic_cast<Gameplay::IObjectCarrier*>(container))
                _stateMachine->SetState<Carried>();
            else
                _stateMachine->SetState<Idle>();
        }
    } else {
        object.SetParent(_home, true);
        object.SetRotation(0);
        // The cast gives null when there was no previous holder or it was no carrier; the guest
        // then isn't moved to a carrier's place.
        if (auto* carrier = dynamic_cast<Gameplay::IObjectCarrier*>(previous)) {
            // Put down where the carrier stands, on its surface.
            if (auto* follower = carrier->transform().GetComponent<Navigation::PathFollower>())
                object.SetPosition(follower->GetPositionInSurface().Position);
        }
        // Roaming comes after the new position is set, because entering it picks a waypoint away
        // from where the guest stands.
        if (_stateMachine) _stateMachine->SetState<Roaming>();
    }
    // Emitted last, so listeners find the new container, parent and state in place.
    OnContainerChanged.Emit(previous, container);
}

}  // namespace Voredude::Idle::Hotel::Pets
