#include "core/navigation/PathFinder.h"

#include <algorithm>
#include <limits>
#include <typeinfo>
#include <vector>

#include "core/navigation/PathComparer.h"
#include "core/navigation/PathFactory.h"
#include "core/navigation/RouteSearch.h"
#include "core/navigation/Surface.h"
#include "engine/core/Log.h"

namespace Voredude::Navigation {

using engine::Vector3;

namespace {

struct Branch {
    ConnectionInPath step;
    float cost;  // cost of the route up to the entry point of the new surface
};

// Process-wide search state: made at first use, reused by every search.
struct SearchState {
    std::vector<Path*> paths;  // the candidates, in the order they were made
    std::vector<Path*> kept;
    std::vector<Path*> branches;
    std::vector<Branch> pending;
    std::vector<float> partialCosts;  // by path ID
    PathComparer sorter;
    PathFactory factory{10};
    // One route search per kinds of walker, each keeping its own network: workers and clients
    // walk different kinds and search in turns. A new kinds list takes the one unused longest.
    static_assert(PathFinder::SearchSlots == 4);
    RouteSearch searches[PathFinder::SearchSlots] = {RouteSearch(true, 0), RouteSearch(true, 1),
                                                     RouteSearch(true, 2), RouteSearch(true, 3)};
    uint64_t lastUse[PathFinder::SearchSlots] = {};
    uint64_t uses = 0;

    RouteSearch& SearchFor(const SurfaceKindList& kinds) {
        int chosen = 0;
        for (int i = 0; i < PathFinder::SearchSlots; ++i) {
            if (searches[i].KeepsNetworkFor(kinds)) {
                chosen = i;
                break;
            }
            if (lastUse[i] < lastUse[chosen]) chosen = i;
        }
        lastUse[chosen] = ++uses;
        return searches[chosen];
    }

