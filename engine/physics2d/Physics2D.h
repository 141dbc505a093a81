#pragma once
// Queries over the enabled 2D colliders, and trigger contacts.
//
// Depth order (front first), used by every query that returns several colliders: smaller world
// z first (a 2D camera sits at negative z looking along +z, so smaller z is nearer), then the
// higher SortingOrder, then the collider created later. Ray intersections order by distance
// along the ray instead of z, with the same tie-breaks; 2D ray casts by distance along the ray.
// Queries see trigger colliders too. Edges count as inside: a point on an edge overlaps, and
// shapes that touch overlap.
//
// Triggers: once per frame (after the late update, so the frame's movement is seen) every pair
// of colliders on different objects where at least one is a trigger is tested. A pair that
// starts touching raises TriggerEntered / OnTriggerEnter2D on both sides; one that stops raises
// the exits at the next evaluation. Disabling or destroying a collider ends its contacts at once:
// the partner hears the exit (with the leaving collider, still readable during the call), and
// the leaving one too unless it is being destroyed. Pairs are visited in creation order of their
// colliders, so the callbacks come in a fixed order.
#include <limits>
#include <span>
#include <vector>

#include "engine/core/Math.h"
#include "engine/physics2d/Collider2D.h"

namespace engine {

struct RaycastHit2D {
    Collider2D* collider = nullptr;
    Vector2 point;
    Vector2 normal;
    float distance = 0;
    float fraction = 0;  // distance over the cast's length (0 for an unbounded cast)
    explicit operator bool() const { return collider != nullptr; }
};

class Physics2D {
public:
    static constexpr float kInfinity = std::numeric_limits<float>::infinity();

    // The front collider under the point, or null.
    static Collider2D* OverlapPoint(Vector2 point, LayerMask mask = kAllLayers);
    static std::vector<Collider2D*> OverlapPointAll(Vector2 point, LayerMask mask = kAllLayers);
    static Collider2D* OverlapCircle(Vector2 center, float radius, LayerMask mask = kAllLayers);
    static std::vector<Collider2D*> OverlapCircleAll(Vector2 center, float radius,
                                                     LayerMask mask = kAllLayers);
    // Fills at most results.size() entries, front first; returns how many.
    static int OverlapCircleNonAlloc(Vector2 center, float radius, std::span<Collider2D*> results,
                                     LayerMask mask = kAllLayers);

    // A 2D ray (or segment, with a distance) in the plane; the direction need not be unit length.
    static RaycastHit2D Raycast(Vector2 origin, Vector2 direction, float distance = kInfinity,
                                LayerMask mask = kAllLayers);
    static std::vector<RaycastHit2D> RaycastAll(Vector2 origin, Vector2 direction, float distance = kInfinity,
                                                LayerMask mask = kAllLayers);

    // A 3D ray through the 2D world (a pick through a screen point): it meets each collider
    // in the plane of the collider's z.
    static RaycastHit2D GetRayIntersection(Vector3 origin, Vector3 direction, float distance = kInfinity,
                                           LayerMask mask = kAllLayers);
    static std::vector<RaycastHit2D> GetRayIntersectionAll(Vector3 origin, Vector3 direction,
                                                           float distance = kInfinity,
                                                           LayerMask mask = kAllLayers);
    static int GetRayIntersectionNonAlloc(Vector3 origin, Vector3 direction, std::span<RaycastHit2D> results,
                                          float distance = kInfinity, LayerMask mask = kAllLayers);

    // Evaluates trigger contacts now. The engine calls it once per frame; tests may call it.
    static void SimulateTriggers();

    // The colliders taking part, in the order they were enabled.
    static const std::vector<Collider2D*>& Colliders();

    // Geometry shared by the queries.
    static bool ShapeContains(const Shape2D& shape, Vector2 point);
    static bool ShapesOverlap(const Shape2D& a, const Shape2D& b);
    static bool ShapeOverlapsCircle(const Shape2D& shape, Vector2 center, float radius);

private:
    friend class Collider2D;
    static void Register(Collider2D* collider);
    // Leaving (disabled or destroyed) ends the collider's contacts with exit callbacks.
    static void Unregister(Collider2D* collider, bool notify);
    static void EndContacts(Collider2D* collider, bool notify);
};

}  // namespace engine
