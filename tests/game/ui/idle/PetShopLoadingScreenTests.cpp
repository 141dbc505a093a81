// The journey's loading screen on its shipped scene: both shops' icons, the bar and its whole
// percentage, the airplane flying from the start point along the curve with its nose along the
// way (a curve that is 0 at both ends lands it at the start's height), and a close mid-flight
// that fades out, then stops the airplane and removes the screen.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>

#include "engine/core/Engine.h"
#include "engine/render/EmojiSprites.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SdlRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "idle/petshop/PetShopBundleData.h"
#include "idle/petshop/PetShopDataSet.h"
#include "ui/idle/travel/PetShopLoadingScreen.h"

namespace {

using Voredude::Idle::UI::PetShopLoadingScreen;

struct Journey {
    Journey() {
        PetShopLoadingScreen::Build(engine.Scenes().ActiveScene());
        engine.RunFrames(1);
        screen = engine.Scenes()
                     .ActiveScene()
                     .Find(PetShopLoadingScreen::SceneName)
                     ->GetComponent<PetShopLoadingScreen>();
        closed = screen->OnCloseSelf().Connect([this](Voredude::UI::IUIScreen*) { ++closes; });
    }
    engine::Engine engine;
    PetShopLoadingScreen* screen = nullptr;
    engine::ScopedConnection closed;
    int closes = 0;
};

}  // namespace

TEST(PetShopLoadingScreen, ShowsBothShopsTheProgressAndTheFlight) {
    Journey j;
    auto* screen = j.screen;
    screen->Setup();
    auto catalogue = Voredude::Idle::PetShop::PetShopDataSet::Load();
    ASSERT_GE(catalogue->PetShops().size(), 2u);
    screen->SetPetShops(*catalogue->PetShops()[0], *catalogue->PetShops()[1]);
    EXPECT_EQ(screen->_fromPetShopIcon->GetText(), "<sprite name=\"dog\">");
    EXPECT_EQ(screen->_toPetShopIcon->GetText(), "<sprite name=\"parrot\">");

    struct Case {
        float progress;
        const char* shown;
    };
    for (const Case& c : {Case{0, "0 %"}, Case{0.5f, "50 %"}, Case{0.994f, "99 %"}, Case{1, "100 %"}}) {
        screen->SetProgress(c.progress);
        EXPECT_FLOAT_EQ(screen->_fill->FillAmount(), c.progress);
        EXPECT_EQ(screen->_percentangeText->GetText(), c.shown);
        EXPECT_FLOAT_EQ(screen->Progress(), c.progress);
    }
    screen->SetProgress(0.5f);

    // Half way through the first flight: right of the start, above it (the curve rises to the
    // end point), nose up along the way.
    const auto start = screen->_startPoint->LocalPosition();
    const auto end = screen->_endPoint->LocalPosition();
    j.engine.RunFrames(static_cast<int>(screen->_animationDuration * 60 / 2));
    EXPECT_TRUE(screen->IsFlying());
    const auto at = screen->_airplane->LocalPosition();
    EXPECT_GT(at.x, start.x + 100);
    EXPECT_LT(at.x, end.x);
    EXPECT_GT(at.y, start.y);
    EXPECT_LT(at.y, end.y);
    const float heading = screen->_airplane->Rotation() - screen->_airplaneRotationOffset;
    EXPECT_GT(heading, 10);
    EXPECT_LT(heading, 90);
    if (const char* images = std::getenv("PETSHOP_SCENE_IMAGES"); images && *images) {
        engine::EmojiSprites::RegisterAll();
        engine::OffscreenRenderer renderer;
        engine::RenderSystem::DrawFrame(renderer);
        EXPECT_TRUE(renderer.SavePng((std::filesystem::path(images) / "travel-loading.png").string()));
    }

    // Closed mid-flight: it fades out flying; once faded the flight is cancelled and the airplane
    // stops within a frame, and the screen removes itself, once.
    screen->Close();
    screen->Close();
    j.engine.RunFrames(static_cast<int>(screen->_fadeDuration * 60) + 2);
    EXPECT_FALSE(screen->IsFlying());
    const auto stopped = screen->_airplane->LocalPosition();
    j.engine.RunFrames(5);
    EXPECT_EQ(screen->_airplane->LocalPosition().x, stopped.x);
    EXPECT_EQ(j.closes, 1);
}

TEST(PetShopLoadingScreen, AFlatCurveLandsTheAirplaneAtTheStartsHeightAndFliesAgain) {
    Journey j;
    auto* screen = j.screen;
    screen->_flyAnimationCurve = engine::tween::AnimationCurve::Constant(0, 1, 0);
    screen->Setup();
    const auto start = screen->_startPoint->LocalPosition();
    const float flightFrames = screen->_animationDuration * 60;
    j.engine.RunFrames(static_cast<int>(flightFrames / 2));
    EXPECT_FLOAT_EQ(screen->_airplane->LocalPosition().y, start.y);
    EXPECT_NEAR(screen->_airplane->Rotation(), screen->_airplaneRotationOffset, 0.01f);
    j.engine.RunFrames(static_cast<int>(flightFrames / 2) + 2);
    EXPECT_EQ(screen->Flights(), 1);
    EXPECT_FLOAT_EQ(screen->_airplane->LocalPosition().y, start.y);
    // After the pause on the ground it starts again from the start point.
    j.engine.RunFrames(static_cast<int>(screen->_animationInterval * 60) + 3);
    EXPECT_LT(screen->_airplane->LocalPosition().x, start.x + 50);
    EXPECT_TRUE(screen->IsFlying());
}
