/*
 * Runs an escaping pet between randomly drawn waypoints, with variants that settle on a station or
 * in a hiding spot. Enter gathers the waypoints and picks the first, and Tick keeps the run going
 * until the patience is no longer exhausted. SettlingEscaping overrides MoveToNextWaypoint, so a
 * change of waypoint may become a walk to a spot, and the end of that walk arrives through the
 * movement's signal instead of Tick. Hiding waits out its time and then hands back to
 * RodentEscaping.
 */
#include "level/rules/pets/states/EscapeStates.h"

#include "core/GameServices.h"
#include "core/navigation/ICanMove.h"
#include "core/navigation/IGrounded.h"
#include "core/navigation/Waypoint.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/scene/GameObject.h"
#include "level/carrying/IObjectContainer.h"
#include "level/carrying/IPetContainer.h"
#include "level/carrying/IReservable.h"
#include "level/pets/Pet.h"
#include "level/pets/effects/Markers.h"
#include "level/rules/pets/PetBreed.h"
#include "level/rules/pets/PetPatience.h"
#include "level/rules/pets/escapes/HidingSpot.h"
#include "level/rules/pets/escapes/IPetEscapeWaypointProvider.h"
#include "level/rules/pets/escapes/NearbyFinders.h"
#include "level/rules/pets/states/PetStates.h"
#include "level/workstations/IWorkstation.h"

