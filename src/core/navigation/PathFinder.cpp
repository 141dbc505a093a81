/*
 * Answers route requests by checking the two ends, running the shared RouteSearch and copying its
 * steps into a path from the shared pool. The overload that takes a held path builds on the one
 * that returns a path, and gives the temporary result back to the pool. State() holds both the
 * pool and the search, so the steps of one search must be read before the next one runs.
 */
#include "core/navigation/PathFinder.h"

#include <algorithm>
#include <limits>
#include <typeinfo>
#include <vector>

#include "core/navigation/PathFactory.h"
#include "core/navigation/RouteSearch.h"
#include "core/navigation/Surface.h"
#include "engine/core/Log.h"

namespace Voredude::Navigation {

using engine::Vector3;

namespace {

// Process-wide, made at first use, reused by every search.
struct SearchState {
    PathFactory factory{10};
    RouteSearch search;
};

SearchState& State() {
    static SearchState state;
    return state;
}

}  // namespace

bool PathFinder::IsValidSurfaceType(const Surface& surface, const SurfaceKindList& validSurfaceTypes) {
    const std::type_index kind(typeid(surface));
    for (const std::type_index& valid : validSurfaceTypes) {
        if (valid == kind) return true;
    }
    return false;
}

void PathFinder::ThrowSanityBreak(const PositionInSurface& origin, const PositionInSurface& destination) {
    throw std::runtime_error("Sanity break in pathfinder from '" + origin.ToString() + "' to '" +
                             destination.ToString() + "'");
}

int PathFinder::AllocatedPaths() {
    return State().factory.AllocatedPaths();
}

void PathFinder::DestroyPath(Path* path) {
    if (path) State().factory.DestroyPath(path);
}

void PathFinder::CalculatePath(Path*& path, const PositionInSurface& origin,
                               const PositionInSurface& destination, const SurfaceKindList& validSurfaces) {
    // If this throws, the held path is still as it was, because nothing has been written to it
    // yet.
    Path* result = CalculatePath(origin, destination, validSurfaces);
    if (!path) {
        path = result;
        return;
    }
    if (!result) {
        // The caller's pointer stays set, so callers must test IsValid() and not just for null.
        path->Invalidate();
        return;
    }
    // Copying keeps the caller's path object and its ID, so pointers to it stay good. The result
    // is then surplus and goes back to the pool.
    path->Copy(*result);
    DestroyPath(result);
}

Path* PathFinder::CalculatePath(const PositionInSurface& origin, const PositionInSurface& destination,
                                const SurfaceKindList& validSurfaceTypes) {
    if (!origin.Surface || !destination.Surface) {
        engine::Log::Error(std::string("Cannot calculate path, because ") +
                           (!origin.Surface ? "origin" : "destination") + "'s surface is null");
        return nullptr;
    }
    SearchState& s = State();
    // The search is skipped here, so the surface's kind is not checked against the valid ones and
    // the path has no connections.
    if (origin.Surface == destination.Surface) {
        // Walked straight along the one surface.
        Path* path = s.factory.CreatePath();
        path->SetStart(origin);
        path->SetEnd(destination);
        return path;
    }
    // A route that crosses SanityMaxIterations connections or more would have run past the last
    // pass of the exhaustive search this one stands in for, which gave up there.
    const auto outcome = s.search.Run(origin, destination, validSurfaceTypes, SanityMaxIterations);
    if (outcome == RouteSearch::Outcome::NoRoute) return nullptr;
    // TooLong comes back before any searching, when even the fewest crossings reach the limit. The
    // cheapest route may cross more than the fewest, so its own steps are counted too: 998 pass,
    // 999 throw.
    if (outcome == RouteSearch::Outcome::TooLong ||
        s.search.Steps().size() >= static_cast<size_t>(SanityMaxIterations)) {
        ThrowSanityBreak(origin, destination);
    }
    // Taken from the pool only after the exits above, so a failed search leaves no path to give
    // back.
    Path* path = s.factory.CreatePath();
    path->SetStart(origin);
    for (const ConnectionInPath& step : s.search.Steps()) path->AddConnection(step);
    path->SetEnd(destination);
    return path;
}

}  // namespace Voredude::Navigation
