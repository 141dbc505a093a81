/*
 * Puts a scene's rescue waypoints behind the service locator while the behaviour is enabled, so
 * the pet and its manager find them without knowing the scene.
 */
#include "idle/rescue/RescueWaypointProvider.h"

#include "core/GameServices.h"
#include "engine/core/Log.h"

namespace Voredude::Idle::Rescue::Movement {

using ServiceLocator::GameServices;

void RescueWaypointProvider::GetMovementWayPoints(std::vector<Waypoint*>& waypoints) const {
    if (_waypoints.empty()) {
        engine::Log::Error("Cannot find rescue waypoints");
        return;
    }
    // Appends, so entries already in the caller's list are kept.
    waypoints.insert(waypoints.end(), _waypoints.begin(), _waypoints.end());
}

void RescueWaypointProvider::OnEnable() {
    GameServices::RegisterService<IRescuedPetMovementWaypointProvider>(this);
}

void RescueWaypointProvider::OnDisable() {
    // Withdraws only its own registration; another provider may have registered in the meantime.
    if (GameServices::GetService<IRescuedPetMovementWaypointProvider>() == this)
        GameServices::DeregisterService<IRescuedPetMovementWaypointProvider>();
}

}  // namespace Voredude::Idle::Rescue::Movement
