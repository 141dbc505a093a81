#pragma once
// Where escaping and released pets run to.
#include <vector>

namespace Voredude {
class Waypoint;
}

namespace Voredude::Gameplay::Pets::Escape {

class IPetEscapeWaypointProvider {
public:
    virtual ~IPetEscapeWaypointProvider() = default;
    // Appends the escape waypoints to the caller's list.
    virtual void GetEscapeWaypoints(std::vector<Waypoint*>& waypoints) = 0;
};

}  // namespace Voredude::Gameplay::Pets::Escape
