#pragma once
// The fast search behind PathFinder. PathFinder's result is defined by an exhaustive
// enumeration: of all routes that visit each surface at most once, the cheapest by the
// comparer's float sum, and of equally cheap ones the shortest, then the one made first in
// the enumeration's pass order. This search finds that same route without enumerating routes,
// in one of two ways. Both leave out the surfaces no route can pass (dead ends: alcoves,
// shelves) unless the route starts or ends there, and both look the walks along a surface up in
// a table.
//
// Where every sum the network can make is exact (the terms are multiples of one power of two
// and no sum reaches 2^24 of it, as with lengths in whole units or halves), sums
// add up in any order and a best prefix is a best prefix for every continuation. The states are
// the points where a surface can be entered (the connections meeting at a point lead on alike).
// One label per state then gives the best total and the shortest length of that total, and a
// depth-first walk along the states whose best prefixes chain up, taking steps in the
// enumeration's order, finds the enumeration's first such route. That is linear in the states
// searched, however many routes tie (a grid's corner-to-corner routes all do). A way into a
// surface that a way in at another of its points beats, counting the walk between them, is not
// searched: a walk that turns straight back is one.
//
// Otherwise a best-first label search over (surface, entry connection) states:
//
// - A label is a route prefix. Its cost is the comparer's partial sum, computed with the same
//   float operations in the same order, so totals compare exactly as the comparer compares.
// - A label is dropped only when another label at the same state does at least as well for
//   every continuation: cheaper by more than float rounding could ever absorb, or no dearer
//   and shorter. Two routes of one length through a state swap places in the enumeration
//   order with every further step, so of equally long rivals the one ahead and the one behind
//   are both kept, and the final length decides.
// - States do not remember which surfaces a prefix visited, so the search works over walks
//   that may revisit a surface. When the winning walk revisits none, it is also the winner
//   among the routes that visit each surface once. When it does (a detour off a dear surface
//   that comes back to it), or when too many rivals pile up at one state, the search reports
//   Undecided and PathFinder runs the exhaustive enumeration instead.
//
// What depends only on the network (the surfaces a walker of the kinds can reach, the steps, the
// walk tables, the dead ends, a bound of the longest route) is worked out once and kept until a
// surface's cost or connections change or a surface is made or destroyed (Surface's network
// version), or another instance of the same scratch slot works out a network. A search then
// costs what its own part of the network costs.
//
// Only PathFinder uses it, one instance per kinds of walker; main thread only, allocation-free
// once warmed up.
#include <cstdint>
#include <limits>
#include <utility>
#include <vector>

#include "core/navigation/Path.h"
#include "core/navigation/PositionInSurface.h"
#include "core/navigation/SurfaceKinds.h"

namespace Voredude::Navigation {

class Surface;

class RouteSearch {
public:
    // Without exact sums only the label search runs, whatever the network (tests hold both
    // against the enumeration). Instances that search at the same time keep their networks in
    // different scratch slots (0 to PathFinder's SearchSlots - 1); two of one slot each work
    // theirs out again after the other searched.
    explicit RouteSearch(bool exactSums = true, int slot = 0) : _slot(slot), _exactSums(exactSums) {}

    enum class Outcome {
        Found,      // Steps() holds the route
        NoRoute,    // the destination's surface cannot be reached
        Undecided,  // run the exhaustive enumeration
    };

    // The origin and the destination have surfaces, and they differ. Throws PathFinder's
    // sanity break when the exhaustive enumeration would have run past its last pass.
    Outcome Run(const PositionInSurface& origin, const PositionInSurface& destination,
                const SurfaceKindList& validSurfaceTypes);
    // The route found by the last Run, in walking order.
    const std::vector<ConnectionInPath>& Steps() const { return _steps; }
    // Whether it keeps a network for walkers of these kinds.
    bool KeepsNetworkFor(const SurfaceKindList& validSurfaceTypes) const {
        return _built && validSurfaceTypes == _builtKinds;
    }
    // False when the last Run met a surface whose cost is negative or not finite; the
    // exhaustive enumeration must then run without its cost cut-off.
    bool CostsAreOrdinary() const { return _ordinaryCosts; }

    // More surfaces met in one network than this, and the search is Undecided.
    static constexpr uint32_t MaxSurfaces = (1u << 24) - 1;
    // More rivals kept at one state than this, and the search is Undecided.
    static constexpr int MaxLabelsPerState = 16;
    // Work allowed for proving that no route runs past the last enumeration pass.
    static constexpr int SanityProofBudget = 1 << 20;

private:
    static constexpr uint32_t kNone = 0xffffffffu;

    struct Label {
        int parent;         // -1 for the start
        int jump;           // an ancestor further up (skew-binary: depends only on the length)
        int nextAtState;    // the next rival at the same state, -1 at the end
        uint32_t surface;   // the surface entered (dense index)
        uint32_t previous;  // the surface left, kNone for the start
        int connection;     // index of the connection crossed in the left surface's list
        int length;         // connections crossed
        float cost;         // comparer's partial sum up to the entry point
        bool dead;          // beaten by a later rival
    };
    struct Queued {
        double bound;  // a lower bound of every total the label can still reach
        int length;
        int label;
    };

