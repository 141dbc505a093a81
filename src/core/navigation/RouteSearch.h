#pragma once
// The search behind PathFinder: a best-first (A*) search over the points where a surface can be
// entered. A state is a surface and the point it was entered at; a step walks along the surface to
// one of its connections and crosses it, costing the length walked and the hop across, both times
// the cost of the surface left, as the tests' path comparer counts them. The origin's surface is never
// entered again and the destination's surface is not left: a route ends at its first arrival
// there, and its last stretch walks to the destination.
//
// Of equally cheap routes it takes the one with fewer stretches (connections crossed); of those,
// the one it reaches first, trying each surface's connections in their list order. Costs are
// summed in float in the comparer's order, so the total found is the comparer's total of the
// route. A surface cost that is negative or not a number counts as 0 (the designer files cannot
// hold one).
//
// States do not remember the surfaces a route passed, so where leaving a surface and coming back
// onto it is cheaper than walking along it (a detour off a dear surface), the route found does
// that. Where no detour is cheaper, as in every shop of the game, it is the cheapest route that
// visits each surface once.
//
// The estimate that orders the search is the straight distance to the destination times the
// cheapest cost in the network (the distance counts along the axes where every stretch runs
// along one), and the fewest stretches still to go (counted back from the destination's surface
// once per destination and kinds of walker): of many equally cheap routes, as on a grid, it
// follows one instead of all, and it never enters a surface the destination cannot be reached
// from. A walk straight back where it came from is not tried.
//
// What depends only on the network (the surfaces reachable from the origin, their entry points
// and steps) is kept until Surface::NetworkVersion moves (connections, surfaces made or
// destroyed) or a search starts outside it; costs are read as the search goes. Only PathFinder
// uses it; main thread only, allocation-free once warmed up.
#include <cstdint>
#include <typeindex>
#include <vector>

#include "core/navigation/Path.h"
#include "core/navigation/PositionInSurface.h"
#include "core/navigation/SurfaceKinds.h"

namespace Voredude::Navigation {

class Surface;

class RouteSearch {
public:
    enum class Outcome {
        Found,    // Steps() holds the route
        NoRoute,  // the destination's surface cannot be reached
        TooLong,  // every route crosses at least maxStretches connections (not searched)
    };

    // The origin and the destination have surfaces, and they differ.
    Outcome Run(const PositionInSurface& origin, const PositionInSurface& destination,
                const SurfaceKindList& validSurfaceTypes, uint32_t maxStretches = 0xffffffffu);
    // The route found by the last Run, in walking order.
    const std::vector<ConnectionInPath>& Steps() const { return _steps; }

private:
    static constexpr uint32_t kNone = 0xffffffffu;

    struct Arc {
        engine::Vector3 from;  // the point left, on the arc's surface
        uint32_t surface;      // the surface left (dense index)
        uint32_t neighbour;    // the surface entered
        uint32_t toNode;       // the entry point of the neighbour
        uint32_t connection;   // index in the surface's connection list
        float hop;             // straight distance from the point left to the point entered
    };
    struct Label {
        float cost;
        int32_t stretches;
        uint32_t parent;  // the state it came from, kNone for the origin
        uint32_t arc;
        uint32_t stamp;  // the search that wrote it
    };
    struct Queued {
        float estimate;  // cost so far plus the estimate of the rest
        int32_t stretchEstimate;
        int32_t stretches;
        uint32_t order;  // first queued first, among equals
        uint32_t node;   // kNone: an arrival
        float cost;
    };

    bool Holds(const Surface* origin) const;
    void Build(Surface* origin);
    // By surface: the fewest connections from it to the destination's surface for a walker of
    // these kinds (kNone: none), kept for the last few destinations.
    const std::vector<uint32_t>& StretchesTo(uint32_t target, uint64_t kinds);
    uint32_t IndexOf(const Surface* surface) const;
    float CostOf(uint32_t surface) const;
    void RefreshCheapestCost();
    float Norm(engine::Vector3 d) const;
    void Offer(uint32_t node, float cost, int32_t stretches, uint32_t parent, uint32_t arc);
    void OfferArrival(float cost, int32_t stretches, uint32_t parent, uint32_t arc);
    void Push(float cost, int32_t stretches, uint32_t node);
    void Expand(uint32_t surface, engine::Vector3 at, float cost, int32_t stretches, uint32_t parent,
                const Arc* cameBy);

    // --- The network, kept between searches.
    bool _built = false;
    uint64_t _builtVersion = 0;
    uint64_t _generation = 0;
    std::vector<Surface*> _surfaces;      // dense index -> surface
    std::vector<uint16_t> _kind;          // by surface: index into _kinds
    std::vector<std::type_index> _kinds;  // the exact classes met
    std::vector<uint32_t> _arcStart;      // by surface: its arcs are [start, next start)
    std::vector<Arc> _arcs;
    std::vector<uint32_t> _inStart;  // by surface: the arcs coming in, _inArcs[start, next start)
    std::vector<uint32_t> _inArcs;
    std::vector<uint32_t> _nodeStart;      // by surface: its entry points
    std::vector<engine::Vector3> _points;  // by node: where it is
    std::vector<uint32_t> _nodeSurface;    // by node: its surface
    bool _axisAligned = true;              // every walk and hop runs along one axis
    uint64_t _costVersion = ~uint64_t{0};
    float _cheapestCost = 0;
    struct StretchTable {
        uint32_t target = kNone;
        uint64_t kinds = 0;
        uint64_t used = 0;
        std::vector<uint32_t> stretches;
    };
    StretchTable _stretchTables[4];
    uint64_t _stretchUse = 0;
    std::vector<uint32_t> _bfs;

    // --- One search.
    uint32_t _stamp = 0;
    uint32_t _origin = 0, _target = 0;
    engine::Vector3 _goal;
    float _goalCost = 0;
    bool _l1 = false;
    const std::vector<uint32_t>* _toGo = nullptr;  // StretchesTo of this search
    std::vector<uint8_t> _validKind;
    std::vector<Label> _labels;  // by node
    Label _arrival{};
    std::vector<Queued> _queue;
    uint32_t _order = 0;
    std::vector<ConnectionInPath> _steps;
};

}  // namespace Voredude::Navigation