    float Partial(const Path* path) const { return partialCosts[static_cast<size_t>(path->ID())]; }
    void SetPartial(const Path* path, float cost) {
        auto id = static_cast<size_t>(path->ID());
        if (id >= partialCosts.size()) partialCosts.resize(id + 1, 0.0f);
        partialCosts[id] = cost;
    }
    void ReleaseCandidates() {
        for (size_t i = paths.size(); i-- > 0;) factory.DestroyPath(paths[i]);
        paths.clear();
    }
};

SearchState& State() {
    static SearchState state;
    return state;
}

Surface* CurrentSurface(const Path& path) {
    return path.HasAnyConnections() ? path.Connections().back().To : path.Start().Surface;
}

Vector3 CurrentPosition(const Path& path) {
    return path.HasAnyConnections() ? path.Connections().back().ToPosition() : path.Start().Position;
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
    Path* result = CalculatePath(origin, destination, validSurfaces);
    if (!path) {
        path = result;
        return;
    }
    if (!result) {
        path->Invalidate();
        return;
    }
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
    s.ReleaseCandidates();
    if (origin.Surface == destination.Surface) {
        // The first candidate has arrived before it made a branch.
        Path* path = s.factory.CreatePath();
        path->SetStart(origin);
        path->SetEnd(destination);
        return path;
    }
    RouteSearch& search = s.SearchFor(validSurfaceTypes);
    switch (search.Run(origin, destination, validSurfaceTypes)) {
        case RouteSearch::Outcome::NoRoute:
            return nullptr;
        case RouteSearch::Outcome::Found: {
            Path* path = s.factory.CreatePath();
            path->SetStart(origin);
            for (const ConnectionInPath& step : search.Steps()) path->AddConnection(step);
            path->SetEnd(destination);
            return path;
        }
        case RouteSearch::Outcome::Undecided:
            break;
    }
    return Enumerate(origin, destination, validSurfaceTypes, search.CostsAreOrdinary());
}

// Every candidate grows by one surface per pass. With the cut-off: costs only grow along a
// route (surface costs are not negative), so a branch that already costs at least as much as a
// finished route can never win: a finished route made earlier also wins a tie. Such branches,
// and arrivals no cheaper than an earlier one, are not made, which keeps the search small
// without changing its result. The last branch of a candidate takes over the candidate's own
// path object instead of copying it and giving the old one back.
Path* PathFinder::Enumerate(const PositionInSurface& origin, const PositionInSurface& destination,
                            const SurfaceKindList& validSurfaceTypes, bool cutOff) {
    SearchState& s = State();
    Surface* target = destination.Surface;
    Path* first = s.factory.CreatePath();
    first->SetStart(origin);
    s.SetPartial(first, 0);
    s.paths.push_back(first);

    float best = std::numeric_limits<float>::infinity();
    if (cutOff && origin.Surface == target) {
        best = Vector3::Distance(origin.Position, destination.Position) * target->Cost();
    }

    for (int pass = 1;; ++pass) {
        bool madeBranch = false;
        s.kept.clear();
        s.branches.clear();
        for (size_t i = s.paths.size(); i-- > 0;) {
            Path* candidate = s.paths[i];
            Surface* current = CurrentSurface(*candidate);
            if (current == target) {
                s.kept.push_back(candidate);
                continue;
            }
            const Vector3 position = CurrentPosition(*candidate);
            const float base = s.Partial(candidate);
            const float factor = current->Cost();
            s.pending.clear();
            if (!cutOff || base < best) {
                for (const Connection& connection : current->Connections()) {
                    Surface* neighbour = connection.A() == current ? connection.B() : connection.A();
                    if (candidate->HasSurface(neighbour) ||
                        !IsValidSurfaceType(*neighbour, validSurfaceTypes)) {
                        continue;
                    }
                    ConnectionInPath step{current, neighbour, connection};
                    float cost = base + Vector3::Distance(position, step.FromPosition()) * factor;
                    cost += Vector3::Distance(step.FromPosition(), step.ToPosition()) * factor;
                    if (cutOff && cost >= best) continue;
                    if (cutOff && neighbour == target) {
                        // An arrival no cheaper than one made before can only lose.
                        float total = cost + Vector3::Distance(step.ToPosition(), destination.Position) *
                                                 target->Cost();
                        if (total >= best) continue;
                        best = total;
                    }
                    s.pending.push_back({step, cost});
                }
            }
            if (s.pending.empty()) {
                s.factory.DestroyPath(candidate);
                continue;
            }
            madeBranch = true;
            for (size_t k = 0; k + 1 < s.pending.size(); ++k) {
                Path* branch = s.factory.CreatePath();
                branch->Copy(*candidate);
                branch->AddConnection(s.pending[k].step);
                s.SetPartial(branch, s.pending[k].cost);
                s.branches.push_back(branch);
            }
            candidate->AddConnection(s.pending.back().step);
            s.SetPartial(candidate, s.pending.back().cost);
            s.branches.push_back(candidate);
        }
        // Finished candidates keep their order; this pass's branches follow in the order made.
        std::reverse(s.kept.begin(), s.kept.end());
        s.paths.swap(s.kept);
        s.paths.insert(s.paths.end(), s.branches.begin(), s.branches.end());
        if (!madeBranch) break;
        if (pass >= SanityMaxIterations) {
            ThrowSanityBreak(origin, destination);
        }
    }

    for (size_t i = s.paths.size(); i-- > 0;) {
        if (!s.paths[i]->HasSurface(target)) {
            s.factory.DestroyPath(s.paths[i]);
            s.paths.erase(s.paths.begin() + static_cast<std::ptrdiff_t>(i));
        }
    }
    if (s.paths.empty()) return nullptr;
    for (Path* candidate : s.paths) candidate->SetEnd(destination);

    // The cheapest, and of equal costs the first made: what a stable sort puts in front.
    s.sorter.Setup(s.paths);
    size_t winner = 0;
    for (size_t i = 1; i < s.paths.size(); ++i) {
        if (s.sorter.Compare(s.paths[i], s.paths[winner]) < 0) winner = i;
    }
    Path* result = s.paths[winner];
    s.paths.erase(s.paths.begin() + static_cast<std::ptrdiff_t>(winner));
    return result;
}

}  // namespace Voredude::Navigation
