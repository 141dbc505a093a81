#pragma once
// The rescued pet's points of one pet-shop scene: its spawn point, its hiding place and the
// points it wanders between. Registered as the waypoint provider while enabled.
#include <vector>

#include "engine/scene/Behaviour.h"
#include "idle/rescue/IRescuedPetMovementWaypointProvider.h"

namespace Voredude::Idle::Rescue::Movement {

class RescueWaypointProvider : public engine::Behaviour, public IRescuedPetMovementWaypointProvider {
public:
    static constexpr const char* ObjectName = "RescueWaypoints";

    // Designer fields, set by the scene's builder.
    std::vector<Waypoint*> _waypoints;
    Waypoint* _spawnPoint = nullptr;
    Waypoint* _hideWaypoint = nullptr;

    Waypoint* SpawnWaypoint() const override { return _spawnPoint; }
    Waypoint* HideWaypoint() const override { return _hideWaypoint; }
    void GetMovementWayPoints(std::vector<Waypoint*>& waypoints) const override;

protected:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace Voredude::Idle::Rescue::Movement
