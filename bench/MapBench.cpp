// The map between levels, headless: one frame of the first shop's map with its pedestrians and a
// hotel guest against the frame budget, and the whole first shop played by the test player from
// a fresh save as game seconds per wall-clock second. Both run the real boot, scenes and data,
// with the test player's own clock (it follows the game's time, as in `petshop --autoplay`).
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "BenchGameSupport.h"
#include "core/GameServices.h"
#include "engine/core/Clock.h"
#include "engine/core/Engine.h"
#include "engine/core/Folders.h"
#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "idle/IdleEventHandler.h"
#include "idle/IdleSystem.h"
#include "idle/hotel/HotelData.h"
#include "idle/hotel/IHotelService.h"
#include "idle/pedestrians/PedestrianManager.h"
#include "idle/pedestrians/PedestrianSpawner.h"
#include "narrative/dialogue/IDialogueService.h"
#include "persistence/DataMigration.h"
#include "persistence/save/ISaveService.h"
#include "persistence/save/PetShopSaveData.h"
#include "qa/AutoPlayClock.h"
#include "qa/AutoPlayer.h"
#include "startup/Game.h"
#include "startup/ServicesInitializator.h"
#include "support/FakeHttpClient.h"

namespace {

namespace fs = std::filesystem;
using ServiceLocator::GameServices;

constexpr double kFrameBudgetMs = 1000.0 / 60.0;

// One booted game in a data folder of its own, on the test player's clock.
class MapGame : public bench_support::ClockedGame {
public:
    MapGame() : ClockedGame("petshop-mapbench") {}

