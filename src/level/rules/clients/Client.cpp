/*
 * Runs one customer through its visit, from carrying the pet in to taking it home. Setup binds the
 * sibling components, builds the states and their machine and must come first, since the step
 * methods switch nothing without a machine. A step method hands its target to a state and then
 * switches to it through SwitchTo, which holds back a switch asked for during another. The
 * hand-over and payment methods do the actual work of a step and end in a signal or a bus event,
 * to which the controller answers with the next step.
 */
#include "level/rules/clients/Client.h"

#include <utility>

#include "core/GameServices.h"
#include "core/IEventManager.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/scene/GameObject.h"
#include "level/carrying/Carrier.h"
#include "level/carrying/ICarriableObject.h"
#include "level/carrying/ICarriablePetContainer.h"
#include "level/carrying/IObjectContainer.h"
#include "level/carrying/IReservable.h"
#include "level/controller/SoundEffects.h"
#include "level/pets/Pet.h"
#include "level/pets/effects/Markers.h"
#include "level/pets/effects/PatienceEffects.h"
#include "level/rules/clients/ClientPatience.h"
#include "level/rules/clients/ClientPayment.h"
#include "level/rules/clients/states/ClientStates.h"
#include "level/rules/events/ClientPetEvents.h"
#include "level/rules/pets/services/IServiceable.h"

