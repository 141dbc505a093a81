// Route search on pet-shop-sized networks of about 500 surfaces.
#include <benchmark/benchmark.h>

#include <memory>
#include <stdexcept>
#include <vector>

#include "core/navigation/NavigationSystem.h"
#include "core/navigation/PathFinder.h"
#include "core/navigation/Surface.h"

using namespace Voredude::Navigation;
using engine::Vector3;

namespace {

struct Shop {
    std::vector<std::unique_ptr<Surface>> owned;
    std::vector<Surface*> surfaces;
    std::vector<Connection> connections;
    std::vector<Surface*> spurTips;  // by floor: first and last spur tip

    template <typename T>
    Surface* Add(Vector3 a, Vector3 b) {
        owned.push_back(std::make_unique<T>(a, b));
        surfaces.push_back(owned.back().get());
        return surfaces.back();
    }
};

// Five floors, each a corridor of 20 segments with a spur of 4 short segments rising from
// every joint (100 surfaces a floor), joined by lift shafts at both ends: 508 surfaces.
Shop MakeShop() {
    Shop shop;
    constexpr int kFloors = 5, kCorridor = 20, kSpur = 4;
    for (int f = 0; f < kFloors; ++f) {
        float y = f * 10.0f;
        for (int i = 0; i < kCorridor; ++i) shop.Add<DefaultSurface>({float(i), y}, {float(i + 1), y});
        for (int i = 0; i < kCorridor; ++i) {
            float x = i + 0.5f;  // spurs rise from the middle of each segment (a T-junction)
            Surface* tip = nullptr;
            for (int k = 0; k < kSpur; ++k) {
                tip = shop.Add<DefaultSurface>({x, y + k * 0.5f}, {x, y + (k + 1) * 0.5f});
            }
            if (i == 0 || i == kCorridor - 1) shop.spurTips.push_back(tip);
        }
    }
    for (int f = 0; f + 1 < kFloors; ++f) {
        float y = f * 10.0f;
        shop.Add<ElevatorSurface>({0, y}, {0, y + 10});
        shop.Add<ElevatorSurface>({float(kCorridor), y}, {float(kCorridor), y + 10});
    }
    NavigationSystem::BuildConnections(shop.surfaces, shop.connections);
    return shop;
}

void Search(benchmark::State& state, const Shop& shop, Surface* from, Surface* to,
            const SurfaceKindList& kinds) {
    Path* held = nullptr;
    PositionInSurface origin{from, from->EndPosition()};
    PositionInSurface destination{to, to->EndPosition()};
    for (auto _ : state) {
        PathFinder::CalculatePath(held, origin, destination, kinds);
        benchmark::DoNotOptimize(held);
    }
    if (!held || !held->IsValid()) state.SkipWithError("no route");
    state.counters["connections"] = held ? static_cast<double>(held->Connections().size()) : 0;
    state.counters["surfaces"] = static_cast<double>(shop.surfaces.size());
    PathFinder::DestroyPath(held);
}

void BM_RouteAcrossOneFloor(benchmark::State& state) {
    static const Shop shop = MakeShop();
    Search(state, shop, shop.spurTips[0], shop.spurTips[1], {typeid(DefaultSurface)});
}
BENCHMARK(BM_RouteAcrossOneFloor);

void BM_RouteFromTheGroundToTheTopFloor(benchmark::State& state) {
    static const Shop shop = MakeShop();
    Search(state, shop, shop.spurTips[0], shop.spurTips[9],
           {typeid(DefaultSurface), typeid(ElevatorSurface)});
}
BENCHMARK(BM_RouteFromTheGroundToTheTopFloor);

void BM_RouteAlongAChainOf500(benchmark::State& state) {
    static const Shop chain = [] {
        Shop shop;
        for (int i = 0; i < 500; ++i) shop.Add<DefaultSurface>({float(i), 0}, {float(i + 1), 0});
        NavigationSystem::BuildConnections(shop.surfaces, shop.connections);
        return shop;
    }();
    Search(state, chain, chain.surfaces.front(), chain.surfaces.back(), {typeid(DefaultSurface)});
}
BENCHMARK(BM_RouteAlongAChainOf500);

// A 16 x 16 lattice of unit segments (480 surfaces): a great many equally cheap routes.
void BM_RouteAcrossAUnitGrid(benchmark::State& state) {
    static const Shop grid = [] {
        Shop shop;
        constexpr int kSide = 16;
        for (int y = 0; y < kSide; ++y) {
            for (int x = 0; x + 1 < kSide; ++x)
                shop.Add<DefaultSurface>({float(x), float(y)}, {float(x + 1), float(y)});
        }
        for (int x = 0; x < kSide; ++x) {
            for (int y = 0; y + 1 < kSide; ++y)
                shop.Add<DefaultSurface>({float(x), float(y)}, {float(x), float(y + 1)});
        }
        NavigationSystem::BuildConnections(shop.surfaces, shop.connections);
        return shop;
    }();
    Search(state, grid, grid.surfaces.front(), grid.surfaces[15 * 15 - 1], {typeid(DefaultSurface)});
}
BENCHMARK(BM_RouteAcrossAUnitGrid);

// The shop again, scaled and moved so that no coordinate is exact in binary: routes that are
// equally long on paper differ in their last bits, or round to the same total.
void BM_RouteFromTheGroundToTheTopFloorInexact(benchmark::State& state) {
    static const Shop shop = [] {
        Shop plain = MakeShop();
        Shop scaled;
        for (Surface* surface : plain.surfaces) {
            auto move = [](Vector3 p) { return Vector3(p.x * 0.37f + 0.1f, p.y * 0.37f - 0.3f); };
            Surface* copy = typeid(*surface) == typeid(ElevatorSurface)
                                ? scaled.Add<ElevatorSurface>(move(surface->StartPosition()),
                                                              move(surface->EndPosition()))
                                : scaled.Add<DefaultSurface>(move(surface->StartPosition()),
                                                             move(surface->EndPosition()));
            for (size_t i = 0; i < plain.spurTips.size(); ++i) {
                if (plain.spurTips[i] == surface) {
                    if (scaled.spurTips.size() <= i) scaled.spurTips.resize(i + 1);
                    scaled.spurTips[i] = copy;
                }
            }
        }
        NavigationSystem::BuildConnections(scaled.surfaces, scaled.connections);
        return scaled;
    }();
    Search(state, shop, shop.spurTips[0], shop.spurTips[9],
           {typeid(DefaultSurface), typeid(ElevatorSurface)});
}
BENCHMARK(BM_RouteFromTheGroundToTheTopFloorInexact);

// Growth with size: chains, floors and grids of about 250, 500, 1,000 and 2,000 surfaces, from
// one far corner to the other and back, in turns (so that no two searches in a row share their
// origin). Chains of 1,000 surfaces and more have no route shorter than the sanity break's 999
// connections: the answer is the break, and the benchmark times how fast it comes. The
// ...AfterAChange benchmarks change a cost before each search (costs are read as the search
// goes; what it keeps about the network stays).
Shop MakeChain(int surfaces) {
    Shop shop;
    for (int i = 0; i < surfaces; ++i) shop.Add<DefaultSurface>({float(i), 0}, {float(i + 1), 0});
    NavigationSystem::BuildConnections(shop.surfaces, shop.connections);
    return shop;
}

Shop MakeFloors(int surfaces) {
    Shop shop;
    const int floors = std::max(1, (surfaces + 99) / 102);
    constexpr int kCorridor = 20, kSpur = 4;
    for (int f = 0; f < floors; ++f) {
        float y = f * 10.0f;
        for (int i = 0; i < kCorridor; ++i) shop.Add<DefaultSurface>({float(i), y}, {float(i + 1), y});
        for (int i = 0; i < kCorridor; ++i) {
            float x = i + 0.5f;
            for (int k = 0; k < kSpur; ++k)
                shop.Add<DefaultSurface>({x, y + k * 0.5f}, {x, y + (k + 1) * 0.5f});
        }
    }
    for (int f = 0; f + 1 < floors; ++f) {
        float y = f * 10.0f;
        shop.Add<DefaultSurface>({0, y}, {0, y + 10});
        shop.Add<DefaultSurface>({float(kCorridor), y}, {float(kCorridor), y + 10});
    }
    NavigationSystem::BuildConnections(shop.surfaces, shop.connections);
    return shop;
}

Shop MakeGrid(int surfaces) {
    int side = 2;
    while (2 * side * (side - 1) < surfaces) ++side;
    Shop shop;
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x + 1 < side; ++x)
            shop.Add<DefaultSurface>({float(x), float(y)}, {float(x + 1), float(y)});
    }
    for (int x = 0; x < side; ++x) {
        for (int y = 0; y + 1 < side; ++y)
            shop.Add<DefaultSurface>({float(x), float(y)}, {float(x), float(y + 1)});
    }
    NavigationSystem::BuildConnections(shop.surfaces, shop.connections);
    return shop;
}

