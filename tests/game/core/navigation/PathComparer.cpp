/*
 * Prices routes and orders them by price. Setup opens a new generation and prices its paths;
 * Compare then reads the stored values through CostOf, which prices a path on demand if Setup did
 * not see it.
 */
#include "game/core/navigation/PathComparer.h"

#include "core/navigation/Surface.h"
#include "engine/core/Log.h"

namespace Voredude::Navigation {

void PathComparer::Setup(const std::vector<Path*>& paths) {
    // Makes every stored cost stale at once without clearing the vectors.
    ++_generation;
    for (Path* path : paths) {
        if (path) CostOf(*path);
    }
}

float PathComparer::CalculateTotalCost(const Path& path) {
    _positions.clear();
    path.GetPositions(_positions);
    float cost = 0;
    for (size_t i = 1; i < _positions.size(); ++i) {
        const PositionInSurface& from = _positions[i - 1];
        float factor = from.Surface ? from.Surface->Cost() : 1.0f;
        cost += engine::Vector3::Distance(from.Position, _positions[i].Position) * factor;
    }
    return cost;
}

float PathComparer::CostOf(const Path& path) {
    auto id = static_cast<size_t>(path.ID());
    if (id >= _costs.size()) {
        _costs.resize(id + 1, 0.0f);
        _stamps.resize(id + 1, 0);
    }
    // New slots carry stamp 0 while generations start at 1, so they count as unpriced. A path
    // changed after pricing keeps its old cost until the next Setup.
    if (_stamps[id] != _generation) {
        _costs[id] = CalculateTotalCost(path);
        _stamps[id] = _generation;
    }
    return _costs[id];
}

int PathComparer::Compare(const Path* x, const Path* y) {
    if (!x || !y) {
        engine::Log::Error("Null paths are not supported");
        if (!x && !y) return 0;
        return !x ? 1 : -1;
    }
    float cx = CostOf(*x);
    float cy = CostOf(*y);
    if (cx < cy) return -1;
    if (cy < cx) return 1;
    return 0;
}

}  // namespace Voredude::Navigation
