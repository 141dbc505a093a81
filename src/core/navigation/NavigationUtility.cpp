/*
 * Does the geometry of surfaces, each treated as a straight segment from start to end. The closest
 * point comes from projecting onto the endless line and then clamping to the segment. The
 * containment test and the connection search both compare the distance to that point with a
 * tolerance.
 */
#include "core/navigation/NavigationUtility.h"

#include "core/navigation/Surface.h"

namespace Voredude::Navigation {

using engine::Vector3;

Vector3 NavigationUtility::GetClosestPointToSurface(const Surface& surface, Vector3 point) {
    Vector3 start = surface.StartPosition();
    Vector3 end = surface.EndPosition();
    Vector3 direction = end - start;
    float length = direction.Magnitude();
    // A surface of almost no length gets a zero direction instead of a division by nearly zero.
    // The projection then lands on start, and start is returned.
    direction = length > 0.00001f ? direction / length : Vector3{};
    Vector3 projected = ProjectPointOnLine(start, direction, point);
    switch (PointOnWhichSideOfLineSegment(start, end, projected)) {
        case 0:
            return projected;
        case 1:
            return start;
        default:
            return end;
    }
}

bool NavigationUtility::IsPointInSurface(const Surface& surface, Vector3 point, float tolerance) {
    Vector3 ignored;
    return TryGetPointInSurface(surface, point, ignored, tolerance);
}

// pointInSurface is written even when the result is false.
bool NavigationUtility::TryGetPointInSurface(const Surface& surface, Vector3 point, Vector3& pointInSurface,
                                             float tolerance) {
    pointInSurface = GetClosestPointToSurface(surface, point);
    return (pointInSurface - point).SqrMagnitude() <= tolerance * tolerance;
}

// Equals ignores the order of the two surfaces, so a pair found from both sides is stored once,
// with the points found first. This relies on the caller passing the same list for every surface.
void NavigationUtility::CalculateConnections(Surface* surface, const std::vector<Surface*>& otherSurfaces,
                                             std::vector<Connection>& connections) {
    for (Surface* other : otherSurfaces) {
        if (other == surface) continue;
        Connection connection;
        if (!TryCalculateConnection(surface, other, connection)) continue;
        bool known = false;
        for (const Connection& existing : connections) {
            if (existing.Equals(connection)) {
                known = true;
                break;
            }
        }
        if (!known) connections.push_back(connection);
    }
}

// Tests only the two ends of `from` against the whole of `to`, so swapping the arguments can
// change the answer. The start wins when both ends touch.
bool NavigationUtility::TryCalculateConnection(Surface* from, Surface* to, Connection& connection) {
    constexpr float kSqrSnap = DefaultSnapTolerance * DefaultSnapTolerance;
    for (Vector3 end : {from->StartPosition(), from->EndPosition()}) {
        Vector3 pointInTo = GetClosestPointToSurface(*to, end);
        if ((pointInTo - end).SqrMagnitude() <= kSqrSnap) {
            connection = Connection(from, to, pointInTo);
            return true;
        }
    }
    connection = Connection();
    return false;
}

// lineDirection must have length 1, or be zero, which gives lineStart.
Vector3 NavigationUtility::ProjectPointOnLine(Vector3 lineStart, Vector3 lineDirection, Vector3 point) {
    return lineStart + lineDirection * Vector3::Dot(point - lineStart, lineDirection);
}

// Expects a point already on the line. For a segment from x = 0 to 10, x = 4 gives 0 (16 <= 100),
// x = 12 gives 2 (144 > 100), and x = 0 or less gives 1.
int NavigationUtility::PointOnWhichSideOfLineSegment(Vector3 lineStart, Vector3 lineEnd, Vector3 point) {
    Vector3 v = lineEnd - lineStart;
    Vector3 w = point - lineStart;
    if (Vector3::Dot(w, v) <= 0) return 1;
    return w.SqrMagnitude() <= v.SqrMagnitude() ? 0 : 2;
}

// Sums straight distances between neighbours; an empty list or a single position gives 0.
float NavigationExtensions::CalculatePathLength(const std::vector<PositionInSurface>& positions) {
    float length = 0;
    for (size_t i = 1; i < positions.size(); ++i) {
        length += Vector3::Distance(positions[i - 1].Position, positions[i].Position);
    }
    return length;
}

}  // namespace Voredude::Navigation
