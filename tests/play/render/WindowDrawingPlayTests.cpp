// The window's drawing through a real level of the shipped game: a frame is recorded, and only
// its changed parts are drawn into the kept picture, with draws of one texture batched. The
// picture must be the one drawing every frame whole and in order gives, pixel for pixel.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "../qa/AutoPlayHarness.h"
#include "engine/render/DrawList.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SdlRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/GameObject.h"
#include "level/pets/Pet.h"
#include "level/scene/LevelSceneBuilder.h"
#include "level/stations/services/PetServiceStation.h"
#include "startup/IdleScenes.h"

namespace {

using autoplay_test::AutoPlayRun;
using Voredude::QA::AutoPlayMode;

// The window's size: half the design screen.
constexpr int kWidth = 540, kHeight = 960;

// A window stand-in: a software renderer over a surface of its own, drawing either into that
// surface (as the window's software renderer does) or into a kept texture (as a GL renderer
// does).
class Output {
public:
    enum class Keeps { Surface, Texture };
    Output(Keeps keeps, bool partial, bool batch) {
        surface_ = SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, SDL_PIXELFORMAT_ARGB8888);
        software_ = SDL_CreateSoftwareRenderer(surface_);
        renderer_ = std::make_unique<engine::SdlWindowRenderer>(software_);
        if (keeps == Keeps::Surface) {
            renderer_->SetPreferBlits(true);
            renderer_->DrawIntoSurface(surface_);
        }
        renderer_->SetPartialDrawing(partial);
        renderer_->SetBatching(batch);
    }
    ~Output() {
        renderer_.reset();
        SDL_DestroyRenderer(software_);
        SDL_FreeSurface(surface_);
    }
    engine::SdlWindowRenderer& Renderer() { return *renderer_; }
    // Pixels that differ from another output's.
    int DifferingPixels(const Output& other) const {
        int n = 0;
        for (int y = 0; y < kHeight; ++y) {
            const auto* a = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(surface_->pixels) +
                                                            y * surface_->pitch);
            const auto* b = reinterpret_cast<const Uint32*>(
                static_cast<const Uint8*>(other.surface_->pixels) + y * other.surface_->pitch);
            for (int x = 0; x < kWidth; ++x) n += (a[x] & 0xFFFFFFu) != (b[x] & 0xFFFFFFu);
        }
        return n;
    }

private:
    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* software_ = nullptr;
    std::unique_ptr<engine::SdlWindowRenderer> renderer_;
};

struct Recorded {
    engine::DrawList list;
    explicit Recorded(bool shapesAsTriangles) {
        list.SetOutputSize(kWidth, kHeight);
        list.SetShapesAsTriangles(shapesAsTriangles);
    }
    void Record() { engine::RenderSystem::DrawFrame(list); }
};

// A service station with a pet on it whose picture overlaps a picture of the station drawn
// before it (the station's icon under the pet), if any now.
bool PetAboveStationIcon() {
    auto* level = Voredude::Master::Startup::PetShopLevelScene::Current();
    if (!level) return false;
    const auto sorted = engine::SortedSpriteRenderers();
    auto place = [&](const engine::SpriteRenderer* r) {
        return std::find(sorted.begin(), sorted.end(), r) - sorted.begin();
    };
    auto overlap = [](const engine::Rect& a, const engine::Rect& b) {
        return a.x < b.xMax() && b.x < a.xMax() && a.y < b.yMax() && b.y < a.yMax();
    };
    for (const auto& t : level->Tappables(Voredude::Gameplay::Scene::TappableKind::Station)) {
        auto* station = t.Object->GetComponent<Voredude::Gameplay::Stations::PetServiceStation>();
        auto* pet = station ? station->ActivePet() : nullptr;
        if (!pet) continue;
        std::vector<engine::SpriteRenderer*> icons, bodies;
        t.Object->GetComponentsInChildren<engine::SpriteRenderer>(icons);
        pet->GetGameObject().GetComponentsInChildren<engine::SpriteRenderer>(bodies);
        for (auto* icon : icons) {
            if (!icon->GetSprite()) continue;
            for (auto* body : bodies) {
                if (body->GetSprite() && overlap(body->Bounds(), icon->Bounds()) && place(body) > place(icon))
                    return true;
            }
        }
    }
    return false;
}

}  // namespace

TEST(WindowDrawing, OnlyTheChangedPartsDrawnGiveThePictureOfWholeFramesThroughALevel) {
    AutoPlayRun run;
    run.Start(AutoPlayMode::Play);
    ASSERT_TRUE(run.RunIntoTheFirstLevel());
    run.RunFrames(240);  // clients come in, workers walk

    // As the window's software renderer draws (shapes as fills, a kept surface) and as a GL
    // renderer does (everything triangles, a kept texture, batched).
    struct Case {
        const char* what;
        Output::Keeps keeps;
        bool triangles;
    };
    const Case cases[] = {{"software renderer, kept surface", Output::Keeps::Surface, false},
                          {"triangles, kept texture, batched", Output::Keeps::Texture, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Recorded frame(c.triangles);
        Output partial(c.keeps, true, c.triangles);
        Output whole(c.keeps, false, false);
        int partialFrames = 0, drawnPixels = 0, wholePixels = 0, differing = 0, firstDiffering = -1;
        for (int i = 0; i < 150; ++i) {
            run.RunFrames(1);
            frame.Record();
            const bool shown = partial.Renderer().Show(frame.list, false);
            whole.Renderer().Show(frame.list, false);
            if (!shown) continue;
            partialFrames += partial.Renderer().LastDrawnPixels() < int64_t{kWidth} * kHeight;
            drawnPixels += static_cast<int>(partial.Renderer().LastDrawnPixels() / 1000);
            wholePixels += static_cast<int>(whole.Renderer().LastDrawnPixels() / 1000);
            const int d = partial.DifferingPixels(whole);
            if (d && firstDiffering < 0) firstDiffering = i;
            differing += d;
        }
        EXPECT_TRUE(partial.Renderer().KeepsPicture());
        EXPECT_EQ(differing, 0) << "first differing frame: " << firstDiffering;
        // The level moves in small parts: most frames draw a small share of the picture.
        EXPECT_GT(partialFrames, 100);
        EXPECT_LT(drawnPixels * 4, wholePixels) << drawnPixels << "k of " << wholePixels << "k pixels drawn";
    }
}

TEST(WindowDrawing, APetOnAStationShowsAboveTheStationsIconWithBatchingOn) {
    AutoPlayRun run;
    run.Start(AutoPlayMode::Play);
    ASSERT_TRUE(run.RunIntoTheFirstLevel());
    ASSERT_TRUE(run.RunUntil([] { return PetAboveStationIcon(); }, 60 * 120))
        << "no pet came onto a station within two minutes";

    Recorded frame(true);
    Output batched(Output::Keeps::Texture, false, true);
    Output inOrder(Output::Keeps::Texture, false, false);
    frame.Record();
    ASSERT_TRUE(batched.Renderer().Show(frame.list, true));
    ASSERT_TRUE(inOrder.Renderer().Show(frame.list, true));
    // Batching gathers the level's draws into fewer calls, and the pet still covers the icon
    // where it did: the pictures are the same.
    EXPECT_LT(batched.Renderer().LastDrawCalls() * 2, inOrder.Renderer().LastDrawCalls())
        << batched.Renderer().LastDrawCalls() << " calls batched, " << inOrder.Renderer().LastDrawCalls()
        << " in order";
    EXPECT_EQ(batched.DifferingPixels(inOrder), 0);
}
