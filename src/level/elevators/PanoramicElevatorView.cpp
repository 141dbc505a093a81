/*
 * Runs the lift as a chain of callbacks. Trigger entries queue riders in _waypointTriggers; Serve
 * gives one of them the claim in _currentPassenger and sends the platform, whose tween ends in
 * WelcomePassenger. From then on _waitingForPassenger makes Update watch for the rider on the
 * platform, and MovePassenger records it in _carried and starts the ride, which ends in
 * DropOffPassenger. The claim can outlast the ride, so both fields are tested before another rider
 * is served. Stored Movement pointers are raw: test the entity reference, or call
 * ForgetDeadRiders, before using one.
 */
#include "level/elevators/PanoramicElevatorView.h"

#include <algorithm>
#include <iterator>
#include <typeindex>
#include <vector>

#include "core/GameServices.h"
#include "core/IEventManager.h"
#include "core/navigation/Path.h"
#include "core/navigation/PathFollower.h"
#include "core/navigation/Surface.h"
#include "core/navigation/Waypoint.h"
#include "engine/core/Log.h"
#include "engine/core/Task.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/TweenExtensions.h"
#include "level/rules/events/LevelEvents.h"

namespace Voredude::Gameplay {

using ServiceLocator::GameServices;

namespace {
constexpr float kOnPlatformDistance = 0.5f;
constexpr float kDoorSlideSeconds = 0.25f;
constexpr float kWelcomeCloseDelay = 0.1f;
constexpr float kDropOffCloseDelay = 0.25f;
// Shorter than the 0.25 s door slide, so a delivered rider sets off just before the door is fully
// open.
constexpr int kDropOffWaitMs = 200;
}  // namespace

void PanoramicElevatorView::Start() {
    for (WaypointTrigger* trigger : _settings.ProximityTriggers) {
        if (!trigger) continue;
        _triggerConnections.emplace_back(trigger->OnEntered.Connect(
            [this](const WaypointTrigger::Data& d) { HandleEntityEnteredCollider(d); }));
        _triggerConnections.emplace_back(trigger->OnExited.Connect(
            [this](const WaypointTrigger::Data& d) { HandleEntityExitedCollider(d); }));
    }
    // One slot per floor, at the same index as in ElevatorFloors; OpenDoor relies on that match.
    _doorSequences.resize(_settings.ElevatorFloors.size());
    if (auto* events = GameServices::GetService<IEventManager>()) {
        events->AddEventListener<Events::LevelWonEvent, PanoramicElevatorView>(
            this, &PanoramicElevatorView::HandleLevelWon);
        events->AddEventListener<Events::LevelDefeatEvent, PanoramicElevatorView>(
            this, &PanoramicElevatorView::HandleLevelDefeat);
        events->AddEventListener<Events::GoalNotReachedEvent, PanoramicElevatorView>(
            this, &PanoramicElevatorView::HandleGoalNotReached);
        // Set only when the listeners were really added, so OnDestroy removes nothing it did not
        // register.
        _listening = true;
    }
}

void PanoramicElevatorView::OnDestroy() {
    // Cut first, so no trigger can queue or serve a rider during the teardown below.
    _triggerConnections.clear();
    if (_listening) {
        if (auto* events = GameServices::GetService<IEventManager>()) {
            events->RemoveEventListener<Events::LevelWonEvent, PanoramicElevatorView>(
                this, &PanoramicElevatorView::HandleLevelWon);
            events->RemoveEventListener<Events::LevelDefeatEvent, PanoramicElevatorView>(
                this, &PanoramicElevatorView::HandleLevelDefeat);
            events->RemoveEventListener<Events::GoalNotReachedEvent, PanoramicElevatorView>(
                this, &PanoramicElevatorView::HandleGoalNotReached);
        }
        _listening = false;
    }
    FreePassenger();
    _waypointTriggers.clear();
    // The completion callbacks capture this, so no tween may outlive the view.
    _platformTween.Kill();
    for (auto& sequence : _doorSequences) sequence.Kill();
}

ICanMove* PanoramicElevatorView::CarriedPassenger() const {
    return _carried && _carried->IsAlive() ? _carried->Data.Movement : nullptr;
}

// Ends the ride but keeps the claim in _currentPassenger; that goes when the rider leaves the
// floors or is destroyed. With nobody carried, only the waiting flag changes.
void PanoramicElevatorView::FreePassenger() {
    _waitingForPassenger = false;
    EndRide(true);
}

// Pass false when the caller decides about the pause itself or the rider is dead; true lets a
// living rider walk on.
void PanoramicElevatorView::EndRide(bool resume) {
    if (!_carried) return;
    // Copied because _carried is cleared before the rider resumes: whatever reacts to the resume
    // already sees the ride as over.
    Rider rider = *_carried;
    _carried.reset();
    _riderTween.Kill();
    _platformTween.Kill();
    if (resume && rider.IsAlive()) rider.Data.Movement->PauseMovement(false);
}

bool PanoramicElevatorView::MayRide(const ICanMove& movement) {
    const auto& kinds = movement.ValidSurfaceTypes();
    return std::find(kinds.begin(), kinds.end(), std::type_index(typeid(Navigation::ElevatorSurface))) !=
           kinds.end();
}

// Compares the mover alone, so a rider is recognised at any floor's trigger; queue entries are
// matched on the whole Data instead.
bool PanoramicElevatorView::IsServed(const ICanMove* movement) const {
    return _currentPassenger && _currentPassenger->Movement == movement;
}

// Compares the first route point on the mover's current surface with the first on an automatic
// one. Indices 0 and 2 give true, the lift lies ahead; 3 and 1 give false, it is behind; 1 and 1
// give false, the mover is already in the shaft. Without a lift on the route the second stays -1
// and the result is false. A current surface missing from the route counts as -1, before
// everything.
bool PanoramicElevatorView::WillUseElevator(ICanMove& movement) const {
    Navigation::Path* path = movement.GetPath();
    int currentIndex = -1;
    int elevatorIndex = -1;
    if (path) {
        std::vector<Navigation::PositionInSurface> points;
        path->GetPositions(points);
        auto* grounded = dynamic_cast<Navigation::IGrounded*>(&movement);
        Navigation::Surface* current = grounded ? grounded->GetSurface() : nullptr;
        for (int i = 0; i < static_cast<int>(points.size()); ++i) {
            if (currentIndex < 0 && points[i].Surface == current) currentIndex = i;
            if (elevatorIndex < 0 && points[i].Surface && points[i].Surface->IsAutomatic()) elevatorIndex = i;
        }
    }
    return currentIndex < elevatorIndex;
}

// Copies the data and its entity reference, so the claim survives the removal of the queue entry.
void PanoramicElevatorView::Serve(const TriggerEntry& entry) {
    _currentPassenger = entry.Passenger.Data;
    _currentEntity = entry.Passenger.Entity;
    MovePlatformToFloor(entry.Passenger.Data.Waypoint);
}

void PanoramicElevatorView::ServeNextWaiting() {
    if (_currentPassenger || _carried) return;
    // The earliest arrival that waits at a closed approach or whose route takes the lift.
    for (const TriggerEntry& entry : _waypointTriggers) {
        if (!entry.Passenger.IsAlive()) continue;
        ICanMove& movement = *entry.Passenger.Data.Movement;
        if (movement.IsPaused() || WillUseElevator(movement)) {
            Serve(entry);
            return;
        }
    }
}

void PanoramicElevatorView::HandleEntityEnteredCollider(const WaypointTrigger::Data& data) {
    if (!data.Movement || !data.Entity || !MayRide(*data.Movement)) return;
    // Done before the new entry is added: if a dead rider held the lift, an earlier arrival gets
    // it first.
    ForgetDeadRiders();
    auto it = std::find_if(_waypointTriggers.begin(), _waypointTriggers.end(),
                           [&data](const TriggerEntry& entry) { return entry.Passenger.Data == data; });
    // Entering the same trigger again without leaving it is one stay: one entry, one listener.
    if (it == _waypointTriggers.end()) {
        TriggerEntry entry{Rider{data, engine::Ref<engine::GameObject>(data.Entity)}, {}};
        // A local copy for the lambda, which outlives the data reference.
        ICanMove* movement = data.Movement;
        entry.PathStarted =
            movement->OnPathStarted().Connect([this, movement] { HandlePassengerPathStarted(movement); });
        // The entry owns its path listener, so erasing the entry also disconnects it. The push may
        // reallocate, hence the fresh iterator below.
        _waypointTriggers.push_back(std::move(entry));
        it = std::prev(_waypointTriggers.end());
    }
    // The rider served (or carried) reaching another floor's area: that floor is its floor now.
    // The carried rider rising into the next floor's trigger needs no platform sent for it.
    const bool carriedArrives = _carried && _carried->Data.Movement == data.Movement;
    if (carriedArrives || IsServed(data.Movement)) {
        // During a ride this is what makes the drop-off open the right door: OpenDoorForPassenger
        // goes by the waypoint stored here.
        _currentPassenger = data;
        _currentEntity = engine::Ref<engine::GameObject>(data.Entity);
        return;
    }
    // The lift serves someone else: this rider waits its turn at its floor.
    if (_currentPassenger || _carried) return;
    // A mover whose route plainly does not take the lift only passes by.
    if (data.Movement->HasPath() && !data.Movement->IsPaused() && !WillUseElevator(*data.Movement)) return;
    Serve(*it);
}

// Closes the approach just left, drops the entry, then decides whether the served rider still
// holds the lift.
void PanoramicElevatorView::HandleEntityExitedCollider(const WaypointTrigger::Data& data) {
    auto it = std::find_if(_waypointTriggers.begin(), _waypointTriggers.end(),
                           [&data](const TriggerEntry& entry) { return entry.Passenger.Data == data; });
    if (FloorData* floor = FloorOf(data.Waypoint)) {
        if (floor->Waypoint && floor->Waypoint->GetSurface())
            floor->Waypoint->GetSurface()->SetCanWalk(false);
    }
    // Erased before the search below, which would otherwise find the very area being left.
    if (it != _waypointTriggers.end()) _waypointTriggers.erase(it);
    ForgetDeadRiders();
    if (IsServed(data.Movement)) {
        auto inside = std::find_if(
            _waypointTriggers.begin(), _waypointTriggers.end(),
            [&data](const TriggerEntry& entry) { return entry.Passenger.Data.Movement == data.Movement; });
        // A carried rider may be between two trigger areas; it keeps its claim because the
        // drop-off still needs it.
        const bool carried = _carried && _carried->Data.Movement == data.Movement;
        if (inside != _waypointTriggers.end()) {
            // Still in another floor's area: that floor is its floor.
            if (_currentPassenger->Waypoint == data.Waypoint) _currentPassenger = inside->Passenger.Data;
        } else if (!carried) {
            // It has left the lift's floors: the lift is free for the next rider.
            _currentPassenger.reset();
            _currentEntity = {};
            _waitingForPassenger = false;
        }
    }
    if (_waypointTriggers.empty() && !_carried) {
        _currentPassenger.reset();
        _currentEntity = {};
    }
    ServeNextWaiting();
}

// Can change the claim, the ride and the queue, and even send the platform to someone else, so
// callers must look up entries and re-read _currentPassenger afterwards. Dead entries go first so
// that none can be picked next, and a dead ride ends before ServeNextWaiting, which does nothing
// while _carried is set.
void PanoramicElevatorView::ForgetDeadRiders() {
    _waypointTriggers.erase(
        std::remove_if(_waypointTriggers.begin(), _waypointTriggers.end(),
                       [](const TriggerEntry& entry) { return !entry.Passenger.IsAlive(); }),
        _waypointTriggers.end());
    if (_carried && !_carried->IsAlive()) EndRide(false);
    if (_currentPassenger && !_currentEntity.IsAlive()) {
        _waitingForPassenger = false;
        _currentPassenger.reset();
        _currentEntity = {};
        ServeNextWaiting();
    }
}

void PanoramicElevatorView::HandlePassengerPathStarted(ICanMove* movement) {
    ForgetDeadRiders();
    if (!IsServed(movement)) {
        // A rider waiting its turn is fetched at once when the lift is free and its new route
        // takes the lift.
        if (_currentPassenger || _carried || !WillUseElevator(*movement)) return;
        // Searched from the back: if the rider stands in several areas, the one entered last is
        // its floor.
        for (auto it = _waypointTriggers.rbegin(); it != _waypointTriggers.rend(); ++it) {
            if (it->Passenger.Data.Movement != movement) continue;
            Serve(*it);
            return;
        }
        return;
    }
    bool willUseElevator = WillUseElevator(*movement);
    bool onPlatform = IsOnPlatform(*_currentPassenger);
    if (willUseElevator) {
        // For a rider already being carried, MovePassenger replaces the old ride with one along
        // the new route.
        if (onPlatform)
            MovePassenger();
        else
            WelcomePassenger();
        return;
    }
    // A rider carried so far whose new route no longer needs the lift walks on from here.
    if (_carried && _carried->Data.Movement == movement) EndRide(true);
    // It stands on the platform but no longer needs the lift, so the door opens to let it off.
    if (onPlatform) OpenDoorForPassenger(kWelcomeCloseDelay);
}

void PanoramicElevatorView::SetApproachSurfacesWalkable(bool walkable) {
    for (FloorData& floor : _settings.ElevatorFloors) {
        if (floor.Waypoint && floor.Waypoint->GetSurface())
            floor.Waypoint->GetSurface()->SetCanWalk(walkable);
    }
}

// Returns a pointer into ElevatorFloors, or null when the waypoint is not one of this lift's
// floors.
PanoramicElevatorView::FloorData* PanoramicElevatorView::FloorOf(const Voredude::Waypoint* waypoint) {
    for (FloorData& floor : _settings.ElevatorFloors) {
        if (floor.Waypoint == waypoint) return &floor;
    }
    return nullptr;
}

void PanoramicElevatorView::MovePlatformToFloor(Voredude::Waypoint* waypoint) {
    // Closed before the platform moves, so nobody is routed into the shaft while it is away.
    SetApproachSurfacesWalkable(false);
    // With nothing to move or no height to move to, the rider is welcomed at once.
    if (!_settings.ElevatorTransform || !waypoint) {
        WelcomePassenger();
        return;
    }
    _platformTween.Kill();
    float y = waypoint->GetGameObject().Position().y;
    _platformTween = engine::tween::MoveY(_settings.ElevatorTransform, y, _settings.ElevatorSpeed);
    // Speed based, so the last argument above is units per second, not a duration: 10 units at
    // speed 5 take 2 seconds.
    _platformTween.SetSpeedBased(true).SetEase(engine::tween::Ease::Linear).OnComplete([this] {
        WelcomePassenger();
    });
}

void PanoramicElevatorView::WelcomePassenger() {
    SetApproachSurfacesWalkable(false);
    OpenDoorForPassenger(kWelcomeCloseDelay);
    // Must come before Movement is used below, and before the waiting flag is set, since it may
    // clear that flag.
    ForgetDeadRiders();
    if (_currentPassenger) {
        // Welcoming a rider that was being carried ends that ride first.
        if (_carried && _carried->Data.Movement == _currentPassenger->Movement) EndRide(false);
        // Releases a rider that was paused in front of the closed approach, so that it can walk
        // aboard.
        _currentPassenger->Movement->PauseMovement(false);
    }
    _waitingForPassenger = true;
}

void PanoramicElevatorView::OpenDoorForPassenger(float closeDelay) {
    if (!_currentPassenger) return;
    FloorData* floor = FloorOf(_currentPassenger->Waypoint);
    if (!floor) return;
    OpenDoor(*floor, closeDelay);
    // Applies even to a floor without a door, and the door's closing does not undo it: the
    // approach stays walkable until the rider leaves the floor or the platform sets off.
    if (floor->Waypoint && floor->Waypoint->GetSurface()) floor->Waypoint->GetSurface()->SetCanWalk(true);
}

void PanoramicElevatorView::OpenDoor(FloorData& floor, float closeDelay) {
    if (!floor.Door) return;
    // The index comes from the address, so floor must be an element of ElevatorFloors itself,
    // never a copy.
    size_t index = static_cast<size_t>(&floor - _settings.ElevatorFloors.data());
    if (_doorSequences.size() < _settings.ElevatorFloors.size())
        _doorSequences.resize(_settings.ElevatorFloors.size());
    // A door still sliding from an earlier call is stopped, so two sequences never move it at
    // once.
    _doorSequences[index].Kill();
    engine::tween::Sequence sequence = engine::tween::NewSequence();
    // Local x 1 is open and 0 is closed. Welcoming takes 0.25 + 0.1 + 0.25 = 0.6 s in all, a
    // drop-off 0.75 s.
    sequence.Append(engine::tween::MoveLocalX(floor.Door, 1, kDoorSlideSeconds))
        .AppendInterval(closeDelay)
        .Append(engine::tween::MoveLocalX(floor.Door, 0, kDoorSlideSeconds));
    _doorSequences[index] = sequence;
}

// Reads the raw entity pointer, so callers forget dead riders first.
bool PanoramicElevatorView::IsOnPlatform(const WaypointTrigger::Data& rider) const {
    if (!_settings.PlatformWaypoint || !rider.Entity) return false;
    return engine::Vector3::Distance(_settings.PlatformWaypoint->GetGameObject().Position(),
                                     rider.Entity->Position()) <= kOnPlatformDistance;
}

void PanoramicElevatorView::Update(float) {
    if (!_waitingForPassenger) return;
    ForgetDeadRiders();
    // The flag is tested again because ForgetDeadRiders may have cleared it.
    if (_waitingForPassenger && _currentPassenger && IsOnPlatform(*_currentPassenger)) MovePassenger();
}

void PanoramicElevatorView::MovePassenger() {
    if (!_currentPassenger) return;
    ICanMove* movement = _currentPassenger->Movement;
    movement->NudgeToDirection(false);
    // Keeps Update from starting the same ride again on the next frame.
    _waitingForPassenger = false;
    // Clears any earlier ride and its tweens without resuming, because the rider is paused again
    // at once.
    EndRide(false);
    movement->PauseMovement(true);
    // The platform leaves this floor: no approach leads onto it until a door opens again.
    SetApproachSurfacesWalkable(false);
    Rider rider{*_currentPassenger, _currentEntity};
    _carried = rider;

    FloorData* destination = nullptr;
    Navigation::Path* path = movement->GetPath();
    if (path) {
        for (const Navigation::ConnectionInPath& connection : path->Connections()) {
            for (FloorData& floor : _settings.ElevatorFloors) {
                // Later matches overwrite earlier ones, so a route through floors 2 and 3 goes
                // straight to 3.
                if (floor.Waypoint && floor.Waypoint->GetSurface() == connection.To) destination = &floor;
            }
        }
    }
    // Also covers a missing path, so path is not null below this block.
    if (!destination || !destination->Waypoint) {
        // Nowhere to take it: rather than leave it paused on the platform, it walks on from here.
        engine::Log::Warning(
            "[PanoramicElevatorView] The rider's route reaches no floor of this elevator; it walks on.");
        EndRide(true);
        return;
    }
    // Aboard, the rider stands in the shaft: on the lift's surface, as a walker crossing it would
    // (a carried pet rests its patience there), until its route on from the destination starts.
    if (auto* walker = dynamic_cast<Navigation::PathFollower*>(movement)) {
        std::vector<Navigation::PositionInSurface> points;
        path->GetPositions(points);
        auto shaft =
            std::find_if(points.begin(), points.end(), [](const Navigation::PositionInSurface& point) {
                return point.Surface && point.Surface->IsAutomatic();
            });
        if (shaft != points.end()) walker->RideOn(shaft->Surface);
    }
    // Copied now, because the path may be replaced before the drop-off sends the rider on to this
    // point.
    Navigation::PositionInSurface routeEnd = path->End();
    float y = destination->Waypoint->GetGameObject().Position().y;
    _platformTween.Kill();
    if (_settings.ElevatorTransform) {
        _platformTween = engine::tween::MoveY(_settings.ElevatorTransform, y, _settings.ElevatorSpeed);
        _platformTween.SetSpeedBased(true).SetEase(engine::tween::Ease::Linear);
    }
    // Rider and platform move as separate tweens at the same speed. The rider's own tween ends the
    // ride, so it completes even without a platform object.
    _riderTween = engine::tween::MoveY(_currentPassenger->Entity, y, _settings.ElevatorSpeed);
    _riderTween.SetSpeedBased(true).SetEase(engine::tween::Ease::Linear).OnComplete([this, rider, routeEnd] {
        StartTask([this, rider, routeEnd] { return DropOffPassenger(rider, routeEnd); }).Forget();
    });
}

// Both parameters are taken by value: the coroutine resumes after the callback that started it has
// returned.
engine::Task<> PanoramicElevatorView::DropOffPassenger(Rider rider,
                                                       Navigation::PositionInSurface destination) {
    OpenDoorForPassenger(kDropOffCloseDelay);
    // Should the view go away meanwhile, the ride ends here; its destruction lets the rider go.
    co_await engine::Delay(kDropOffWaitMs);
    // Another arrival, a new route or the level's end may have ended this ride meanwhile.
    if (!_carried || _carried->Data.Movement != rider.Data.Movement) co_return;
    // Cleared before the new destination is set, so that a ride found in _carried afterwards can
    // only be a new one.
    _carried.reset();
    if (!rider.IsAlive()) co_return;
    // Set while the rider is still paused. If this starts a path at once,
    // HandlePassengerPathStarted may run inside the call and begin another ride.
    rider.Data.Movement->SetDestination(destination);
    // A new route that takes the lift again has just started another ride: leave it paused.
    if (_carried && _carried->Data.Movement == rider.Data.Movement) co_return;
    rider.Data.Movement->PauseMovement(false);
}

}  // namespace Voredude::Gameplay
