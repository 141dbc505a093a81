#pragma once
// The cheapest-route search over the surface network. Its result is that of enumerating the
// routes that visit each surface at most once, moving across connections onto surfaces of the
// allowed kinds, and taking the cheapest by length weighted with the surface costs; of equally
// cheap routes the one the enumeration makes first (in an earlier pass) wins. RouteSearch finds
// that route without enumerating; the enumeration itself still runs where RouteSearch cannot
// vouch for its answer. One search at a time, on the main thread.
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
    // search runs past SanityMaxIterations passes.
    static Path* CalculatePath(const PositionInSurface& origin, const PositionInSurface& destination,
                               const SurfaceKindList& validSurfaceTypes);
    static void DestroyPath(Path* path);
    // The exact class of the surface is one of the kinds (a subclass does not match).
    static bool IsValidSurfaceType(const Surface& surface, const SurfaceKindList& validSurfaceTypes);
    // How many paths the pool ever made (10 at first use).
    static int AllocatedPaths();
    // How many route searches keep a network at once (one per kinds of walker).
    static constexpr int SearchSlots = Surface::kSearchSlots;

private:
    friend class RouteSearch;
    // The scratch word of a route search on a surface.
    static uint64_t& SearchScratch(const Surface& surface, int slot) {
        return const_cast<Surface&>(surface)._searchMarks[slot];
    }
    [[noreturn]] static void ThrowSanityBreak(const PositionInSurface& origin,
                                              const PositionInSurface& destination);
    // The enumeration, pass by pass. With `cutOff` it skips branches that cost at least as much
    // as a route already found, which cannot change its result when no cost is negative.
    static Path* Enumerate(const PositionInSurface& origin, const PositionInSurface& destination,
                           const SurfaceKindList& validSurfaceTypes, bool cutOff);
};

}  // namespace Voredude::Navigation
