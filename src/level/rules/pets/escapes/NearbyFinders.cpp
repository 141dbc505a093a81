/*
 * Both finders run the same search: Around collects the colliders in a circle, each collider's
 * object is looked up through the finder's cache, and the components found are appended to the
 * caller's list. The station finder also filters by class name. Neither clears the list first, so
 * results add up over calls.
 */
#include "level/rules/pets/escapes/NearbyFinders.h"

#include <algorithm>
#include <array>
#include <span>

#include "core/TypeName.h"
#include "engine/physics2d/Physics2D.h"
#include "engine/scene/GameObject.h"
#include "level/rules/pets/escapes/HidingSpot.h"
#include "level/workstations/IWorkstation.h"

namespace Voredude::Gameplay::Pets::Escape {

namespace {

// Fills the class's shared collider array with what lies around the object.
template <typename Finder>
std::span<engine::Collider2D*> Around(const engine::GameObject& object, float radius,
                                      engine::LayerMask mask) {
    // Being static in a template, the array exists once per Finder type, so the two classes cannot
    // overwrite each other's hits. The next search by the same class reuses it, so the returned
    // span must be read before then.
    static std::array<engine::Collider2D*, 32> colliders{};
    const engine::Vector3 position = object.Position();
    const int count =
        engine::Physics2D::OverlapCircleNonAlloc({position.x, position.y}, radius, colliders, mask);
    return std::span<engine::Collider2D*>(colliders.data(), static_cast<size_t>(count));
}

}  // namespace

void NearbyHidingSpotsFinder::GetHidingSpots(std::vector<HidingSpot*>& result) {
    for (engine::Collider2D* collider :
         Around<NearbyHidingSpotsFinder>(GetGameObject(), _searchRadius, _mask)) {
        HidingSpot* spot = nullptr;
        // An object with two colliders in the circle is appended twice, as duplicates are not
        // filtered.
        if (_lookups.TryGetComponent(collider->GetGameObject(), spot)) result.push_back(spot);
    }
}

void NearbyStationFinder::GetStations(std::vector<Workstations::IWorkstation*>& result) {
    for (engine::Collider2D* collider : Around<NearbyStationFinder>(GetGameObject(), _searchRadius, _mask)) {
        Workstations::IWorkstation* station = nullptr;
        if (!_lookups.TryGetComponent(collider->GetGameObject(), station)) continue;
        const std::string className = TypeNameOf(*station);
        // With no class names set nothing is appended, however many stations are hit.
        if (std::find(_stationsToOccupy.begin(), _stationsToOccupy.end(), className) !=
            _stationsToOccupy.end()) {
            result.push_back(station);
        }
    }
}

}  // namespace Voredude::Gameplay::Pets::Escape
