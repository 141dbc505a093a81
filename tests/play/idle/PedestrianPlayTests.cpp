// Passers-by through the shipped game, headless: the shop's street gets its pooled pedestrians
// when the shop loads, they walk while the map runs and show only from far out, and a level's
// begin clears the street.
#include <gtest/gtest.h>

#include <cstdlib>

#include "../BootHarness.h"
#include "../qa/AutoPlayHarness.h"
#include "engine/render/EmojiSprites.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SdlRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "idle/pedestrians/Pedestrian.h"
#include "idle/pedestrians/PedestrianManager.h"
#include "idle/pedestrians/PedestrianSpawner.h"

namespace {

using autoplay_test::AutoPlayRun;
using Voredude::Idle::Pedestrians::PedestrianManager;
using Voredude::Idle::Pedestrians::PedestrianSpawner;
using Voredude::QA::AutoPlayMode;

PedestrianSpawner* Spawner() {
    for (auto* scene : engine::Engine::Current()->Scenes().AllScenes())
        for (auto* root : scene->GetRootGameObjects())
            if (auto* manager = root->GetComponentInChildren<PedestrianManager>(true))
                return manager->Spawner();
    return nullptr;
}

}  // namespace

TEST(PedestrianPlay, TheStreetIsPooledWalkedAndClearedWhenALevelBegins) {
    AutoPlayRun run;
    run.Start(AutoPlayMode::Play);
    // The first run plays its first level at once; the map runs after it.
    ASSERT_TRUE(run.RunUntil([&] { return run.Levels().Won() >= 1 && AutoPlayRun::IsSettledOnTheMap(); },
                             60 * 60 * 6));
    run.Player()->SetEnabled(false);
    auto* spawner = Spawner();
    ASSERT_NE(spawner, nullptr);
    // Every copy made once: three kinds, five of each.
    EXPECT_EQ(spawner->Pool().size() + spawner->Walking().size(), 15u);
    EXPECT_GE(spawner->TimeTillNextSpawn(), 5.0f);
    EXPECT_LE(spawner->TimeTillNextSpawn(), 20.0f);
    // The first level cleared the street; the next passer-by comes within 20 s of the map.
    ASSERT_TRUE(run.RunUntil([&] { return !spawner->Walking().empty(); }, 21 * 60));
    // They walk while the map runs.
    auto* walker = spawner->Walking().front();
    const auto from = walker->GetGameObject().Position();
    run.RunFrames(60);
    if (walker->HasPath()) {
        EXPECT_NE(walker->GetGameObject().Position().x, from.x);
    }
    // Over a minute of the map more of them come, never more than the pool holds.
    size_t most = 0;
    for (int i = 0; i < 60 * 60; ++i) {
        run.RunFrames(1);
        most = std::max(most, spawner->Walking().size());
    }
    // A picture of the street for PETSHOP_SCENE_IMAGES ("pedestrians.png") when set.
    if (const char* kept = std::getenv("PETSHOP_SCENE_IMAGES"); kept && *kept) {
        engine::EmojiSprites::RegisterAll();
        engine::OffscreenRenderer renderer;
        engine::RenderSystem::DrawFrame(renderer);
        EXPECT_TRUE(renderer.SavePng((std::filesystem::path(kept) / "pedestrians.png").string()));
    }
    EXPECT_GE(most, 2u);
    EXPECT_LE(most, 15u);
    EXPECT_EQ(spawner->Pool().size() + spawner->Walking().size(), 15u);
    // A level begins: all are hidden at once and back in the pool two seconds later.
    run.Player()->SetEnabled(true);
    const int begun = run.Levels().Begun();
    ASSERT_TRUE(run.RunUntil([&] { return run.Levels().Begun() > begun; }, 3000));
    for (auto* pedestrian : spawner->Walking()) EXPECT_FALSE(pedestrian->IsShown());
    run.RunFrames(150);
    EXPECT_TRUE(spawner->Walking().empty());
    EXPECT_EQ(spawner->Pool().size(), 15u);
}
