#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <optional>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/navigation/PathFinder.h"
#include "core/navigation/RouteSearch.h"
#include "game/core/navigation/LiteralRouteSearch.h"
#include "game/core/navigation/NavigationTestNetwork.h"

using namespace Voredude::Navigation;
using engine::Vector3;
using NavigationTest::Kind;
using NavigationTest::LiteralRoute;
using NavigationTest::Network;
using NavigationTest::SameSteps;
using NavigationTest::SurfaceSpec;

namespace {

const SurfaceKindList kWalker = {typeid(DefaultSurface)};
const SurfaceKindList kRider = {typeid(DefaultSurface), typeid(ElevatorSurface)};

std::vector<ConnectionInPath> StepsOf(const Path& path) {
    return {path.Connections().begin(), path.Connections().end()};
}

// Random networks on a lattice: segments between neighbouring points, some diagonals (which
// cross in their middles without connecting), random kinds and costs. Small enough for the
// literal search.
struct Variant {
    const char* name;
    int columns;
    int rows;
    float spacing;
    Vector3 offset;
    std::vector<float> costs;
    int diagonalsInFive;    // chance of each diagonal, in fifths
    int longInFive;         // chance of a row segment spanning two cells (T-junctions midway)
    int parallelLinks;      // connections repeated, same surfaces and points
    double decidedAtLeast;  // share of routes the fast search must decide itself
};

struct Tally {
    int rounds = 0;
    int routes = 0;
    int searched = 0;  // routes between different surfaces
    int decided = 0;   // of those, found by the fast search itself
    int decidedByLabels = 0;
};

Tally CompareOnRandomNetworks(const Variant& variant, int rounds, unsigned seed) {
    std::mt19937 random(seed);
    auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
    const Kind kinds[] = {Kind::Default, Kind::Default, Kind::Default, Kind::Elevator, Kind::Narrow};
    RouteSearch search;
    RouteSearch labelsOnly(false);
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
        // Several searches on one network, the kinds kept, so that what a search keeps about the
        // network serves the next ones; before the last, one surface's cost changes.
        const SurfaceKindList& allowed = pick(2) ? kWalker : kRider;
        struct Query {
            PositionInSurface origin, destination;
            bool changesCost;
            std::optional<std::vector<ConnectionInPath>> expected;
        };
        auto along = [&](int i) {
            return specs[i].start + (specs[i].end - specs[i].start) * (pick(5) / 4.0f);
        };
        Surface* changed = network[pick(int(specs.size()))];
        const float oldCost = changed->Cost();
        const float newCost = variant.costs[pick(int(variant.costs.size()))];
        std::vector<Query> queries;
        for (int q = 0; q < 3; ++q) {
            const int from = pick(int(specs.size()));
            const int to = pick(int(specs.size()));
            if (from == to) continue;  // answered without a search
            queries.push_back({{network[from], along(from)}, {network[to], along(to)}, q == 2, std::nullopt});
        }
        auto runAll = [&](auto&& run) {
            changed->SetCost(oldCost);
            for (Query& query : queries) {
                if (query.changesCost) changed->SetCost(newCost);
                run(query);
            }
            changed->SetCost(oldCost);
        };
        runAll(
            [&](Query& query) { query.expected = LiteralRoute(query.origin, query.destination, allowed); });
        SCOPED_TRACE(std::string(variant.name) + ", round " + std::to_string(round));
        ++tally.rounds;
        runAll([&](const Query& query) {
            Path* path = PathFinder::CalculatePath(query.origin, query.destination, allowed);
            EXPECT_EQ(path != nullptr, query.expected.has_value());
            if (path && query.expected) {
                EXPECT_TRUE(SameSteps(StepsOf(*path), *query.expected));
                EXPECT_EQ(path->Start().Surface, query.origin.Surface);
                EXPECT_EQ(path->End().Surface, query.destination.Surface);
                EXPECT_EQ(path->End().Position, query.destination.Position);
            }
            PathFinder::DestroyPath(path);
            if (!query.expected) return;
            ++tally.routes;
            ++tally.searched;
        });
        // The search as PathFinder runs it, then the label search alone, which decides where
        // sums round, on the same network.
        auto runEach = [&](RouteSearch& instance, int& decided) {
            runAll([&](const Query& query) {
                const RouteSearch::Outcome outcome = instance.Run(query.origin, query.destination, allowed);
                if (!query.expected) {
                    EXPECT_NE(outcome, RouteSearch::Outcome::Found);
                    return;
                }
                EXPECT_NE(outcome, RouteSearch::Outcome::NoRoute);
                if (!instance.CostsAreOrdinary()) {
                    EXPECT_EQ(outcome, RouteSearch::Outcome::Undecided);
                }
                if (outcome == RouteSearch::Outcome::Found) {
                    ++decided;
                    EXPECT_TRUE(SameSteps(instance.Steps(), *query.expected));
                }
            });
        };
        runEach(search, tally.decided);
        runEach(labelsOnly, tally.decidedByLabels);
    }
    return tally;
}

}  // namespace

