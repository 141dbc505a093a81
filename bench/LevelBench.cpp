// Whole levels of the real game, booted headless in a temporary data folder, played by the test
// player through its taps: one frame of a busy level of "pet_shop_002" against the 16.7 ms frame
// budget, and a whole level simulated back to back (game seconds per wall-clock second).
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>

#include "BenchGameSupport.h"
#include "core/GameServices.h"
#include "engine/core/Engine.h"
#include "engine/core/Folders.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "idle/IdleSystem.h"
#include "idle/save/IdleSaveData.h"
#include "level/controller/GameplaySystem.h"
#include "level/scene/LevelSceneBuilder.h"
#include "level/stations/services/PetServiceStation.h"
#include "level/workers/Worker.h"
#include "persistence/DataMigration.h"
#include "persistence/save/ISaveService.h"
#include "persistence/save/PetShopSaveData.h"
#include "qa/AutoPlayClock.h"
#include "qa/AutoPlayer.h"
#include "startup/Game.h"
#include "startup/IdleScenes.h"
#include "startup/ServicesInitializator.h"
#include "support/FakeHttpClient.h"

namespace {

namespace fs = std::filesystem;

constexpr double kFrameBudgetMs = 1000.0 / 60.0;
constexpr uint64_t kSeed = 11;

// One booted game whose map plays the chosen level of a shop next, on the test player's clock
// (which follows the game's time): on the machine's clock a slower run (a loaded machine, a
// profiler) would meet the map's timed events at other frames and play another game.
class BenchGame : public bench_support::ClockedGame {
public:
    BenchGame() : ClockedGame("petshop-bench", kSeed) {}

    // Marks the first shop completed and `levelIndex` levels of the second one, then lets the
    // test player tap its way in; true once that level runs.
    bool EnterSecondShopLevel(int levelIndex) {
        using Voredude::SaveService::ISaveService;
        using Voredude::SaveService::PetShopSaveData;
        auto saveReady = [] {
            auto* save = ServiceLocator::GameServices::GetService<ISaveService>();
            return save && save->SaveData();
        };
        if (!engine_->RunUntil(saveReady, 3000)) return false;
        auto* shops =
            ServiceLocator::GameServices::GetService<ISaveService>()->SaveData()->GetData<PetShopSaveData>();
        shops->GetData("pet_shop_001");
        shops->SetLevelsCompleted("pet_shop_001", 12, 0, true);
        shops->GetData("pet_shop_002");
        shops->SetLevelsCompleted("pet_shop_002", levelIndex, 0, false);
        // The map opens on the second shop.
        ServiceLocator::GameServices::GetService<ISaveService>()
            ->SaveData()
            ->GetData<Voredude::Idle::Save::IdleSaveData>()
            ->ChangeActivePetShop("pet_shop_002");
        Voredude::QA::AutoPlayer::Start(*engine_, Voredude::QA::AutoPlayMode::Play, clock_.get());
        return engine_->RunUntil([] { return Running(); }, 6000);
    }

