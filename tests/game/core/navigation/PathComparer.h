#pragma once
// Orders routes by total cost, cheapest first. Costs are computed once per search by Setup
// and kept under the path's ID. The tests' measure of a route: the literal search that sorts
// every candidate by it is what the game's route search is checked against.
#include <vector>

#include "core/navigation/Path.h"
#include "core/navigation/PositionInSurface.h"

namespace Voredude::Navigation {

class PathComparer {
public:
    // Computes and stores the total cost of each path (earlier entries are forgotten).
    void Setup(const std::vector<Path*>& paths);
    // Length walked, each stretch weighted with the cost of the surface it starts on.
    float CalculateTotalCost(const Path& path);
    // Negative when x is cheaper, positive when y is, 0 for equal costs. A missing path is
    // logged and ordered after every present one, so the ordering stays consistent.
    int Compare(const Path* x, const Path* y);

private:
    float CostOf(const Path& path);
    std::vector<float> _costs;      // by path ID
    std::vector<unsigned> _stamps;  // which Setup a cost belongs to
    unsigned _generation = 1;
    std::vector<PositionInSurface> _positions;
};

}  // namespace Voredude::Navigation