// Exact ties (unit costs and lengths, repeated links) are decided by the enumeration order;
// near ties (spacings that floats cannot hold exactly, diagonals) by single roundings; mixed
// costs make detours off dear surfaces pay, which the fast search leaves to the enumeration.
TEST(RouteSearch, FindsTheEnumerationsRouteOnRandomNetworks) {
    const std::vector<Variant> variants = {
        {"unit costs", 4, 3, 1, {}, {1}, 0, 0, 0, 1.0},
        {"unit costs, repeated links", 4, 3, 1, {}, {1}, 0, 0, 3, 1.0},
        {"unit costs with diagonals", 3, 3, 1, {}, {1}, 2, 0, 1, 0.95},
        {"unit costs, T-junctions", 4, 3, 1, {}, {1}, 0, 2, 1, 0.95},
        {"inexact spacing", 4, 3, 0.1f, {0.37f, -2.9f}, {1}, 0, 1, 1, 0.95},
        {"inexact spacing with diagonals", 3, 3, 0.1f, {0.37f, -2.9f}, {1}, 2, 0, 1, 0.95},
        {"inexact spacing and costs", 3, 3, 0.3f, {12.7f, 3.1f}, {1, 1.1f, 1.3f}, 2, 1, 0, 0.9},
        {"mixed costs", 4, 3, 1, {}, {1, 2, 3}, 0, 2, 1, 0.8},
        {"free and dear surfaces", 4, 3, 0.5f, {}, {0, 1, 4}, 0, 2, 1, 0.5},
    };
    unsigned seed = 7100;
    for (const Variant& variant : variants) {
        const Tally tally = CompareOnRandomNetworks(variant, 1500, seed++);
        EXPECT_GT(tally.routes, 300) << variant.name;
        EXPECT_GE(tally.decided, variant.decidedAtLeast * tally.searched) << variant.name;
        EXPECT_GE(tally.decidedByLabels, variant.decidedAtLeast * tally.searched) << variant.name;
    }
}

// With negative costs a dearer start can end cheaper, so the enumeration runs without its
// cut-off; the fast search leaves such networks alone.
TEST(RouteSearch, NegativeCostsAreSearchedExhaustively) {
    const Variant variant{"negative costs", 4, 3, 1, {}, {-1, 1, 2}, 0, 1, 0, 0};
    const Tally tally = CompareOnRandomNetworks(variant, 500, 99);
    EXPECT_GT(tally.routes, 150);
    EXPECT_LT(tally.decided, tally.searched / 2);
}

// A dear surface with a cheap detour that leaves it and comes back: the cheapest walk enters it
// twice, which no route of the enumeration does; the enumeration decides.
TEST(RouteSearch, LeavesADetourBackOntoTheSameSurfaceToTheEnumeration) {
    Network network({{{-1, 0}, {0, 0}},
                     {{0, 0}, {10, 0}, Kind::Default, 10},
                     {{2, 0}, {2, 1}},
                     {{2, 1}, {8, 1}},
                     {{8, 1}, {8, 0}},
                     {{10, 0}, {11, 0}}});
    const PositionInSurface origin{network[0], {-1, 0}};
    const PositionInSurface destination{network[5], {11, 0}};
    RouteSearch search;
    EXPECT_EQ(search.Run(origin, destination, kWalker), RouteSearch::Outcome::Undecided);
    Path* path = PathFinder::CalculatePath(origin, destination, kWalker);
    ASSERT_NE(path, nullptr);
    EXPECT_TRUE(SameSteps(StepsOf(*path), *LiteralRoute(origin, destination, kWalker)));
    ASSERT_EQ(path->Connections().size(), 2u);
    EXPECT_EQ(path->Connections()[0].To, network[1]);
    EXPECT_EQ(path->Connections()[1].To, network[5]);
    PathFinder::DestroyPath(path);
}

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
    static BigNetwork Chain(int count) {
        BigNetwork network;
        for (int i = 0; i < count; ++i) network.Add({float(i), 0}, {float(i + 1), 0});
        for (int i = 0; i + 1 < count; ++i) {
            Connect(network.owned[i].get(), network.owned[i + 1].get(), {float(i + 1), 0});
        }
        return network;
    }
};

}  // namespace