    static Voredude::QA::AutoPlayer* Player() {
        auto* engine = engine::Engine::Current();
        auto* object =
            engine ? engine->Scenes().PersistentScene().Find(Voredude::QA::AutoPlayer::ObjectName) : nullptr;
        return object ? object->GetComponent<Voredude::QA::AutoPlayer>() : nullptr;
    }
    static bool IsPlaying() {
        auto* map = Voredude::Idle::IdleSystem::Current();
        return map && map->IsLevelInProgress();
    }
    static bool Running() {
        auto* level = Voredude::Master::Startup::PetShopLevelScene::Current();
        auto* system = level ? level->System() : nullptr;
        return IsPlaying() && system &&
               system->Phase() == Voredude::Gameplay::GameplaySystem::LevelPhase::Running;
    }
    static size_t Count(Voredude::Gameplay::Scene::TappableKind kind) {
        auto* level = Voredude::Master::Startup::PetShopLevelScene::Current();
        return level ? level->Tappables(kind).size() : 0;
    }
    // The shop's service stations, and how many of them hold a pet now.
    static std::pair<size_t, size_t> ServiceStations() {
        auto* level = Voredude::Master::Startup::PetShopLevelScene::Current();
        size_t all = 0, busy = 0;
        if (!level) return {0, 0};
        for (const auto& t : level->Tappables(Voredude::Gameplay::Scene::TappableKind::Station)) {
            auto* station = t.Object->GetComponent<Voredude::Gameplay::Stations::PetServiceStation>();
            if (!station) continue;
            ++all;
            busy += station->ActivePet() != nullptr;
        }
        return {all, busy};
    }
    // The workers doing something (walking, carrying or serving), not standing idle.
    static size_t WorkersAtWork() {
        auto* level = Voredude::Master::Startup::PetShopLevelScene::Current();
        size_t busy = 0;
        if (!level) return 0;
        for (const auto& t : level->Tappables(Voredude::Gameplay::Scene::TappableKind::Worker)) {
            auto* worker = t.Object->GetComponent<Voredude::Gameplay::Workers::Worker>();
            busy += worker && !worker->IsIdle();
        }
        return busy;
    }
};

// The level of "pet_shop_002" with the most clients (14, all in the shop within a minute).
constexpr int kBusyLevelIndex = 10;

// One frame; not inlined, so that scripts/callgrind-goals.sh can count its instructions.
[[gnu::noinline]] void BusyFrame(engine::Engine& engine) {
    engine.RunFrame();
}

// The rest of a level, frame by frame (not inlined, for the same reason).
[[gnu::noinline]] void PlayToTheEnd(engine::Engine& engine) {
    engine.RunUntil([] { return !BenchGame::Running(); }, 60 * 60 * 10);
}

void BM_BusyLevelFrame(benchmark::State& state) {
    engine::LogCapture quiet;
    BenchGame game;
    if (!game.EnterSecondShopLevel(kBusyLevelIndex)) {
        state.SkipWithError("the level scene cannot begin levels of pet_shop_002 yet");
        return;
    }
    using Kind = Voredude::Gameplay::Scene::TappableKind;
    // The busiest this level gets in play: from the first frame with ten clients in the shop
    // (of the level's 14) and a service station at work. Not every station works at once: each
    // courier carries one pet, and the test player, like a player, gives new work only once they
    // are free (in this level's play at most two of the five stations ever hold a pet at once,
    // and with ten clients in, one). The counters tell what the measured frames held on average.
    auto busy = [] {
        return BenchGame::Count(Kind::Client) >= 10 && BenchGame::ServiceStations().second > 0;
    };
    game.Engine().RunUntil([&] { return busy() || !BenchGame::Running(); }, 60 * 180);
    if (!busy()) {
        state.SkipWithError("no frame with ten clients in the shop and a station at work");
        return;
    }
    size_t clients = 0, frames = 0, working = 0, workers = 0;
    auto* player = BenchGame::Player();
    const double planningBefore = player ? player->PlanningSeconds() : 0;
    // Only the frames are timed: counting what they held lists every tappable thing three
    // times, work of the benchmark and not of the game.
    std::chrono::steady_clock::duration framesTime{};
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        BusyFrame(game.Engine());
        framesTime += std::chrono::steady_clock::now() - start;
        state.PauseTiming();
        clients += BenchGame::Count(Kind::Client);
        working += BenchGame::ServiceStations().second;
        workers += BenchGame::WorkersAtWork();
        ++frames;
        state.ResumeTiming();
    }
    const double wall = std::chrono::duration<double>(framesTime).count();
    const double planning = player ? player->PlanningSeconds() - planningBefore : 0;
    state.counters["clients"] = frames ? static_cast<double>(clients) / static_cast<double>(frames) : 0;
    state.counters["stations_at_work"] =
        frames ? static_cast<double>(working) / static_cast<double>(frames) : 0;
    state.counters["workers_at_work"] =
        frames ? static_cast<double>(workers) / static_cast<double>(frames) : 0;
    state.counters["budget_ms"] = kFrameBudgetMs;
    // The game's own frame: the test player's deciding what to tap left out (its taps are not).
    state.counters["game_us"] = frames ? (wall - planning) / static_cast<double>(frames) * 1e6 : 0;
    state.counters["planning_us"] = frames ? planning / static_cast<double>(frames) * 1e6 : 0;
    state.SetLabel("against the 16.7 ms frame budget");
}
BENCHMARK(BM_BusyLevelFrame)->Unit(benchmark::kMillisecond)->Iterations(600);

void BM_WholeLevelHeadless(benchmark::State& state) {
    engine::LogCapture quiet;
    for (auto _ : state) {
        BenchGame game;
        if (!game.EnterSecondShopLevel(0)) {
            state.SkipWithError("the level scene cannot begin levels of pet_shop_002 yet");
            return;
        }
        const double gameStart = game.Engine().Time();
        auto* player = BenchGame::Player();
        const double planningBefore = player ? player->PlanningSeconds() : 0;
        const auto wallStart = std::chrono::steady_clock::now();
        PlayToTheEnd(game.Engine());
        const double wall =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
        player = BenchGame::Player();
        const double planning = player ? player->PlanningSeconds() - planningBefore : 0;
        const double gameSeconds = game.Engine().Time() - gameStart;
        if (BenchGame::Running()) {
            state.SkipWithError("the level did not end within ten hours of game time");
            return;
        }
        state.counters["game_seconds"] = gameSeconds;
        state.counters["game_s_per_wall_s"] = wall > 0 ? gameSeconds / wall : 0;
        // The game's own pace: the test player's deciding what to tap left out (its taps are not).
        state.counters["game_only_s_per_wall_s"] = wall - planning > 0 ? gameSeconds / (wall - planning) : 0;
        state.counters["planning_share"] = wall > 0 ? planning / wall : 0;
        // Only the level itself counts, not the boot before it.
        state.SetIterationTime(wall);
    }
}
BENCHMARK(BM_WholeLevelHeadless)->Unit(benchmark::kMillisecond)->Iterations(1)->UseManualTime();

}  // namespace
