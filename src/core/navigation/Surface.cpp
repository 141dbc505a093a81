/*
 * Ties surfaces to the route search: making or destroying one moves a shared network version,
 * which tells the search to rebuild what it kept. The rest picks drawing layers, joins surfaces
 * and formats text.
 */
#include "core/navigation/Surface.h"

#include <sstream>
#include <typeinfo>

#include "core/navigation/NavigationUtility.h"

namespace Voredude::Navigation {

Surface::Surface() {
    _connections.reserve(3);
    ++_networkVersion;
}

Surface::Surface(engine::Vector3 startPosition, engine::Vector3 endPosition)
    : _startPosition(startPosition), _endPosition(endPosition) {
    _connections.reserve(3);
    ++_networkVersion;
}

// A search may still hold this surface's address; the new version tells it to let go.
Surface::~Surface() {
    ++_networkVersion;
}

std::string Surface::ToString() const {
    std::ostringstream out;
    out << "Surface '" << _id << "' from '" << _startPosition << "' to " << _endPosition
        << ", canWalk: " << (_canWalk ? "True" : "False");
    return out.str();
}

const std::string& Surface::GetOverrideSortingLayer(const ICanOverridePath& entity) const {
    // The entity is polymorphic, so typeid gives its run-time class; an override for a base class
    // does not match a derived character.
    const std::type_index entityType(typeid(entity));
    for (const auto& layerOverride : _sortingLayerOverride) {
        if (layerOverride.Entity == entityType) return layerOverride.OverrideLayer;
    }
    return _sortingLayer;
}

// The point in a is the closest one on a to pointInB, so a must not be null here.
Connection::Connection(Surface* a, Surface* b, engine::Vector3 pointInB)
    : _a(a),
      _b(b),
      _pointInB(pointInB),
      _pointInA(NavigationUtility::GetClosestPointToSurface(*a, pointInB)) {}

std::string PositionInSurface::ToString() const {
    std::ostringstream out;
    out << Position << " in " << (Surface ? Surface->ToString() : std::string("Null"));
    return out.str();
}

}  // namespace Voredude::Navigation
