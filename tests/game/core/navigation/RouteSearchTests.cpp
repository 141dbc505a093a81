#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <optional>
#include <random>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/navigation/PathFinder.h"
#include "core/navigation/RouteSearch.h"
#include "game/core/navigation/LiteralRouteSearch.h"
#include "game/core/navigation/NavigationTestNetwork.h"
#include "game/core/navigation/PathComparer.h"

using namespace Voredude::Navigation;
using engine::Vector3;
using NavigationTest::Kind;
using NavigationTest::LiteralRoute;
using NavigationTest::Network;
using NavigationTest::SurfaceSpec;

namespace {

const SurfaceKindList kWalker = {typeid(DefaultSurface)};
const SurfaceKindList kRider = {typeid(DefaultSurface), typeid(ElevatorSurface)};

// The comparer's total of a route.
float CostOf(const PositionInSurface& origin, const PositionInSurface& destination,
             const std::vector<ConnectionInPath>& steps) {
    Path path(0);
    path.SetStart(origin);
    for (const auto& step : steps) path.AddConnection(step);
    path.SetEnd(destination);
    PathComparer comparer;
    return comparer.CalculateTotalCost(path);
}

bool VisitsEachSurfaceOnce(const PositionInSurface& origin, const std::vector<ConnectionInPath>& steps) {
    std::set<const Surface*> seen{origin.Surface};
    for (const auto& step : steps) {
        if (!seen.insert(step.To).second) return false;
    }
    return true;
}

// A route the walker can take: it chains from the origin, crosses real connections onto
// surfaces of its kinds, never comes back onto the origin's surface and ends on the
// destination's surface, the first time it gets there.
void ExpectWalkable(const PositionInSurface& origin, const PositionInSurface& destination,
                    const SurfaceKindList& kinds, const std::vector<ConnectionInPath>& steps) {
    ASSERT_FALSE(steps.empty());
    const Surface* at = origin.Surface;
    for (size_t i = 0; i < steps.size(); ++i) {
        const ConnectionInPath& step = steps[i];
        EXPECT_EQ(step.From, at);
        EXPECT_TRUE(step.Connection.HasSurface(step.To) || step.Connection.HasSurface(step.From));
        EXPECT_NE(step.To, origin.Surface);
        EXPECT_TRUE(PathFinder::IsValidSurfaceType(*step.To, kinds));
        EXPECT_EQ(step.To == destination.Surface, i + 1 == steps.size());
        at = step.To;
    }
}

// Random networks on a lattice: segments between neighbouring points, some diagonals (which
// cross in their middles without connecting), some segments spanning two cells (T-junctions
// midway), repeated links, random kinds and costs. Small enough for the literal search.
struct Variant {
    const char* name;
    int columns;
    int rows;
    float spacing;
    Vector3 offset;
    std::vector<float> costs;
    int diagonalsInFive;  // chance of each diagonal, in fifths
    int longInFive;       // chance of a row segment spanning two cells
    int parallelLinks;    // connections repeated, same surfaces and points
};

struct Tally {
    int routes = 0;
    int cheaperByADetour = 0;  // walks that come back onto a surface, cheaper than any route
};

Tally CompareOnRandomNetworks(const Variant& variant, int rounds, unsigned seed) {
    std::mt19937 random(seed);
    auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
    const Kind kinds[] = {Kind::Default, Kind::Default, Kind::Default, Kind::Elevator, Kind::Narrow};
    Tally tally;
    for (int round = 0; round < rounds; ++round) {
        std::vector<SurfaceSpec> specs;
        auto at = [&](int x, int y) {
            return variant.offset + Vector3(float(x), float(y)) * variant.spacing;
        };
        auto add = [&](Vector3 a, Vector3 b) {
            specs.push_back({a, b, kinds[pick(5)], variant.costs[pick(int(variant.costs.size()))]});
        };
        const int w = variant.columns, h = variant.rows;
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                if (x + 2 < w && pick(5) < variant.longInFive) {
                    add(at(x, y), at(x + 2, y));
                } else if (x + 1 < w && pick(4) != 0) {
                    add(at(x, y), at(x + 1, y));
                }
                if (y + 1 < h && pick(4) != 0) add(at(x, y), at(x, y + 1));
                if (x + 1 < w && y + 1 < h && pick(5) < variant.diagonalsInFive) {
                    if (pick(2)) {
                        add(at(x, y), at(x + 1, y + 1));
                    } else {
                        add(at(x + 1, y), at(x, y + 1));
                    }
                }
            }
        }
        if (specs.size() < 2) continue;
        Network network(specs);
        // The literal search grows with the number of loops; keep it quick.
        if (network.connections.size() > 22) continue;
        for (int k = 0; k < variant.parallelLinks && !network.connections.empty(); ++k) {
            const Connection& link = network.connections[pick(int(network.connections.size()))];
            link.A()->AddConnection(link);
            link.B()->AddConnection(link);
        }
        // Several searches on one network, so that what the search keeps about it serves the
        // next ones; before the last, one surface's cost changes (read as the search goes).
        const SurfaceKindList& allowed = pick(2) ? kWalker : kRider;
        auto along = [&](int i) {
            return specs[i].start + (specs[i].end - specs[i].start) * (pick(5) / 4.0f);
        };
        Surface* changed = network[pick(int(specs.size()))];
        const float newCost = variant.costs[pick(int(variant.costs.size()))];
        SCOPED_TRACE(std::string(variant.name) + ", round " + std::to_string(round));
        for (int q = 0; q < 3; ++q) {
            const int from = pick(int(specs.size()));
            const int to = pick(int(specs.size()));
            if (from == to) continue;  // answered without a search
            if (q == 2) changed->SetCost(newCost);
            const PositionInSurface origin{network[from], along(from)};
            const PositionInSurface destination{network[to], along(to)};
            const auto expected = LiteralRoute(origin, destination, allowed);
            Path* path = PathFinder::CalculatePath(origin, destination, allowed);
            EXPECT_EQ(path != nullptr, expected.has_value());
            if (path && expected) {
                ++tally.routes;
                const std::vector<ConnectionInPath> steps(path->Connections().begin(),
                                                          path->Connections().end());
                ExpectWalkable(origin, destination, allowed, steps);
                const float found = CostOf(origin, destination, steps);
                const float best = CostOf(origin, destination, *expected);
                // Sums of different routes round differently: equal up to float rounding.
                const float slack = 1e-5f * std::max(1.0f, std::fabs(best));
                if (VisitsEachSurfaceOnce(origin, steps)) {
                    EXPECT_NEAR(found, best, slack);
                } else {
                    EXPECT_LT(found, best - slack);
                    ++tally.cheaperByADetour;
                }
            }
            PathFinder::DestroyPath(path);
        }
    }
    return tally;
}

}  // namespace