enum class Turns {
    Origins,              // from either end, in turns
    OriginsAndKinds,      // and for walkers of two kinds, in turns
    OriginsAfterAChange,  // and a cost changed before each search
};

void SearchOrBreak(benchmark::State& state, const Shop& shop, Turns turns = Turns::Origins) {
    Surface* first = shop.surfaces.front();
    Surface* last = shop.surfaces.back();
    const PositionInSurface ends[] = {{first, first->StartPosition()}, {last, last->EndPosition()}};
    const SurfaceKindList kindsInTurn[] = {{typeid(DefaultSurface)},
                                           {typeid(DefaultSurface), typeid(ElevatorSurface)}};
    const bool changeEachTime = turns == Turns::OriginsAfterAChange;
    bool broke = false;
    size_t connections = 0;
    size_t turn = 0;
    for (auto _ : state) {
        if (changeEachTime) last->SetCost(last->Cost());
        const PositionInSurface& origin = ends[turn % 2];
        const PositionInSurface& destination = ends[1 - turn % 2];
        // The kinds change every other search, so each list meets both origins.
        const SurfaceKindList& kinds = kindsInTurn[turns == Turns::OriginsAndKinds ? turn / 2 % 2 : 0];
        ++turn;
        try {
            Path* path = PathFinder::CalculatePath(origin, destination, kinds);
            connections = path ? path->Connections().size() : 0;
            PathFinder::DestroyPath(path);
        } catch (const std::runtime_error&) {
            broke = true;
        }
    }
    state.counters["surfaces"] = static_cast<double>(shop.surfaces.size());
    state.counters["connections"] = static_cast<double>(connections);
    state.counters["sanity_break"] = broke ? 1 : 0;
}