    Voredude::QA::AutoPlayer* StartPlayer() {
        return Voredude::QA::AutoPlayer::Start(*engine_, Voredude::QA::AutoPlayMode::Play, clock_.get());
    }
    // Waits for the save, then marks `levels` levels of the first shop completed.
    bool Prepare(int levels) {
        auto ready = [] {
            auto* save = GameServices::GetService<Voredude::SaveService::ISaveService>();
            return save && save->SaveData();
        };
        if (!engine_->RunUntil(ready, 3000)) return false;
        auto* shops = GameServices::GetService<Voredude::SaveService::ISaveService>()
                          ->SaveData()
                          ->GetData<Voredude::SaveService::PetShopSaveData>();
        shops->GetData("pet_shop_001");
        shops->SetLevelsCompleted("pet_shop_001", levels, 0, false);
        return true;
    }
    static int LevelsCompleted(const std::string& shop) {
        auto* save = GameServices::GetService<Voredude::SaveService::ISaveService>();
        auto* data = save ? save->SaveData() : nullptr;
        auto* shops = data ? data->GetData<Voredude::SaveService::PetShopSaveData>() : nullptr;
        if (!shops) return 0;
        std::vector<Voredude::SaveService::PetShopSaveData::Data> all;
        shops->GetAllData(all);
        for (const auto& each : all)
            if (each.PetShopKey == shop) return each.LevelsCompleted;
        return 0;
    }
    static bool OnTheMap() {
        auto* map = Voredude::Idle::IdleSystem::Current();
        return map && !map->IsLevelInProgress();
    }
    // On the map with its time running: no map tutorial, cut-scene or other idle event runs or
    // waits (a tutorial's balloon stops the game's time, and with it the street).
    static bool Settled() {
        auto* map = Voredude::Idle::IdleSystem::Current();
        auto* dialogues = GameServices::GetService<Voredude::Dialogues::IDialogueService>();
        return OnTheMap() && !map->EventHandler().HasPendingEvents() &&
               !map->EventHandler().IsRunningIdleEvent() && !(dialogues && dialogues->RunningDialogue()) &&
               engine::Time::TimeScale() > 0;
    }
    static size_t Guests() {
        auto* hotel = GameServices::GetService<Voredude::Idle::Hotel::IHotelService>();
        auto* data = hotel ? hotel->HotelData() : nullptr;
        return data ? data->GetOccupiedSlots().size() : 0;
    }
    static size_t Pedestrians() {
        for (auto* scene : engine::Engine::Current()->Scenes().AllScenes())
            for (auto* root : scene->GetRootGameObjects())
                if (auto* manager =
                        root->GetComponentInChildren<Voredude::Idle::Pedestrians::PedestrianManager>(true))
                    return manager->Spawner() ? manager->Spawner()->Walking().size() : 0;
        return 0;
    }
};

// One frame; not inlined, so that a profiler can find it.
[[gnu::noinline]] void MapFrame(engine::Engine& engine) {
    engine.RunFrame();
}

void BM_MapFrame(benchmark::State& state) {
    engine::LogCapture quiet;
    MapGame game;
    // The fifth level to play: its win opens the hotel, whose first client the test player
    // checks in on the map; then the player stands still on the map.
    if (!game.Prepare(4)) {
        state.SkipWithError("the save never came");
        return;
    }
    auto* player = game.StartPlayer();
    game.Engine().RunUntil([] { return MapGame::LevelsCompleted("pet_shop_001") >= 5; }, 60 * 60 * 10);
    // The guest is checked in within the hotel tutorial, which the player follows to its end:
    // measured while a balloon of it shows, the map would stand still.
    game.Engine().RunUntil([] { return MapGame::Settled() && MapGame::Guests() > 0; }, 60 * 60 * 5);
    player->SetEnabled(false);
    if (!MapGame::Settled() || MapGame::Guests() == 0) {
        state.SkipWithError("no hotel guest on a settled map");
        return;
    }
    // Until people walk the street.
    game.Engine().RunUntil([] { return MapGame::Pedestrians() >= 2; }, 60 * 60);
    if (MapGame::Pedestrians() == 0) {
        state.SkipWithError("nobody walks the street");
        return;
    }
    size_t pedestrians = 0, frames = 0;
    for (auto _ : state) {
        MapFrame(game.Engine());
        pedestrians += MapGame::Pedestrians();
        ++frames;
    }
    state.counters["pedestrians"] =
        frames ? static_cast<double>(pedestrians) / static_cast<double>(frames) : 0;
    state.counters["hotel_guests"] = static_cast<double>(MapGame::Guests());
    state.counters["budget_ms"] = kFrameBudgetMs;
    state.SetLabel("against the 16.7 ms frame budget");
}
BENCHMARK(BM_MapFrame)->Unit(benchmark::kMillisecond)->Iterations(1200);

void BM_FirstShopHeadless(benchmark::State& state) {
    engine::LogCapture quiet;
    for (auto _ : state) {
        MapGame game;
        auto* player = game.StartPlayer();
        const double gameStart = game.Engine().Time();
        const double planningBefore = player->PlanningSeconds();
        const auto wallStart = std::chrono::steady_clock::now();
        game.Engine().RunUntil([] { return MapGame::LevelsCompleted("pet_shop_001") >= 12; },
                               60 * 60 * 60 * 3);
        const double wall =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
        const double planning = player->PlanningSeconds() - planningBefore;
        const double gameSeconds = game.Engine().Time() - gameStart;
        if (MapGame::LevelsCompleted("pet_shop_001") < 12) {
            state.SkipWithError("the first shop was not completed within three hours of game time");
            return;
        }
        state.counters["game_seconds"] = gameSeconds;
        state.counters["game_s_per_wall_s"] = wall > 0 ? gameSeconds / wall : 0;
        // The game's own pace: the test player's deciding what to tap left out (its taps are not).
        state.counters["game_only_s_per_wall_s"] = wall - planning > 0 ? gameSeconds / (wall - planning) : 0;
        state.counters["planning_share"] = wall > 0 ? planning / wall : 0;
        state.SetIterationTime(wall);
    }
}
BENCHMARK(BM_FirstShopHeadless)->Unit(benchmark::kMillisecond)->Iterations(1)->UseManualTime();

}  // namespace
