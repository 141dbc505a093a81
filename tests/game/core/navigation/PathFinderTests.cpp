/*
 * Checks the route search: which surfaces a route visits, what it costs, how path objects are
 * reused and what happens when no route exists. Most tests build a Network, ask PathFinder for a
 * path between two positions and give it back with DestroyPath once it has been examined. The last
 * test compares PathFinder with an independent literal search on random networks, with
 * PathComparer pricing both results.
 */
#include <gtest/gtest.h>

#include <optional>
#include <random>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/navigation/PathFactory.h"
#include "core/navigation/PathFinder.h"
#include "engine/core/Log.h"
#include "game/core/navigation/LiteralRouteSearch.h"
#include "game/core/navigation/NavigationTestNetwork.h"
#include "game/core/navigation/PathComparer.h"

using namespace Voredude::Navigation;
using engine::Vector3;
using NavigationTest::Kind;
using NavigationTest::Network;
using NavigationTest::SurfaceSpec;

namespace {

// Kinds are matched by exact class, so neither list admits a NarrowSurface, although it derives
// from DefaultSurface.
const SurfaceKindList kWalker = {typeid(DefaultSurface)};
const SurfaceKindList kRider = {typeid(DefaultSurface), typeid(ElevatorSurface)};

// The surfaces a route visits: its start surface, then every surface entered.
std::vector<int> Visited(const Network& network, const Path& path) {
    std::vector<int> visited{network.IndexOf(path.Start().Surface)};
    // Yields one entry more than there are connections; a surface outside the network shows up as
    // -1.
    for (const auto& step : path.Connections()) visited.push_back(network.IndexOf(step.To));
    return visited;
}

// A square: 0 bottom (0,0)-(2,0), 1 left (0,0)-(0,2), 2 right (2,0)-(2,2), 3 top (0,2)-(2,2).
// The bottom lists its link to the left before its link to the right.
std::vector<SurfaceSpec> Square(float leftCost = 1) {
    // Only the left side takes the given cost, so raising it makes the way over the right side
    // more attractive.
    return {{{0, 0}, {2, 0}}, {{0, 0}, {0, 2}, Kind::Default, leftCost}, {{2, 0}, {2, 2}}, {{0, 2}, {2, 2}}};
}

// Floor 0, a lift shaft, floor 1.
std::vector<SurfaceSpec> TwoFloors(Kind shaft) {
    // The shaft is the sole link between the floors, so its kind alone decides whether a route
    // exists.
    return {{{0, 0}, {2, 0}}, {{2, 0}, {2, 3}, shaft}, {{2, 3}, {0, 3}}};
}

struct RouteCase {
    const char* name;
    std::vector<SurfaceSpec> surfaces;
    int originSurface;
    Vector3 origin;
    int destinationSurface;
    Vector3 destination;
    SurfaceKindList kinds;
    // A route that stays on one surface is a list with that single index, not an empty list.
    std::optional<std::vector<int>> expected;  // none: no route
};

}  // namespace