// The search as PathFinder runs it and the label search alone each find the enumeration's route.
void ExpectBothSearchesFind(const PositionInSurface& origin, const PositionInSurface& destination,
                            const std::vector<ConnectionInPath>& expected) {
    RouteSearch search;
    ASSERT_EQ(search.Run(origin, destination, kWalker), RouteSearch::Outcome::Found);
    EXPECT_TRUE(SameSteps(search.Steps(), expected));
    RouteSearch labelsOnly(false);
    ASSERT_EQ(labelsOnly.Run(origin, destination, kWalker), RouteSearch::Outcome::Found);
    EXPECT_TRUE(SameSteps(labelsOnly.Steps(), expected));
}

// Connections listed by one of their surfaces only: a surface is passed through when a route
// can come in from one surface and go on to another. M lists only X, and is listed by A and B,
// whose numbers in the search (1 and 3) average that of X (2): only the squares of the numbers
// tell that M's ways in are not all from X. The cheap route goes through M; the direct one
// walks the dear origin surface.
TEST(RouteSearch, OneWayConnectionsKeepASurfaceThatRoutesPassThrough) {
    BigNetwork network;
    Surface* o = network.Add({0, 0}, {10, 0});
    Surface* a = network.Add({0, 0}, {0, 1});
    Surface* x = network.Add({10, 1}, {10, 2});
    Surface* b = network.Add({0, 0}, {0, -1});
    Surface* m = network.Add({0, 1}, {10, 1});
    Surface* t = network.Add({10, 2}, {11, 2});
    o->SetCost(5);
    auto oneWay = [](Surface* from, Surface* to, Vector3 point) {
        from->AddConnection(Connection(from, to, point, point));
    };
    oneWay(o, a, {0, 0});
    oneWay(o, x, {10, 1});
    oneWay(o, b, {0, 0});
    oneWay(a, m, {0, 1});
    oneWay(x, t, {10, 2});
    oneWay(b, m, {0, 1});
    oneWay(m, x, {10, 1});
    // A surface listed by B that lists B alone: a dead end, whichever way round.
    Surface* alcove = network.Add({0, -1}, {1, -1});
    oneWay(b, alcove, {0, -1});
    oneWay(alcove, b, {0, -1});

    const PositionInSurface origin{o, {0, 0}};
    const PositionInSurface destination{t, {11, 2}};
    const auto expected = LiteralRoute(origin, destination, kWalker);
    ASSERT_TRUE(expected.has_value());
    ASSERT_EQ(expected->size(), 4u);  // O, A, M, X, T
    EXPECT_EQ((*expected)[1].To, m);
    ExpectBothSearchesFind(origin, destination, *expected);
}

// A hall with twenty alcoves along it has more points than a walk table holds, so walks along it
// are worked out as the search goes; the alcoves are dead ends. A way round the hall competes
// with it: dearer while the hall costs 1, cheaper when it costs 2.
TEST(RouteSearch, AHallWithManyAlcovesMatchesTheEnumeration) {
    struct Case {
        const char* name;
        float hallCost;
        bool fromTheHall;  // else from the surface before it
        bool throughTheHall;
    };
    const Case cases[] = {
        {"along the hall", 1, false, true},
        {"round a dear hall", 2, false, false},
        {"from inside the hall", 1, true, true},
        {"from inside a dear hall", 2, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<SurfaceSpec> specs = {
            {{-1, 0}, {0, 0}},                             // 0: before the hall
            {{0, 0}, {20, 0}, Kind::Default, c.hallCost},  // 1: the hall
            {{20, 0}, {21, 0}},                            // 2: after it
            {{-1, 0}, {-1, -2}},                           // 3-5: the way round
            {{-1, -2}, {21, -2}},
            {{21, -2}, {21, 0}},
        };
        for (int i = 0; i < 20; ++i) specs.push_back({{i + 0.5f, 0}, {i + 0.5f, 1}});
        Network network(specs);
        const PositionInSurface origin = c.fromTheHall ? PositionInSurface{network[1], {10.25f, 0}}
                                                       : PositionInSurface{network[0], {-0.5f, 0}};
        const PositionInSurface destination{network[2], {20.5f, 0}};
        const auto expected = LiteralRoute(origin, destination, kWalker);
        ASSERT_TRUE(expected.has_value());
        bool viaHall = false;
        for (const ConnectionInPath& step : *expected)
            viaHall = viaHall || (step.To == network[2] && step.From == network[1]);
        EXPECT_EQ(viaHall, c.throughTheHall);
        ExpectBothSearchesFind(origin, destination, *expected);
    }
}

// What a search keeps about a network serves the next searches only while it still holds: the
// same kinds, costs, connections and surfaces, and no other search has marked the surfaces since.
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
    // from y marks m and y but not x. The first instance's marks on y are gone then.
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
}

