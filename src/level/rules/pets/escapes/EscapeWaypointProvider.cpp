/*
 * Registers itself as the escape waypoint service while enabled and appends the scene's waypoints
 * to the caller's list on request.
 */
#include "level/rules/pets/escapes/EscapeWaypointProvider.h"

#include "core/GameServices.h"
#include "engine/core/Log.h"

namespace Voredude::Gameplay::Pets::Escape {

using ServiceLocator::GameServices;

void EscapeWaypointProvider::GetEscapeWaypoints(std::vector<Waypoint*>& waypoints) {
    if (_waypoints.empty()) {
        engine::Log::Error("Cannot find escape waypoints");
        // The caller's list stays as it was, so callers must cope with getting no waypoint.
        return;
    }
    waypoints.insert(waypoints.end(), _waypoints.begin(), _waypoints.end());
}

void EscapeWaypointProvider::OnEnable() {
    GameServices::RegisterService<IPetEscapeWaypointProvider>(this);
}

void EscapeWaypointProvider::OnDisable() {
    // If another provider has registered since, its registration must survive this one being
    // disabled.
    if (GameServices::GetService<IPetEscapeWaypointProvider>() == this) {
        GameServices::DeregisterService<IPetEscapeWaypointProvider>();
    }
}

}  // namespace Voredude::Gameplay::Pets::Escape
