// The window's drawing of a busy level frame: the game booted headless with the test player in
// level 11 of "pet_shop_002" (the shipped level with the most clients), from the first frame
// with ten clients in the shop, drawn at the window's size (540 x 960) by SDL's software
// renderer, which needs no display. Only the drawing is timed (recording the frame and showing
// it), not the game's frame:
// - BM_WindowDrawWholeFrames: every frame drawn whole, draw by draw (as the window did before
//   it kept its picture);
// - BM_WindowDrawChangedParts: the window's way under a software rasteriser: the frame
//   recorded, only its changed tiles drawn into the kept surface;
// - BM_WindowDrawChangedPartsBatched: the way of a GL renderer, run on the software one:
//   everything triangles, drawn into a kept texture, draws of one texture batched.
// Counters: the share of the picture drawn, the calls made and the recorded draws per frame.
#include <SDL.h>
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
#include "engine/render/DrawList.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SdlRenderer.h"
#include "idle/IdleSystem.h"
#include "idle/save/IdleSaveData.h"
#include "level/controller/GameplaySystem.h"
#include "level/scene/LevelSceneBuilder.h"
#include "persistence/save/ISaveService.h"
#include "persistence/save/PetShopSaveData.h"
#include "qa/AutoPlayer.h"
#include "startup/IdleScenes.h"

namespace {

namespace fs = std::filesystem;

constexpr int kWidth = 540, kHeight = 960;
constexpr int kBusyLevelIndex = 10;

class BusyLevel {
public:
    BusyLevel() {
        std::string pattern = (fs::temp_directory_path() / "petshop-drawbench-XXXXXX").string();
        if (mkdtemp(pattern.data())) dir_ = pattern;
        engine::Folders::SetPersistentDataPath(dir_);
        engine_ = std::make_unique<engine::Engine>();
        bench_support::BeginBenchGame(*engine_, http_);
    }
    ~BusyLevel() {
        bench_support::EndBenchGame();
        http_.reset();
        engine_.reset();
        bench_support::ResetStandIns();
        std::error_code ignored;
        fs::remove_all(dir_, ignored);
    }

    // Into the level with the test player, until ten clients are in the shop.
    bool Enter() {
        using Voredude::SaveService::ISaveService;
        auto save = [] { return ServiceLocator::GameServices::GetService<ISaveService>(); };
        if (!engine_->RunUntil([&] { return save() && save()->SaveData(); }, 3000)) return false;
        auto* shops = save()->SaveData()->GetData<Voredude::SaveService::PetShopSaveData>();
        shops->GetData("pet_shop_001");
        shops->SetLevelsCompleted("pet_shop_001", 12, 0, true);
        shops->GetData("pet_shop_002");
        shops->SetLevelsCompleted("pet_shop_002", kBusyLevelIndex, 0, false);
        save()->SaveData()->GetData<Voredude::Idle::Save::IdleSaveData>()->ChangeActivePetShop(
            "pet_shop_002");
        Voredude::QA::AutoPlayer::Start(*engine_, Voredude::QA::AutoPlayMode::Play);
        if (!engine_->RunUntil([] { return Running(); }, 6000)) return false;
        engine_->RunUntil([] { return Clients() >= 10 || !Running(); }, 60 * 90);
        return Clients() >= 10;
    }
    static bool Running() {
        auto* map = Voredude::Idle::IdleSystem::Current();
        auto* level = Voredude::Master::Startup::PetShopLevelScene::Current();
        auto* system = level ? level->System() : nullptr;
        return map && map->IsLevelInProgress() && system &&
               system->Phase() == Voredude::Gameplay::GameplaySystem::LevelPhase::Running;
    }
    static size_t Clients() {
        auto* level = Voredude::Master::Startup::PetShopLevelScene::Current();
        return level ? level->Tappables(Voredude::Gameplay::Scene::TappableKind::Client).size() : 0;
    }
    engine::Engine& Engine() { return *engine_; }

private:
    fs::path dir_;
    std::unique_ptr<engine::Engine> engine_;
    std::unique_ptr<engine::FakeHttpClient> http_;
};

enum class Way { Whole, ChangedParts, ChangedPartsBatched };

// Recording and showing one frame; not inlined, so that callgrind can count it alone.
[[gnu::noinline]] bool DrawOne(engine::DrawList& frame, engine::SdlWindowRenderer& window) {
    engine::RenderSystem::DrawFrame(frame);
    return window.Show(frame, false);
}

void RunDrawBench(benchmark::State& state, Way way) {
    engine::LogCapture quiet;
    BusyLevel level;
    if (!level.Enter()) {
        state.SkipWithError("the busy level did not fill with ten clients");
        return;
    }
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* software = surface ? SDL_CreateSoftwareRenderer(surface) : nullptr;
    if (!software) {
        state.SkipWithError("no software renderer");
        if (surface) SDL_FreeSurface(surface);
        return;
    }
    {
        engine::SdlWindowRenderer window(software);
        engine::DrawList frame;
        frame.SetOutputSize(kWidth, kHeight);
        const bool triangles = way == Way::ChangedPartsBatched;
        frame.SetShapesAsTriangles(triangles);
        if (!triangles) {
            window.SetPreferBlits(true);
            window.DrawIntoSurface(surface);
        }
        window.SetPartialDrawing(way != Way::Whole);
        window.SetBatching(way == Way::ChangedPartsBatched);
        DrawOne(frame, window);  // the pictures are made and uploaded once
        double drawn = 0, calls = 0, commands = 0;
        int shown = 0;
        for (auto _ : state) {
            level.Engine().RunFrame();
            const auto start = std::chrono::steady_clock::now();
            const bool showed = DrawOne(frame, window);
            state.SetIterationTime(
                std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
            if (!showed) continue;
            ++shown;
            drawn += static_cast<double>(window.LastDrawnPixels()) / (kWidth * kHeight);
            calls += window.LastDrawCalls();
            commands += frame.CommandCount();
        }
        state.counters["frames_shown"] = shown;
        state.counters["drawn_share"] = shown ? drawn / shown : 0;
        state.counters["calls"] = shown ? calls / shown : 0;
        state.counters["draws_recorded"] = shown ? commands / shown : 0;
        state.counters["clients"] = static_cast<double>(BusyLevel::Clients());
    }
    SDL_DestroyRenderer(software);
    SDL_FreeSurface(surface);
}

void BM_WindowDrawWholeFrames(benchmark::State& state) {
    RunDrawBench(state, Way::Whole);
}
void BM_WindowDrawChangedParts(benchmark::State& state) {
    RunDrawBench(state, Way::ChangedParts);
}
void BM_WindowDrawChangedPartsBatched(benchmark::State& state) {
    RunDrawBench(state, Way::ChangedPartsBatched);
}

}  // namespace

BENCHMARK(BM_WindowDrawWholeFrames)->Unit(benchmark::kMillisecond)->Iterations(300)->UseManualTime();
BENCHMARK(BM_WindowDrawChangedParts)->Unit(benchmark::kMillisecond)->Iterations(300)->UseManualTime();
BENCHMARK(BM_WindowDrawChangedPartsBatched)->Unit(benchmark::kMillisecond)->Iterations(300)->UseManualTime();
