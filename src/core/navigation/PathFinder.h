#pragma once
// The cheapest-route search over the surface network. It enumerates the routes that visit
// each surface at most once, moving across connections onto surfaces of the allowed kinds,
// and returns the cheapest by length weighted with the surface costs; of equally cheap routes
// the one found first (in an earlier pass) wins. One search at a time, on the main thread.
#include <cstdint>
#include <stdexcept>

#include "core/navigation/Path.h"
#include "core/navigation/PositionInSurface.h"
#include "core/navigation/SurfaceKinds.h"

namespace Voredude::Navigation {

class Surface;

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
    // search runs past SanityMaxIterations passes.
    static Path* CalculatePath(const PositionInSurface& origin, const PositionInSurface& destination,
                               const SurfaceKindList& validSurfaceTypes);
    static void DestroyPath(Path* path);
    // The exact class of the surface is one of the kinds (a subclass does not match).
    static bool IsValidSurfaceType(const Surface& surface, const SurfaceKindList& validSurfaceTypes);
    // How many paths the pool ever made (10 at first use).
    static int AllocatedPaths();

private:
    // Marks the surfaces a candidate already contains, so each neighbour test is one compare.
    static uint64_t MarkSurfaces(const Path& candidate);
    static bool IsMarked(const Surface& surface, uint64_t mark);
};

}  // namespace Voredude::Navigation
