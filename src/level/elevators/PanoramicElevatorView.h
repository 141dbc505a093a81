#pragma once
// A platform that carries its rider between floors. A rider whose route crosses an automatic
// elevator surface is met at its floor (door opened, the floor's approach surface made
// walkable), paused once on the platform, carried to the floor its route continues on, and
// let walk on after the door there opens.
//
// One rider at a time. A mover that may not walk a lift shaft (a pet, a client) is no rider.
// Another rider arriving while the lift serves one waits at its floor (its approach stays
// closed) and is fetched, in order of arrival, once the lift is free: once the rider served
// leaves the floors' areas, or starts a route that no longer takes the lift. A mover whose
// route plainly does not take the lift claims nothing by passing through.
//
// A rider is never left paused: a new route that no longer needs the lift, the end of the
// level, the rider's destruction or the view's own destruction end the ride and resume the
// rider where it is.
#include <optional>
#include <vector>

#include "core/navigation/WaypointTrigger.h"
#include "engine/core/Signal.h"
#include "engine/core/TaskFwd.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Object.h"
#include "engine/tween/Tween.h"

namespace Voredude::Gameplay::Events {
class LevelWonEvent;
class LevelDefeatEvent;
class GoalNotReachedEvent;
}  // namespace Voredude::Gameplay::Events

namespace Voredude::Gameplay {

class PanoramicElevatorView : public engine::Behaviour {
public:
    class FloorData {
    public:
        FloorData(Voredude::Waypoint* waypoint, engine::GameObject* door) : Waypoint(waypoint), Door(door) {}
        // Its surface is the floor's approach surface.
        Voredude::Waypoint* Waypoint = nullptr;
        engine::GameObject* Door = nullptr;
    };

    struct Settings {
        Voredude::Waypoint* PlatformWaypoint = nullptr;
        std::vector<FloorData> ElevatorFloors;
        std::vector<WaypointTrigger*> ProximityTriggers;
        engine::GameObject* ElevatorTransform = nullptr;
        float ElevatorSpeed = 5;  // world units per second
    };
    void Configure(Settings settings) { _settings = std::move(settings); }

    const std::optional<WaypointTrigger::Data>& CurrentPassenger() const { return _currentPassenger; }
    bool WaitingForPassenger() const { return _waitingForPassenger; }
    // The rider being carried (paused by the lift), if any.
    ICanMove* CarriedPassenger() const;
    // Ends any ride and resumes the rider where it is.
    void FreePassenger();

    void HandleEntityEnteredCollider(const WaypointTrigger::Data& data);
    void HandleEntityExitedCollider(const WaypointTrigger::Data& data);

protected:
    void Start() override;
    void Update(float deltaTime) override;
    void OnDestroy() override;

private:
    struct Rider {
        WaypointTrigger::Data Data;
        engine::Ref<engine::GameObject> Entity;
        bool IsAlive() const { return Entity.IsAlive(); }
    };
    struct TriggerEntry {
        Rider Passenger;
        engine::ScopedConnection PathStarted;
    };

    void HandlePassengerPathStarted(ICanMove* movement);
    void Serve(const TriggerEntry& entry);
    void ServeNextWaiting();
    bool IsServed(const ICanMove* movement) const;
    static bool MayRide(const ICanMove& movement);
    bool WillUseElevator(ICanMove& movement) const;
    void MovePlatformToFloor(Voredude::Waypoint* waypoint);
    void WelcomePassenger();
    void OpenDoorForPassenger(float closeDelay);
    void OpenDoor(FloorData& floor, float closeDelay);
    void MovePassenger();
    engine::Task<> DropOffPassenger(Rider rider, Navigation::PositionInSurface destination);
    bool IsOnPlatform(const WaypointTrigger::Data& rider) const;
    void SetApproachSurfacesWalkable(bool walkable);
    FloorData* FloorOf(const Voredude::Waypoint* waypoint);
    void ForgetDeadRiders();
    void EndRide(bool resume);

    void HandleLevelWon(Events::LevelWonEvent*) { FreePassenger(); }
    void HandleLevelDefeat(Events::LevelDefeatEvent*) { FreePassenger(); }
    void HandleGoalNotReached(Events::GoalNotReachedEvent*) { FreePassenger(); }

    Settings _settings;
    std::optional<WaypointTrigger::Data> _currentPassenger;
    engine::Ref<engine::GameObject> _currentEntity;
    bool _waitingForPassenger = false;
    std::vector<TriggerEntry> _waypointTriggers;
    std::vector<engine::ScopedConnection> _triggerConnections;
    std::optional<Rider> _carried;
    engine::tween::ValueTween<float> _platformTween;
    engine::tween::ValueTween<float> _riderTween;
    std::vector<engine::tween::Sequence> _doorSequences;
    bool _listening = false;
};

}  // namespace Voredude::Gameplay
