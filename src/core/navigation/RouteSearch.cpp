#include "core/navigation/RouteSearch.h"

#include <algorithm>
#include <bit>
#include <climits>
#include <cmath>
#include <limits>

#include "core/navigation/PathFinder.h"
#include "core/navigation/Surface.h"

namespace Voredude::Navigation {

using engine::Vector3;

namespace {

constexpr float kInfinity = std::numeric_limits<float>::infinity();

// Numbers the networks worked out by every instance, and keeps the last one of each scratch
// slot, so that no instance mistakes another's scratch marks on the surfaces for its own.
uint64_t gLastGeneration = 0;
uint64_t gSlotGeneration[PathFinder::SearchSlots] = {};

bool Ordinary(float cost) {
    return cost >= 0 && std::isfinite(cost);
}

Surface* Across(const Connection& connection, const Surface* from) {
    return connection.A() == from ? connection.B() : connection.A();
}

// The power of two of the lowest bit a positive finite float holds.
int LowestBitExponent(float value) {
    const auto bits = std::bit_cast<uint32_t>(value);
    const int exponent = static_cast<int>((bits >> 23) & 0xffu);
    const uint32_t fraction = bits & 0x7fffffu;
    if (exponent == 0) return -149 + std::countr_zero(fraction);
    return exponent - 150 + std::countr_zero(fraction | 0x800000u);
}

constexpr double kInfinityD = std::numeric_limits<double>::infinity();

// The same stored point: both sides of a connection read its points from one place, so
// comparing bits finds them (a plain float comparison would also be right, only slower).
bool SamePoint(const Vector3& a, const Vector3& b) {
    return std::bit_cast<uint32_t>(a.x) == std::bit_cast<uint32_t>(b.x) &&
           std::bit_cast<uint32_t>(a.y) == std::bit_cast<uint32_t>(b.y) &&
           std::bit_cast<uint32_t>(a.z) == std::bit_cast<uint32_t>(b.z);
}

}  // namespace

// Float sums are exact, and so add up in any order, while every term is a multiple of the
// finest term's lowest bit and no sum reaches 2^24 of those. Adding up every term a search
// meets bounds every sum a route that visits each surface once can make of them.
inline bool RouteSearch::ExactSums::Add(float term) {
    Meet(term);
    _sum += term;
    return _sum < _limit;
}

inline bool RouteSearch::ExactSums::Meet(float term) {
    if (term != 0) {
        const int exponent = LowestBitExponent(term);
        if (exponent < _finest) {
            _finest = exponent;
            _limit = std::ldexp(1.0, 24 + exponent);
        }
    }
    return _sum < _limit;
}

uint32_t RouteSearch::IndexOf(const Surface* surface) const {
    const uint64_t mark = PathFinder::SearchScratch(*surface, _slot);
    return (mark >> 24) == _generation ? static_cast<uint32_t>(mark & MaxSurfaces) : kNone;
}

void RouteSearch::Assign(Surface* surface, bool valid) {
    const auto index = static_cast<uint32_t>(_surfaces.size());
    PathFinder::SearchScratch(*surface, _slot) = (_generation << 24) | index;
    _surfaces.push_back(surface);
    _valid.push_back(valid ? 1 : 0);
    _stateOffset.push_back(kNone);
    _stateEnd.push_back(kNone);
    _cost.push_back(surface->Cost());
}

uint32_t RouteSearch::NewVisit() {
    if (_visited.size() < _surfaces.size()) _visited.resize(_surfaces.size(), 0);
    if (++_visitStamp == 0) {
        std::fill(_visited.begin(), _visited.end(), 0);
        _visitStamp = 1;
    }
    return _visitStamp;
}

// The surfaces were not touched since, no other instance of the scratch slot has marked them
// since, and the origin's surface is one a route of these kinds can leave. Where the first
// origin's surface is of another kind, only searches from it can use what was worked out: the
// others must not pass it.
bool RouteSearch::Holds(const Surface* origin, const SurfaceKindList& validSurfaceTypes) const {
    if (!_built || _builtVersion != Surface::NetworkVersion() || _generation != gSlotGeneration[_slot]) {
        return false;
    }
    if (validSurfaceTypes != _builtKinds) return false;
    const uint32_t o = IndexOf(origin);
    return o != kNone && _stateOffset[o] != kNone && (o == 0 || _valid[0]);
}

bool RouteSearch::Build(Surface* origin, const SurfaceKindList& validSurfaceTypes) {
    _built = false;
    _generation = ++gLastGeneration;
    gSlotGeneration[_slot] = _generation;
    _builtVersion = Surface::NetworkVersion();
    _builtKinds = validSurfaceTypes;
    if (!Explore(origin, validSurfaceTypes)) return false;
    LinkNetwork();
    _stepsMade = false;
    _built = true;
    return true;
}

// Indexes every surface a route can touch: the first origin's, those it can enter (valid kinds)
// and their neighbours. Numbers the states: one per connection of every surface a route can
// leave, which is each of them but the neighbours of other kinds.
bool RouteSearch::Explore(Surface* origin, const SurfaceKindList& validSurfaceTypes) {
    // The surfaces kept from before may be gone: nothing of them is read.
    _surfaces.clear();
    _valid.clear();
    _stateOffset.clear();
    _stateEnd.clear();
    _cost.clear();
    _neighbour.clear();
    _stateCount = 0;
    _expanded = 0;
    _minCost = kInfinity;
    _ordinaryCosts = true;
    Assign(origin, PathFinder::IsValidSurfaceType(*origin, validSurfaceTypes));
    for (uint32_t u = 0; u < _surfaces.size(); ++u) {
        Surface* current = _surfaces[u];
        if (u != 0 && !_valid[u]) continue;
        ++_expanded;
        _ordinaryCosts = _ordinaryCosts && Ordinary(current->Cost());
        _minCost = std::min(_minCost, current->Cost());
        _stateOffset[u] = _stateCount;
        _stateCount += static_cast<uint32_t>(current->Connections().size());
        _stateEnd[u] = _stateCount;
        for (const Connection& connection : current->Connections()) {
            Surface* next = Across(connection, current);
            uint32_t n = IndexOf(next);
            if (n == kNone) {
                if (_surfaces.size() >= MaxSurfaces) return false;
                n = static_cast<uint32_t>(_surfaces.size());
                Assign(next, PathFinder::IsValidSurfaceType(*next, validSurfaceTypes));
            }
            _neighbour.push_back(next == current ? kNone : n);
        }
    }
    return true;
}

// Whether surface `n` was reached at another point for less than a way in at `point` costs,
// counting the walk from there (or for as much, by a shorter prefix).
inline bool RouteSearch::Shortcut(uint32_t n, uint32_t point, double cost, int length) const {
    const uint32_t count = _pointCount[n];
    const uint32_t first = _pointStart[n];
    const float* walk = _walk.data() + _walkStart[n];
    for (uint32_t y = 0; y < count; ++y) {
        if (y == point) continue;
        const Best& other = _best[first + y];
        if (other.stamp != _stamp) continue;
        const double total = other.cost + walk[y * count + point];
        if (total < cost || (total == cost && other.length < length)) return true;
    }
    return false;
}

inline RouteSearch::Best& RouteSearch::BestAt(uint32_t state) {
    Best& best = _best[state];
    if (best.stamp != _stamp) best = {kInfinityD, kInfinityD, INT_MAX, _stamp, 0};
    return best;
}

inline float RouteSearch::WalkFrom(uint32_t at, uint32_t state, const Step& step) const {
    if (state == _pointTotal) return Vector3::Distance(_originPosition, step.from) * _cost[at];
    const uint32_t i = state - _pointStart[at];
    if (_walkStart[at] != kNone) return _walk[_walkStart[at] + i * _pointCount[at] + step.fromPoint];
    return Vector3::Distance(_points[state], step.from) * _cost[at];
}

// Each point's distance is worked out once per search, with the same float operations wherever
// it is needed, so the totals of one route agree to the last bit.
inline float RouteSearch::ToGoal(const Step& step) {
    if (step.toPoint == kNone) return Vector3::Distance(step.to, _goal);
    const uint32_t p = _pointStart[step.next] + step.toPoint;
    if (_goalStamp[p] != _stamp) {
        _goalStamp[p] = _stamp;
        _pointToGoal[p] = Vector3::Distance(_points[p], _goal);
    }
    return _pointToGoal[p];
}

// What every step across a connection of a surface a route can leave needs, by state number:
// the same float operations as the comparer's, so the sums stay exact. Dead ends get theirs
// too, since a search that starts or ends in one walks them.
void RouteSearch::MakeSteps() {
    // Sized for the most there can be and filled by index: growing each array an entry at a time
    // cost more than the work itself.
    const auto surfaceCount = static_cast<uint32_t>(_surfaces.size());
    if (_out.size() < _stateCount) _out.resize(_stateCount);
    if (_points.size() < _stateCount) {
        _points.resize(_stateCount);
        _pointSurface.resize(_stateCount);
    }
    _pointStart.assign(surfaceCount, kNone);
    if (_pointCount.size() < surfaceCount) {
        _pointCount.resize(surfaceCount);
        _walkStart.resize(surfaceCount);
    }
    uint32_t points = 0;
    uint32_t walks = 0;
    _sums = ExactSums{};
    _sumsExact = _exactSums;
    if (_shortcuts.size() < surfaceCount) _shortcuts.resize(surfaceCount);
    for (uint32_t u = 0; u < surfaceCount; ++u) {
        if (_stateOffset[u] == kNone) continue;
        uint32_t t = _stateOffset[u];
        Surface* current = _surfaces[u];
        const float factor = current->Cost();
        const uint32_t firstPoint = points;
        _pointStart[u] = firstPoint;
        // Connections that meet at one point share it; on a surface with very many connections
        // each keeps its own, so that finding them costs no more than the steps do.
        const bool share = current->Connections().size() <= kMaxSharedConnections;
        for (const Connection& connection : current->Connections()) {
            Step& out = _out[t];
            out.left = u;
            // A step onto a surface of a kind the walker may not use is no step at all.
            const uint32_t entered = _neighbour[t];
            out.next = entered != kNone && _valid[entered] ? entered : kNone;
            // As a step's FromPosition and ToPosition take them (a loop onto itself included).
            const bool leavesA = connection.A() == current;
            out.from = leavesA ? connection.PointInA() : connection.PointInB();
            out.to = leavesA ? connection.PointInB() : connection.PointInA();
            out.hop = SamePoint(out.from, out.to) ? 0.0f : Vector3::Distance(out.from, out.to) * factor;
            // The hops are the same for every route that takes them.
            _sumsExact = _sumsExact && _sums.Add(out.hop);
            out.toPoint = kNone;
            uint32_t point = share ? firstPoint : points;
            while (point < points && !SamePoint(_points[point], out.from)) ++point;
            if (point == points) {
                _points[points] = out.from;
                _pointSurface[points] = u;
                ++points;
            }
            out.fromPoint = point - firstPoint;
            ++t;
        }
        const uint32_t count = points - firstPoint;
        _pointCount[u] = count;
        _shortcuts[u] = 0;
        if (count > kMaxTablePoints) {
            _walkStart[u] = kNone;
            continue;
        }
        // Both ways along a surface are the same term (the squares of a difference and of its
        // negation are equal), and a walk that does not move is none.
        _walkStart[u] = walks;
        if (_walk.size() < walks + count * count)
            _walk.resize(std::max<size_t>(walks + count * count, 2 * _walk.size()));
        float* walk = _walk.data() + walks;
        walks += count * count;
        const Vector3* at = _points.data() + firstPoint;
        float longest = 0;
        for (uint32_t i = 0; i < count; ++i) {
            walk[i * count + i] = 0;
            for (uint32_t j = i + 1; j < count; ++j) {
                const float term = Vector3::Distance(at[i], at[j]) * factor;
                walk[i * count + j] = term;
                walk[j * count + i] = term;
                _sumsExact = _sumsExact && _sums.Meet(term);
                longest = std::max(longest, term);
            }
        }
        // A route walks along each surface once, between two of its points: the longest such
        // walk stands for all of them in its sums. Walks from an origin start elsewhere and are
        // met as the search goes.
        _sumsExact = _sumsExact && _sums.Add(longest);
        // Where the walks along a surface keep the triangle inequality, a way into it at one
        // point that costs no less than a way in at another point plus the walk between them
        // (and is longer when it costs as much) is beaten for every way on, so it is not
        // searched (a walk that turns straight back is one). Triangles with a repeated corner
        // hold for any such table.
        bool triangles = true;
        for (uint32_t i = 0; i < count && triangles && count > 2; ++i) {
            for (uint32_t j = 0; j < count && triangles; ++j) {
                for (uint32_t k = i + 1; k < count && triangles; ++k) {
                    if (j == i || j == k) continue;
                    triangles =
                        double(walk[i * count + k]) <= double(walk[i * count + j]) + walk[j * count + k];
                }
            }
        }
        _shortcuts[u] = triangles ? 1 : 0;
    }
    _pointTotal = points;
    if (_goalStamp.size() < points) {
        _goalStamp.resize(points, 0);
        _pointToGoal.resize(points);
    }
    if (_best.size() < points + 1) _best.resize(points + 1, Best{kInfinityD, kInfinityD, INT_MAX, 0, 0});
    // Where each step comes in among the points of the surface it enters: the point the same
    // connection leaves from on that side. A step that finds none there is left to the labels,
    // unless it arrives.
    _pointless.assign(surfaceCount, 0);
    _pointlessTotal = 0;
    for (uint32_t s = 0; s < _stateCount; ++s) {
        Step& step = _out[s];
        const uint32_t n = step.next;
        if (n == kNone) continue;
        const uint32_t first = _pointStart[n];
        const uint32_t end = first + _pointCount[n];
        for (uint32_t p = first; p < end; ++p) {
            if (SamePoint(_points[p], step.to)) {
                step.toPoint = p - first;
                break;
            }
        }
        if (step.toPoint == kNone) {
            ++_pointless[n];
            ++_pointlessTotal;
        }
    }
}

// The steps onto each surface: the destination's last legs come from them.
void RouteSearch::IndexSteps() {
    const auto count = static_cast<uint32_t>(_surfaces.size());
    _inStart.assign(count + 1, 0);
    for (uint32_t s = 0; s < _stateCount; ++s) {
        if (_out[s].next != kNone) ++_inStart[_out[s].next + 1];
    }
    for (uint32_t u = 0; u < count; ++u) _inStart[u + 1] += _inStart[u];
    _inSteps.resize(_inStart[count]);
    _inFill.assign(count, 0);
    for (uint32_t s = 0; s < _stateCount; ++s) {
        const uint32_t n = _out[s].next;
        if (n != kNone) _inSteps[_inStart[n] + _inFill[n]++] = s;
    }
}

float RouteSearch::Walk(uint32_t at, uint32_t entered, const Step& step) const {
    if (entered != _stateCount) {
        const Step& in = _out[entered];
        if (in.toPoint != kNone) return WalkFrom(at, _pointStart[at] + in.toPoint, step);
        return Vector3::Distance(in.to, step.from) * _cost[at];
    }
    return Vector3::Distance(_originPosition, step.from) * _cost[at];
}

// A surface that a route can only reach from, and leave to, one and the same surface is on no
// route, unless the route starts or ends there: it enters from one surface and must leave for
// another, since it visits each once. Neither is one that leads nowhere else once such dead ends
// are gone. Each dead end keeps the surface it was linked with, so a search that starts or ends
// in one opens it and those it hangs from again; the rest stay out of both searches: a hall's
// alcoves and shelves, for instance. (The enumeration's sanity break is settled on the whole
// network first.)
//
// The surfaces a route can come from are kept as a count, a sum and a sum of squares of their
// numbers: they are all one surface x exactly when the sum is count * x and the squares add up
// to count * x * x. That needs no list of who leads where, and a dead end takes its ways in off
// the one surface it was linked with.
void RouteSearch::MarkDeadEnds() {
    const auto count = static_cast<uint32_t>(_surfaces.size());
    _deadEnd.assign(count, 0);
    _deadLink.assign(count, kNone);
    auto open = [&](uint32_t v) { return v != kNone && _valid[v] && !_deadEnd[v]; };
    // A first look at each surface's own list: where every surface leads on to two others (or
    // to one and is entered from the first origin's), there is no dead end to begin with, and so
    // none at all (a chain, a grid).
    const uint32_t visit = NewVisit();
    for (uint32_t t = _stateOffset[0]; t < _stateEnd[0]; ++t) {
        if (_neighbour[t] != kNone) _visited[_neighbour[t]] = visit;
    }
    bool candidate = false;
    for (uint32_t u = 1; u < count && !candidate; ++u) {
        if (_stateOffset[u] == kNone) continue;
        uint32_t first = _visited[u] == visit ? 0 : kNone;
        bool second = false;
        for (uint32_t t = _stateOffset[u]; t < _stateEnd[u] && !second; ++t) {
            const uint32_t v = _neighbour[t];
            if (!open(v)) continue;
            if (first == kNone) {
                first = v;
            } else {
                second = v != first;
            }
        }
        candidate = !second;
    }
    if (!candidate) return;
    _inCount.assign(count, 0);
    _inSum.assign(count, 0);
    _inSquares.assign(count, 0);
    // A way in crosses from a surface a route may leave onto one it may enter.
    for (uint32_t u = 0; u < count; ++u) {
        if (_stateOffset[u] == kNone) continue;
        for (uint32_t t = _stateOffset[u]; t < _stateEnd[u]; ++t) {
            const uint32_t v = _neighbour[t];
            if (!open(v)) continue;
            ++_inCount[v];
            _inSum[v] += u;
            _inSquares[v] += static_cast<uint64_t>(u) * u;
        }
    }
    auto allFrom = [&](uint32_t v, uint32_t x) {
        const uint64_t n = _inCount[v];
        return _inSum[v] == n * x && _inSquares[v] == static_cast<unsigned __int128>(n) * x * x;
    };
    // The one surface a dead end is linked with (kNone: none at all), or kNone and false while it
    // is linked with two.
    auto onlyLink = [&](uint32_t v, uint32_t& link) {
        link = kNone;
        for (uint32_t t = _stateOffset[v]; t < _stateEnd[v]; ++t) {
            const uint32_t w = _neighbour[t];
            if (!open(w)) continue;
            if (link == kNone) {
                link = w;
            } else if (w != link) {
                return false;
            }
        }
        if (link != kNone) return _inCount[v] == 0 || allFrom(v, link);
        if (_inCount[v] == 0) return true;
        if (_inSum[v] % _inCount[v] != 0) return false;
        link = static_cast<uint32_t>(_inSum[v] / _inCount[v]);
        return allFrom(v, link);
    };
    // The first origin's surface stays: it may be of a kind no route enters.
    auto peelable = [&](uint32_t u) { return u != 0 && _stateOffset[u] != kNone && !_deadEnd[u]; };
    auto peel = [&](uint32_t u, uint32_t link) {
        _deadEnd[u] = 1;
        _deadLink[u] = link;
        _peel.push_back(u);
        _peelLink.push_back(link);
    };
    _peel.clear();
    _peelLink.clear();
    uint32_t link = kNone;
    for (uint32_t u = 1; u < count; ++u) {
        if (peelable(u) && onlyLink(u, link)) peel(u, link);
    }
    while (!_peel.empty()) {
        const uint32_t u = _peel.back();
        const uint32_t x = _peelLink.back();
        _peel.pop_back();
        _peelLink.pop_back();
        if (x == kNone) continue;
        // Its ways onto x are no ways in any more.
        for (uint32_t t = _stateOffset[u]; t < _stateEnd[u]; ++t) {
            if (_neighbour[t] != x || !open(x)) continue;
            --_inCount[x];
            _inSum[x] -= u;
            _inSquares[x] -= static_cast<uint64_t>(u) * u;
        }
        if (peelable(x) && onlyLink(x, link)) peel(x, link);
    }
}

// The network of surfaces a route may leave as neighbour lists, for the last-pass check.
void RouteSearch::LinkNetwork() {
    const auto count = static_cast<uint32_t>(_surfaces.size());
    // The surfaces a route may leave: the first origin's and the valid ones.
    _adjacencyStart.assign(count + 1, 0);
    _adjacency.clear();
    for (uint32_t u = 0; u < count; ++u) {
        _adjacencyStart[u] = static_cast<uint32_t>(_adjacency.size());
        if (_stateOffset[u] == kNone) continue;
        for (uint32_t state = _stateOffset[u]; state < _stateEnd[u]; ++state) {
            const uint32_t n = _neighbour[state];
            if (n != kNone && (n == 0 || _valid[n])) _adjacency.push_back(n);
        }
    }
    _adjacencyStart[count] = static_cast<uint32_t>(_adjacency.size());
    _boundsKept =
        _expanded >= static_cast<uint32_t>(PathFinder::SanityMaxIterations) && BoundRoutesFromEverywhere();
}

// The enumeration's last pass makes a branch when some route of that many connections exists
// that reaches the destination's surface, if at all, only with its last step: a route that
// visits each surface once and leaves 999 surfaces (the origin's among them) on the way. That
// is a longest-route question, so it is settled in steps, cheapest first:
// - a bound: a route enters each biconnected block of the network at most once, so it leaves at
//   most 1 + the most that a chain of blocks going away from the origin holds. Below the last
//   pass the answer is no (chains, trees, halls with alcoves, floors joined by a few lifts). The
//   bound is kept with the network for every origin; a route past the destination's surface
//   counts too, which changes no answer, since only a route found decides yes;
// - a greedy depth-first walk that goes on to the neighbour with the fewest ways on, which finds
//   such a route quickly where one exists (grids and other meshes);
// - only when both fail, the plain depth-first proof within its budget.
bool RouteSearch::MayRunPastTheLastPass(uint32_t origin, uint32_t target) {
    constexpr size_t kLastPass = PathFinder::SanityMaxIterations;
    const size_t bound = _boundsKept ? _routeBound[origin] : LongestRouteBound(origin, target);
    if (bound < kLastPass) return false;
    if (GreedyLongRoute(origin, target, kLastPass)) return true;
    return ExhaustiveLongRoute(origin, target, kLastPass);
}

// Tarjan's blocks, depth first from `root` (iteratively: networks may be deep), never through
// `skip`. A block is complete when the walk returns to its head; the blocks below its other
// surfaces are complete by then, so what a route can take on past each surface adds up bottom-up.
// `onBlock(head, last)` takes the block's surfaces but the head off _blockStack, down to `last`.
template <typename OnBlock>
void RouteSearch::WalkBlocks(uint32_t root, uint32_t skip, OnBlock&& onBlock) {
    const auto count = static_cast<uint32_t>(_surfaces.size());
    _order.assign(count, 0);
    _low.assign(count, 0);
    _onward.assign(count, 0);
    _frames.clear();
    _blockStack.clear();
    uint32_t clock = 0;
    _order[root] = _low[root] = ++clock;
    _frames.push_back({root, kNone, _adjacencyStart[root]});
    _blockStack.push_back(root);
    while (!_frames.empty()) {
        Frame& frame = _frames.back();
        const uint32_t u = frame.surface;
        if (frame.next < _adjacencyStart[u + 1]) {
            const uint32_t w = _adjacency[frame.next++];
            if (w == frame.parent || w == skip) continue;
            if (_order[w] == 0) {
                _order[w] = _low[w] = ++clock;
                _blockStack.push_back(w);
                _frames.push_back({w, u, _adjacencyStart[w]});
            } else {
                _low[u] = std::min(_low[u], _order[w]);
            }
            continue;
        }
        const uint32_t parent = frame.parent;
        _frames.pop_back();
        if (parent == kNone) break;
        _low[parent] = std::min(_low[parent], _low[u]);
        if (_low[u] >= _order[parent]) onBlock(parent, u);
    }
}

// The blocks from the origin, never through the destination's surface.
size_t RouteSearch::LongestRouteBound(uint32_t origin, uint32_t target) {
    WalkBlocks(origin, target, [&](uint32_t head, uint32_t last) {
        size_t members = 1;
        size_t beyond = 0;
        for (;;) {
            const uint32_t w = _blockStack.back();
            _blockStack.pop_back();
            ++members;
            beyond = std::max(beyond, _onward[w]);
            if (w == last) break;
        }
        _onward[head] = std::max(_onward[head], members - 1 + beyond);
    });
    return 1 + _onward[origin];
}

// Where every link is listed both ways (as the navigation system builds connections), the same
// blocks bound the routes from every origin at once. They form a tree of blocks and the surfaces
// joining them; a route from an origin runs along a path of that tree away from it: down into a
// block below the origin, or up into the block above it, and from there on below one of that
// block's other surfaces or up past its head. Worked out down the tree once the chains below
// every surface are known (the blocks in reverse order of completion). False when some link is
// listed one way only: then each search works out its own bound.
bool RouteSearch::BoundRoutesFromEverywhere() {
    const auto count = static_cast<uint32_t>(_surfaces.size());
    for (uint32_t u = 0; u < count; ++u) {
        for (uint32_t i = _adjacencyStart[u]; i < _adjacencyStart[u + 1]; ++i) {
            const uint32_t v = _adjacency[i];
            const uint32_t* begin = _adjacency.data() + _adjacencyStart[v];
            const uint32_t* end = _adjacency.data() + _adjacencyStart[v + 1];
            if (std::find(begin, end, u) == end) return false;
        }
    }
    _secondOnward.assign(count, 0);
    _blocks.clear();
    _blockMembers.clear();
    WalkBlocks(0, kNone, [&](uint32_t head, uint32_t last) {
        Block block{head, static_cast<uint32_t>(_blockMembers.size()), 0, 0, 0};
        for (;;) {
            const uint32_t w = _blockStack.back();
            _blockStack.pop_back();
            _blockMembers.push_back(w);
            if (_onward[w] > block.beyond) {
                block.second = block.beyond;
                block.beyond = _onward[w];
            } else {
                block.second = std::max(block.second, _onward[w]);
            }
            if (w == last) break;
        }
        block.end = static_cast<uint32_t>(_blockMembers.size());
        _blocks.push_back(block);
        const size_t chain = block.end - block.begin + block.beyond;
        if (chain > _onward[head]) {
            _secondOnward[head] = _onward[head];
            _onward[head] = chain;
        } else {
            _secondOnward[head] = std::max(_secondOnward[head], chain);
        }
    });
    // _upward: the most surfaces a route from a surface can take on up into the block above it.
    _upward.assign(count, 0);
    for (size_t b = _blocks.size(); b-- > 0;) {
        const Block& block = _blocks[b];
        const uint32_t head = block.head;
        const size_t others = block.end - block.begin;  // the members but the head
        const size_t chain = others + block.beyond;
        const size_t pastHead =
            std::max(_upward[head], chain == _onward[head] ? _secondOnward[head] : _onward[head]);
        for (uint32_t i = block.begin; i < block.end; ++i) {
            const uint32_t m = _blockMembers[i];
            const size_t inside = _onward[m] == block.beyond ? block.second : block.beyond;
            _upward[m] = others + std::max(pastHead, inside);
        }
    }
    _routeBound.resize(count);
    for (uint32_t u = 0; u < count; ++u) _routeBound[u] = 1 + std::max(_onward[u], _upward[u]);
    return true;
}

// Looks for a route that leaves `needed` surfaces and can still take one more step. Each step
// goes to the unvisited neighbour with the fewest unvisited neighbours of its own (ties in
// connection order); the walk backs up when stuck, within a budget proportional to the network.
// The destination's surface counts as visited: a route does not pass it.
bool RouteSearch::GreedyLongRoute(uint32_t origin, uint32_t target, size_t needed) {
    const uint32_t count = static_cast<uint32_t>(_surfaces.size());
    const uint32_t visit = NewVisit();
    if (target != kNone) _visited[target] = visit;
    auto unvisitedNeighbours = [&](uint32_t v) {
        uint32_t n = 0;
        for (uint32_t i = _adjacencyStart[v]; i < _adjacencyStart[v + 1]; ++i) {
            n += _visited[_adjacency[i]] != visit;
        }
        return n;
    };
    // One more step from the end of a long enough route: into the destination or another surface.
    auto canStepOn = [&](uint32_t v) {
        if (unvisitedNeighbours(v) > 0) return true;
        for (uint32_t state = _stateOffset[v]; state < _stateEnd[v]; ++state) {
            if (_neighbour[state] == target) return true;
        }
        return false;
    };
    _greedyTrail.clear();
    _greedyChoices.clear();
    auto enter = [&](uint32_t v) {
        _visited[v] = visit;
        const auto first = static_cast<uint32_t>(_greedyChoices.size());
        for (uint32_t i = _adjacencyStart[v]; i < _adjacencyStart[v + 1]; ++i) {
            const uint32_t w = _adjacency[i];
            if (_visited[w] == visit) continue;
            bool seen = false;
            for (uint32_t k = first; k < _greedyChoices.size() && !seen; ++k)
                seen = _greedyChoices[k].surface == w;
            if (!seen) _greedyChoices.push_back({w, unvisitedNeighbours(w)});
        }
        // Insertion sort: a handful of neighbours, kept in connection order among equals, and
        // no buffer to allocate as a stable sort would.
        for (size_t i = first + 1; i < _greedyChoices.size(); ++i) {
            const Choice choice = _greedyChoices[i];
            size_t j = i;
            for (; j > first && _greedyChoices[j - 1].ways > choice.ways; --j)
                _greedyChoices[j] = _greedyChoices[j - 1];
            _greedyChoices[j] = choice;
        }
        _greedyTrail.push_back({v, first, first, static_cast<uint32_t>(_greedyChoices.size())});
    };
    enter(origin);
    size_t budget = 32 * static_cast<size_t>(count) + 1024;
    while (!_greedyTrail.empty()) {
        if (_greedyTrail.size() >= needed && canStepOn(_greedyTrail.back().surface)) return true;
        if (budget-- == 0) return false;
        GreedyStep& step = _greedyTrail.back();
        uint32_t next = kNone;
        while (step.next < step.end && next == kNone) {
            const uint32_t w = _greedyChoices[step.next++].surface;
            if (_visited[w] != visit) next = w;
        }
        if (next != kNone) {
            enter(next);
            continue;
        }
        _visited[step.surface] = 0;
        _greedyChoices.resize(step.first);
        _greedyTrail.pop_back();
    }
    return false;
}

bool RouteSearch::ExhaustiveLongRoute(uint32_t origin, uint32_t target, size_t kLastPass) {
    const uint32_t visit = NewVisit();
    _trail.clear();
    _trail.emplace_back(origin, _stateOffset[origin]);
    _visited[origin] = visit;
    int budget = SanityProofBudget;
    while (!_trail.empty()) {
        const uint32_t u = _trail.back().first;
        const uint32_t state = _trail.back().second;
        if (state == _stateEnd[u]) {
            _visited[u] = 0;
            _trail.pop_back();
            continue;
        }
        ++_trail.back().second;
        const uint32_t n = _neighbour[state];
        if (n == kNone || n == origin) continue;
        if (!_valid[n] || _visited[n] == visit) continue;
        if (_trail.size() >= kLastPass) return true;
        if (n == target) continue;
        if (--budget == 0) return false;
        _visited[n] = visit;
        _trail.emplace_back(n, _stateOffset[n]);
    }
    return false;
}

// The dead ends the origin or the destination lie in, and those they hang from, are on this
// search's routes; the origin's surface is entered by none.
void RouteSearch::BeginSearch(const PositionInSurface& origin, const PositionInSurface& destination,
                              uint32_t originIndex, uint32_t target) {
    _origin = originIndex;
    _target = target;
    _originPosition = origin.Position;
    _goal = destination.Position;
    if (++_stamp == 0) {
        std::fill(_goalStamp.begin(), _goalStamp.end(), 0);
        for (Best& best : _best) best.stamp = best.noRoute = 0;
        _stamp = 1;
    }
    _blocked.assign(_deadEnd.begin(), _deadEnd.end());
    for (uint32_t end : {target, originIndex}) {
        for (uint32_t v = end; v != kNone && _deadEnd[v] && _blocked[v]; v = _deadLink[v]) _blocked[v] = 0;
    }
    _blocked[originIndex] = 1;
}

RouteSearch::Outcome RouteSearch::Run(const PositionInSurface& origin, const PositionInSurface& destination,
                                      const SurfaceKindList& validSurfaceTypes) {
    _steps.clear();
    if (!Holds(origin.Surface, validSurfaceTypes) && !Build(origin.Surface, validSurfaceTypes)) {
        return Outcome::Undecided;
    }
    const uint32_t start = IndexOf(origin.Surface);
    const uint32_t target = IndexOf(destination.Surface);
    if (_expanded >= static_cast<uint32_t>(PathFinder::SanityMaxIterations) &&
        MayRunPastTheLastPass(start, target)) {
        PathFinder::ThrowSanityBreak(origin, destination);
    }
    if (target == kNone || !_valid[target] || target == start) return Outcome::NoRoute;
    if (!_ordinaryCosts) return Outcome::Undecided;
    // Made at the first search that runs: a sanity break needs none of it.
    if (!_stepsMade) {
        MarkDeadEnds();
        MakeSteps();
        IndexSteps();
        _stepsMade = true;
    }
    BeginSearch(origin, destination, start, target);
    if (_exactSums) {
        const Outcome exact = RunExact(origin, destination);
        if (exact != Outcome::Undecided) return exact;
    }
    _steps.clear();
    return RunLabels(origin, destination);
}

RouteSearch::Outcome RouteSearch::RunLabels(const PositionInSurface& origin,
                                            const PositionInSurface& destination) {
    const uint32_t target = _target;
    const float targetCost = _cost[target];
    // Every leg of the rest of a route costs at least its length times the cheapest surface,
    // and the legs together are at least as long as the straight line to the destination; the
    // factor leaves room for the rounding of the distances.
    const Vector3 goal = destination.Position;
    const float perUnitToGoal = 0.999f * _minCost;
    auto lowerBound = [&](float cost, Vector3 point) {
        return double(cost) + double(perUnitToGoal * Vector3::Distance(point, goal));
    };
    // What rounding can take off a cost difference, or off a route's total, over the rest of a
    // route: at most one spacing of floats near the best total per addition, two additions a
    // step, at most one step per surface of a route that visits each once.
    const double additions = 2.0 * (double(_expanded) + 1.0) + 2.0;
    float best = kInfinity;
    int bestLabel = -1;
    double slack = std::numeric_limits<double>::infinity();

    _labels.clear();
    _queue.clear();
    _stateHead.assign(_stateCount, -1);
    _labels.push_back({-1, 0, -1, _origin, kNone, -1, 0, 0.0f, false});
    _queue.push_back({lowerBound(0.0f, origin.Position), 0, 0});
    while (!_queue.empty()) {
        std::pop_heap(_queue.begin(), _queue.end(), Later{});
        const Queued queued = _queue.back();
        _queue.pop_back();
        if (_labels[queued.label].dead) continue;
        const Label at = _labels[queued.label];
        if (queued.bound > double(best) + slack) break;
        if (at.cost > best) continue;
        const uint32_t entered =
            at.parent < 0 ? _stateCount : _stateOffset[at.previous] + static_cast<uint32_t>(at.connection);
        const int jump = JumpUnder(queued.label);
        const uint32_t first = _stateOffset[at.surface];
        const uint32_t last = _stateEnd[at.surface];
        for (uint32_t state = first; state < last; ++state) {
            const Step& step = _out[state];
            const uint32_t n = step.next;
            // Stepping straight back revisits a surface: no route of the enumeration does that.
            if (n == kNone || _blocked[n] || n == at.previous) continue;
            // The comparer's sum, term by term.
            float cost = at.cost + Walk(at.surface, entered, step);
            cost += step.hop;
            if (!std::isfinite(cost)) return Outcome::Undecided;
            if (cost > best) continue;
            const Label branch{queued.label,  jump, -1,   n, at.surface, static_cast<int>(state - first),
                               at.length + 1, cost, false};
            const float toGoal = ToGoal(step);
            if (n == target) {
                const float total = cost + toGoal * targetCost;
                if (!std::isfinite(total)) return Outcome::Undecided;
                if (total > best) continue;
                _labels.push_back(branch);
                const int id = static_cast<int>(_labels.size()) - 1;
                if (!Beats(id, total, bestLabel, best)) {
                    _labels.pop_back();
                    continue;
                }
                best = total;
                bestLabel = id;
                slack = 2.0 * additions * double(std::nextafter(best, kInfinity) - best);
                continue;
            }
            const double bound = double(cost) + double(perUnitToGoal * toGoal);
            if (bound > double(best) + slack) continue;
            if (!Offer(branch, state, bound, slack)) return Outcome::Undecided;
        }
    }
    // Every walk from the origin was followed and none arrived: the destination's surface lies
    // where no route reaches.
    if (bestLabel < 0) return Outcome::NoRoute;

    // The winning walk must visit each surface once to be the enumeration's winner.
    const uint32_t visit = NewVisit();
    for (int l = bestLabel; l >= 0; l = _labels[l].parent) {
        const Label& label = _labels[l];
        if (_visited[label.surface] == visit) return Outcome::Undecided;
        _visited[label.surface] = visit;
        if (label.parent >= 0) {
            Surface* from = _surfaces[label.previous];
            _steps.push_back(
                {from, _surfaces[label.surface], from->Connections()[static_cast<size_t>(label.connection)]});
        }
    }
    std::reverse(_steps.begin(), _steps.end());
    if (_steps.size() >= static_cast<size_t>(PathFinder::SanityMaxIterations)) {
        PathFinder::ThrowSanityBreak(origin, destination);
    }
    return Outcome::Found;
}

// Where sums are exact, the best total and the shortest length among the routes of that total
// are what a plain best-first search over states finds: every prefix of a best route is a best
// prefix of its state (else swapping it in would make a better route). A state is a point where
// a surface can be entered: the connections that meet there lead on alike. Every best route then
// runs along states whose best prefixes chain up, and the enumeration's first of them follows
// its order step by step. States are searched as walks, as in the label search, and a winner
// that revisits a surface leaves the decision to it.
RouteSearch::Outcome RouteSearch::RunExact(const PositionInSurface& origin,
                                           const PositionInSurface& destination) {
    const uint32_t target = _target;
    if (!_sumsExact || _pointless[target] != _pointlessTotal) return Outcome::Undecided;
    const uint32_t start = _pointTotal;  // the origin, a state of its own
    const float targetCost = _cost[target];
    // The last legs onto the destination are the same for every route that takes them.
    ExactSums sums = _sums;
    for (uint32_t i = _inStart[target]; i < _inStart[target + 1]; ++i) {
        if (!sums.Add(ToGoal(_out[_inSteps[i]]) * targetCost)) return Outcome::Undecided;
    }
    _exactQueue.clear();
    const Vector3 goal = destination.Position;
    const float perUnitToGoal = 0.999f * _minCost;
    const double additions = 2.0 * (double(_expanded) + 1.0) + 2.0;
    auto later = [](const ExactQueued& x, const ExactQueued& y) {
        return x.bound > y.bound || (x.bound == y.bound && x.length > y.length);
    };
    double best = kInfinityD;
    int bestLength = INT_MAX;
    double slack = kInfinityD;
    Best& first = BestAt(start);
    first.cost = 0;
    first.length = 0;
    first.bound = double(perUnitToGoal * Vector3::Distance(origin.Position, goal));
    _exactQueue.push_back({first.bound, start, 0});
    while (!_exactQueue.empty()) {
        std::pop_heap(_exactQueue.begin(), _exactQueue.end(), later);
        const ExactQueued queued = _exactQueue.back();
        _exactQueue.pop_back();
        const uint32_t s = queued.state;
        // A state that found a better prefix since is searched from that one. Two prefixes whose
        // bounds round alike may both be searched from the better: the second finds nothing new.
        const Best& reached = _best[s];
        if (queued.bound != reached.bound || queued.length != reached.length) continue;
        if (queued.bound > best + slack) break;
        const double reachedCost = reached.cost;
        const uint32_t at = s == start ? _origin : _pointSurface[s];
        const bool onTheFly = s == start || _walkStart[at] == kNone;
        const uint32_t last = _stateEnd[at];
        const int length = queued.length + 1;
        for (uint32_t t = _stateOffset[at]; t < last; ++t) {
            const Step& step = _out[t];
            const uint32_t n = step.next;
            if (n == kNone || _blocked[n]) continue;
            const float walk = WalkFrom(at, s, step);
            if (onTheFly && !sums.Add(walk)) return Outcome::Undecided;
            const double cost = reachedCost + walk + step.hop;
            if (n == target) {
                const double total = cost + ToGoal(step) * targetCost;
                if (total < best || (total == best && length < bestLength)) {
                    best = total;
                    bestLength = length;
                    const float rounded = static_cast<float>(best);
                    slack = 2.0 * additions * double(std::nextafter(rounded, kInfinity) - rounded);
                }
                continue;
            }
            const uint32_t entered = _pointStart[n] + step.toPoint;
            Best& there = BestAt(entered);
            if (cost > there.cost || (cost == there.cost && length >= there.length)) continue;
            if (_shortcuts[n] && Shortcut(n, step.toPoint, cost, length)) continue;
            there.cost = cost;
            there.length = length;
            there.bound = cost + double(perUnitToGoal * ToGoal(step));
            if (there.bound > best + slack) continue;
            _exactQueue.push_back({there.bound, entered, length});
            std::push_heap(_exactQueue.begin(), _exactQueue.end(), later);
        }
    }
    // Every walk from the origin was followed and none arrived.
    if (bestLength == INT_MAX) return Outcome::NoRoute;
    if (!FirstBestRoute(best, bestLength, slack)) return Outcome::Undecided;

    const uint32_t visit = NewVisit();
    _visited[_origin] = visit;
    _steps.clear();
    for (size_t i = 1; i < _exactTrail.size(); ++i) {
        const uint32_t t = _exactTrail[i].step;
        const Step& step = _out[t];
        if (_visited[step.next] == visit) return Outcome::Undecided;
        _visited[step.next] = visit;
        Surface* from = _surfaces[step.left];
        _steps.push_back({from, _surfaces[step.next], from->Connections()[t - _stateOffset[step.left]]});
    }
    if (_steps.size() >= static_cast<size_t>(PathFinder::SanityMaxIterations)) {
        PathFinder::ThrowSanityBreak(origin, destination);
    }
    return Outcome::Found;
}

// Depth first from the origin along the states whose best prefixes chain up, trying the steps
// in the order the enumeration would rank the routes that part there: routes of one length
// that part after a step swap places with every further pass, so the connection order counts
// up when an even number of steps follows and down when an odd number does. Whether a state
// leads on to a best arrival depends only on the state, since every prefix that reaches it here
// is a best one, so a state found to lead nowhere is not tried again.
bool RouteSearch::FirstBestRoute(double total, int length, double slack) {
    const uint32_t start = _pointTotal;
    const uint32_t target = _target;
    const float targetCost = _cost[target];
    _exactTrail.clear();
    _exactTrail.push_back({start, kNone, 0});
    while (!_exactTrail.empty()) {
        const uint32_t s = _exactTrail.back().state;
        const uint32_t at = s == start ? _origin : _pointSurface[s];
        Best& here = _best[s];  // reached: only such states are on the trail
        const int depth = here.length;
        const int count = static_cast<int>(_stateEnd[at] - _stateOffset[at]);
        const int k = _exactTrail.back().next++;
        if (depth >= length || k == count) {
            here.noRoute = _stamp;
            _exactTrail.pop_back();
            continue;
        }
        const bool countUp = (length - depth - 1) % 2 == 0;
        const uint32_t t = _stateOffset[at] + static_cast<uint32_t>(countUp ? k : count - 1 - k);
        const Step& step = _out[t];
        const uint32_t n = step.next;
        if (n == kNone || _blocked[n]) continue;
        const double cost = here.cost + WalkFrom(at, s, step) + step.hop;
        if (n == target) {
            if (depth + 1 == length && cost + ToGoal(step) * targetCost == total) {
                _exactTrail.push_back({kNone, t, 0});
                return true;
            }
            continue;
        }
        const uint32_t entered = _pointStart[n] + step.toPoint;
        const Best& there = _best[entered];
        if (there.stamp != _stamp || there.noRoute == _stamp) continue;
        if (cost != there.cost || depth + 1 != there.length) continue;
        // A state whose every route on costs more than the best total leads to no best arrival.
        if (there.bound > total + slack) continue;
        _exactTrail.push_back({entered, t, 0});
    }
    return false;
}

// Jumps to ancestors at the lengths of a skew-binary number system, so two labels of the same
// length find where their routes part in a logarithmic number of steps.
int RouteSearch::JumpUnder(int parent) const {
    const Label& up = _labels[parent];
    const Label& jumped = _labels[up.jump];
    if (up.length - jumped.length == jumped.length - _labels[jumped.jump].length) return jumped.jump;
    return parent;
}

bool RouteSearch::EnumeratedBefore(int a, int b) const {
    const int length = _labels[a].length;
    // Same length, so their jumps land on the same lengths: jump while the jumps still differ
    // (the routes part further up), else step up one.
    while (_labels[a].parent != _labels[b].parent) {
        if (_labels[a].jump != _labels[b].jump) {
            a = _labels[a].jump;
            b = _labels[b].jump;
        } else {
            a = _labels[a].parent;
            b = _labels[b].parent;
        }
    }
    // Siblings are made in connection order; every further pass walks the list backwards.
    const bool lower = _labels[a].connection < _labels[b].connection;
    return (length - _labels[a].length) % 2 == 0 ? lower : !lower;
}

bool RouteSearch::Beats(int a, float totalA, int b, float totalB) const {
    if (b < 0) return true;
    if (totalA != totalB) return totalA < totalB;
    if (_labels[a].length != _labels[b].length) return _labels[a].length < _labels[b].length;
    return EnumeratedBefore(a, b);
}

// A rival at the same state dominates the label when, for every way on, it ends up cheaper,
// or equally cheap and made earlier:
// - it costs less by more than `slack`, which bounds what float rounding of the rest of a route
//   can absorb, so it stays cheaper; or
// - it costs no more and is shorter, so it stays no dearer and arrives in an earlier pass; or,
//   for rivals of equal length, it is ahead in the enumeration order now, which holds after an
//   even number of further steps, or behind, which holds after an odd number. A label with
//   rivals no dearer on both counts is dropped.
bool RouteSearch::Offer(const Label& offered, uint32_t state, double bound, double slack) {
    _labels.push_back(offered);
    const Label label = offered;
    const int id = static_cast<int>(_labels.size()) - 1;
    int covered = 0;
    int alive = 0;
    int twins[2];  // rivals exactly as dear and as long
    int twinCount = 0;
    for (int r = _stateHead[state]; r != -1; r = _labels[r].nextAtState) {
        Label& rival = _labels[r];
        if (rival.dead) continue;
        if (rival.cost <= label.cost &&
            (double(label.cost) - rival.cost > slack || rival.length < label.length)) {
            _labels.pop_back();
            return true;
        }
        if (label.cost <= rival.cost &&
            (double(rival.cost) - label.cost > slack || label.length < rival.length)) {
            rival.dead = true;
            continue;
        }
        ++alive;
        if (rival.length == label.length && rival.cost <= label.cost) {
            covered |= EnumeratedBefore(r, id) ? 1 : 2;
            if (covered == 3) {
                _labels.pop_back();
                return true;
            }
            if (rival.cost == label.cost && twinCount < 2) twins[twinCount++] = r;
        }
    }
    // Kept, so the label is ahead of all its twins or behind all. Of three twins only the first
    // and the last can win; with two before, the one between them and the label goes.
    if (twinCount == 2) {
        const bool firstAhead = EnumeratedBefore(twins[0], twins[1]);
        const bool labelAhead = covered == 2;
        _labels[firstAhead == labelAhead ? twins[0] : twins[1]].dead = true;
        --alive;
    }
    if (alive >= MaxLabelsPerState) return false;
    _labels[id].nextAtState = _stateHead[state];
    _stateHead[state] = id;
    _queue.push_back({bound, label.length, id});
    std::push_heap(_queue.begin(), _queue.end(), Later{});
    return true;
}

}  // namespace Voredude::Navigation