// The enumeration gives up in its last pass whenever some route that has not arrived is still
// growing, not only when the winner is that long; where none can, a large network is fine.
TEST(RouteSearch, SanityBreakWhereTheEnumerationWouldRunPastItsLastPass) {
    struct Case {
        const char* name;
        int chain;
        int origin;
        int destination;  // -1: a surface of its own, unreachable
        bool breaks;
        size_t connections;
    };
    const std::vector<Case> cases = {
        {"a short route while a branch of 999 surfaces grows on", 1100, 100, 99, true, 0},
        {"a short route beside a branch of 998", 1100, 101, 100, false, 1},
        {"no route, while a branch of 999 grows", 1100, 0, -1, true, 0},
        {"no route, the longest branch 998", 999, 0, -1, false, 0},
        {"a route of 998 connections", 999, 0, 998, false, 998},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BigNetwork network = BigNetwork::Chain(c.chain);
        Surface* detached = network.Add({-5, 5}, {-4, 5});
        Surface* target = c.destination < 0 ? detached : network.owned[c.destination].get();
        const PositionInSurface origin{network.owned[c.origin].get(), {float(c.origin), 0}};
        const PositionInSurface destination{target, target->StartPosition()};
        if (c.breaks) {
            try {
                PathFinder::CalculatePath(origin, destination, kWalker);
                ADD_FAILURE() << "expected a sanity break";
            } catch (const std::runtime_error& e) {
                EXPECT_EQ(std::string(e.what()), "Sanity break in pathfinder from '" + origin.ToString() +
                                                     "' to '" + destination.ToString() + "'");
            }
            continue;
        }
        Path* path = PathFinder::CalculatePath(origin, destination, kWalker);
        if (c.destination < 0) {
            EXPECT_EQ(path, nullptr);
            continue;
        }
        ASSERT_NE(path, nullptr);
        EXPECT_EQ(path->Connections().size(), c.connections);
        EXPECT_EQ(path->Connections().back().To, target);
        PathFinder::DestroyPath(path);
    }
}

