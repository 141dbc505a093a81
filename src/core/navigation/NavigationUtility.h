#pragma once
// Geometry of the surface network: closest points, connections, side tests.
#include <vector>

#include "core/navigation/Connection.h"
#include "core/navigation/PositionInSurface.h"
#include "engine/core/Math.h"

namespace Voredude::Navigation {

class Surface;

struct NavigationUtility {
    // World units within which a point counts as lying on a surface, and ends connect.
    static constexpr float DefaultSnapTolerance = 0.05f;

    static engine::Vector3 GetClosestPointToSurface(const Surface& surface, engine::Vector3 point);
    static bool IsPointInSurface(const Surface& surface, engine::Vector3 point, float tolerance);
    static bool TryGetPointInSurface(const Surface& surface, engine::Vector3 point,
                                     engine::Vector3& pointInSurface, float tolerance);

    // Appends the connections of the surface to every other surface, skipping pairs already
    // joined (in either order).
    static void CalculateConnections(Surface* surface, const std::vector<Surface*>& otherSurfaces,
                                     std::vector<Connection>& connections);
    // Tests only the ends of `from` (start first) against the closest point of `to`.
    static bool TryCalculateConnection(Surface* from, Surface* to, Connection& connection);

    // The direction is expected to be of unit length.
    static engine::Vector3 ProjectPointOnLine(engine::Vector3 lineStart, engine::Vector3 lineDirection,
                                              engine::Vector3 point);
    // 1: at or before the start; 0: within the segment; 2: past the end.
    static int PointOnWhichSideOfLineSegment(engine::Vector3 lineStart, engine::Vector3 lineEnd,
                                             engine::Vector3 point);
};

struct NavigationExtensions {
    // Sum of the straight distances between consecutive entries.
    static float CalculatePathLength(const std::vector<PositionInSurface>& positions);
};

}  // namespace Voredude::Navigation
