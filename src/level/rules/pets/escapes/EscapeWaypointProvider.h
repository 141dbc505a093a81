#pragma once
// The scene's escape waypoints, offered as the IPetEscapeWaypointProvider while enabled.
#include <vector>

#include "engine/scene/Behaviour.h"
#include "level/rules/pets/escapes/IPetEscapeWaypointProvider.h"

namespace Voredude::Gameplay::Pets::Escape {

class EscapeWaypointProvider : public engine::Behaviour, public IPetEscapeWaypointProvider {
public:
    // Scene data.
    void SetWaypoints(std::vector<Waypoint*> waypoints) { _waypoints = std::move(waypoints); }
    void GetEscapeWaypoints(std::vector<Waypoint*>& waypoints) override;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    std::vector<Waypoint*> _waypoints;
};

}  // namespace Voredude::Gameplay::Pets::Escape