// One network, searched from one origin after another: how long a route from each can grow is
// kept with the network for every origin at once. Chains of 300 and 700 surfaces and a spur of
// 400 hang off a ring of four; a lift (which walkers do not take) joins the chains' far ends.
TEST(RouteSearch, SanityBreaksFromEachOriginOfOneNetwork) {
    BigNetwork network;
    auto chain = [&](Vector3 start, Vector3 step, int count) {
        std::vector<Surface*> surfaces;
        for (int i = 0; i < count; ++i) {
            surfaces.push_back(network.Add(start + step * float(i), start + step * float(i + 1)));
            if (i > 0) BigNetwork::Connect(surfaces[i - 1], surfaces[i], start + step * float(i));
        }
        return surfaces;
    };
    const std::vector<Surface*> left = chain({-300, 0}, {1, 0}, 300);
    const std::vector<Surface*> ring = {network.Add({0, 0}, {1, 0}), network.Add({1, 0}, {1, 1}),
                                        network.Add({1, 1}, {0, 1}), network.Add({0, 1}, {0, 0})};
    for (int i = 0; i < 4; ++i) BigNetwork::Connect(ring[i], ring[(i + 1) % 4], ring[i]->EndPosition());
    const std::vector<Surface*> right = chain({1, 1}, {1, 0}, 700);
    const std::vector<Surface*> spur = chain({0, 1}, {0, 1}, 400);
    BigNetwork::Connect(left.back(), ring[0], {0, 0});
    BigNetwork::Connect(ring[1], right.front(), {1, 1});
    BigNetwork::Connect(ring[2], spur.front(), {0, 1});
    network.owned.push_back(std::make_unique<ElevatorSurface>(Vector3{-300, 0}, Vector3{701, 1}));
    Surface* lift = network.owned.back().get();
    BigNetwork::Connect(left.front(), lift, {-300, 0});
    BigNetwork::Connect(lift, right.back(), {701, 1});
    Surface* detached = network.Add({-5, 5}, {-4, 5});
    struct Case {
        const char* name;
        Surface* origin;
        bool breaks;
    };
    // Routes of 1,000 surfaces and more break; the longest route from each origin is given.
    const std::vector<Case> cases = {
        {"the lift: 1 + 300 + 4 + 700", lift, true},
        {"the middle of the left chain: 150 + 4 + 700", left[150], false},
        {"the far end of the right chain: 700 + 4 + 400", right.back(), true},
        {"the far end of the spur: 400 + 4 + 700", spur.back(), true},
        {"a surface of the ring: 4 + 700", ring[3], false},
        {"the far end of the left chain: 300 + 4 + 700", left.front(), true},
        {"within the right chain: 301 + 4 + 400", right[300], false},
        {"the lift again", lift, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const PositionInSurface origin{c.origin, c.origin->StartPosition()};
        const PositionInSurface destination{detached, detached->StartPosition()};
        bool broke = false;
        try {
            EXPECT_EQ(PathFinder::CalculatePath(origin, destination, kWalker), nullptr);
        } catch (const std::runtime_error&) {
            broke = true;
        }
        EXPECT_EQ(broke, c.breaks);
    }
}

// The same on random networks of chains and small rings joined into a tree: PathFinder keeps
// the bounds from the network's first origin, a new search works them out from its own origin,
// and both must break, or not, alike.
TEST(RouteSearch, SanityBreaksAgreeWhereverTheNetworkWasFirstSearchedFrom) {
    std::mt19937 random(4200);
    auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
    int breaks = 0, routes = 0, none = 0;
    for (int round = 0; round < 12; ++round) {
        BigNetwork network;
        auto add = [&]() {
            const float x = float(network.owned.size());
            return network.Add({x, 0}, {x + 1, 0});
        };
        auto piece = [&](Surface* onto) {
            std::vector<Surface*> surfaces;
            const bool ring = pick(3) == 0;
            const int count = ring ? 3 + pick(4) : 50 + pick(400);
            for (int i = 0; i < count; ++i) {
                surfaces.push_back(add());
                if (i > 0) BigNetwork::Connect(surfaces[i - 1], surfaces[i], surfaces[i]->StartPosition());
            }
            if (ring)
                BigNetwork::Connect(surfaces.back(), surfaces.front(), surfaces.front()->StartPosition());
            if (onto) BigNetwork::Connect(onto, surfaces.front(), surfaces.front()->StartPosition());
        };
        piece(nullptr);
        // Half the pieces go on from the last one's end, so that some routes grow long.
        while (network.owned.size() < 1800) {
            const int size = int(network.owned.size());
            piece(network.owned[pick(2) ? size - 1 : pick(size)].get());
        }
        Surface* detached = add();
        // PathFinder's searches first, one after another, so that it keeps what it worked out.
        std::vector<std::pair<PositionInSurface, PositionInSurface>> queries;
        for (int q = 0; q < 16; ++q) {
            Surface* from = network.owned[pick(1800)].get();
            Surface* to = pick(2) ? detached : network.owned[pick(1800)].get();
            if (from != to) queries.push_back({{from, from->StartPosition()}, {to, to->EndPosition()}});
        }
        std::vector<std::optional<size_t>> kept;  // connections; none when it broke
        for (const auto& [origin, destination] : queries) {
            kept.emplace_back();
            try {
                Path* path = PathFinder::CalculatePath(origin, destination, kWalker);
                kept.back() = path ? path->Connections().size() : 0;
                PathFinder::DestroyPath(path);
            } catch (const std::runtime_error&) {
            }
        }
        for (size_t q = 0; q < queries.size(); ++q) {
            SCOPED_TRACE("round " + std::to_string(round) + ", search " + std::to_string(q));
            std::optional<size_t> fresh;
            try {
                RouteSearch search;
                const auto outcome = search.Run(queries[q].first, queries[q].second, kWalker);
                fresh = outcome == RouteSearch::Outcome::Found ? search.Steps().size() : 0;
            } catch (const std::runtime_error&) {
            }
            EXPECT_EQ(kept[q], fresh);
            if (!kept[q]) {
                ++breaks;
            } else {
                ++(*kept[q] > 0 ? routes : none);
            }
        }
    }
    // Each kind of answer came up.
    EXPECT_GT(breaks, 10);
    EXPECT_GT(routes, 10);
    EXPECT_GT(none, 10);
}

TEST(RouteSearch, ManySurfacesWithoutLongRoutesDoNotBreak) {
    // A long hall with 1200 alcoves off its side, none touching another.
    BigNetwork network;
    Surface* hall = network.Add({0, 0}, {2000, 0});
    std::vector<Surface*> alcoves;
    for (int i = 0; i < 1200; ++i) {
        alcoves.push_back(network.Add({i + 0.5f, 0}, {i + 0.5f, 1}));
        BigNetwork::Connect(hall, alcoves.back(), {i + 0.5f, 0});
    }
    Path* path = PathFinder::CalculatePath({alcoves[3], {3.5f, 1}}, {alcoves[1100], {1100.5f, 1}}, kWalker);
    ASSERT_NE(path, nullptr);
    ASSERT_EQ(path->Connections().size(), 2u);
    EXPECT_EQ(path->Connections()[0].To, hall);
    EXPECT_EQ(path->Connections()[1].To, alcoves[1100]);
    PathFinder::DestroyPath(path);
}

// Two ways onto the long surface M: the longer costs exactly 4 on arrival, the shorter one
// float step more. Walking M rounds the difference away, so both totals are 17 and the shorter
// route wins; a search that dropped the dearer arrival for good would return the longer one.
TEST(RouteSearch, KeepsARivalThatRoundingLaterTies) {
    const float dearer = 1.0f + std::ldexp(1.0f, -21);         // arrives at 4 + 2^-21, one float above 4
    Network network({{{0, -1}, {0, 0}},                        // 0 origin
                     {{0, 0}, {1, 0}, Kind::Default, dearer},  // 1 the shorter way
                     {{0, 0}, {0, 1}},                         // 2 the longer way
                     {{0, 1}, {1, 1}},                         // 3
                     {{1, 0}, {1, 3}},                         // 4 both ways meet here
                     {{1, 3}, {13, 3}},                        // 5 M
                     {{13, 3}, {14, 3}},                       // 6 destination
                     {{0, 0}, {14, 3}, Kind::Default, 10}});   // 7 a dear way found first
    const PositionInSurface origin{network[0], {0, 0}};
    const PositionInSurface destination{network[6], {14, 3}};
    const auto expected = LiteralRoute(origin, destination, kWalker);
    ASSERT_TRUE(expected.has_value());
    ASSERT_EQ(expected->size(), 4u);
    EXPECT_EQ(expected->front().To, network[1]);

    RouteSearch search;
    ASSERT_EQ(search.Run(origin, destination, kWalker), RouteSearch::Outcome::Found);
    EXPECT_TRUE(SameSteps(search.Steps(), *expected));
}

// A 12 x 12 lattice of unit segments is too large for the literal search, and every route
// across it ties with a great many others. The search over exact sums and the label search
// decide those ties apart, by different means; both must find the same route, from corners,
// edges and the middle.
TEST(RouteSearch, ExactSumsAndLabelsAgreeAcrossALargeUnitGrid) {
    constexpr int kSide = 12;
    std::vector<SurfaceSpec> specs;
    for (int y = 0; y < kSide; ++y) {
        for (int x = 0; x + 1 < kSide; ++x) specs.push_back({{float(x), float(y)}, {float(x + 1), float(y)}});
    }
    for (int x = 0; x < kSide; ++x) {
        for (int y = 0; y + 1 < kSide; ++y) specs.push_back({{float(x), float(y)}, {float(x), float(y + 1)}});
    }
    Network network(specs);
    std::mt19937 random(2718);
    RouteSearch exact;
    RouteSearch labelsOnly(false);
    for (int round = 0; round < 40; ++round) {
        const int from = static_cast<int>(random() % specs.size());
        const int to = static_cast<int>(random() % specs.size());
        if (from == to) continue;
        const PositionInSurface origin{network[from], specs[from].start};
        const PositionInSurface destination{network[to], (specs[to].start + specs[to].end) * 0.5f};
        SCOPED_TRACE("from " + std::to_string(from) + " to " + std::to_string(to));
        ASSERT_EQ(exact.Run(origin, destination, kWalker), RouteSearch::Outcome::Found);
        ASSERT_EQ(labelsOnly.Run(origin, destination, kWalker), RouteSearch::Outcome::Found);
        EXPECT_TRUE(SameSteps(exact.Steps(), labelsOnly.Steps()));
    }
}
