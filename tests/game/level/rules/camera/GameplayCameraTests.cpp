// The level framing: the camera is sent to the gameplay position with a width that shows at
// least the minimum width and height on every screen shape.
#include <gtest/gtest.h>

#include <vector>

#include "core/camera/ICameraService.h"
#include "level/rules/camera/GameplayCameraManager.h"

using Voredude::Gameplay::GameplayCamera::GameplayCameraManager;

namespace {

// Stands in for the camera service: it keeps each requested transition and reports itself as
// moving from then on. Nothing here ends a transition, so a test clears inTransition by hand to
// play the arrival.
struct Camera : Voredude::Cameras::ICameraService {
    float aspect = 16.f / 9.f;
    bool inTransition = false;
    std::vector<Voredude::Cameras::CameraState> transitions;
    engine::Signal<float> zoom;
    engine::Signal<float>& OnZoomChanged() override { return zoom; }
    engine::Camera* GetCamera() const override { return nullptr; }
    float Aspect() const override { return aspect; }
    float ZoomRatio() const override { return 0; }
    bool InTransition() const override { return inTransition; }
    void SetCameraData(const Voredude::Cameras::PetShopCameraData*) override {}
    void Move(engine::Vector2) override {}
    void Zoom(float, engine::Vector2) override {}
    void Transition(const Voredude::Cameras::CameraState& state) override {
        transitions.push_back(state);
        inTransition = true;
    }
    void FocusOnPetShop() override {}
    void FocusOnPetShopFront() override {}
};

}  // namespace

// The expected widths follow the larger of 19.2 and 10.8 times the aspect. At 4:3 the second term
// is 14.4, so 19.2 wins and the height grows to 14.4. At 2:1 it is 21.6, which keeps the height at
// 10.8. At 16:9 both terms are 19.2.
TEST(GameplayCamera, FramingWidthKeepsTheMinimaOnEveryScreenShape) {
    struct Case {
        const char* what;
        float aspect;
        float width;
    };
    const std::vector<Case> cases = {
        {"4:3 keeps the width, shows more height", 4.f / 3.f, 19.2f},
        {"2:1 keeps the height", 2.f, 21.6f},
        {"16:9 meets both", 16.f / 9.f, 19.2f},
    };
    for (const auto& c : cases) {
        Camera camera;
        camera.aspect = c.aspect;
        GameplayCameraManager manager(&camera, engine::Vector3{3, 4, -10});
        // Building the manager must not move the camera; only Begin sends it off.
        EXPECT_FALSE(manager.InTransition());
        manager.Begin();
        ASSERT_EQ(camera.transitions.size(), 1u) << c.what;
        EXPECT_NEAR(camera.transitions[0].Width, c.width, 1e-4) << c.what;
        EXPECT_FLOAT_EQ(camera.transitions[0].Position.x, 3) << c.what;
        EXPECT_FLOAT_EQ(camera.transitions[0].Position.y, 4) << c.what;
        EXPECT_TRUE(manager.InTransition()) << c.what;
        camera.inTransition = false;
        // The manager has to follow the service's current state and not remember that it once
        // began, or whoever waits for the framing would never go on.
        EXPECT_FALSE(manager.InTransition()) << c.what;
    }
}

// With no service Begin must do nothing harmful, and InTransition must answer false so that a
// caller waiting for the camera is not held for ever.
TEST(GameplayCamera, WithoutACameraServiceNothingWaits) {
    GameplayCameraManager manager(nullptr, engine::Vector3{});
    manager.Begin();
    EXPECT_FALSE(manager.InTransition());
}
