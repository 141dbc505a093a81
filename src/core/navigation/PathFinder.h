#pragma once
// The cheapest-route search over the surface network: across connections onto surfaces of the
// allowed kinds, by length weighted with the surface costs (RouteSearch, a best-first search; of
// equally cheap routes it takes the one with fewer stretches, then the first it reaches in
// connection order). One search at a time, on the main thread.
#include <cstdint>
#include <stdexcept>

#include "core/navigation/Path.h"
#include "core/navigation/PositionInSurface.h"
#include "core/navigation/Surface.h"
#include "core/navigation/SurfaceKinds.h"

namespace Voredude::Navigation {

class PathFinder {
public:
    static constexpr int SanityMaxIterations = 999;

    // Fills the caller's path: a caller without a path receives the result (or null); a held
    // path is overwritten with the result, or invalidated when there is no route. A walker thus
    // keeps one Path for its whole life.
    static void CalculatePath(Path*& path, const PositionInSurface& origin,
                              const PositionInSurface& destination, const SurfaceKindList& validSurfaces);
    // The cheapest route, owned by the caller until given back with DestroyPath; null when
    // there is none. Throws std::runtime_error ("Sanity break in pathfinder ...") when the
    // route found crosses SanityMaxIterations connections or more.
    static Path* CalculatePath(const PositionInSurface& origin, const PositionInSurface& destination,
                               const SurfaceKindList& validSurfaceTypes);
    static void DestroyPath(Path* path);
    // The exact class of the surface is one of the kinds (a subclass does not match).
    static bool IsValidSurfaceType(const Surface& surface, const SurfaceKindList& validSurfaceTypes);
    // How many paths the pool ever made (10 at first use).
    static int AllocatedPaths();

private:
    [[noreturn]] static void ThrowSanityBreak(const PositionInSurface& origin,
                                              const PositionInSurface& destination);
};

}  // namespace Voredude::Navigation
