#pragma once
// The link between two touching surfaces, with the joining point on each.
#include "core/navigation/PositionInSurface.h"
#include "engine/core/Math.h"

namespace Voredude::Navigation {

class Surface;

class Connection {
public:
    Connection() = default;
    // The point in A is taken as the closest point of A to the point in B.
    Connection(Surface* a, Surface* b, engine::Vector3 pointInB);
    Connection(Surface* a, Surface* b, engine::Vector3 pointInB, engine::Vector3 pointInA)
        : _a(a), _b(b), _pointInB(pointInB), _pointInA(pointInA) {}

    Surface* A() const { return _a; }
    Surface* B() const { return _b; }
    engine::Vector3 PointInA() const { return _pointInA; }
    engine::Vector3 PointInB() const { return _pointInB; }
    PositionInSurface PositionInSurfaceA() const { return {_a, _pointInA}; }
    PositionInSurface PositionInSurfaceB() const { return {_b, _pointInB}; }

    // Same two surfaces, in either order; the points do not matter.
    bool Equals(const Connection& other) const {
        return (_a == other._a && _b == other._b) || (_a == other._b && _b == other._a);
    }
    bool HasSurface(const Surface* surface) const { return _a == surface || _b == surface; }

private:
    Surface* _a = nullptr;
    Surface* _b = nullptr;
    engine::Vector3 _pointInB{};
    engine::Vector3 _pointInA{};
};

}  // namespace Voredude::Navigation