    // --- What is kept about the network between searches.
    // Whether what was worked out still holds for a search from `origin` with these kinds.
    bool Holds(const Surface* origin, const SurfaceKindList& validSurfaceTypes) const;
    // Works it out again, from the origin's surface; false when the network has too many surfaces.
    bool Build(Surface* origin, const SurfaceKindList& validSurfaceTypes);
    uint32_t IndexOf(const Surface* surface) const;
    void Assign(Surface* surface, bool valid);
    bool Explore(Surface* origin, const SurfaceKindList& validSurfaceTypes);
    void MarkDeadEnds();
    void MakeSteps();
    void IndexSteps();
    void LinkNetwork();
    // The most surfaces a route from each surface can leave (upper bounds, into _routeBound).
    bool BoundRoutesFromEverywhere();

    // --- A search.
    // Opens what one search marks: the dead ends it may need, the origin it must not re-enter.
    void BeginSearch(const PositionInSurface& origin, const PositionInSurface& destination,
                     uint32_t originIndex, uint32_t target);
    bool MayRunPastTheLastPass(uint32_t origin, uint32_t target);
    template <typename OnBlock>
    void WalkBlocks(uint32_t root, uint32_t skip, OnBlock&& onBlock);
    // The most surfaces a route from the origin can leave (an upper bound).
    size_t LongestRouteBound(uint32_t origin, uint32_t target);
    bool GreedyLongRoute(uint32_t origin, uint32_t target, size_t needed);
    bool ExhaustiveLongRoute(uint32_t origin, uint32_t target, size_t kLastPass);
    // The jump of a new label under `parent`.
    int JumpUnder(int parent) const;
    // Whether `a` comes before `b` (labels of the same length) in the enumeration order.
    bool EnumeratedBefore(int a, int b) const;
    // Whether a completion `a` beats the best one so far, `b` (-1 when none).
    bool Beats(int a, float totalA, int b, float totalB) const;
    // Keeps the label unless a rival dominates it; false when the search must give up.
    bool Offer(const Label& label, uint32_t state, double bound, double slack);
    // An object, not a function, so the heap's comparisons are inlined.
    struct Later {
        bool operator()(const Queued& x, const Queued& y) const {
            return x.bound > y.bound || (x.bound == y.bound && x.length > y.length);
        }
    };
    Outcome RunLabels(const PositionInSurface& origin, const PositionInSurface& destination);

    // Where every sum of the network is exact: one best label per state, then the enumeration's
    // order picks among the equally good routes. Undecided when a sum could round.
    Outcome RunExact(const PositionInSurface& origin, const PositionInSurface& destination);
    // Whether the state's route on to an arrival at the best total and length exists; fills
    // _exactTrail with the enumeration's first such route.
    bool FirstBestRoute(double total, int length, double slack);
    // A step across one connection of an expanded surface, by state number.
    struct Step {
        uint32_t left;       // the surface left (dense index)
        uint32_t next;       // the surface entered (dense index); kNone for a loop onto itself or a
                             // surface of a kind the walker may not enter
        float hop;           // the comparer's term for crossing the connection
        uint32_t fromPoint;  // the point left, among the left surface's connection points
        uint32_t toPoint;    // the point entered, among the entered surface's (kNone: none there)
        engine::Vector3 from, to;
    };
    std::vector<Step> _out;
    // The points where a surface can be entered or left: the states of the exact search. The
    // comparer's term for walking along a surface between two of them is worked out once, so a
    // walk from an entry to an exit is a look-up instead of a square root; surfaces with more
    // distinct points than kMaxTablePoints work it out as they go.
    static constexpr uint32_t kMaxTablePoints = 16;
    static constexpr size_t kMaxSharedConnections = 64;
    std::vector<uint32_t> _pointStart, _pointCount;  // by dense index: the surface's points
    std::vector<engine::Vector3> _points;            // the first _pointTotal are this network's
    uint32_t _pointTotal = 0;
    std::vector<uint32_t> _pointSurface;  // by point: the surface (dense index)
    std::vector<uint32_t> _walkStart;     // by dense index: first entry of the table, kNone: none
    std::vector<float> _walk;
    std::vector<uint8_t> _shortcuts;  // by dense index: walks along it keep the triangle inequality
    // Whether the sums of terms met so far are exact (then they add up in any order).
    class ExactSums {
    public:
        bool Add(float term);   // false once some sum of the terms met could round
        bool Meet(float term);  // a term another one added is at least as large as, in any route
    private:
        int _finest = INT32_MAX;
        double _sum = 0;
        double _limit = std::numeric_limits<double>::infinity();
    };
    ExactSums _sums;          // the hops and the longest walk of each surface
    bool _sumsExact = false;  // and they are exact
    // By dense index: steps onto the surface that meet none of its points (the exact search
    // takes them only onto the destination).
    std::vector<uint32_t> _pointless;
    uint32_t _pointlessTotal = 0;
    std::vector<uint32_t> _inStart, _inSteps, _inFill;  // by dense index: the steps onto the surface
    // Whether a way into surface `n` at `point` is beaten by a way in at another of its points.
    bool Shortcut(uint32_t n, uint32_t point, double cost, int length) const;
    // The walk along surface `at` from the point of an exact-search state to the exit of `step`.
    float WalkFrom(uint32_t at, uint32_t state, const Step& step) const;
    // The same from where the label search's state (a step, _stateCount for the origin) enters.
    float Walk(uint32_t at, uint32_t entered, const Step& step) const;
    // Straight distance from where the step comes in to the destination.
    float ToGoal(const Step& step);

