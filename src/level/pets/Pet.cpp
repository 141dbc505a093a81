/*
 * Runs a pet's life in a level by tying together its state machine, patience meter, services,
 * status effects and current holder. Setup wires the components' signals to the handlers here;
 * from then on Tick drives states, effects and patience, and the handlers turn what they report
 * into state switches, effects and game events. Holders report a move through
 * HandleContainerChanged, which attaches the pet to its new place and picks the matching state. A
 * wish service adds a timer of its own, armed when the wish becomes current and disarmed when it
 * is fulfilled. Setup needs a breed with a size, and Dispose cuts the connections again.
 */
#include "level/pets/Pet.h"

#include <stdexcept>

#include "core/GameServices.h"
#include "core/IEventManager.h"
#include "core/TypeName.h"
#include "core/navigation/ICanMove.h"
#include "core/utilities/MathExtensions.h"
#include "engine/core/Log.h"
#include "level/equipment/Item.h"
#include "level/pets/PetWishMissedEvent.h"
#include "level/pets/StandIns.h"
#include "level/pets/effects/BoosterHandlers.h"
#include "level/pets/effects/Markers.h"
#include "level/pets/effects/PatienceEffects.h"
#include "level/rules/events/ClientPetEvents.h"
#include "level/rules/pets/PetBreed.h"
#include "level/rules/pets/PetPatience.h"
#include "level/rules/pets/PetType.h"
#include "level/rules/pets/services/IServiceable.h"
#include "level/rules/pets/states/PetStateFactory.h"
#include "level/rules/pets/states/PetStates.h"

