/*
 * Carries a client through its visit: walking up to a station, being served, handing the pet over,
 * leaving, and coming back for it. A walking state joins the station's queue and, once its path
 * ends, calls the client's matching operation, such as CheckIn. The service state then asks the
 * station as soon as the client heads the line, and the station answers through the
 * Handle...Started and Handle...Finished callbacks, which pass the result on to the client. The
 * hand-over states work without signals: Enter orders the walk and Tick waits until no path is
 * left. A place in the queue is held across the change from walking to service and given up by the
 * service state's Exit.
 */
#include "level/rules/clients/states/ClientStates.h"

#include "core/TypeName.h"
#include "core/navigation/ICanMove.h"
#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "level/carrying/ICarriableObject.h"
#include "level/carrying/IObjectContainer.h"
#include "level/carrying/IReservable.h"
#include "level/pets/Pet.h"
#include "level/pets/effects/MovementEffects.h"
#include "level/rules/clients/Client.h"
#include "level/rules/clients/ClientPatience.h"
#include "level/workers/IInteractable.h"

namespace Voredude::Gameplay::Clients {

namespace {

// Casts across from the station's interface to its queue side. The result is null both for a null
// station and for a station without a queue, so callers need just one check.
template <typename T>
Stations::IHasQueue* QueueOf(T* station) {
    return dynamic_cast<Stations::IHasQueue*>(station);
}

// Works like QueueOf, with null in and null out, so a state without a station simply has no other
// interactable.
template <typename T>
IInteractable* InteractableOf(T* station) {
    return dynamic_cast<IInteractable*>(station);
}

}  // namespace

std::string ClientState::ToString() const {
    return TypeNameOf(*this);
}

// Service states ------------------------------------------------------------------------------

void ClientServiceState::Enter() {
    // Emptied before connecting, so that entering again does not add a second set of handlers.
    _connections.clear();
    if (ICanMove* mover = _client.Mover())
        _connections.emplace_back(mover->OnPathFinished().Connect([this] { StartDraining(); }));
    _connections.emplace_back(_client.OnPositionInQueueChanged.Connect(
        [this](const Stations::ICanQueue::PositionInQueue& position) { HandlePositionChanged(position); }));
    _connections.emplace_back(_client.OnFirstOfQueue.Connect([this] { HandleFirstOfQueue(); }));
    _hasBegunService = false;
    // The place was won in the walking state, which keeps it when the next state is its own
    // service. A client arriving third has Index 2, so it waits here until OnFirstOfQueue is
    // raised.
    _isInFrontOfQueue = _client.CurrentPositionInQueue().Index == 0;
    if (_isInFrontOfQueue) BeginService();
    // The client may have moved on during the service's start.
    if (_client.CurrentState() == this) StartDraining();
}

// Unlike the walking states, a service gives up its place whichever state comes next. Patience is
// stopped as well, so it does not go on draining in a state that never asked for it.
void ClientServiceState::Exit() {
    _connections.clear();
    StopDraining();
    LeaveQueue();
}

// The flag is set before the signal and the request because both run other code. If that code
// reports the client as first of the queue again, HandleFirstOfQueue sees the flag and does not
// ask twice.
void ClientServiceState::BeginService() {
    _hasBegunService = true;
    OnServiceBegin.Emit();
    AskStation();
}

// A client may have no ClientPatience, in which case starting and stopping do nothing.
void ClientServiceState::StopDraining() {
    if (ClientPatience* patience = _client.Patience()) patience->SetDraining(false);
}

// Patience drains while the client stands waiting: it starts when a walk ends. A move to a new
// place in the line or the station's start of service stops it.
void ClientServiceState::StartDraining() {
    if (ClientPatience* patience = _client.Patience()) patience->SetDraining(true);
}

// Example: a client at Index 0 is sent to Index 1, so both flags are cleared and the next
// OnFirstOfQueue begins a new service. A client moving up from Index 2 to 1 was never in front, so
// its flags stay as they are and it just walks.
void ClientServiceState::HandlePositionChanged(const Stations::ICanQueue::PositionInQueue& position) {
    // Sent back from the head of the line (the desk let somebody it could serve go first), the
    // client is no longer being served: it asks the station again once it heads the line again.
    if (position.Index > 0 && _isInFrontOfQueue) {
        _isInFrontOfQueue = false;
        _hasBegunService = false;
    }
    _client.MoveTo(position.Position);
    StopDraining();
}

// Enter may already have begun the service for a client that arrived at the head, so this signal
// begins it only if that has not happened.
void ClientServiceState::HandleFirstOfQueue() {
    _isInFrontOfQueue = true;
    if (!_hasBegunService) BeginService();
}

// Walks to a station ----------------------------------------------------------------------------

void MovingToClientStation::Enter() {
    _connections.clear();
    if (ICanMove* mover = _client.Mover())
        _connections.emplace_back(mover->OnPathFinished().Connect([this] { HandlePathFinished(); }));
    _connections.emplace_back(_client.OnPositionInQueueChanged.Connect(
        [this](const Stations::ICanQueue::PositionInQueue& position) { _client.MoveTo(position.Position); }));
    JoinQueue();
}

// NextState must already be set when Exit runs, since it decides whether the place is kept. With
// no next state the cast in IsOwnService gives null, which counts as going elsewhere.
void MovingToClientStation::Exit() {
    _connections.clear();
    // Sent anywhere but to the station's service (away, home, or gone), the client gives up its
    // place, so the line never waits for somebody who is not coming.
    if (!IsOwnService(_client.NextState())) LeaveQueue();
}

// Movement is paused for the length of the animation and released by Tick. A missing id is logged,
// but the state still runs with whatever duration the data gives for it.
void WaitingAnimation::Enter() {
    const std::string id = AnimationId();
    if (id.empty())
        engine::Log::Error("Animation ID not set on state: " + ToString() + " of Client: " + _client.Name());
    if (ICanMove* mover = _client.Mover()) mover->PauseMovement(true);
    _remainingTime = _client.Data().AnimationData.DurationOf(id);
}

// Example: with 1.0 left and steps of 0.4 the rest is 0.6, 0.2, then -0.2, so the third tick ends
// the wait. Movement is released before the pick-up, which may need the client to walk.
void WaitingAnimation::Tick(float deltaTime) {
    _remainingTime -= deltaTime;
    if (_remainingTime > 0) return;
    if (ICanMove* mover = _client.Mover()) mover->PauseMovement(false);
    _client.PickUpPetInContainer();
}

}  // namespace Voredude::Gameplay::Clients