namespace Voredude::Gameplay::Pets::States {

// Defined in PetStates.cpp, where Released uses it too, so it has to stay outside the unnamed
// namespaces.
void SendNear(Pet& pet, Waypoint& waypoint);

namespace {

engine::Random& Dice() {
    return engine::Random::Default();
}

// The pet container of a station (on its scene object), or nullptr.
IObjectContainer* PetContainerOf(Workstations::IWorkstation* station) {
    // The cast crosses from the workstation interface to its scene behaviour; a station that is
    // not a behaviour offers no container.
    auto* behaviour = dynamic_cast<engine::Behaviour*>(station);
    if (behaviour == nullptr) return nullptr;
    std::vector<IPetContainer*> containers;
    behaviour->GetGameObject().GetComponentsInChildren<IPetContainer>(containers);
    for (IPetContainer* container : containers) {
        if (auto* objectContainer = dynamic_cast<IObjectContainer*>(container)) return objectContainer;
    }
    return nullptr;
}

// Free: a pet container without a pet and without a reservation.
bool IsFree(IHasObject* holder) {
    auto* petContainer = dynamic_cast<IPetContainer*>(holder);
    if (petContainer == nullptr || petContainer->HasPet()) return false;
    auto* reservable = dynamic_cast<IReservable*>(holder);
    // A holder that cannot be reserved counts as free as soon as it has no pet.
    return reservable == nullptr || !reservable->HasReservation();
}

Navigation::PositionInSurface PositionOf(IHasObject* holder) {
    if (auto* grounded = dynamic_cast<Navigation::IGrounded*>(holder))
        return grounded->GetPositionInSurface();
    if (auto* behaviour = dynamic_cast<engine::Behaviour*>(holder)) {
        // Only the position is known here, so the surface stays null.
        return {nullptr, behaviour->GetGameObject().Position()};
    }
    return {};
}

}  // namespace

// Escaping ----------------------------------------------------------------------------------

ICanMove* Escaping::Movement() const {
    return GetPet().Movement();
}

// The jump gets this state as its target, so after landing Enter runs again with the pet out of
// its container, and the escape proper begins. If the state machine has no jump state the result
// is false, and the caller goes on from inside the container.
bool Escaping::JumpOutFirst() {
    Pet& pet = GetPet();
    if (!pet.IsInContainer()) return false;
    auto& machine = pet.StateMachine();
    auto* jump = machine.GetState<JumpingToGround>();
    if (jump == nullptr) return false;
    jump->SetTargetState(this);
    machine.SetState(jump);
    return true;
}

void Escaping::Enter() {
    Pet& pet = GetPet();
    // Added before the jump, so the pet already counts as escaped in the air; the check keeps the
    // second Enter from adding the effect twice.
    if (!pet.HasStatusEffect<StatusEffects::Escaped>())
        pet.AddStatusEffect(std::make_shared<StatusEffects::Escaped>());
    if (JumpOutFirst()) return;
    _escapeWaypoints.clear();
    _currentWaypoint = nullptr;
    _timeSinceLastWaypointUpdate = 0;
    _timeSinceLastPathUpdate = 0;
    if (auto* provider = ServiceLocator::GameServices::GetService<Escape::IPetEscapeWaypointProvider>()) {
        provider->GetEscapeWaypoints(_escapeWaypoints);
    }
    MoveToNextWaypoint();
}

void Escaping::Tick(float deltaTime) {
    PetPatience* patience = GetPet().Patience();
    // A pet without patience is treated as exhausted and keeps running.
    if (patience == nullptr || patience->IsExhausted()) {
        UpdateMovement(deltaTime);
        return;
    }
    // The patience came back (a booster, for one): the pet stops running.
    GetPet().StateMachine().SetState<Released>();
}

void Escaping::UpdateMovement(float deltaTime) {
    ICanMove* movement = Movement();
    // Only time without a path counts, so the pet rests at a waypoint for the whole interval
    // before it moves on. With an interval of 5 seconds, a walk of 8 seconds adds nothing to the
    // count.
    if (movement == nullptr || !movement->HasPath()) {
        _timeSinceLastWaypointUpdate += deltaTime;
        PetBreed* breed = GetPet().Breed();
        const float interval = breed != nullptr ? breed->EscapeTimeBetweenWaypointChange() : 5.0f;
        if (_timeSinceLastWaypointUpdate >= interval && _escapeWaypoints.size() > 1) MoveToNextWaypoint();
    }
    _timeSinceLastPathUpdate += deltaTime;
    // This clock runs while the pet walks as well as while it rests. At each refresh SendNear
    // looks again for a free point near the same waypoint.
    if (_timeSinceLastPathUpdate >= PathRefreshIntervalSeconds) {
        _timeSinceLastPathUpdate = 0;
        if (_currentWaypoint != nullptr) SendNear(GetPet(), *_currentWaypoint);
    }
}

// Draws waypoints without replacement until one other than the current accepts the destination.
// With { A, B, C } and B current, a drawn B is skipped and A and C remain. If none is accepted the
// current waypoint stays, and the timer still restarts, so the next attempt waits a full interval.
void Escaping::MoveToNextWaypoint() {
    _tempEscapeWaypoints = _escapeWaypoints;
    ICanMove* movement = Movement();
    for (size_t attempt = 0; attempt < _escapeWaypoints.size() && !_tempEscapeWaypoints.empty(); ++attempt) {
        const int pick = Dice().Range(0, static_cast<int>(_tempEscapeWaypoints.size()));
        Waypoint* candidate = _tempEscapeWaypoints[pick];
        _tempEscapeWaypoints.erase(_tempEscapeWaypoints.begin() + pick);
        if (candidate == nullptr || candidate == _currentWaypoint) continue;
        // Without a movement there is nothing to ask, and the candidate is taken as it is.
        if (movement != nullptr && !movement->SetDestination(candidate->GetPositionInSurface())) continue;
        _currentWaypoint = candidate;
        break;
    }
    _tempEscapeWaypoints.clear();
    _timeSinceLastWaypointUpdate = 0;
}

bool BirdEscaping::CanBePickedUp() const {
    ICanMove* movement = Movement();
    return movement == nullptr || !movement->HasPath();
}

// Dogs and rodents ----------------------------------------------------------------------------

void SettlingEscaping::Enter() {
    _movingToSpot = false;
    _container = nullptr;
    // Connected before the base Enter, because that call may already pick a spot and start the
    // walk whose end this handler must hear.
    if (ICanMove* movement = Movement()) {
        _pathFinished = movement->OnPathFinished().Connect([this] { HandlePathFinished(); });
    }
    Escaping::Enter();
}

void SettlingEscaping::Exit() {
    _pathFinished.Disconnect();
    _movingToSpot = false;
    _container = nullptr;
    Escaping::Exit();
}

void SettlingEscaping::Tick(float deltaTime) {
    // During the walk to a spot the patience check and both timers pause; HandlePathFinished ends
    // this phase.
    if (_movingToSpot) return;
    Escaping::Tick(deltaTime);
}

void SettlingEscaping::MoveToNextWaypoint() {
    // About half of the calls look for a spot first; when none can be reached, the pet runs to an
    // ordinary waypoint.
    if (Dice().Value() >= 0.5f && TrySettle()) return;
    Escaping::MoveToNextWaypoint();
}

bool SettlingEscaping::TrySettle() {
    // One candidate list per pet kind, filled and emptied within this call.
    static std::vector<IHasObject*> candidates;
    candidates.clear();
    FindCandidates(candidates);
    ICanMove* movement = Movement();
    while (!candidates.empty()) {
        const int pick = Dice().Range(0, static_cast<int>(candidates.size()));
        IHasObject* candidate = candidates[pick];
        candidates.erase(candidates.begin() + pick);
        auto* container = dynamic_cast<IObjectContainer*>(candidate);
        if (container == nullptr || !IsFree(candidate)) continue;
        // Unlike for waypoints, a missing movement rejects the candidate, since settling depends
        // on the path-finished signal.
        if (movement == nullptr || !movement->SetDestination(PositionOf(candidate))) continue;
        engine::Log::Info(std::string(BeginLog()) + GetPet().GetGameObject().Name());
        // The spot is remembered but not reserved, which is why HandlePathFinished tests it again
        // on arrival.
        _container = container;
        _movingToSpot = true;
        candidates.clear();
        return true;
    }
    return false;
}

void SettlingEscaping::HandlePathFinished() {
    // Walks to ordinary waypoints raise the same signal, and the flag filters them out.
    if (!_movingToSpot || GetPet().StateMachine().State() != this) return;
    _movingToSpot = false;
    IObjectContainer* container = _container;
    _container = nullptr;
    std::string blockType;
    // Taken by another pet or promised meanwhile: run on.
    if (container == nullptr || !IsFree(container) || !container->CanStore(&GetPet(), blockType)) {
        // Calling the base version directly skips the draw for another spot, so the pet makes at
        // least one ordinary run first.
        Escaping::MoveToNextWaypoint();
        return;
    }
    // Storing has to come before Settle: OccupyingStation reads the pet's container when it is
    // entered.
    container->Store(&GetPet());
    Settle();
}

void DogEscaping::FindCandidates(std::vector<IHasObject*>& candidates) {
    auto* finder = GetPet().GetComponent<Escape::NearbyStationFinder>();
    if (finder == nullptr) return;
    static std::vector<Workstations::IWorkstation*> stations;
    stations.clear();
    finder->GetStations(stations);
    for (Workstations::IWorkstation* station : stations) {
        // Stations without a pet container are left out here; whether a container is free is
        // decided later, in TrySettle.
        if (IObjectContainer* container = PetContainerOf(station)) candidates.push_back(container);
    }
    stations.clear();
}

void DogEscaping::Settle() {
    GetPet().StateMachine().SetState<OccupyingStation>();
}

void RodentEscaping::FindCandidates(std::vector<IHasObject*>& candidates) {
    auto* finder = GetPet().GetComponent<Escape::NearbyHidingSpotsFinder>();
    if (finder == nullptr) return;
    static std::vector<Escape::HidingSpot*> spots;
    spots.clear();
    finder->GetHidingSpots(spots);
    for (Escape::HidingSpot* spot : spots) candidates.push_back(spot);
    spots.clear();
}

void RodentEscaping::Settle() {
    GetPet().StateMachine().SetState<Hiding>();
}

// Hiding ------------------------------------------------------------------------------------

void Hiding::Enter() {
    // The base Enter is not called, so the pet stays in its spot instead of jumping out, and no
    // waypoints are gathered.
    Pet& pet = GetPet();
    if (!pet.HasStatusEffect<StatusEffects::Escaped>())
        pet.AddStatusEffect(std::make_shared<StatusEffects::Escaped>());
    PetBreed* breed = pet.Breed();
    // Without a breed the time is 0, and the first tick ends the hiding.
    _timeToEscape = breed != nullptr ? breed->Escape() : 0;
    _elapsed = 0;
}

void Hiding::Tick(float deltaTime) {
    _elapsed += deltaTime;
    if (_elapsed < _timeToEscape) return;
    // The pet still sits in the spot's container, so the new state's Enter begins with the jump to
    // the ground.
    GetPet().StateMachine().SetState<RodentEscaping>();
}

}  // namespace Voredude::Gameplay::Pets::States