namespace {

// Large networks with their connections made directly (building them by geometry is
// quadratic).
struct BigNetwork {
    std::vector<std::unique_ptr<Surface>> owned;

    Surface* Add(Vector3 a, Vector3 b) {
        owned.push_back(std::make_unique<DefaultSurface>(a, b));
        owned.back()->SetID(static_cast<int>(owned.size()) - 1);
        return owned.back().get();
    }
    static void Connect(Surface* a, Surface* b, Vector3 point) {
        const Connection connection(a, b, point, point);
        a->AddConnection(connection);
        b->AddConnection(connection);
    }
};

}  // namespace

// The literal enumeration of every route that visits each surface once is the oracle of the
// cheapest cost (not of which of equally cheap routes is taken). The search finds that cost,
// whatever rounds; where costs differ, a walk that leaves a dear surface and comes back onto it
// can be cheaper still, and that is the only way it differs.
TEST(RouteSearch, FindsTheCheapestCostOnRandomNetworks) {
    const std::vector<Variant> variants = {
        {"unit costs", 4, 3, 1, {}, {1}, 0, 0, 0},
        {"unit costs, repeated links", 4, 3, 1, {}, {1}, 0, 0, 3},
        {"unit costs with diagonals", 3, 3, 1, {}, {1}, 2, 0, 1},
        {"unit costs, T-junctions", 4, 3, 1, {}, {1}, 0, 2, 1},
        {"inexact spacing", 4, 3, 0.1f, {0.37f, -2.9f}, {1}, 0, 1, 1},
        {"inexact spacing with diagonals", 3, 3, 0.1f, {0.37f, -2.9f}, {1}, 2, 0, 1},
        {"inexact spacing and costs", 3, 3, 0.3f, {12.7f, 3.1f}, {1, 1.1f, 1.3f}, 2, 1, 0},
        {"mixed costs", 4, 3, 1, {}, {1, 2, 3}, 0, 2, 1},
        {"free and dear surfaces", 4, 3, 0.5f, {}, {0, 1, 4}, 0, 2, 1},
    };
    unsigned seed = 7100;
    for (const Variant& variant : variants) {
        const Tally tally = CompareOnRandomNetworks(variant, 1500, seed++);
        EXPECT_GT(tally.routes, 300) << variant.name;
        const bool oneCost = variant.costs.size() == 1;
        // With one cost, walking along a surface is never beaten by leaving it.
        if (oneCost) {
            EXPECT_EQ(tally.cheaperByADetour, 0) << variant.name;
        }
    }
}