namespace Voredude::Gameplay::Clients::States {

using StatusEffects::ClientSpeedBoost;

// Queues -----------------------------------------------------------------------------------------

bool MovingToCheckIn::JoinQueue() {
    Stations::IHasQueue* queue = QueueOf(Station);
    if (queue == nullptr) return false;
    queue->Join(&_client);
    return true;
}

void MovingToCheckIn::LeaveQueue() {
    if (Stations::IHasQueue* queue = QueueOf(Station)) queue->Leave(&_client);
}

bool MovingToCheckIn::IsOwnService(const ClientState* next) const {
    return dynamic_cast<const CheckingIn*>(next) != nullptr;
}

// The path ends at the client's place in the line, not necessarily at the desk. The client
// therefore enters CheckingIn even from further back and does the rest of its waiting there.
void MovingToCheckIn::HandlePathFinished() {
    _client.CheckIn(Station);
}

bool MovingToCheckOut::JoinQueue() {
    Stations::IHasQueue* queue = QueueOf(Station);
    if (queue == nullptr) return false;
    queue->Join(&_client);
    return true;
}

void MovingToCheckOut::LeaveQueue() {
    if (Stations::IHasQueue* queue = QueueOf(Station)) queue->Leave(&_client);
}

bool MovingToCheckOut::IsOwnService(const ClientState* next) const {
    return dynamic_cast<const CheckingOut*>(next) != nullptr;
}

void MovingToCheckOut::HandlePathFinished() {
    _client.CheckOut(Station);
}

// The station is checked before anything is connected or joined. The Shopping state is set as the
// meter's override first, so it is in place when the base class joins the queue.
void MovingToShop::Enter() {
    if (Station == nullptr) {
        engine::Log::Error("'" + _client.Name() + "' tried to check into a null station");
        _client.GoIdle();
        return;
    }
    SetOverrideServiceMeter(_client.GetState<Shopping>());
    MovingToClientStation::Enter();
}

bool MovingToShop::ShowServiceMeter() const {
    return _client.WantsToGoShopping();
}

bool MovingToShop::JoinQueue() {
    Stations::IHasQueue* queue = QueueOf(Station);
    if (queue == nullptr) return false;
    queue->Join(&_client);
    return true;
}

void MovingToShop::LeaveQueue() {
    if (Stations::IHasQueue* queue = QueueOf(Station)) queue->Leave(&_client);
}

bool MovingToShop::IsOwnService(const ClientState* next) const {
    return dynamic_cast<const Shopping*>(next) != nullptr;
}

void MovingToShop::HandlePathFinished() {
    _client.Shop(Station);
}

// Services ----------------------------------------------------------------------------------------

IInteractable* CheckingIn::OtherInteractable() const {
    return InteractableOf(Station);
}

ICarriableObject* CheckingIn::CarriedPetContainer() const {
    return _client.GetPetContainer();
}

Pets::PetSpawnSpec CheckingIn::PetSpec() const {
    return _client.PetSpec();
}

// Called by the station once it takes the client on; from here the wait no longer costs patience.
void CheckingIn::HandleCheckInStarted() {
    StopDraining();
}

// The station names the container, and the client takes it as the place to drop off its pet.
void CheckingIn::HandleCheckInFinished(IReservable* container) {
    _client.DropOffPetAt(container);
}

void CheckingIn::AskStation() {
    if (Station != nullptr) Station->BeginCheckIn(this);
}

void CheckingIn::LeaveQueue() {
    if (Stations::IHasQueue* queue = QueueOf(Station)) queue->Leave(&_client);
}

IInteractable* CheckingOut::OtherInteractable() const {
    return InteractableOf(Station);
}

Pets::PetSpawnSpec CheckingOut::PetSpec() const {
    return _client.PetSpec();
}

void CheckingOut::HandleCheckoutStarted() {
    StopDraining();
}

void CheckingOut::HandleCheckOutFinished(float smilePayMultiplier) {
    _client.PayAndPickupPet(smilePayMultiplier);
}

void CheckingOut::AskStation() {
    if (Station != nullptr) Station->BeginCheckOut(this);
}

void CheckingOut::LeaveQueue() {
    if (Stations::IHasQueue* queue = QueueOf(Station)) queue->Leave(&_client);
}

IInteractable* Shopping::OtherInteractable() const {
    return InteractableOf(Station);
}

void Shopping::HandleShoppingStarted() {
    StopDraining();
}

void Shopping::HandleShoppingFinished(int bill) {
    _client.HandleShoppingFinished(bill);
}

// Request belongs to the concrete ShopStation and not to the interface, hence the cast. A null
// station, or another kind of shop station, is not asked.
void Shopping::AskStation() {
    if (auto* shop = dynamic_cast<Stations::ShopStation*>(Station)) shop->Request(this);
}

void Shopping::LeaveQueue() {
    if (Stations::IHasQueue* queue = QueueOf(Station)) queue->Leave(&_client);
}

// Hand-overs ---------------------------------------------------------------------------------------

namespace {

// A target without a surface position gets no walk order. States that wait for HasPath to turn
// false then go on at once, unless an earlier path is still running.
void WalkTo(Client& client, IHasObject* target) {
    if (auto* grounded = dynamic_cast<Navigation::IGrounded*>(target))
        client.MoveTo(grounded->GetPositionInSurface());
}

}  // namespace

void DroppingOffPet::Enter() {
    if (Container == nullptr) {
        engine::Log::Error("Client doesn't know where to drop off pet");
        _client.GoIdle();
        return;
    }
    // The boost outlasts this state: it is taken off in Leaving, once the client has reached its
    // exit.
    _client.AddStatusEffect(std::make_shared<ClientSpeedBoost>(_client.Data().PostCheckInSpeedMultiplier));
    WalkTo(_client, Container);
}

// No path left means the client has arrived. The carrying check keeps the drop from being repeated
// on later ticks after the pet has been handed over.
void DroppingOffPet::Tick(float) {
    if (_client.IsCarryingPet() && !_client.HasPath()) _client.DropOffPet(Container);
}

void MovingToPetContainerStorage::Enter() {
    if (Storage == nullptr) {
        engine::Log::Error("'" + _client.Name() + "' doesn't know where the pet container storage is");
        _client.GoIdle();
        return;
    }
    WalkTo(_client, Storage);
    if (_client.WantsToGoShopping()) SetOverrideServiceMeter(_client.GetState<Shopping>());
}

// Waits for the end of the walk only, whereas StoringPetContainer also requires that the container
// is still in the client's hands.
void MovingToPetContainerStorage::Tick(float) {
    if (!_client.HasPath()) _client.StorePetContainerAt(Storage);
}

bool MovingToPetContainerStorage::ShowServiceMeter() const {
    return _client.WantsToGoShopping();
}

void StoringPetContainer::Enter() {
    if (Storage == nullptr) {
        engine::Log::Error("Client doesn't know where to store container");
        _client.GoIdle();
    } else {
        WalkTo(_client, Storage);
    }
    if (_client.WantsToGoShopping()) SetOverrideServiceMeter(_client.GetState<Shopping>());
}

void StoringPetContainer::Tick(float) {
    if (_client.IsCarryingPetContainer() && !_client.HasPath()) _client.StorePetContainer(Storage);
}

bool StoringPetContainer::ShowServiceMeter() const {
    return _client.WantsToGoShopping();
}

void Leaving::Enter() {
    _client.MoveTo(Position);
}

// GoIdle comes before the signal, so listeners find the client already out of this state. OnLeft
// is raised only with the pet in hand: a client that has just dropped its pet off walks out and
// goes idle without it.
void Leaving::Tick(float) {
    if (_client.HasPath()) return;
    _client.RemoveStatusEffect<ClientSpeedBoost>();
    _client.GoIdle();
    if (_client.IsCarryingPet()) _client.OnLeft.Emit(&_client);
}

void Returning::Enter() {
    _client.MoveTo(Position);
}

// The pet is taken as soon as it is in reach, even if the path has not ended.
void Returning::Tick(float) {
    Pets::Pet* pet = _client.Pet();
    if (pet == nullptr || _client.IsCarryingPet()) return;
    const engine::Vector3 offset = pet->GetGameObject().Position() - _client.GetGameObject().Position();
    // Compares squares to save the root; the limit is 0.5 * 0.5 = 0.25. An offset of (0.3, 0, 0.3)
    // gives 0.18 and the pet is taken, while (0.4, 0, 0.4) gives 0.32 and the client keeps
    // walking.
    if (offset.x * offset.x + offset.y * offset.y + offset.z * offset.z > PickUpDistance * PickUpDistance)
        return;
    _client.GoIdle();
    // The pet is taken out of its holder before the client picks it up, so that two holders never
    // claim it at once.
    if (IHasObject* holder = pet->Container()) holder->Remove(pet);
    _client.PickUp(pet);
}

// Pickup -----------------------------------------------------------------------------------------

IHasObject* MovingToPickupSpot::FindPickupSpot(Client& client) {
    Pets::Pet* pet = client.Pet();
    if (pet == nullptr) return nullptr;
    // The pet's own holder is the fallback when its original container cannot be carried or stands
    // in no holder. The result is null without a pet, or when the pet is in nothing.
    if (pet->HasContainerAssociated()) {
        if (auto* carriable = dynamic_cast<ICarriableObject*>(pet->OriginalContainer())) {
            if (IHasObject* holder = carriable->Container()) return holder;
        }
    }
    return pet->Container();
}

void MovingToPickupSpot::Enter() {
    // Cleared first because the flag survives from an earlier visit; left true, it would let Tick
    // pick up from a spot the client was never sent to.
    _walking = false;
    _container = FindPickupSpot(_client);
    if (_container == nullptr) {
        engine::Log::Error("'" + _client.Name() + "' doesn't know where the pickup spot is");
        _client.GoIdle();
        return;
    }
    auto* grounded = dynamic_cast<Navigation::IGrounded*>(_container);
    if (grounded == nullptr) {
        engine::Log::Error("Cannot determine container '" + TypeNameOf(*_container) + "' position");
        return;
    }
    _client.AddStatusEffect(std::make_shared<ClientSpeedBoost>(_client.Data().PostCheckOutSpeedMultiplier()));
    _client.MoveTo(grounded->GetPositionInSurface());
    _walking = true;
}

void MovingToPickupSpot::Tick(float) {
    if (!_walking || _client.HasPath()) return;
    _client.PickUpPetFrom(_container);
}

// The whole pick-up happens on entry. The spot must hold either the pet itself or the carriable
// container that belongs to it; in the second case the client takes the container.
void PickingUpPet::Enter() {
    if (Container == nullptr) {
        engine::Log::Error("'" + _client.Name() + "' doesn't know where the container is");
        _client.GoIdle();
        return;
    }
    Pets::Pet* pet = _client.Pet();
    ICarriableObject* held = Container->Object();
    ICarriableObject* wanted = pet;
    if (pet != nullptr && pet->HasContainerAssociated()) {
        // If the spot is empty and the original container cannot be carried, both sides are null
        // and match, so wanted becomes null. The null check below keeps that from counting as a
        // find.
        if (auto* carriable = dynamic_cast<ICarriableObject*>(pet->OriginalContainer()); carriable == held)
            wanted = carriable;
    }
    if (wanted != nullptr && wanted == held) {
        if (ICarriableObject* handed = Container->Remove(wanted)) _client.PickUp(handed);
    }
    // One check covers every failure: no pet, something else at the spot, or a Remove that
    // returned nothing.
    if (!_client.IsCarryingPet()) {
        engine::Log::Error("Failed to pick-up '" +
                           (pet != nullptr ? pet->GetGameObject().Name() : std::string("null")) + "'");
        _client.GoIdle();
    }
}

// Celebrations -------------------------------------------------------------------------------------

std::string JumpingCheer::AnimationId() const {
    return _client.Data().AnimationData.JumpingCheer;
}

std::string ThumbsUpCheer::AnimationId() const {
    return _client.Data().AnimationData.ThumbsUpCheer;
}

std::string DancingCheer::AnimationId() const {
    return _client.Data().AnimationData.DancingCheer;
}

}  // namespace Voredude::Gameplay::Clients::States

