#include "core/navigation/RouteSearch.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/navigation/Surface.h"

namespace Voredude::Navigation {

using engine::Vector3;

namespace {

// Numbers every network worked out by any search, for the marks on the surfaces.
uint64_t g_generation = 0;

bool Before(const auto& x, const auto& y) {
    if (x.estimate != y.estimate) return x.estimate < y.estimate;
    if (x.stretchEstimate != y.stretchEstimate) return x.stretchEstimate < y.stretchEstimate;
    // Deeper first: of routes that look alike, one is followed to its end.
    if (x.stretches != y.stretches) return x.stretches > y.stretches;
    return x.order < y.order;
}

// The dimensions two points differ in, as bits.
unsigned Differing(Vector3 a, Vector3 b) {
    return (a.x != b.x ? 1u : 0u) | (a.y != b.y ? 2u : 0u) | (a.z != b.z ? 4u : 0u);
}

bool AtMostOne(unsigned bits) {
    return (bits & (bits - 1)) == 0;
}

}  // namespace

uint32_t RouteSearch::IndexOf(const Surface* surface) const {
    const uint64_t mark = surface->_searchMark;
    if ((mark >> 32) != (_generation & 0xffffffffu)) return kNone;
    const auto index = static_cast<uint32_t>(mark & 0xffffffffu);
    return index < _surfaces.size() && _surfaces[index] == surface ? index : kNone;
}

bool RouteSearch::Holds(const Surface* origin) const {
    return _built && _builtVersion == Surface::NetworkVersion() && IndexOf(origin) != kNone;
}

void RouteSearch::Build(Surface* origin) {
    _generation = ++g_generation;
    _surfaces.clear();
    _kind.clear();
    _kinds.clear();
    _arcStart.clear();
    _arcs.clear();
    auto mark = [&](Surface* s) {
        s->_searchMark = ((_generation & 0xffffffffu) << 32) | _surfaces.size();
        _surfaces.push_back(s);
    };
    // Every surface reachable from the origin across connections, of any kind (the kinds are
    // the search's), in the order met.
    mark(origin);
    for (size_t i = 0; i < _surfaces.size(); ++i) {
        Surface* s = _surfaces[i];
        const std::type_index kind(typeid(*s));
        auto known = std::find(_kinds.begin(), _kinds.end(), kind);
        if (known == _kinds.end()) known = _kinds.insert(_kinds.end(), kind);
        _kind.push_back(static_cast<uint16_t>(known - _kinds.begin()));
        _arcStart.push_back(static_cast<uint32_t>(_arcs.size()));
        const auto& connections = s->Connections();
        for (size_t c = 0; c < connections.size(); ++c) {
            const Connection& connection = connections[c];
            Surface* neighbour = connection.A() == s ? connection.B() : connection.A();
            if (!neighbour || neighbour == s) continue;  // a loop onto itself leads nowhere
            if (IndexOf(neighbour) == kNone) mark(neighbour);
            const ConnectionInPath step{s, neighbour, connection};
            Arc arc;
            arc.from = step.FromPosition();
            arc.surface = static_cast<uint32_t>(i);
            arc.neighbour = IndexOf(neighbour);
            arc.toNode = kNone;
            arc.connection = static_cast<uint32_t>(c);
            arc.hop = Vector3::Distance(step.FromPosition(), step.ToPosition());
            _arcs.push_back(arc);
        }
    }
    const auto n = static_cast<uint32_t>(_surfaces.size());
    _arcStart.push_back(static_cast<uint32_t>(_arcs.size()));

    // The arcs coming into each surface, and its entry points: the distinct points they come in at.
    _inStart.assign(n + 1, 0);
    for (const Arc& a : _arcs) ++_inStart[a.neighbour + 1];
    for (uint32_t s = 0; s < n; ++s) _inStart[s + 1] += _inStart[s];
    _inArcs.assign(_arcs.size(), 0);
    {
        std::vector<uint32_t> fill(_inStart.begin(), _inStart.end() - 1);
        for (uint32_t a = 0; a < _arcs.size(); ++a) _inArcs[fill[_arcs[a].neighbour]++] = a;
    }
    _nodeStart.assign(n + 1, 0);
    _points.clear();
    _nodeSurface.clear();
    _axisAligned = true;
    for (uint32_t s = 0; s < n; ++s) {
        _nodeStart[s] = static_cast<uint32_t>(_points.size());
        for (uint32_t k = _inStart[s]; k < _inStart[s + 1]; ++k) {
            Arc& arc = _arcs[_inArcs[k]];
            const Connection& connection = _surfaces[arc.surface]->Connections()[arc.connection];
            const Vector3 to =
                ConnectionInPath{_surfaces[arc.surface], _surfaces[s], connection}.ToPosition();
            uint32_t node = _nodeStart[s];
            while (node < _points.size() && !(_points[node] == to)) ++node;
            if (node == _points.size()) {
                _points.push_back(to);
                _nodeSurface.push_back(s);
            }
            arc.toNode = node;
            if (!AtMostOne(Differing(arc.from, to))) _axisAligned = false;
        }
    }
    _nodeStart[n] = static_cast<uint32_t>(_points.size());
    // Walks along a surface run between its entry points and the points it is left at: the
    // distance counts along the axes when every such walk, and every hop, runs along one.
    for (uint32_t s = 0; s < n && _axisAligned; ++s) {
        const Vector3 first = _nodeStart[s] < _nodeStart[s + 1] ? _points[_nodeStart[s]]
                              : _arcStart[s] < _arcStart[s + 1] ? _arcs[_arcStart[s]].from
                                                                : Vector3{};
        unsigned differing = 0;
        for (uint32_t node = _nodeStart[s]; node < _nodeStart[s + 1]; ++node)
            differing |= Differing(first, _points[node]);
        for (uint32_t a = _arcStart[s]; a < _arcStart[s + 1]; ++a)
            differing |= Differing(first, _arcs[a].from);
        if (!AtMostOne(differing)) _axisAligned = false;
    }
    _labels.resize(_points.size());
    for (Label& label : _labels) label.stamp = 0;
    for (StretchTable& table : _stretchTables) table.target = kNone;
    _stamp = 0;
    _costVersion = ~uint64_t{0};
    _built = true;
    _builtVersion = Surface::NetworkVersion();
}

const std::vector<uint32_t>& RouteSearch::StretchesTo(uint32_t target, uint64_t kinds) {
    ++_stretchUse;
    StretchTable* table = &_stretchTables[0];
    for (StretchTable& t : _stretchTables) {
        if (t.target == target && t.kinds == kinds) {
            t.used = _stretchUse;
            return t.stretches;
        }
        if (t.used < table->used) table = &t;
    }
    // Breadth first from the destination's surface, against the arcs. A surface is passed only
    // when the walker may enter it; the one a route starts on may be of any kind.
    table->target = target;
    table->kinds = kinds;
    table->used = _stretchUse;
    auto& stretches = table->stretches;
    stretches.assign(_surfaces.size(), kNone);
    stretches[target] = 0;
    _bfs.clear();
    _bfs.push_back(target);
    for (size_t head = 0; head < _bfs.size(); ++head) {
        const uint32_t v = _bfs[head];
        if (v != target && _kind[v] < 64 && !((kinds >> _kind[v]) & 1u)) continue;
        for (uint32_t k = _inStart[v]; k < _inStart[v + 1]; ++k) {
            const uint32_t u = _arcs[_inArcs[k]].surface;
            if (stretches[u] != kNone) continue;
            stretches[u] = stretches[v] + 1;
            _bfs.push_back(u);
        }
    }
    return stretches;
}

float RouteSearch::CostOf(uint32_t surface) const {
    const float cost = _surfaces[surface]->Cost();
    if (!(cost > 0)) return 0;  // negative, zero or not a number
    return std::min(cost, std::numeric_limits<float>::max());
}

void RouteSearch::RefreshCheapestCost() {
    if (_costVersion == Surface::CostVersion()) return;
    _costVersion = Surface::CostVersion();
    _cheapestCost = std::numeric_limits<float>::max();
    for (uint32_t s = 0; s < _surfaces.size(); ++s) _cheapestCost = std::min(_cheapestCost, CostOf(s));
}

float RouteSearch::Norm(Vector3 d) const {
    if (_l1) return std::fabs(d.x) + std::fabs(d.y) + std::fabs(d.z);
    return std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
}

void RouteSearch::Push(float cost, int32_t stretches, uint32_t node) {
    Queued q;
    q.cost = cost;
    q.stretches = stretches;
    q.node = node;
    q.order = _order++;
    if (node == kNone) {
        q.estimate = cost;
        q.stretchEstimate = stretches;
    } else {
        q.estimate = cost + _cheapestCost * Norm(_points[node] - _goal);
        q.stretchEstimate = stretches + static_cast<int32_t>((*_toGo)[_nodeSurface[node]]);
    }
    _queue.push_back(q);
    std::push_heap(_queue.begin(), _queue.end(),
                   [](const Queued& x, const Queued& y) { return Before(y, x); });
}

void RouteSearch::Offer(uint32_t node, float cost, int32_t stretches, uint32_t parent, uint32_t arc) {
    Label& label = _labels[node];
    if (label.stamp == _stamp &&
        !(cost < label.cost || (cost == label.cost && stretches < label.stretches))) {
        return;  // no better: the one reached first keeps the state
    }
    if ((*_toGo)[_nodeSurface[node]] == kNone) return;  // the destination is out of reach from there
    label = {cost, stretches, parent, arc, _stamp};
    Push(cost, stretches, node);
}

void RouteSearch::OfferArrival(float cost, int32_t stretches, uint32_t parent, uint32_t arc) {
    if (_arrival.stamp == _stamp &&
        !(cost < _arrival.cost || (cost == _arrival.cost && stretches < _arrival.stretches))) {
        return;
    }
    _arrival = {cost, stretches, parent, arc, _stamp};
    Push(cost, stretches, kNone);
}

void RouteSearch::Expand(uint32_t surface, Vector3 at, float cost, int32_t stretches, uint32_t parent,
                         const Arc* cameBy) {
    const float factor = CostOf(surface);
    for (uint32_t a = _arcStart[surface]; a < _arcStart[surface + 1]; ++a) {
        const Arc& arc = _arcs[a];
        const uint32_t next = arc.neighbour;
        if (next == _origin || !_validKind[_kind[next]]) continue;
        // Straight back, from where it came in to where it came from: never better than staying.
        if (cameBy && next == cameBy->surface && arc.from == at && _points[arc.toNode] == cameBy->from)
            continue;
        // Summed as the comparer sums the route's stretches.
        float reached = cost + Vector3::Distance(at, arc.from) * factor;
        reached += arc.hop * factor;
        if (next == _target) {
            OfferArrival(reached + Vector3::Distance(_points[arc.toNode], _goal) * _goalCost, stretches + 1,
                         parent, a);
        } else {
            Offer(arc.toNode, reached, stretches + 1, parent, a);
        }
    }
}

RouteSearch::Outcome RouteSearch::Run(const PositionInSurface& origin, const PositionInSurface& destination,
                                      const SurfaceKindList& validSurfaceTypes, uint32_t maxStretches) {
    _steps.clear();
    if (!Holds(origin.Surface)) Build(origin.Surface);
    _target = IndexOf(destination.Surface);
    if (_target == kNone) {
        // Unreachable, or another search marked it since: worked out afresh, it tells.
        Build(origin.Surface);
        _target = IndexOf(destination.Surface);
        if (_target == kNone) return Outcome::NoRoute;
    }
    _origin = IndexOf(origin.Surface);
    RefreshCheapestCost();

    _validKind.assign(_kinds.size(), 0);
    uint64_t kinds = 0;
    for (size_t k = 0; k < _kinds.size(); ++k) {
        const bool valid = std::find(validSurfaceTypes.begin(), validSurfaceTypes.end(), _kinds[k]) !=
                           validSurfaceTypes.end();
        _validKind[k] = valid ? 1 : 0;
        if (valid && k < 64) kinds |= uint64_t{1} << k;
    }
    if (!_validKind[_kind[_target]]) return Outcome::NoRoute;
    // The fewest stretches from every surface (past 64 kinds in one network, the others count as
    // enterable there, which only makes the count lower than it is).
    _toGo = &StretchesTo(_target, kinds);
    const uint32_t fewest = (*_toGo)[_origin];
    if (fewest == kNone) return Outcome::NoRoute;
    if (fewest >= maxStretches) return Outcome::TooLong;

    _goal = destination.Position;
    _goalCost = CostOf(_target);
    // The distance counts along the axes when the walks from the origin and to the goal run
    // along one too.
    bool aligned = _axisAligned;
    for (uint32_t a = _arcStart[_origin]; a < _arcStart[_origin + 1]; ++a)
        aligned = aligned && AtMostOne(Differing(origin.Position, _arcs[a].from));
    for (uint32_t node = _nodeStart[_target]; node < _nodeStart[_target + 1]; ++node)
        aligned = aligned && AtMostOne(Differing(_points[node], _goal));
    _l1 = aligned;

    if (++_stamp == 0) {
        for (Label& label : _labels) label.stamp = 0;
        _stamp = 1;
    }
    _arrival = {};  // stamp 0: none yet
    _queue.clear();
    _order = 0;
    Expand(_origin, origin.Position, 0, 0, kNone, nullptr);

    const auto later = [](const Queued& x, const Queued& y) { return Before(y, x); };
    bool arrived = false;
    while (!_queue.empty()) {
        std::pop_heap(_queue.begin(), _queue.end(), later);
        const Queued q = _queue.back();
        _queue.pop_back();
        if (q.node == kNone) {
            if (q.cost != _arrival.cost || q.stretches != _arrival.stretches) continue;
            arrived = true;
            break;
        }
        const Label& label = _labels[q.node];
        if (q.cost != label.cost || q.stretches != label.stretches) continue;  // beaten since
        Expand(_nodeSurface[q.node], _points[q.node], q.cost, q.stretches, q.node, &_arcs[label.arc]);
    }
    if (!arrived) return Outcome::NoRoute;

    uint32_t arc = _arrival.arc;
    uint32_t parent = _arrival.parent;
    while (true) {
        const Arc& a = _arcs[arc];
        Surface* left = _surfaces[a.surface];
        _steps.push_back({left, _surfaces[a.neighbour], left->Connections()[a.connection]});
        if (parent == kNone) break;
        arc = _labels[parent].arc;
        parent = _labels[parent].parent;
    }
    std::reverse(_steps.begin(), _steps.end());
    return Outcome::Found;
}

}  // namespace Voredude::Navigation
