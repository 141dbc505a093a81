/*
 * Checks the conversions between coordinate systems: world to screen through an orthographic
 * camera, and design screen to output through a fitted viewport. Both tests compare chosen points
 * with values worked out by hand, then send points there and back to show that the two directions
 * are inverses. The camera test needs a live engine and an active scene, while the viewport test
 * is plain arithmetic.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"

using namespace engine;

namespace {

TEST(Camera, ScreenAndWorldPointsRoundTrip) {
    Engine engine;
    GameObject* go = GameObject::Create("Camera", engine.Scenes().ActiveScene());
    go->SetPosition({3, -2, -10});
    auto* camera = go->AddComponent<Camera>();
    camera->SetOrthographicSize(8);
    EXPECT_EQ(camera, Camera::Main());

    // The centre of the screen is the camera's position; the top edge is size units above.
    Vector3 centre = camera->ScreenToWorldPoint({kDesignWidth / 2.0f, kDesignHeight / 2.0f, 10});
    EXPECT_NEAR(3, centre.x, 1e-4f);
    EXPECT_NEAR(-2, centre.y, 1e-4f);
    EXPECT_NEAR(0, centre.z, 1e-4f);
    Vector3 top = camera->ScreenToWorldPoint({kDesignWidth / 2.0f, static_cast<float>(kDesignHeight), 0});
    EXPECT_NEAR(-2 + 8, top.y, 1e-4f);
    Vector3 right = camera->ScreenToWorldPoint({static_cast<float>(kDesignWidth), kDesignHeight / 2.0f, 0});
    EXPECT_NEAR(3 + 8 * camera->Aspect(), right.x, 1e-4f);

    for (Vector3 world : {Vector3{0, 0, 0}, Vector3{3.5f, -7.25f, 0}, Vector3{-10, 12, 0}}) {
        Vector3 screen = camera->WorldToScreenPoint(world);
        Vector3 back = camera->ScreenToWorldPoint(screen);
        EXPECT_NEAR(world.x, back.x, 1e-3f);
        EXPECT_NEAR(world.y, back.y, 1e-3f);
        EXPECT_NEAR(world.z, back.z, 1e-3f);
    }
    // The orthographic size is half the visible height, so 8 gives 16 units.
    Rect view = camera->VisibleWorldRect();
    EXPECT_NEAR(16, view.height, 1e-4f);
    EXPECT_NEAR(kDesignHeight / 16.0f, camera->PixelsPerUnit(), 1e-3f);

    // An inactive object's camera no longer counts as the main one.
    go->SetActive(false);
    EXPECT_EQ(nullptr, Camera::Main());
}

TEST(Viewport, FitsTheDesignScreenWithBars) {
    struct Case {
        int w, h;
        float scale, x, y;
    };
    // The smaller of the two ratios wins and the spare room is halved: 1920 x 1080 scales by
    // 0.5625, the picture is 607.5 wide, and each side bar is 656.25.
    const Case cases[] = {
        {1080, 1920, 1, 0, 0},
        {540, 960, 0.5f, 0, 0},
        {1920, 1080, 1080.0f / 1920.0f, (1920 - 1080 * (1080.0f / 1920.0f)) / 2, 0},
        {1080, 2400, 1, 0, 240},
    };
    for (const Case& c : cases) {
        Viewport v = Viewport::Fit(c.w, c.h);
        EXPECT_NEAR(c.scale, v.scale, 1e-5f);
        EXPECT_NEAR(c.x, v.x, 1e-3f);
        EXPECT_NEAR(c.y, v.y, 1e-3f);
        Vector2 back = v.OutputToDesign(v.DesignToOutput({123, 456}));
        EXPECT_NEAR(123, back.x, 1e-3f);
        EXPECT_NEAR(456, back.y, 1e-3f);
    }
}

}  // namespace
