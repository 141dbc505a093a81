#pragma once
// The route search written out literally, for comparison: every route that visits each surface
// at most once, made pass by pass (walking the candidate list from its end, each candidate's
// branches in its surface's connection order), and the first made of the cheapest returned.
// No cut-off, no reuse; exponential, so for small networks only.
#include <optional>
#include <vector>

#include "core/navigation/Path.h"
#include "core/navigation/PathFinder.h"
#include "core/navigation/Surface.h"
#include "game/core/navigation/PathComparer.h"

namespace NavigationTest {

inline std::optional<std::vector<Voredude::Navigation::ConnectionInPath>> LiteralRoute(
    const Voredude::Navigation::PositionInSurface& origin,
    const Voredude::Navigation::PositionInSurface& destination,
    const Voredude::Navigation::SurfaceKindList& kinds) {
    using namespace Voredude::Navigation;
    using Steps = std::vector<ConnectionInPath>;
    auto current = [&](const Steps& c) { return c.empty() ? origin.Surface : c.back().To; };
    auto contains = [&](const Steps& c, const Surface* s) {
        if (origin.Surface == s) return true;
        for (const auto& step : c) {
            if (step.Connection.HasSurface(s)) return true;
        }
        return false;
    };
    std::vector<Steps> list{Steps{}};
    for (;;) {
        bool made = false;
        for (size_t i = list.size(); i-- > 0;) {
            Surface* at = current(list[i]);
            if (at == destination.Surface) continue;
            for (const Connection& connection : at->Connections()) {
                Surface* next = connection.A() == at ? connection.B() : connection.A();
                if (contains(list[i], next) || !PathFinder::IsValidSurfaceType(*next, kinds)) continue;
                Steps branch = list[i];
                branch.push_back({at, next, connection});
                list.push_back(branch);
                made = true;
            }
            list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
        }
        if (!made) break;
    }
    std::optional<Steps> best;
    float bestCost = 0;
    for (const Steps& c : list) {
        if (!contains(c, destination.Surface)) continue;
        Path path(0);
        path.SetStart(origin);
        path.SetEnd(destination);
        for (const auto& step : c) path.AddConnection(step);
        PathComparer comparer;
        float cost = comparer.CalculateTotalCost(path);
        if (!best || cost < bestCost) {
            best = c;
            bestCost = cost;
        }
    }
    return best;
}

// The same steps: the same surfaces left and entered across connections with the same points.
inline bool SameSteps(const std::vector<Voredude::Navigation::ConnectionInPath>& x,
                      const std::vector<Voredude::Navigation::ConnectionInPath>& y) {
    if (x.size() != y.size()) return false;
    for (size_t i = 0; i < x.size(); ++i) {
        const auto &a = x[i].Connection, &b = y[i].Connection;
        if (x[i].From != y[i].From || x[i].To != y[i].To || a.A() != b.A() || a.B() != b.B() ||
            !(a.PointInA() == b.PointInA()) || !(a.PointInB() == b.PointInB())) {
            return false;
        }
    }
    return true;
}

}  // namespace NavigationTest