namespace Voredude::Gameplay::Clients {

// The returned vector owns the states, and each is bound to the given client. A state object is
// reused, so its targets and flags keep their last values until they are set again.
std::vector<std::unique_ptr<ClientState>> ClientStateFactory::CreateStates(Client& client) {
    using namespace States;
    std::vector<std::unique_ptr<ClientState>> states;
    states.push_back(std::make_unique<Idle>(client));
    states.push_back(std::make_unique<CheckingIn>(client));
    states.push_back(std::make_unique<DroppingOffPet>(client));
    states.push_back(std::make_unique<CheckingOut>(client));
    states.push_back(std::make_unique<PickingUpPet>(client));
    states.push_back(std::make_unique<Returning>(client));
    states.push_back(std::make_unique<Leaving>(client));
    states.push_back(std::make_unique<Shopping>(client));
    states.push_back(std::make_unique<MovingToPickupSpot>(client));
    states.push_back(std::make_unique<WaitingAnimation>(client));
    states.push_back(std::make_unique<JumpingCheer>(client));
    states.push_back(std::make_unique<ThumbsUpCheer>(client));
    states.push_back(std::make_unique<DancingCheer>(client));
    states.push_back(std::make_unique<StoringPetContainer>(client));
    states.push_back(std::make_unique<MovingToPetContainerStorage>(client));
    states.push_back(std::make_unique<MovingToCheckIn>(client));
    states.push_back(std::make_unique<MovingToCheckOut>(client));
    states.push_back(std::make_unique<MovingToShop>(client));
    return states;
}

}  // namespace Voredude::Gameplay::Clients
