/*
 * Owns a scene's surfaces, links the touching ones and finds the nearest one to a point. _surfaces
 * holds ownership and _surfaceViews holds raw pointers at the same indexes, so both must change
 * together. Awake builds the connections, while enabling and disabling only add and remove the
 * service entry. The two surface queries share FindNearest and read the views; the foreground
 * query reads _connections, so it sees the state of the last SetupConnections.
 */
#include "core/navigation/NavigationSystem.h"

#include <typeinfo>

#include "core/GameServices.h"
#include "core/navigation/NavigationUtility.h"
#include "core/navigation/PathFinder.h"

namespace Voredude::Navigation {

using engine::Vector3;
using ServiceLocator::GameServices;

NavigationSystem::NavigationSystem(std::vector<std::unique_ptr<Surface>> surfaces)
    : _surfaces(std::move(surfaces)) {
    for (auto& surface : _surfaces) _surfaceViews.push_back(surface.get());
}

NavigationSystem::~NavigationSystem() = default;

void NavigationSystem::Awake() {
    SetupConnections();
}

void NavigationSystem::OnEnable() {
    GameServices::RegisterService<INavigationService>(this);
}

void NavigationSystem::OnDisable() {
    // Only our own entry: a shop loaded alongside may already have registered its own.
    if (GameServices::GetService<INavigationService>() == this) {
        GameServices::DeregisterService<INavigationService>();
    }
}

// Measures to the closest point of each accepted surface. Squares are compared to spare the roots:
// a tolerance of 0.5 becomes 0.25, and a point exactly at the limit still counts. With no match
// the outputs become null and the zero vector, so old values never survive a false result.
template <typename Accept>
bool NavigationSystem::FindNearest(Vector3 position, float tolerance, Accept accept, Surface*& nearestSurface,
                                   Vector3& positionInNearestSurface) const {
    const float sqrTolerance = tolerance * tolerance;
    Surface* best = nullptr;
    Vector3 bestPoint{};
    float bestSqrDistance = 0;
    for (Surface* surface : _surfaceViews) {
        if (!accept(*surface)) continue;
        Vector3 point = NavigationUtility::GetClosestPointToSurface(*surface, position);
        float sqrDistance = (point - position).SqrMagnitude();
        if (sqrDistance > sqrTolerance) continue;
        // The test for no best yet is needed because bestSqrDistance starts at 0, which no
        // distance can beat. The strict comparison keeps the earlier surface on a tie.
        if (!best || sqrDistance < bestSqrDistance) {
            best = surface;
            bestPoint = point;
            bestSqrDistance = sqrDistance;
        }
    }
    nearestSurface = best;
    positionInNearestSurface = best ? bestPoint : Vector3{};
    return best != nullptr;
}

bool NavigationSystem::TryGetNearestSurface(Vector3 position, Surface*& nearestSurface,
                                            Vector3& positionInNearestSurface, float tolerance) const {
    return FindNearest(
        position, tolerance, [](const Surface&) { return true; }, nearestSurface, positionInNearestSurface);
}

bool NavigationSystem::TryGetNearestValidSurface(Vector3 position, const SurfaceKindList& validSurfaceTypes,
                                                 Surface*& nearestSurface, Vector3& positionInNearestSurface,
                                                 float tolerance) const {
    return FindNearest(
        position, tolerance,
        [&validSurfaceTypes](const Surface& surface) {
            return PathFinder::IsValidSurfaceType(surface, validSurfaceTypes);
        },
        nearestSurface, positionInNearestSurface);
}

bool NavigationSystem::TryGetNearestForegroundConnection(Vector3 position, Surface*& nearestSurface,
                                                         Vector3& positionInNearestSurface) const {
    Surface* best = nullptr;
    Vector3 bestPoint{};
    float bestSqrDistance = 0;
    for (const Connection& connection : _connections) {
        Surface* candidate = nullptr;
        Vector3 point;
        // A is asked first, so a connection with two default sides offers A and its point. One
        // with no default side is skipped.
        if (connection.A()->IsDefault()) {
            candidate = connection.A();
            point = connection.PointInA();
        } else if (connection.B()->IsDefault()) {
            candidate = connection.B();
            point = connection.PointInB();
        } else {
            continue;
        }
        float sqrDistance = (point - position).SqrMagnitude();
        if (!best || sqrDistance < bestSqrDistance) {
            best = candidate;
            bestPoint = point;
            bestSqrDistance = sqrDistance;
        }
    }
    nearestSurface = best;
    positionInNearestSurface = best ? bestPoint : Vector3{};
    return best != nullptr;
}

// The raw pointer is taken before the move, which leaves the parameter null. Connections stay as
// they were until SetupConnections is called.
void NavigationSystem::AddSurface(std::unique_ptr<Surface> surface) {
    _surfaceViews.push_back(surface.get());
    _surfaces.push_back(std::move(surface));
}

// An index past the end is ignored. Erasing destroys the surface while _connections may still hold
// its address, so nothing may read the connections before the rebuild on the last line.
void NavigationSystem::RemoveSurface(size_t index) {
    if (index >= _surfaces.size()) return;
    _surfaces.erase(_surfaces.begin() + static_cast<std::ptrdiff_t>(index));
    _surfaceViews.erase(_surfaceViews.begin() + static_cast<std::ptrdiff_t>(index));
    SetupConnections();
}

void NavigationSystem::SetupConnections() {
    BuildConnections(_surfaceViews, _connections);
}

void NavigationSystem::BuildConnections(const std::vector<Surface*>& surfaces,
                                        std::vector<Connection>& connections) {
    connections.clear();
    for (Surface* surface : surfaces) NavigationUtility::CalculateConnections(surface, surfaces, connections);
    // Needs the finished list, hence a second pass. If the end of surface 1 touches the middle of
    // surface 0, the link is found only while surface 1 is handled, yet surface 0 must receive it
    // too.
    for (Surface* surface : surfaces) {
        surface->ClearConnections();
        for (const Connection& connection : connections) {
            if (connection.HasSurface(surface)) surface->AddConnection(connection);
        }
    }
}

}  // namespace Voredude::Navigation