TEST(PathFinder, RouteSearchCases) {
    // The square gives two ways round. From (1, 0) to (1, 2) both cost 1 + 2 + 1 = 4, a tie that
    // connection order settles. From (0.5, 0) to (0.5, 2) the left way costs 0.5 + 2 + 0.5 = 3 and
    // the right one 1.5 + 2 + 1.5 = 5; with a left cost of 3 the left way rises to 0.5 + 6 + 0.5 =
    // 7 and loses.
    const std::vector<RouteCase> cases = {
        {"origin and destination on one surface", Square(), 0, {0.5f, 0}, 0, {1.5f, 0}, kWalker, {{0}}},
        {"equal costs and stretches: the route through the connection listed first wins",
         Square(),
         0,
         {1, 0},
         3,
         {1, 2},
         kWalker,
         {{0, 1, 3}}},
        {"shorter over a surface of cost 3 loses to the longer cheap route",
         Square(3),
         0,
         {0.5f, 0},
         3,
         {0.5f, 2},
         kWalker,
         {{0, 2, 3}}},
        {"the same shorter route wins at cost 1",
         Square(1),
         0,
         {0.5f, 0},
         3,
         {0.5f, 2},
         kWalker,
         {{0, 1, 3}}},
        {"reachable only through an elevator: not for a walker",
         TwoFloors(Kind::Elevator),
         0,
         {0, 0},
         2,
         {0, 3},
         kWalker,
         std::nullopt},
        {"reachable only through an elevator: a rider goes",
         TwoFloors(Kind::Elevator),
         0,
         {0, 0},
         2,
         {0, 3},
         kRider,
         {{0, 1, 2}}},
        {"a subclass of a listed kind is not walkable",
         TwoFloors(Kind::Narrow),
         0,
         {0, 0},
         2,
         {0, 3},
         kRider,
         std::nullopt},
        {"destination on a kind the walker may not use",
         TwoFloors(Kind::Elevator),
         0,
         {0, 0},
         1,
         {2, 1},
         kWalker,
         std::nullopt},
        {"unless it is the origin's own surface",
         TwoFloors(Kind::Elevator),
         1,
         {2, 0.5f},
         1,
         {2, 2},
         kWalker,
         {{1}}},
        {"the start may be on any kind", TwoFloors(Kind::Elevator), 1, {2, 1}, 2, {0, 3}, kWalker, {{1, 2}}},
        {"disconnected surfaces",
         {{{0, 0}, {1, 0}}, {{3, 0}, {4, 0}}},
         0,
         {0, 0},
         1,
         {4, 0},
         kRider,
         std::nullopt},
        {"no kinds at all", Square(), 0, {1, 0}, 3, {1, 2}, {}, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Network network(c.surfaces);
        Path* path = PathFinder::CalculatePath({network[c.originSurface], c.origin},
                                               {network[c.destinationSurface], c.destination}, c.kinds);
        if (!c.expected) {
            // No route is reported as null, so there is nothing to give back in this branch.
            EXPECT_EQ(path, nullptr);
            continue;
        }
        ASSERT_NE(path, nullptr);
        EXPECT_EQ(Visited(network, *path), *c.expected);
        EXPECT_TRUE(path->IsValid());
        EXPECT_EQ(path->End().Surface, network[c.destinationSurface]);
        PathFinder::DestroyPath(path);
    }
}

TEST(PathFinder, PositionsWalkAlongEveryConnection) {
    Network network(Square());
    Path* same = PathFinder::CalculatePath({network[0], {0.5f, 0}}, {network[0], {1.5f, 0}}, kWalker);
    ASSERT_NE(same, nullptr);
    std::vector<PositionInSurface> positions;
    same->GetPositions(positions);
    // Without connections a route is just its start and its end.
    ASSERT_EQ(positions.size(), 2u);
    EXPECT_EQ(positions[0].Position, Vector3(0.5f, 0));
    EXPECT_EQ(positions[1].Position, Vector3(1.5f, 0));
    EXPECT_FALSE(same->HasAnyConnections());

    Path* around = PathFinder::CalculatePath({network[0], {1.5f, 0}}, {network[3], {1.5f, 2}}, kWalker);
    ASSERT_NE(around, nullptr);
    // Emptied first so that the count below is of this route alone, whatever the vector held
    // before.
    positions.clear();
    around->GetPositions(positions);
    // start, (exit bottom, enter right), (exit right, enter top), end
    ASSERT_EQ(positions.size(), 6u);
    // Each connection adds two positions, the exit from one surface and the entry into the next,
    // so two connections give 2 + 2 * 2 = 6.
    const std::vector<int> surfaces = {0, 0, 2, 2, 3, 3};
    const std::vector<Vector3> points = {{1.5f, 0}, {2, 0}, {2, 0}, {2, 2}, {2, 2}, {1.5f, 2}};
    for (size_t i = 0; i < positions.size(); ++i) {
        EXPECT_EQ(network.IndexOf(positions[i].Surface), surfaces[i]) << i;
        EXPECT_EQ(positions[i].Position, points[i]) << i;
    }
    EXPECT_TRUE(around->HasSurface(network[2]));
    EXPECT_FALSE(around->HasSurface(network[1]));
    // The route enters 3 from 2, but the connection is written from 3 to 2: direction does not
    // matter for the match.
    EXPECT_TRUE(around->HasConnection(Connection(network[3], network[2], {2, 2})));
    EXPECT_EQ(around->ToString(), "Path '" + std::to_string(around->ID()) + "' | From '" +
                                      network[0]->ToString() + "' to '" + network[3]->ToString() +
                                      "' with '2' connections");
    PathComparer comparer;
    // The exit and entry points of a connection coincide here, so those stretches add nothing and
    // only the three walked pieces count.
    EXPECT_FLOAT_EQ(comparer.CalculateTotalCost(*around), 0.5f + 2 + 0.5f);
    PathFinder::DestroyPath(same);
    PathFinder::DestroyPath(around);
}

TEST(PathFinder, MissingSurfacesAreLoggedAndGiveNoRoute) {
    Network network(Square());
    // Has to exist before the searches, as it is what their messages are looked up in.
    engine::LogCapture log;
    EXPECT_EQ(PathFinder::CalculatePath({nullptr, {}}, {network[0], {}}, kWalker), nullptr);
    EXPECT_TRUE(
        log.Contains(engine::LogLevel::Error, "Cannot calculate path, because origin's surface is null"));
    EXPECT_EQ(PathFinder::CalculatePath({network[0], {}}, {nullptr, {}}, kWalker), nullptr);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error,
                             "Cannot calculate path, because destination's surface is null"));
}