void BM_RouteChain(benchmark::State& state) {
    const Shop shop = MakeChain(static_cast<int>(state.range(0)));
    SearchOrBreak(state, shop);
}
void BM_RouteFloors(benchmark::State& state) {
    const Shop shop = MakeFloors(static_cast<int>(state.range(0)));
    SearchOrBreak(state, shop);
}
// The same grid with a spacing and an offset floats cannot hold exactly: routes that are equally
// long on paper differ in their last bits.
Shop MakeInexactGrid(int surfaces) {
    int side = 2;
    while (2 * side * (side - 1) < surfaces) ++side;
    Shop shop;
    auto at = [](int x, int y) { return Vector3(x * 0.37f + 0.1f, y * 0.37f - 0.3f); };
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x + 1 < side; ++x) shop.Add<DefaultSurface>(at(x, y), at(x + 1, y));
    }
    for (int x = 0; x < side; ++x) {
        for (int y = 0; y + 1 < side; ++y) shop.Add<DefaultSurface>(at(x, y), at(x, y + 1));
    }
    NavigationSystem::BuildConnections(shop.surfaces, shop.connections);
    return shop;
}

void BM_RouteInexactGrid(benchmark::State& state) {
    const Shop shop = MakeInexactGrid(static_cast<int>(state.range(0)));
    SearchOrBreak(state, shop);
}

void BM_RouteGrid(benchmark::State& state) {
    const Shop shop = MakeGrid(static_cast<int>(state.range(0)));
    SearchOrBreak(state, shop);
}
BENCHMARK(BM_RouteChain)->Arg(250)->Arg(500)->Arg(1000)->Arg(2000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RouteFloors)->Arg(250)->Arg(500)->Arg(1000)->Arg(2000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RouteInexactGrid)->Arg(250)->Arg(500)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RouteGrid)->Arg(250)->Arg(500)->Arg(1000)->Arg(2000)->Unit(benchmark::kMicrosecond);

void BM_RouteFloorsAfterAChange(benchmark::State& state) {
    const Shop shop = MakeFloors(static_cast<int>(state.range(0)));
    SearchOrBreak(state, shop, Turns::OriginsAfterAChange);
}
void BM_RouteGridAfterAChange(benchmark::State& state) {
    const Shop shop = MakeGrid(static_cast<int>(state.range(0)));
    SearchOrBreak(state, shop, Turns::OriginsAfterAChange);
}
// Workers (who ride lifts) and clients (who do not) search the same floors in turns.
void BM_RouteFloorsTwoKindsInTurn(benchmark::State& state) {
    const Shop shop = MakeFloors(static_cast<int>(state.range(0)));
    SearchOrBreak(state, shop, Turns::OriginsAndKinds);
}
BENCHMARK(BM_RouteFloorsTwoKindsInTurn)->Arg(250)->Arg(2000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RouteFloorsAfterAChange)
    ->Arg(250)
    ->Arg(500)
    ->Arg(1000)
    ->Arg(2000)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RouteGridAfterAChange)->Arg(250)->Arg(500)->Arg(1000)->Arg(2000)->Unit(benchmark::kMicrosecond);

}  // namespace
