#pragma once
// Components on the pet object that look around the pet (an overlap circle of the search
// radius on the given layers, triggers included) for hiding spots or for stations a dog may
// settle on. Each class shares one collider array among its instances (up to 32 hits): it is
// filled and read within one call on the main thread, so searching allocates nothing. Each
// finder remembers, per object it met, the component it looked for (or that there is none),
// and forgets it all when it is destroyed.
#include <string>
#include <vector>

#include "core/utilities/SceneObjectComponentCache.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/scene/Behaviour.h"

namespace Voredude::Gameplay::Workstations {
class IWorkstation;
}

namespace Voredude::Gameplay::Pets::Escape {

class HidingSpot;

class NearbyHidingSpotsFinder : public engine::Behaviour {
public:
    void SetSearchRadius(float radius) { _searchRadius = radius; }
    void SetMask(engine::LayerMask mask) { _mask = mask; }
    // Appends the hiding spots near the pet, in the order the query returns them.
    void GetHidingSpots(std::vector<HidingSpot*>& result);

protected:
    void OnDestroy() override { _lookups.Clear(); }

private:
    float _searchRadius = 10;
    engine::LayerMask _mask = engine::kAllLayers;
    Utilities::SceneObjectComponentCache<HidingSpot> _lookups;
};

class NearbyStationFinder : public engine::Behaviour {
public:
    void SetSearchRadius(float radius) { _searchRadius = radius; }
    void SetMask(engine::LayerMask mask) { _mask = mask; }
    // Workstation class names (exact classes).
    void SetStationsToOccupy(std::vector<std::string> classNames) {
        _stationsToOccupy = std::move(classNames);
    }
    const std::vector<std::string>& StationsToOccupy() const { return _stationsToOccupy; }
    // Appends the stations of those classes near the pet, in the order the query returns them.
    void GetStations(std::vector<Workstations::IWorkstation*>& result);

protected:
    void OnDestroy() override { _lookups.Clear(); }

private:
    float _searchRadius = 10;
    engine::LayerMask _mask = engine::kAllLayers;
    std::vector<std::string> _stationsToOccupy;
    Utilities::SceneObjectComponentCache<Workstations::IWorkstation> _lookups;
};

}  // namespace Voredude::Gameplay::Pets::Escape