TEST(PathFinder, FillsTheCallersPath) {
    Network network(TwoFloors(Kind::Elevator));
    // Starting from null, the first search has to supply the path object; later searches reuse it.
    Path* held = nullptr;
    PathFinder::CalculatePath(held, {network[0], {0, 0}}, {network[2], {0, 3}}, kRider);
    ASSERT_NE(held, nullptr);
    Path* const kept = held;
    EXPECT_EQ(Visited(network, *held), (std::vector<int>{0, 1, 2}));

    // Another search with a path of its own leaves the held one alone.
    Path* other = PathFinder::CalculatePath({network[0], {1, 0}}, {network[0], {0, 0}}, kRider);
    ASSERT_NE(other, nullptr);
    EXPECT_NE(other, held);
    EXPECT_EQ(Visited(network, *held), (std::vector<int>{0, 1, 2}));

    // A new route is copied into the same object; no route invalidates it.
    PathFinder::CalculatePath(held, {network[2], {1, 3}}, {network[1], {2, 1}}, kRider);
    EXPECT_EQ(held, kept);
    EXPECT_EQ(Visited(network, *held), (std::vector<int>{2, 1}));
    // The walker can't use the elevator, so this search fails. Unlike the overload that returns
    // null, this one leaves the caller's pointer set, so success has to be read from IsValid.
    PathFinder::CalculatePath(held, {network[0], {0, 0}}, {network[2], {0, 3}}, kWalker);
    EXPECT_EQ(held, kept);
    EXPECT_FALSE(held->IsValid());
    EXPECT_FALSE(held->HasAnyConnections());
    PathFinder::DestroyPath(held);
    PathFinder::DestroyPath(other);
}

TEST(PathFinder, PoolGrowsOnlyWhenMoreCandidatesAreNeededAtOnce) {
    Network network(Square());
    // An identical search beforehand lets the pool reach the size this search needs, so the count
    // taken next is a steady one.
    Path* warmup = PathFinder::CalculatePath({network[0], {1, 0}}, {network[3], {1, 2}}, kWalker);
    PathFinder::DestroyPath(warmup);
    const int allocated = PathFinder::AllocatedPaths();
    EXPECT_GE(allocated, 10);
    // Each path is given back before the next search, so twenty rounds must manage with the
    // objects that already exist.
    for (int i = 0; i < 20; ++i) {
        Path* path = PathFinder::CalculatePath({network[0], {1, 0}}, {network[3], {1, 2}}, kWalker);
        ASSERT_NE(path, nullptr);
        PathFinder::DestroyPath(path);
    }
    EXPECT_EQ(PathFinder::AllocatedPaths(), allocated);

    // Holding more routes than the pool has idle makes new ones.
    std::vector<Path*> held;
    // Holding two more routes than there are path objects can't be met from the pool, whatever
    // part of it is idle.
    for (int i = 0; i < allocated + 2; ++i) {
        held.push_back(PathFinder::CalculatePath({network[0], {1, 0}}, {network[0], {2, 0}}, kWalker));
    }
    EXPECT_GT(PathFinder::AllocatedPaths(), allocated);
    for (Path* path : held) PathFinder::DestroyPath(path);
}