    bool _built = false;
    bool _stepsMade = false;  // the dead ends, steps and walk tables (left until a search runs)
    uint64_t _builtVersion = 0;
    SurfaceKindList _builtKinds;
    int _slot = 0;
    uint64_t _generation = 0;
    std::vector<Surface*> _surfaces;     // dense index -> surface (index 0: the first origin's)
    std::vector<uint8_t> _valid;         // of a kind the walker may enter
    std::vector<uint32_t> _stateOffset;  // first state of the surfaces a route may leave
    std::vector<uint32_t> _stateEnd;     // one past the last
    std::vector<float> _cost;            // each surface's cost
    std::vector<uint32_t> _neighbour;    // by state: the surface across (kNone: a loop onto itself)
    // Dead ends: on no route that neither starts nor ends in them or past them. The link is the
    // one surface a dead end can be reached from and left to (kNone: none).
    std::vector<uint8_t> _deadEnd;
    std::vector<uint32_t> _deadLink;
    std::vector<uint32_t> _inCount, _peel, _peelLink;
    std::vector<uint64_t> _inSum;
    std::vector<unsigned __int128> _inSquares;
    uint32_t _stateCount = 0;
    uint32_t _expanded = 0;  // surfaces a route may leave
    float _minCost = 0;
    bool _ordinaryCosts = true;
    // By dense index, kept where the network is large enough to need them and every link is
    // listed both ways: the most surfaces a route from there can leave.
    bool _boundsKept = false;
    std::vector<size_t> _routeBound;

    // One search's marks.
    uint32_t _origin = 0, _target = kNone;  // dense indexes
    engine::Vector3 _originPosition, _goal;
    std::vector<uint8_t> _blocked;  // not entered: the origin's surface and the dead ends
    uint32_t _stamp = 0;            // numbers the searches, for the marks below
    std::vector<uint32_t> _goalStamp;
    std::vector<float> _pointToGoal;  // by point: straight distance to the destination
    std::vector<int> _stateHead;
    std::vector<Label> _labels;
    std::vector<Queued> _queue;
    std::vector<uint32_t> _visited;  // by dense index: stamp of the last check
    uint32_t _visitStamp = 0;
    uint32_t NewVisit();
    std::vector<std::pair<uint32_t, uint32_t>> _trail;  // depth-first walk: surface, next state
    // The network of surfaces a route may leave, as neighbour lists (for the last-pass check).
    std::vector<uint32_t> _adjacencyStart, _adjacency;
    struct Frame {
        uint32_t surface, parent, next;
    };
    std::vector<Frame> _frames;
    std::vector<uint32_t> _order, _low, _blockStack;
    std::vector<size_t> _onward;  // most surfaces a route can take on past each surface
    std::vector<size_t> _secondOnward, _upward;
    struct Block {
        uint32_t head, begin, end;  // its surfaces but the head are _blockMembers[begin, end)
        size_t beyond, second;      // the two longest chains below those surfaces
    };
    std::vector<Block> _blocks;
    std::vector<uint32_t> _blockMembers;
    struct Choice {
        uint32_t surface, ways;
    };
    struct GreedyStep {
        uint32_t surface, first, next, end;
    };
    std::vector<Choice> _greedyChoices;
    std::vector<GreedyStep> _greedyTrail;
    std::vector<ConnectionInPath> _steps;

    // The exact search's best label per point (the origin's is the virtual one past the last),
    // valid where its stamp is this search's.
    struct Best {
        double cost;
        double bound;  // the best prefix's lower bound of a total
        int length;
        uint32_t stamp;
        uint32_t noRoute;  // this search's stamp: proven to have no route on to a best arrival
    };
    std::vector<Best> _best;
    Best& BestAt(uint32_t state);
    struct ExactQueued {
        double bound;
        uint32_t state;
        int length;
    };
    std::vector<ExactQueued> _exactQueue;
    struct ExactFrame {
        uint32_t state;  // the point entered, _pointTotal for the origin (kNone: the destination)
        uint32_t step;   // the step that entered it (kNone for the origin)
        int next;        // the next choice, counting in the order the enumeration prefers
    };
    std::vector<ExactFrame> _exactTrail;
    bool _exactSums = true;
};

}  // namespace Voredude::Navigation