// Of equally cheap routes with as many stretches, the one through the connection listed first.
TEST(RouteSearch, TiesOfAsManyStretchesGoByConnectionOrder) {
    struct Case {
        const char* name;
        std::vector<SurfaceSpec> surfaces;
        Vector3 origin, destination;  // on the first surface and the last
        std::vector<int> expected;    // the surfaces entered
    };
    const std::vector<Case> cases = {
        // 0 bottom, 1 left, 2 right, 3 top: round the square either way is as long.
        {"two as long, as many stretches: the connection listed first",
         {{{0, 0}, {2, 0}}, {{0, 0}, {0, 2}}, {{2, 0}, {2, 2}}, {{0, 2}, {2, 2}}},
         {1, 0},
         {1, 2},
         {1, 3}},
        {"the same with the right side listed first",
         {{{0, 0}, {2, 0}}, {{2, 0}, {2, 2}}, {{0, 0}, {0, 2}}, {{0, 2}, {2, 2}}},
         {1, 0},
         {1, 2},
         {1, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Network network(c.surfaces);
        RouteSearch search;
        const PositionInSurface origin{network[0], c.origin};
        const PositionInSurface destination{network[c.surfaces.size() - 1], c.destination};
        ASSERT_EQ(search.Run(origin, destination, kWalker), RouteSearch::Outcome::Found);
        std::vector<int> entered;
        for (const auto& step : search.Steps()) entered.push_back(network.IndexOf(step.To));
        EXPECT_EQ(entered, c.expected);
        const auto literal = LiteralRoute(origin, destination, kWalker);
        ASSERT_TRUE(literal.has_value());
        EXPECT_FLOAT_EQ(CostOf(origin, destination, search.Steps()), CostOf(origin, destination, *literal));
    }
}

// A dear surface with a cheap detour that leaves it and comes back: the cheapest walk enters it
// twice, which no route of the enumeration does; the search takes that walk.
TEST(RouteSearch, TakesADetourOffADearSurfaceWhenItIsCheaper) {
    Network network({{{-1, 0}, {0, 0}},
                     {{0, 0}, {10, 0}, Kind::Default, 10},
                     {{2, 0}, {2, 1}},
                     {{2, 1}, {8, 1}},
                     {{8, 1}, {8, 0}},
                     {{10, 0}, {11, 0}}});
    const PositionInSurface origin{network[0], {-1, 0}};
    const PositionInSurface destination{network[5], {11, 0}};
    Path* path = PathFinder::CalculatePath(origin, destination, kWalker);
    ASSERT_NE(path, nullptr);
    std::vector<int> entered;
    for (const auto& step : path->Connections()) entered.push_back(network.IndexOf(step.To));
    EXPECT_EQ(entered, (std::vector<int>{1, 2, 3, 4, 1, 5}));
    const std::vector<ConnectionInPath> steps(path->Connections().begin(), path->Connections().end());
    EXPECT_LT(CostOf(origin, destination, steps),
              CostOf(origin, destination, *LiteralRoute(origin, destination, kWalker)));
    PathFinder::DestroyPath(path);
}

// Over one surface or over two halves of the same length: the one stretch wins, though the
// origin lists the halves first.
TEST(RouteSearch, FewerStretchesWinAmongEquallyCheapRoutes) {
    BigNetwork network;
    Surface* o = network.Add({0, 0}, {1, 0});
    Surface* whole = network.Add({1, 0}, {3, 0});
    Surface* firstHalf = network.Add({1, 0}, {2, 0});
    Surface* secondHalf = network.Add({2, 0}, {3, 0});
    Surface* t = network.Add({3, 0}, {4, 0});
    BigNetwork::Connect(o, firstHalf, {1, 0});
    BigNetwork::Connect(o, whole, {1, 0});
    BigNetwork::Connect(firstHalf, secondHalf, {2, 0});
    BigNetwork::Connect(secondHalf, t, {3, 0});
    BigNetwork::Connect(whole, t, {3, 0});
    RouteSearch search;
    ASSERT_EQ(search.Run({o, {0, 0}}, {t, {4, 0}}, kWalker), RouteSearch::Outcome::Found);
    ASSERT_EQ(search.Steps().size(), 2u);
    EXPECT_EQ(search.Steps()[0].To, whole);
}

// Connections listed by one of their surfaces only lead one way: the route through M, which
// only lists X, is the cheap one; the direct one walks the dear origin surface.
TEST(RouteSearch, OneWayConnectionsAreFollowedTheWayTheyLead) {
    BigNetwork network;
    Surface* o = network.Add({0, 0}, {10, 0});
    Surface* a = network.Add({0, 0}, {0, 1});
    Surface* x = network.Add({10, 1}, {10, 2});
    Surface* m = network.Add({0, 1}, {10, 1});
    Surface* t = network.Add({10, 2}, {11, 2});
    o->SetCost(5);
    auto oneWay = [](Surface* from, Surface* to, Vector3 point) {
        from->AddConnection(Connection(from, to, point, point));
    };
    oneWay(o, a, {0, 0});
    oneWay(o, x, {10, 1});
    oneWay(a, m, {0, 1});
    oneWay(x, t, {10, 2});
    oneWay(m, x, {10, 1});
    const PositionInSurface origin{o, {0, 0}};
    const PositionInSurface destination{t, {11, 2}};
    RouteSearch search;
    ASSERT_EQ(search.Run(origin, destination, kWalker), RouteSearch::Outcome::Found);
    ASSERT_EQ(search.Steps().size(), 4u);  // O, A, M, X, T
    EXPECT_EQ(search.Steps()[1].To, m);
    const auto literal = LiteralRoute(origin, destination, kWalker);
    EXPECT_FLOAT_EQ(CostOf(origin, destination, search.Steps()), CostOf(origin, destination, *literal));
    // Against the one-way links there is no way back.
    EXPECT_EQ(search.Run(destination, origin, kWalker), RouteSearch::Outcome::NoRoute);
}

// What a search keeps about a network serves the next searches only while it holds: the same
// connections and surfaces, and the origin inside it. Costs and kinds are the search's own.
TEST(RouteSearch, KeepsWhatItWorkedOutOnlyWhileItHolds) {
    BigNetwork network;
    Surface* o = network.Add({0, 0}, {1, 0});
    Surface* hall = network.Add({1, 0}, {3, 0});
    network.owned.push_back(std::make_unique<ElevatorSurface>(Vector3{1, 0}, Vector3{3, 0}));
    Surface* lift = network.owned.back().get();
    Surface* t = network.Add({3, 0}, {4, 0});
    lift->SetCost(0.5f);
    for (Surface* middle : {hall, lift}) {
        BigNetwork::Connect(o, middle, {1, 0});
        BigNetwork::Connect(middle, t, {3, 0});
    }
    const PositionInSurface from{o, {0, 0}};
    const PositionInSurface to{t, {4, 0}};
    // The surface the route passes, or null when there is no route.
    auto via = [&](const SurfaceKindList& kinds) -> Surface* {
        Path* path = PathFinder::CalculatePath(from, to, kinds);
        Surface* middle = path ? path->Connections().front().To : nullptr;
        if (path) {
            EXPECT_EQ(path->Connections().size(), 2u);
        }
        PathFinder::DestroyPath(path);
        return middle;
    };
    EXPECT_EQ(via(kRider), lift);
    EXPECT_EQ(via(kWalker), hall);
    EXPECT_EQ(via(kRider), lift);
    lift->SetCost(5);
    EXPECT_EQ(via(kRider), hall);
    hall->ClearConnections();  // listed by o and t still, but it leads nowhere
    EXPECT_EQ(via(kRider), lift);
    EXPECT_EQ(via(kWalker), nullptr);
    // The lift goes and a new hall comes (the allocator may well reuse the lift's address).
    o->ClearConnections();
    t->ClearConnections();
    network.owned.erase(network.owned.begin() + 2);
    Surface* newHall = network.Add({1, 0}, {3, 0});
    BigNetwork::Connect(o, newHall, {1, 0});
    BigNetwork::Connect(newHall, t, {3, 0});
    EXPECT_EQ(via(kRider), newHall);
    EXPECT_EQ(via(kWalker), newHall);

    // Another instance searches part of a network: x lists m, m does not list x, so a search
    // from y marks m and y but not x. The first instance's marks are gone then; it works the
    // network out again, and a search from outside what it kept does too.
    BigNetwork oneWay;
    Surface* x = oneWay.Add({0, 0}, {1, 0});
    Surface* m = oneWay.Add({1, 0}, {2, 0});
    Surface* y = oneWay.Add({2, 0}, {3, 0});
    x->AddConnection(Connection(x, m, {1, 0}, {1, 0}));
    BigNetwork::Connect(m, y, {2, 0});
    RouteSearch first;
    RouteSearch second;
    const PositionInSurface atX{x, {0, 0}};
    const PositionInSurface atY{y, {3, 0}};
    EXPECT_EQ(first.Run(atX, atY, kWalker), RouteSearch::Outcome::Found);
    EXPECT_EQ(second.Run(atY, {m, {1, 0}}, kWalker), RouteSearch::Outcome::Found);
    ASSERT_EQ(first.Run(atX, atY, kWalker), RouteSearch::Outcome::Found);
    EXPECT_EQ(first.Steps().size(), 2u);
    EXPECT_EQ(first.Run(atY, atX, kWalker), RouteSearch::Outcome::NoRoute);
}

// Costs the designer files cannot hold count as nothing: the search still ends, with a route.
TEST(RouteSearch, NegativeOrMissingCostsCountAsNothing) {
    for (float odd :
         {-5.0f, std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()}) {
        SCOPED_TRACE(odd);
        Network network({{{0, 0}, {1, 0}},
                         {{1, 0}, {2, 0}},
                         {{1, 0}, {1, 1}},
                         {{1, 1}, {2, 1}},
                         {{2, 1}, {2, 0}},
                         {{2, 0}, {3, 0}}});
        network[1]->SetCost(odd);
        network[3]->SetCost(odd);
        RouteSearch search;
        EXPECT_EQ(search.Run({network[0], {0, 0}}, {network[5], {3, 0}}, kWalker),
                  RouteSearch::Outcome::Found);
    }
}

// Large layouts: a chain, and a grid whose corner-to-corner routes all tie; the search follows
// one of them rather than all, and the route is as cheap as walking the grid's two sides.
TEST(RouteSearch, LargeChainsAndGridsAreSearchedWhole) {
    BigNetwork chain;
    for (int i = 0; i < 1500; ++i) chain.Add({float(i), 0}, {float(i + 1), 0});
    for (int i = 0; i + 1 < 1500; ++i)
        BigNetwork::Connect(chain.owned[i].get(), chain.owned[i + 1].get(), {float(i + 1), 0});
    RouteSearch search;
    ASSERT_EQ(search.Run({chain.owned[0].get(), {0, 0}}, {chain.owned[700].get(), {701, 0}}, kWalker),
              RouteSearch::Outcome::Found);
    EXPECT_EQ(search.Steps().size(), 700u);

    const int side = 30;
    std::vector<SurfaceSpec> specs;
    for (int y = 0; y < side; ++y)
        for (int x = 0; x + 1 < side; ++x) specs.push_back({{float(x), float(y)}, {float(x + 1), float(y)}});
    for (int x = 0; x < side; ++x)
        for (int y = 0; y + 1 < side; ++y) specs.push_back({{float(x), float(y)}, {float(x), float(y + 1)}});
    Network grid(specs);
    const PositionInSurface corner{grid[0], {0, 0}};
    const PositionInSurface far{grid[specs.size() - 1], {float(side - 1), float(side - 1)}};
    ASSERT_EQ(search.Run(corner, far, kWalker), RouteSearch::Outcome::Found);
    EXPECT_FLOAT_EQ(CostOf(corner, far, search.Steps()), 2.0f * (side - 1));
    EXPECT_EQ(search.Steps().size(), static_cast<size_t>(2 * (side - 1) - 1));
}