TEST(PathFinder, PathGivenBackTwiceIsQueuedOnce) {
    // A factory of its own, starting with no paths, keeps the counts independent of what other
    // tests did to PathFinder's pool.
    PathFactory factory(0);
    Path* path = factory.CreatePath();
    engine::LogCapture log;
    factory.DestroyPath(path);
    factory.DestroyPath(path);
    EXPECT_EQ(factory.IdlePaths(), 1);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "given back twice"));
    // Had the path been queued twice, both calls would return it and two holders would overwrite
    // each other's route. The second call must make a new one instead, which brings the total to
    // 2.
    EXPECT_EQ(factory.CreatePath(), path);
    EXPECT_NE(factory.CreatePath(), path);
    EXPECT_EQ(factory.AllocatedPaths(), 2);
}

TEST(PathFinder, SanityBreakPastTheLastPass) {
    // Lays unit segments end to end along the x axis, so count surfaces have count - 1 connections
    // and a single possible route.
    auto chain = [](int count) {
        std::vector<SurfaceSpec> specs;
        for (int i = 0; i < count; ++i) specs.push_back({{float(i), 0}, {float(i + 1), 0}});
        return specs;
    };
    {
        // A route of 998 connections would still have been made in the last pass.
        Network network(chain(999));
        Path* path = PathFinder::CalculatePath({network[0], {0, 0}}, {network[998], {999, 0}}, kWalker);
        ASSERT_NE(path, nullptr);
        EXPECT_EQ(path->Connections().size(), 998u);
        PathFinder::DestroyPath(path);
    }
    // One surface more means 999 connections, one beyond what the search still completes.
    Network network(chain(1000));
    // Caught by hand rather than with a throw assertion because the text of the message is checked
    // too.
    try {
        PathFinder::CalculatePath({network[0], {0, 0}}, {network[999], {1000, 0}}, kWalker);
        FAIL() << "expected a sanity break";
    } catch (const std::runtime_error& e) {
        // Searching backwards from position 0 can only match at the very start, so this tests for
        // a prefix; the rest of the message is left open.
        EXPECT_EQ(std::string(e.what()).rfind("Sanity break in pathfinder from '(0, 0, 0) in Surface '0'", 0),
                  0u)
            << e.what();
    }
    // The next search still works.
    Path* path = PathFinder::CalculatePath({network[0], {0, 0}}, {network[1], {2, 0}}, kWalker);
    // Shows that the exception left behind no search state that would spoil a later call.
    ASSERT_NE(path, nullptr);
    PathFinder::DestroyPath(path);
}

TEST(PathComparer, OrdersByCostAndPutsMissingPathsLast) {
    Network network(Square());
    // Made directly instead of taken from a pool, so they are not given back. The comparer stores
    // costs by ID, and these high IDs make it grow its tables to 902 entries.
    Path cheap(900), dear(901);
    cheap.SetStart({network[0], {0, 0}});
    cheap.SetEnd({network[0], {1, 0}});
    dear.SetStart({network[0], {0, 0}});
    dear.SetEnd({network[0], {2, 0}});
    PathComparer comparer;
    // The stored costs are 1 and 2, the lengths of the two walks on a surface of cost 1.
    comparer.Setup({&cheap, &dear});
    EXPECT_LT(comparer.Compare(&cheap, &dear), 0);
    EXPECT_GT(comparer.Compare(&dear, &cheap), 0);
    EXPECT_EQ(comparer.Compare(&cheap, &cheap), 0);

    engine::LogCapture log;
    // Never "less" both ways, so a sort with it is well defined.
    EXPECT_LT(comparer.Compare(&cheap, nullptr), 0);
    // Together with the reverse call above this shows that a missing path sorts last from either
    // side.
    EXPECT_GT(comparer.Compare(nullptr, &cheap), 0);
    EXPECT_EQ(comparer.Compare(nullptr, nullptr), 0);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Null paths are not supported"));
}

