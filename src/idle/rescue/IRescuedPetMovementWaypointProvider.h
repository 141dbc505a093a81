#pragma once
// Where the rescued pet of the loaded shop appears, hides and wanders (registered by the shop's
// scene while it is enabled).
#include <vector>

namespace Voredude {
class Waypoint;
}

namespace Voredude::Idle::Rescue::Movement {

class IRescuedPetMovementWaypointProvider {
public:
    virtual ~IRescuedPetMovementWaypointProvider() = default;
    virtual Waypoint* SpawnWaypoint() const = 0;
    virtual Waypoint* HideWaypoint() const = 0;
    // Appends the wandering waypoints to the list.
    virtual void GetMovementWayPoints(std::vector<Waypoint*>& waypoints) const = 0;
};

}  // namespace Voredude::Idle::Rescue::Movement