namespace Voredude::Gameplay::Clients {

using namespace States;
using StatusEffects::Angry;
using StatusEffects::Smiling;
using StatusEffects::WithOwner;

namespace {

// Shared by every client of the process and refilled before each dispatch: listeners copy
// what they keep.
Events::ServiceFinishedEvent& SharedServiceFinishedEvent() {
    static Events::ServiceFinishedEvent event;
    return event;
}
Events::ShoppingFinishedEvent& SharedShoppingFinishedEvent() {
    static Events::ShoppingFinishedEvent event;
    return event;
}

// Looked up again on each call and tested for null by the callers: without a bus the event is
// dropped and the client carries on.
IEventManager* Bus() {
    return ServiceLocator::GameServices::GetService<IEventManager>();
}

}  // namespace

// Starts with a data object of its own, because Data() and SetRemoteData dereference the pointer
// without a test, even when SetData was not called.
Client::Client() : _data(std::make_shared<ClientData>()) {}

Client::~Client() {
    // The other components may be gone already: only the subscriptions end here.
    _connections.clear();
}

void Client::OnDestroy() {
    Dispose();
}

void Client::SetRemoteData(const std::optional<ClientRemoteData>& remote) {
    // Written through the shared pointer, so the other clients that hold the same data see the
    // record too.
    _data->SetRemoteData(remote);
}

const std::string& Client::Name() const {
    return GetGameObject().Name();
}

void Client::Setup(int spawnIndex, bool wantsToGoShopping, float boosterProfitMultiplier) {
    _spawnIndex = spawnIndex;
    _wantsToGoShopping = wantsToGoShopping;
    _boosterProfitMultiplier = boosterProfitMultiplier;
    // Drops the connections of an earlier Setup, so that a second one does not leave each handler
    // connected twice.
    _connections.clear();

    _carrier = GetComponent<Carrier>();
    if (_carrier != nullptr)
        _connections.emplace_back(_carrier->OnCarriedObjectChanged().Connect(
            [this](ICarriableObject* previous, ICarriableObject* current) {
                HandleCarriedObjectChanged(previous, current);
            }));
    _patience = GetComponent<ClientPatience>();
    if (_patience != nullptr) {
        // The patience and, below, the speed are handed over here once: data given by a later
        // SetData does not reach them without another Setup.
        _patience->Setup(_data->BasePatience());
        _connections.emplace_back(_patience->OnOutOfPatience().Connect([this] { HandleOutOfPatience(); }));
    }
    _mover = GetComponent<ICanMove>();
    if (_mover != nullptr) {
        _mover->Speed().SetBaseValue(_data->Speed);
        _connections.emplace_back(_mover->OnSurfaceChanged().Connect(
            [this](Navigation::Surface*, Navigation::Surface*) { OnSurfaceChanged.Emit(this); }));
    }
    _soundEffects = GetComponent<ClientSoundEffects>();

    // The machine holds plain pointers to the states, so it goes before the next line destroys the
    // old ones. The member order in the class does the same at destruction: the states are
    // declared first and so die last.
    _stateMachine.reset();
    _ownedStates = ClientStateFactory::CreateStates(*this);
    _states.clear();
    // Keeps the order of the factory, which matters: a lookup by type takes the first state in
    // this list that matches.
    for (auto& state : _ownedStates) _states.push_back(state.get());
    _stateMachine = std::make_unique<Utilities::StateMachine<ClientState>>(_states);
    _connections.emplace_back(_stateMachine->OnStateChanged.Connect(
        [this](ClientState*, ClientState* current) { HandleStateChanged(current); }));
    // Until this exists AddStatusEffect drops what it is given, and a repeated Setup begins with a
    // fresh component.
    _statusEffects = std::make_unique<Voredude::StatusEffects::StatusEffectsComponent>(this);
}

// Every new service the client waits for begins with its patience whole again, whether or not
// anything shows it: the patience is the client's, not its meter's (a whole patience stays as
// it is).
void Client::HandleStateChanged(ClientState* current) {
    if (current == nullptr || _patience == nullptr) return;
    // A state counts as a service when it is one itself or names another through
    // OverrideServiceMeter. Entering a state that does neither leaves the patience at the level it
    // had.
    IClientService* service = dynamic_cast<IClientService*>(current);
    if (service == nullptr) service = current->OverrideServiceMeter();
    if (service != nullptr && !_patience->IsPatienceFull()) _patience->RestoreAllLevels();
}

void Client::Tick(float deltaTime) {
    // The order matters: a switch caused by the patience is made before the state machine ticks,
    // so that tick already goes to the new state.
    if (_statusEffects) _statusEffects->Tick(deltaTime);
    if (_patience) _patience->Tick(deltaTime);
    if (_stateMachine) _stateMachine->Tick(deltaTime);
}

void Client::Dispose() {
    // A state still waiting in a queue leaves it, so no station keeps naming the client.
    if (_stateMachine && !_switching) {
        // With NextState() at null, the exit code of the old state can tell a disposal from an
        // ordinary switch. HandleStateChanged is still connected here and ignores the null state.
        _nextState = nullptr;
        _stateMachine->SetState(nullptr);
    }
    _connections.clear();
}

// Makes one switch at a time. A request that arrives while SetState is running is only noted, and
// the loop below carries it out once the running switch has ended. There is a single slot, so the
// last request wins: if entering A asks for B and then for C, the client goes from A to C and B is
// never entered.
void Client::SwitchTo(ClientState* state) {
    if (!_stateMachine) return;
    if (_switching) {
        _pendingState = state;
        return;
    }
    _switching = true;
    _nextState = state;
    _stateMachine->SetState(state);
    while (_pendingState != nullptr) {
        // Emptied before the switch, so a request made while entering this state lands in a free
        // slot and gets the next round. States that keep asking for one another on entry would
        // keep this loop going.
        ClientState* next = std::exchange(_pendingState, nullptr);
        _nextState = next;
        _stateMachine->SetState(next);
    }
    _nextState = nullptr;
    _switching = false;
    // Raised after _switching is cleared, so a listener may switch the client directly. The flag
    // is taken down before the signal goes out, so a Leave called by a listener is announced on
    // its own.
    if (std::exchange(_leavingPending, false)) OnLeaving.Emit(this);
}

// Steps --------------------------------------------------------------------------------------------

void Client::MoveToCheckIn(Workstations::ICheckInStation* station) {
    // The target is set before the switch, so the state already has it when it is entered. The
    // other steps below that take a target keep the same order.
    if (auto* state = GetState<MovingToCheckIn>()) state->Station = station;
    SetState<MovingToCheckIn>();
}

void Client::CheckIn(Workstations::ICheckInStation* station) {
    if (auto* state = GetState<CheckingIn>()) state->Station = station;
    SetState<CheckingIn>();
}

void Client::MoveToCheckOut(Workstations::ICheckOutStation* station) {
    if (auto* state = GetState<MovingToCheckOut>()) state->Station = station;
    SetState<MovingToCheckOut>();
}

void Client::CheckOut(Workstations::ICheckOutStation* station) {
    if (auto* state = GetState<CheckingOut>()) state->Station = station;
    SetState<CheckingOut>();
}

void Client::GoShopping(Workstations::IShopStation* shop) {
    if (auto* state = GetState<MovingToShop>()) state->Station = shop;
    SetState<MovingToShop>();
}

void Client::Shop(Workstations::IShopStation* shop) {
    if (auto* state = GetState<Shopping>()) state->Station = shop;
    SetState<Shopping>();
}

void Client::GoStorePetContainer(IObjectContainer* storage) {
    if (auto* state = GetState<MovingToPetContainerStorage>()) state->Storage = storage;
    SetState<MovingToPetContainerStorage>();
}

void Client::StorePetContainerAt(IObjectContainer* storage) {
    if (auto* state = GetState<StoringPetContainer>()) state->Storage = storage;
    SetState<StoringPetContainer>();
}

void Client::DropOffPetAt(IReservable* container) {
    if (auto* state = GetState<DroppingOffPet>()) state->Container = container;
    SetState<DroppingOffPet>();
}

void Client::PickUpPetInContainer() {
    SetState<MovingToPickupSpot>();
}

void Client::PickUpPetFrom(IHasObject* container) {
    if (auto* state = GetState<PickingUpPet>()) state->Container = container;
    SetState<PickingUpPet>();
}

void Client::Leave(const Navigation::PositionInSurface& position) {
    // A client that is already leaving keeps its first destination; a later Leave does not
    // redirect it.
    if (auto* state = GetState<Leaving>(); state != nullptr && CurrentState() != state)
        state->Position = position;
    SetState<Leaving>();
    // Asked from inside another switch, the client is leaving only once that switch is done.
    if (_switching) {
        _leavingPending = true;
        return;
    }
    OnLeaving.Emit(this);
}

void Client::LeaveImpatiently(const Navigation::PositionInSurface& position) {
    // Nothing in the class takes this back: once impatient, the client counts as leaving
    // impatiently for the rest of its life.
    _isLeavingImpatiently = true;
    if (IsCheckingOut()) {
        // A client at the check-out goes for its pet and the given position is not used. Once the
        // pet is picked up, OnPetPickedUp makes the controller send the client home.
        PickUpPetInContainer();
    } else {
        Leave(position);
    }
}

void Client::Return(const Navigation::PositionInSurface& position) {
    AddStatusEffect(std::make_shared<Angry>());
    // The pet is called to the same position the owner is about to be sent to.
    if (Pets::Pet* pet = Pet()) pet->Call(position);
    if (auto* state = GetState<Returning>()) state->Position = position;
    SetState<Returning>();
    // Sent after the switch was asked for, so listeners that look at the client do not find it in
    // its old step, unless Return itself was called from inside a switch.
    if (IEventManager* bus = Bus()) bus->DispatchEvent(Events::ReturnOfTheOwnerEvent(this));
}

void Client::GoIdle() {
    SetState<Idle>();
}

void Client::Celebrate(int roll) {
    // Of the rolls 1 to 100, the first 34 jump, the next 32 (35 to 66) dance and the last 34 give
    // a thumbs up. A roll of 50 fails the first test, passes the second and dances. Lower and
    // higher rolls fall into the first and last group.
    if (roll <= 34) {
        SetState<JumpingCheer>();
    } else if (roll <= 66) {
        SetState<DancingCheer>();
    } else {
        SetState<ThumbsUpCheer>();
    }
}

void Client::SetRandomCelebrationAnimation() {
    Celebrate(engine::Random::Default().Range(1, 100));
}

void Client::EnterPetShop() {
    // Set before the signal, so a listener that asks EnteredPetShop() gets true. It is not cleared
    // again.
    _enteredPetShop = true;
    OnEnteredShop.Emit();
}

// Hand-overs ---------------------------------------------------------------------------------------

void Client::DropOffPet(IReservable* container) {
    Pets::Pet* pet = Pet();
    // Returning here raises no signal, so the controller does not move the client on.
    if (pet == nullptr || container == nullptr || _carrier == nullptr) return;
    ICarriableObject* carried = _carrier->Object();
    if (dynamic_cast<ICarriablePetContainer*>(carried) != nullptr) {
        // The pet leaves its carried container; the client keeps carrying that to the storage.
        if (IHasObject* holder = pet->Container()) holder->Remove(pet);
    } else if (carried != nullptr) {
        // Removed from the carrier before the container takes the pet, so the two do not hold it
        // at once. A client with empty hands skips both branches and the pet is stored directly.
        _carrier->Remove(carried);
    }
    container->Store(pet);
    // Comes last because the controller reads IsCarryingPetContainer() in its handler to choose
    // between the storage and the way out; the carrier must have settled by then.
    OnPetDroppedOff.Emit();
}

void Client::StorePetContainer(IObjectContainer* storage) {
    if (!IsCarryingPetContainer() || storage == nullptr) {
        engine::Log::Error("Client is not carrying a pet container to drop");
        return;
    }
    // Kept in a local, since the carrier no longer names the container once it is removed below.
    ICarriableObject* container = _carrier->Object();
    // Told stored only when the storage took it: a client told so for a refused box would wait
    // for its pet with the box gone.
    std::string blockType;
    if (!storage->CanStore(container, blockType)) {
        engine::Log::Error("[Client] The pet container storage refused the pet container (" + blockType +
                           ")");
        return;
    }
    _carrier->Remove(container);
    storage->Store(container);
    OnPetContainerStored.Emit();
}

void Client::PickUp(ICarriableObject* object) {
    if (_carrier != nullptr) _carrier->Store(object);
    // Raised for whatever object was handed over, and even without a carrier. A connected
    // controller answers by sending the client to the despawn position.
    OnPetPickedUp.Emit();
}

void Client::MoveTo(const Navigation::PositionInSurface& position) {
    if (_mover != nullptr) _mover->SetDestination(position);
}

void Client::HandleCarriedObjectChanged(ICarriableObject* previous, ICarriableObject* current) {
    // The old object is handled before the new one: if both are the same pet, the effect is
    // removed and then added, and the pet ends up with it. An object whose AsPet() gives null
    // changes nothing.
    if (Pets::Pet* pet = previous != nullptr ? previous->AsPet() : nullptr)
        pet->RemoveStatusEffect<WithOwner>();
    if (Pets::Pet* pet = current != nullptr ? current->AsPet() : nullptr)
        pet->AddStatusEffect(std::make_shared<WithOwner>());
}

void Client::HandleOutOfPatience() {
    // Added before the signal, because the controller answers the signal at once by making the
    // client leave.
    AddStatusEffect(std::make_shared<Angry>());
    OnOutOfPatience.Emit();
}

void Client::AddStatusEffect(std::shared_ptr<Voredude::StatusEffects::StatusEffect> effect) {
    if (_statusEffects) _statusEffects->Add(std::move(effect));
}

// Payment --------------------------------------------------------------------------------------------

void Client::PayAndPickupPet(float smilePayMultiplier) {
    if (_soundEffects != nullptr) _soundEffects->PlayPaymentSound();
    // False stands for two cases, a client that paid without smiling and a pet without services to
    // bill. Both go for the pet; only a smile leads to a celebration. The sound has played in
    // either case.
    if (Pay(smilePayMultiplier)) {
        SetRandomCelebrationAnimation();
    } else {
        PickUpPetInContainer();
    }
}

bool Client::Pay(float smilePayMultiplier) {
    Pets::Pet* pet = Pet();
    Pets::IServiceable* services = pet != nullptr ? pet->Services() : nullptr;
    if (services == nullptr) {
        engine::Log::Error("Pet '" + (pet != nullptr ? pet->GetGameObject().Name() : std::string("null")) +
                           "' has no serviceable components");
        return false;
    }
    // The booster multiplier is the client's own, fixed at Setup, while the smile multiplier comes
    // from the caller for this one payment.
    const ServicePayment payment = ComputeServicePayment(
        services->TotalServicesCost(), services->HeartBonusCoins(), services->TotalNonWishServices(),
        services->Hearts(), smilePayMultiplier, _boosterProfitMultiplier);
    if (payment.DidSmile) AddStatusEffect(std::make_shared<Smiling>());
    Events::ServiceFinishedEvent& event = SharedServiceFinishedEvent();
    // Every amount is rewritten right before the dispatch, so nothing that could make another
    // client pay may come in between. The client credits no coins itself: the amounts go out with
    // this event.
    event.Setup(this, payment.BaseCost, payment.HeartBonus, payment.SmileBonus, payment.BoosterBonus,
                payment.DidSmile);
    if (IEventManager* bus = Bus()) bus->DispatchEvent(event);
    return payment.DidSmile;
}

void Client::HandleShoppingFinished(int bill) {
    Events::ShoppingFinishedEvent& event = SharedShoppingFinishedEvent();
    // The bonus is passed beside the bill, not added to it.
    event.Setup(this, bill, BoosterBonus(bill));
    if (IEventManager* bus = Bus()) bus->DispatchEvent(event);
    // Comes after the bill was announced, because the controller reacts by sending the client to
    // the store exit.
    OnShoppingFinished.Emit();
}

int Client::BoosterBonus(int amount) const {
    // The qualifier is needed: inside the class the plain name finds this one-argument member and
    // hides the free function.
    return Clients::BoosterBonus(_boosterProfitMultiplier, amount);
}

// Queue ------------------------------------------------------------------------------------------------

void Client::HandleQueuePositionUpdated(const PositionInQueue& position) {
    // Stored before the signal, so CurrentPositionInQueue() agrees with what the listeners are
    // told.
    _positionInQueue = position;
    OnPositionInQueueChanged.Emit(position);
}

void Client::HandleFirstInQueue() {
    OnFirstOfQueue.Emit();
}

// Queries ----------------------------------------------------------------------------------------------

bool Client::IsInteractable() {
    ClientState* state = CurrentState();
    // Without a state, as before Setup or after Dispose, nobody can interact with the client.
    return state != nullptr && state->IsInteractable();
}

IInteractable* Client::OtherInteractable() {
    ClientState* state = CurrentState();
    return state != nullptr ? state->OtherInteractable() : nullptr;
}

Navigation::Surface* Client::GetSurface() {
    // A cast to a sibling interface of the mover; a null mover gives null here, so it needs no
    // test of its own.
    auto* grounded = dynamic_cast<Navigation::IGrounded*>(_mover);
    return grounded != nullptr ? grounded->GetSurface() : nullptr;
}

Navigation::PositionInSurface Client::GetPositionInSurface() {
    auto* grounded = dynamic_cast<Navigation::IGrounded*>(_mover);
    if (grounded != nullptr) return grounded->GetPositionInSurface();
    // The position is still usable without a grounded mover, but its surface is null, which
    // callers have to expect.
    return {nullptr, GetGameObject().Position()};
}

bool Client::IsCarryingPet() const {
    // The test for a null pet is needed by the comparisons below: a carried object that is no pet
    // would otherwise match, null against null.
    if (_carrier == nullptr || Pet() == nullptr) return false;
    ICarriableObject* carried = _carrier->Object();
    if (carried == nullptr) return false;
    if (carried->AsPet() == Pet()) return true;
    // The pet also counts as carried while it sits in the container the client holds, but not when
    // that container is empty or holds another pet.
    auto* container = dynamic_cast<ICarriablePetContainer*>(carried);
    return container != nullptr && container->GetPet() == Pet();
}

bool Client::IsCarryingPetContainer() const {
    return GetPetContainer() != nullptr;
}

ICarriableObject* Client::GetPetContainer() const {
    if (_carrier == nullptr) return nullptr;
    ICarriableObject* carried = _carrier->Object();
    // The cast is only a test and the pointer returned is the carried object itself. An emptied
    // container still counts, which is how the controller knows that it has to be stored.
    return dynamic_cast<ICarriablePetContainer*>(carried) != nullptr ? carried : nullptr;
}

bool Client::IsLeaving() const {
    // Also true for a client that walks out after the drop-off without its pet, and for one that
    // is just picking it up. IsGoingAway() is the narrower question: leaving with the pet in hand.
    return IsIn<Leaving>() || IsIn<PickingUpPet>();
}

bool Client::IsGoingAway() const {
    return IsIn<Leaving>() && IsCarryingPet();
}

bool Client::IsReturning() const {
    return IsIn<Returning>();
}

bool Client::IsShopping() const {
    return IsIn<Shopping>();
}

bool Client::IsCheckingOut() const {
    return IsIn<CheckingOut>();
}

bool Client::ShouldShowServiceMeter() const {
    ClientState* state = CurrentState();
    return state != nullptr && state->ShowServiceMeter();
}

}  // namespace Voredude::Gameplay::Clients