namespace Voredude::Gameplay::Pets {

namespace {

using Voredude::Gameplay::StatusEffects::CheckedOut;
using Voredude::Gameplay::StatusEffects::Escaped;

// Within this distance the pet counts as already there.
constexpr float DestinationTolerance = 0.01f;

// One event object per class for all pets, refilled before each dispatch. A listener that
// makes another pet raise the same event during the dispatch must not leave the outer
// listeners looking at that other pet, so the earlier pet is put back afterwards.
template <typename TEvent>
void DispatchShared(TEvent& shared, Pet* pet) {
    auto* events = ServiceLocator::GameServices::GetService<IEventManager>();
    if (events == nullptr) return;
    // If a listener for pet A makes pet B raise the same event, the inner call finds A here, shows
    // B to the listeners and puts A back before the outer dispatch goes on.
    Pet* earlier = shared.Pet();
    shared.Setup(pet);
    try {
        events->DispatchEvent(shared);
    } catch (...) {
        // A throwing listener must not leave the shared event pointing at this pet, so the earlier
        // one is restored before the exception travels on.
        shared.Setup(earlier);
        throw;
    }
    shared.Setup(earlier);
}

Events::PetAnxiousEvent& SharedAnxiousEvent() {
    static Events::PetAnxiousEvent event;
    return event;
}
Events::PetPatienceExhaustedEvent& SharedPatienceExhaustedEvent() {
    static Events::PetPatienceExhaustedEvent event;
    return event;
}
Events::PetWishMissedEvent& SharedWishMissedEvent() {
    static Events::PetWishMissedEvent event;
    return event;
}

// Takes a temporary built for this one call, so nested dispatches need no restoring here, unlike
// the shared events.
void Dispatch(KVEvent&& event) {
    if (auto* events = ServiceLocator::GameServices::GetService<IEventManager>())
        events->DispatchEvent(event);
}

bool IsNear(const engine::Vector3& a, const engine::Vector3& b) {
    return Utilities::VectorExtensions::IsNear(a, b, DestinationTolerance);
}

// The holder interface itself gives no access to a scene object, so the cast goes across to
// Behaviour; a holder that is not one, or null, yields null.
engine::GameObject* SceneObjectOf(IHasObject* holder) {
    if (auto* behaviour = dynamic_cast<engine::Behaviour*>(holder)) return &behaviour->GetGameObject();
    return nullptr;
}

}  // namespace

// The state machine is created while _states is still empty; Setup fills the list before it
// selects the first state.
Pet::Pet()
    : _stateMachine(std::make_unique<Utilities::StateMachine<States::PetState>>(_states)),
      _statusEffects(std::make_unique<Voredude::StatusEffects::StatusEffectsComponent>(this)) {}

Pet::~Pet() = default;

template <typename TState>
bool Pet::IsInState() const {
    // Also true for a class derived from TState, and false while no state is set, since casting
    // null gives null.
    return dynamic_cast<TState*>(_stateMachine->State()) != nullptr;
}

void Pet::Setup(const std::vector<const ServiceType*>& services, const PetAppearance& appearance) {
    const std::string name = GetGameObject().Name();
    // The breed and size checks come before anything is changed, as patience needs the size's base
    // value further down.
    if (_breed == nullptr) throw std::runtime_error("Pet '" + name + "' has no breed");
    if (_breed->Size() == nullptr) {
        throw std::runtime_error("Pet '" + name + "' of breed '" + _breed->BreedName() + "' has no size");
    }

    // _ownedStates keeps the states alive, while _states holds plain pointers to the same objects
    // in the same order.
    _ownedStates = States::PetStateFactory::CreateStates(*this);
    _states.clear();
    for (auto& state : _ownedStates) _states.push_back(state.get());

    _appearance = appearance;

    _patience = GetComponent<PetPatience>();
    if (_patience == nullptr) {
        throw std::runtime_error("Pet '" + name + "' of breed '" + _breed->BreedName() +
                                 "' has no PetPatience");
    }
    // Handlers that capture this are kept in _connections, so Dispose can cut them together.
    _connections.emplace_back(_patience->OnOutOfPatience().Connect([this] { HandleOutOfPatience(); }));
    // A pet waiting in a container first jumps out and only then runs: its owner hears of the
    // escape when the running begins (not at the switch that only hands over to the jump), and
    // once per escape: hiding and coming out again, or jumping out of a hiding spot, is the same
    // escape until the pet is caught or brought back.
    _connections.emplace_back(_stateMachine->OnStateChanged.Connect([this](States::PetState*,
                                                                           States::PetState* next) {
        if (_escapeAnnounced || !dynamic_cast<States::Escaping*>(next) || _stateMachine->HasPendingSwitch())
            return;
        _escapeAnnounced = true;
        OnEscaped.Emit(this);
    }));
    // Being caught ends the escape, so the next run is announced to the owner again.
    _connections.emplace_back(OnContained.Connect([this](Pet*) { _escapeAnnounced = false; }));
    _connections.emplace_back(_patience->OnPatienceLevelChanged().Connect(
        [this](int index) { HandlePatienceLevelChanged(index); }));
    // The meter receives plain pointers; the breed goes on owning the levels.
    std::vector<PetPatienceLevel*> levels;
    for (const auto& level : _breed->PatienceLevels()) levels.push_back(level.get());
    _patience->Setup(_breed->Size()->BasePatience(), levels);

    _services = GetComponent<IServiceable>();
    if (_services == nullptr) {
        throw std::runtime_error("Pet '" + name + "' of breed '" + _breed->BreedName() +
                                 "' has no pet services");
    }
    _connections.emplace_back(_services->OnServiceFinished().Connect(
        [this](const ServiceType* service, bool heart) { HandleServiceFinished(service, heart); }));
    _connections.emplace_back(_services->OnCurrentServiceChanged().Connect(
        [this](const ServiceType* service) { HandleCurrentServiceChanged(service); }));
    // May announce the first service at once: the subscriptions come first.
    _services->Setup(services, *_patience);

    // May be null for a pet that cannot move; the methods that use it check for that.
    _movement = GetComponent<ICanMove>();

    // The first state is entered only now, with patience, services and movement already in place.
    _stateMachine->SetState<States::Waiting>();

    _backToTheStationHandler = std::make_unique<StatusEffects::BackToTheStationHandler>(*this);
    _petHappyHandler = std::make_unique<StatusEffects::PetHappyHandler>(*this);

    // Raised last, so listeners meet a pet that is completely set up.
    OnSetup.Emit();
}

// Patience has its turn last, after the state and the effects have made their changes for this
// tick.
void Pet::Tick(float deltaTime) {
    _stateMachine->Tick(deltaTime);
    _statusEffects->Tick(deltaTime);
    if (_patience != nullptr) _patience->Tick(deltaTime);
}

void Pet::Dispose() {
    // Leaving goes first, while the connections still exist, so that the holder lets go of the pet
    // and the container change is still announced normally.
    if (IsInContainer()) LeaveContainer();
    if (_backToTheStationHandler) _backToTheStationHandler->Dispose();
    if (_petHappyHandler) _petHappyHandler->Dispose();
    DisarmWish();
    // DisarmWish does not cover this connection, which belongs to a wish that has already run out.
    _pendingWishMissed.Disconnect();
    _connections.clear();
}

void Pet::TeleportToOriginalContainer() {
    if (_originalContainer != nullptr) _originalContainer->StorePet(this);
}

void Pet::LeaveContainer() {
    if (_container == nullptr) return;
    // _container still names the holder during Remove; the call after it clears the field,
    // detaches the object and selects the state.
    _container->Remove(this);
    HandleContainerChanged(nullptr);
}

void Pet::SetBusy(bool isBusy) {
    if (isBusy) {
        _stateMachine->SetState<States::Busy>();
    } else {
        _stateMachine->SetState<States::Waiting>();
    }
}

// Sends the pet back to its owner at the given position. The position is stored in the state
// before the switch, so the state has its goal when it is entered.
void Pet::Call(const Navigation::PositionInSurface& position) {
    auto* returning = _stateMachine->GetState<States::ReturningToOwner>();
    if (returning == nullptr) {
        engine::Log::Error("State '" + TypeName<States::ReturningToOwner>() + "' not found");
        return;
    }
    returning->SetPosition(position);
    _stateMachine->SetState(returning);
}

// May be called repeatedly with the same goal without restarting the walk. A moving pet is
// compared by its destination, not by where it stands, so a pet passing the requested spot on its
// way elsewhere is still redirected. A goal 0.005 away from the current destination lies within
// the 0.01 tolerance and changes nothing.
void Pet::SetDestination(const Navigation::PositionInSurface& position) {
    if (_movement == nullptr) return;
    if (!_movement->HasPath()) {
        if (IsNear(GetGameObject().Position(), position.Position)) return;
    } else if (IsNear(_movement->CurrentDestination().Position, position.Position)) {
        return;
    }
    _movement->SetDestination(position);
}

void Pet::AddStatusEffect(std::shared_ptr<Voredude::StatusEffects::StatusEffect> effect) {
    if (!effect) return;
    // One effect per concrete class: a second Escaped is dropped and the first one stays.
    if (_statusEffects->HasEffect(std::type_index(typeid(*effect)))) return;
    _statusEffects->Add(std::move(effect));
}

void Pet::RemoveStatusEffect(Voredude::StatusEffects::StatusEffect* effect) {
    _statusEffects->Remove(effect);
}

bool Pet::IsInteractable() const {
    auto* state = _stateMachine->State();
    // Without a state, as before Setup, the answer is no.
    return state != nullptr && state->IsInteractable();
}

bool Pet::CanPerformTasksOn() const {
    auto* state = _stateMachine->State();
    return state != nullptr && state->CanBeWorkedOn();
}

bool Pet::NeedsAnyServices() const {
    return _services != nullptr && _services->NeedsAnyServices();
}

bool Pet::IsReturning() const {
    return IsInState<States::ReturningToOwner>();
}

bool Pet::IsEscaping() const {
    return IsInState<States::Escaping>();
}

Navigation::Surface* Pet::GetSurface() {
    // The movement component may also know the ground it is on. A flyer does, and answers with its
    // landing surface while in the air.
    auto* grounded = dynamic_cast<Navigation::IGrounded*>(_movement);
    return grounded != nullptr ? grounded->GetSurface() : nullptr;
}

Navigation::PositionInSurface Pet::GetPositionInSurface() {
    auto* grounded = dynamic_cast<Navigation::IGrounded*>(_movement);
    if (grounded != nullptr) return grounded->GetPositionInSurface();
    // With no grounded movement the position is still usable, but the surface is null.
    return {nullptr, GetGameObject().Position()};
}

bool Pet::IsMoving() const {
    return _movement != nullptr && _movement->HasPath();
}

PetType* Pet::Type() const {
    return _breed != nullptr ? _breed->Type() : nullptr;
}

PetSize* Pet::Size() const {
    return _breed != nullptr ? _breed->Size() : nullptr;
}

// Holders ---------------------------------------------------------------------------------

void Pet::HandleContainerChanged(IHasObject* container) {
    // Brings parent, position and state in line with the new holder. The fields are updated first,
    // so code run by the state switches and signals below already sees the new holder and can
    // still ask for the previous one.
    IHasObject* previous = _container;
    _previousContainer = previous;
    _container = container;
    engine::GameObject& self = GetGameObject();

    if (auto* objectContainer = dynamic_cast<IObjectContainer*>(container)) {
        self.SetParent(objectContainer->AttachPosition(), false);
        // A zero local position puts the pet exactly at the holder's attach point.
        self.SetLocalPosition({});
        self.SetRotation(0);
        _stateMachine->SetState<States::Waiting>();
    } else if (auto* carrier = dynamic_cast<IObjectCarrier*>(container)) {
        self.SetParent(carrier->AttachPosition(), false);
        self.SetLocalPosition({});
        self.SetRotation(0);
        // A carrier taking hold of an escaped pet ends the escape: the effect goes, patience is
        // given back as the breed defines, and OnContained lets a later escape be announced again.
        // This happens before the switch to Carried.
        if (HasStatusEffect<Escaped>()) {
            RemoveStatusEffect<Escaped>();
            if (_patience != nullptr && _breed != nullptr) {
                _patience->Restore(_breed->PatienceLevelsRestoredAfterContained());
            }
            OnContained.Emit(this);
        }
        _stateMachine->SetState<States::Carried>();
    } else if (container == nullptr) {
        self.SetParent(nullptr, true);
        self.SetRotation(0);
        // A pet that is already jumping, escaping or returning keeps that state, since Released
        // would interrupt it. From another state, such as Carried, it becomes Released.
        if (!IsInState<States::JumpingToGround>() && !IsEscaping() && !IsReturning()) {
            _stateMachine->SetState<States::Released>();
        }
    }
    // Sent after parent and state are settled, so listeners may query the pet.
    OnContainerChanged.Emit(previous, container);
}

bool Pet::CanBeTransferred(IHasObject* other, std::string& blockType) {
    blockType.clear();
    // No new holder means the pet is being let go, which is never blocked.
    if (other == nullptr) return true;
    if (auto* carrier = dynamic_cast<IObjectCarrier*>(other)) return CanBePickedUp(carrier, blockType);
    if (auto* container = dynamic_cast<IObjectContainer*>(other)) return CanBeStored(container, blockType);
    // A new kind of holder needs a branch here and in HandleContainerChanged, which would
    // otherwise record it without attaching the pet.
    throw std::logic_error("Unimplemented 'IHasObject' type: '" + TypeNameOf(*other) + "'");
}

bool Pet::CanBeStored(IObjectContainer* container, std::string& blockType) {
    // Cleared at the start so that a reason from an earlier check does not survive a successful
    // one.
    blockType.clear();
    engine::GameObject* object = SceneObjectOf(container);
    Entity* entity = object != nullptr ? object->GetComponent<Entity>() : nullptr;
    PetType* type = Type();
    // The type can refuse only when both sides are known; a container without an Entity, or a pet
    // without a type, is let through.
    if (entity != nullptr && type != nullptr && !type->CanInteractWith(*entity)) {
        blockType = "Generic";
        return false;
    }
    return true;
}

bool Pet::CanBePickedUp(IObjectCarrier* carrier, std::string& blockType) {
    blockType.clear();
    auto* state = _stateMachine->State();
    // The state has the first say, whoever the carrier is.
    if (state == nullptr || !state->CanBePickedUp()) {
        blockType = "Generic";
        return false;
    }
    // After checkout only a carrier whose object has an IPetOwner component may take the pet. A
    // null carrier is refused before it is dereferenced.
    if (HasStatusEffect<CheckedOut>() &&
        (carrier == nullptr || carrier->transform().GetComponent<StandIns::IPetOwner>() == nullptr)) {
        blockType = "Generic";
        return false;
    }
    return true;
}

// Items -------------------------------------------------------------------------------------

// A pet wants an item its type likes (the first of the type's desired item classes that is the
// item's exact class) when the service it waits for now is the one the item brings.
bool Pet::WantsItem(Item* item) {
    auto* type = item != nullptr ? Type() : nullptr;
    if (type == nullptr) return false;
    for (const auto& desired : type->DesiredItems()) {
        // The first class that matches settles the answer, later entries are not tried.
        if (!desired.IsClassOf(*item)) continue;
        // The null check on the current service matters: without it, a pet waiting for nothing
        // would accept an item whose service type is null.
        return _services != nullptr && _services->CurrentService() != nullptr &&
               _services->CurrentService() == item->GetServiceType();
    }
    return false;
}

// The item is eaten: a paid one serves the pet with its service at its price; it goes either way.
void Pet::GiveItem(Item* item) {
    if (item == nullptr) return;
    // Must run before the destruction below, because paid points into the same item.
    if (auto* paid = dynamic_cast<IPaid*>(item); paid != nullptr && _services != nullptr)
        _services->HandleServiced(paid->GetServiceType(), paid->ServiceCost());
    engine::GameObject::Destroy(&item->GetGameObject());
}

// Patience ------------------------------------------------------------------------------------

void Pet::HandlePatienceLevelChanged(int index) {
    (void)index;
    // The index is not needed, as the meter hands out the level object itself. An anxious level
    // raises the event each time it is reported.
    PetPatienceLevel* level = _patience != nullptr ? _patience->CurrentPatienceLevel() : nullptr;
    if (level != nullptr && level->IsAnxious()) DispatchShared(SharedAnxiousEvent(), this);
}

void Pet::HandleOutOfPatience() {
    // A level that is lost when patience runs out hears it before the pet runs.
    DispatchShared(SharedPatienceExhaustedEvent(), this);
    // Some pets may have no such state among theirs; they stay as they are and only the error is
    // logged.
    if (_stateMachine->GetState<States::Escaping>() == nullptr) {
        engine::Log::Error("Pet '" + GetGameObject().Name() + "' has no escaping state to run off in");
        return;
    }
    if (IsEscaping()) return;
    // The effect is added before the switch, so handlers of the state change already find it.
    // HandleContainerChanged later uses it to recognise a caught runaway.
    AddStatusEffect(std::make_shared<Escaped>());
    _stateMachine->SetState<States::Escaping>();
}

// Services ------------------------------------------------------------------------------------

void Pet::HandleCurrentServiceChanged(const ServiceType* service) {
    // Ordinary services run on the normal patience levels; only a wish gets a custom timer.
    if (service == nullptr || !service->IsWishService()) return;
    ArmWish();
}

// Starts the timer of the current wish. Old handlers are removed first, so one wish running out is
// not handled twice. The order of the two connections counts: the first handler skips the service,
// the second reports the missed wish.
void Pet::ArmWish() {
    DisarmWish();
    if (_patience == nullptr || _breed == nullptr) return;
    _patience->SetCustomPatienceLevel(_breed->CustomPatienceLevel());
    _customPatienceEnded =
        _patience->OnOutOfCustomPatience().Connect([this] { HandleCustomPatienceEnded(); });
    _wishMissed = _patience->OnOutOfCustomPatience().Connect([this] { HandleWishMissed(); });
}

// Leaves _pendingWishMissed alone, so arming the next wish cannot silence the report of the one
// just missed.
void Pet::DisarmWish() {
    _customPatienceEnded.Disconnect();
    _wishMissed.Disconnect();
}

void Pet::HandleCustomPatienceEnded() {
    // Each wish runs out once, so the handler removes itself before doing anything else.
    _customPatienceEnded.Disconnect();
    // The missed-wish handler of this wish still runs after the skip, even when the skip
    // makes a following wish current and arms new handlers.
    _pendingWishMissed = std::move(_wishMissed);
    // If wish A is skipped and wish B follows, B's arrival calls ArmWish, which disarms whatever
    // _wishMissed holds. A's connection has already been moved out, so A is still reported.
    if (_services != nullptr) _services->SkipService();
}

void Pet::HandleWishMissed() {
    // Also a one-time handler; cutting it first keeps a listener's reaction to the event from
    // running it again.
    _pendingWishMissed.Disconnect();
    DispatchShared(SharedWishMissedEvent(), this);
}

// Rewards a finished service with patience and then announces it. A wish restores all levels,
// another service only the current one. The events follow afterwards, so their listeners read the
// restored patience, and they are sent even for a pet without a patience meter.
void Pet::HandleServiceFinished(const ServiceType* service, bool awardedHeart) {
    if (_patience != nullptr) {
        if (service != nullptr && service->IsWishService()) {
            // Fulfilled in time: the wish's custom patience and its handlers end here.
            DisarmWish();
            _patience->RestoreAllLevels();
            // A wish that became current with this one's completion keeps its own timer.
            const ServiceType* current = _services != nullptr ? _services->CurrentService() : nullptr;
            // If finishing wish A made wish B current, B was armed on arrival and then lost its
            // handlers to the DisarmWish above, so it is armed again here.
            if (current != nullptr && current->IsWishService()) ArmWish();
        } else {
            _patience->RestoreCurrentLevel();
        }
    }
    Dispatch(Events::StationFinishedEvent(this, service));
    // The heart comes after the station event, so listeners learn of the finished service first.
    if (awardedHeart) Dispatch(Events::HeartEvent(this));
}

}  // namespace Voredude::Gameplay::Pets