namespace {

// The comparer's total of the literal search's winner, or none.
std::optional<float> ReferenceCost(PositionInSurface origin, PositionInSurface destination,
                                   const SurfaceKindList& kinds) {
    // The literal search yields only the steps. They are put into a Path so that its winner is
    // priced by the same function as PathFinder's route.
    auto steps = NavigationTest::LiteralRoute(origin, destination, kinds);
    if (!steps) return std::nullopt;
    // The ID has no effect here, because CalculateTotalCost neither reads nor stores costs by ID.
    Path path(0);
    path.SetStart(origin);
    for (const auto& step : *steps) path.AddConnection(step);
    path.SetEnd(destination);
    PathComparer comparer;
    return comparer.CalculateTotalCost(path);
}

}  // namespace

TEST(PathFinder, AsCheapAsTheLiteralSearchOnRandomNetworks) {
    // The fixed seed makes every run see the same networks, so a failing round can be repeated.
    std::mt19937 random(20240611);
    // Reducing the generator's output by hand gives the same numbers with every standard library,
    // which the standard distributions don't promise.
    auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
    int routes = 0;
    for (int round = 0; round < 1500; ++round) {
        // Segments between neighbouring points of a 4x3 lattice: many loops and equal lengths.
        std::vector<SurfaceSpec> specs;
        for (int y = 0; y < 3; ++y) {
            for (int x = 0; x < 4; ++x) {
                // Three of five entries are Default, so most segments are open to both lists while
                // some block the walker or everyone.
                const Kind kinds[] = {Kind::Default, Kind::Default, Kind::Default, Kind::Elevator,
                                      Kind::Narrow};
                // Each possible segment is kept three times out of four. The lattice has 9
                // horizontal and 8 vertical ones, so a network has at most 17 surfaces.
                if (x < 3 && pick(4) != 0) {
                    specs.push_back(
                        {{float(x), float(y)}, {float(x + 1), float(y)}, kinds[pick(5)], float(1 + pick(3))});
                }
                if (y < 2 && pick(4) != 0) {
                    specs.push_back(
                        {{float(x), float(y)}, {float(x), float(y + 1)}, kinds[pick(5)], float(1 + pick(3))});
                }
            }
        }
        if (specs.size() < 2) continue;
        Network network(specs);
        int from = pick(static_cast<int>(specs.size()));
        int to = pick(static_cast<int>(specs.size()));
        // Picks one of five evenly spaced points: factors 0, 0.25, 0.5, 0.75 and 1, so both ends
        // of a segment occur as well.
        auto along = [&](int i) {
            return specs[i].start + (specs[i].end - specs[i].start) * (pick(5) / 4.0f);
        };
        PositionInSurface origin{network[from], along(from)};
        PositionInSurface destination{network[to], along(to)};
        const SurfaceKindList& kinds = pick(2) ? kWalker : kRider;

        auto expected = ReferenceCost(origin, destination, kinds);
        Path* path = PathFinder::CalculatePath(origin, destination, kinds);
        SCOPED_TRACE("round " + std::to_string(round));
        // Both searches must agree on whether a route exists before their costs can be compared.
        ASSERT_EQ(path != nullptr, expected.has_value());
        if (!path) continue;
        ++routes;
        // As cheap as the literal search's best; cheaper only by coming back onto a surface.
        PathComparer comparer;
        const float cost = comparer.CalculateTotalCost(*path);
        const auto visited = Visited(network, *path);
        // A set drops duplicates, so equal sizes mean that no surface was visited twice.
        const bool once = std::set<int>(visited.begin(), visited.end()).size() == visited.size();
        if (once) {
            // The tolerance leaves room for float rounding, since equally cheap routes may add up
            // different stretches.
            EXPECT_NEAR(cost, *expected, 1e-4f);
        } else {
            // A route that returns to a surface has to be strictly cheaper; one that merely equals
            // the literal result fails here.
            EXPECT_LT(cost, *expected);
        }
        PathFinder::DestroyPath(path);
    }
    EXPECT_GT(routes, 500);  // the random networks really exercise the search
}
