#pragma once
// Nearest-surface queries over a pet-shop scene's surfaces. Registered in GameServices by the
// scene's navigation behaviour while it is enabled.
#include "core/navigation/SurfaceKinds.h"
#include "engine/core/Math.h"

namespace Voredude::Navigation {

class Surface;

class INavigationService {
public:
    virtual ~INavigationService() = default;
    // Nearest surface within the tolerance; of equally near surfaces the earlier one.
    virtual bool TryGetNearestSurface(engine::Vector3 position, Surface*& nearestSurface,
                                      engine::Vector3& positionInNearestSurface, float tolerance) const = 0;
    // The same over surfaces whose exact class is one of the given kinds.
    virtual bool TryGetNearestValidSurface(engine::Vector3 position, const SurfaceKindList& validSurfaceTypes,
                                           Surface*& nearestSurface,
                                           engine::Vector3& positionInNearestSurface,
                                           float tolerance) const = 0;
    // Nearest default (foreground) side of any connection, without a tolerance.
    virtual bool TryGetNearestForegroundConnection(engine::Vector3 position, Surface*& nearestSurface,
                                                   engine::Vector3& positionInNearestSurface) const = 0;
};

}  // namespace Voredude::Navigation
