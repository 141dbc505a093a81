/*
 * Feeds injected touch and mouse events through a real engine and input system and checks which
 * screen positions SelectionInput hands to its subscribers. A test injects events, runs a frame so
 * that they are processed, and then compares the collected positions. Presses and positions go in
 * as two parallel lists, matched by index. The last test carries the position on through the main
 * camera and a physics ray to the object under the tap.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/input/InputService.h"
#include "core/input/SelectionInput.h"
#include "core/input/VoredudeInputProcessors.h"
#include "engine/core/Engine.h"
#include "engine/input/InputInjector.h"
#include "engine/input/InputSystem.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/physics2d/Physics2D.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"

using namespace engine;
using namespace engine::input;
using namespace Voredude::Input;

namespace {

class SelectionInputTest : public ::testing::Test {
protected:
    // Runs once, before the first fixture object and so before any InputService member is
    // constructed.
    static void SetUpTestSuite() { VoredudeInputProcessors::RegisterCustomProcessors(); }

    // Entry i here must belong to entry i of Positions(). The pointers are used after the local s
    // is gone, so they must refer to actions that outlive it.
    std::vector<InputAction*> Presses() {
        auto s = service.InputActions().Shared();
        return {&s.Select(),       &s.SelectSecond(), &s.SelectThird(),
                &s.SelectFourth(), &s.SelectFifth(),  &s.SelectSixth()};
    }
    std::vector<InputAction*> Positions() {
        auto s = service.InputActions().Shared();
        return {&s.SelectPosition(),       &s.SelectPositionSecond(), &s.SelectPositionThird(),
                &s.SelectPositionFourth(), &s.SelectPositionFifth(),  &s.SelectPositionSixth()};
    }

    // The engine comes first because input keeps its address; members are destroyed in reverse
    // order, so input goes before the engine.
    Engine engine;
    InputSystem input{&engine};
    InputInjector inject;
    InputService service;
    std::vector<Vector2> selected;
};

TEST_F(SelectionInputTest, SixPressesWithFivePositionsMakeFivePairs) {
    auto positions = Positions();
    positions.pop_back();
    SelectionInput selection(Presses(), positions);
    EXPECT_EQ(selection.PairCount(), 5u);
    auto sub = selection.AddOnSelected([&](Vector2 p) { selected.push_back(p); });
    // Each finger has its own point, (10, 20) for id 1 up to (15, 25) for id 6, so a swapped pair
    // or a sixth report would show in the comparison.
    for (int i = 0; i < 6; ++i) inject.TouchPress(i + 1, {10.0f + i, 20.0f + i});
    engine.RunFrame();
    // The sixth finger's press is never heard.
    EXPECT_EQ(selected, (std::vector<Vector2>{{10, 20}, {11, 21}, {12, 22}, {13, 23}, {14, 24}}));
}

TEST_F(SelectionInputTest, MouseReportsTheLeftButtonPressAtTheMousePosition) {
    SelectionInput selection(Presses(), Positions());
    auto sub = selection.AddOnSelected([&](Vector2 p) { selected.push_back(p); });
    // The move gets a frame of its own, so the pointer already has an older position when the
    // press comes. One expected entry means that neither the move nor the release reports
    // anything.
    inject.MouseMove({50, 60});
    engine.RunFrame();
    inject.MousePress({400, 700});
    engine.RunFrame();
    inject.MouseRelease({400, 700});
    engine.RunFrame();
    EXPECT_EQ(selected, (std::vector<Vector2>{{400, 700}}));
}

TEST_F(SelectionInputTest, EachFingerReportsItsOwnPositionEvenInOneFrame) {
    SelectionInput selection(Presses(), Positions());
    auto sub = selection.AddOnSelected([&](Vector2 p) { selected.push_back(p); });
    // Ids 70 and 71 lie far beyond the six pairs, so a pair cannot be chosen by using the touch id
    // as an index.
    inject.TouchPress(70, {100, 100});
    inject.TouchPress(71, {900, 1500});
    engine.RunFrame();
    EXPECT_EQ(selected, (std::vector<Vector2>{{100, 100}, {900, 1500}}));
}

TEST_F(SelectionInputTest, RemovedHandlersAndDisposedPairsHearNothing) {
    SelectionInput selection(Presses(), Positions());
    std::vector<Vector2> other;
    auto sub = selection.AddOnSelected([&](Vector2 p) { selected.push_back(p); });
    auto otherSub = selection.AddOnSelected([&](Vector2 p) { other.push_back(p); });
    selection.RemoveOnSelected(otherSub);
    inject.TouchPress(1, {1, 1});
    engine.RunFrame();
    // The finger is lifted so that the next TouchPress with id 1 counts as a new press; otherwise
    // the silence after Dispose() would prove nothing.
    inject.TouchRelease(1, {1, 1});
    engine.RunFrame();
    EXPECT_EQ(selected.size(), 1u);
    EXPECT_TRUE(other.empty());

    selection.Dispose();
    inject.TouchPress(1, {2, 2});
    engine.RunFrame();
    EXPECT_EQ(selected.size(), 1u);
    // The actions themselves were left as they were.
    EXPECT_TRUE(service.InputActions().Shared().Select().Enabled());
}

TEST_F(SelectionInputTest, PickingTheTopTargetUnderATap) {
    // A camera at the world origin showing 10 world units of height on the 1080x1920 screen.
    auto* cameraObject = GameObject::Create("Main Camera");
    cameraObject->SetPosition({0, 0, -10});
    auto* camera = cameraObject->AddComponent<Camera>();
    ASSERT_EQ(Camera::Main(), camera);

    auto box = [](const char* name, Vector3 at, Vector2 size) {
        auto* go = GameObject::Create(name);
        go->SetPosition(at);
        go->AddComponent<BoxCollider2D>()->SetSize(size);
    };
    // With sizes centred on the positions, the counter covers x 0 to 2 and y 1 to 3, and the pet x
    // 0.75 to 1.25 and y 1.75 to 2.25. The tap at (1.1, 2.1) is inside both, the one at (1.8, 1.2)
    // only inside the counter.
    box("counter", {1, 2, 0}, {2, 2});
    box("pet", {1, 2, -1}, {0.5f, 0.5f});  // in front of the counter
    box("shelf", {-2, -3, 0}, {1, 1});

    std::vector<std::string> picked;
    SelectionInput selection(Presses(), Positions());
    auto sub = selection.AddOnSelected([&](Vector2 screen) {
        Vector3 world = Camera::Main()->ScreenToWorldPoint(screen);
        // The ray runs along +z, so the pet at z = -1 is met before the counter at z = 0. A miss
        // is stored as "-" to keep one entry per tap.
        auto hit = Physics2D::GetRayIntersection(world, {0, 0, 1});
        picked.push_back(hit ? hit.collider->GetGameObject().Name() : "-");
    });
    // The release and its frame are needed because touch 3 is reused: each tap has to start as a
    // new press.
    auto tapAt = [&](Vector3 world) {
        Vector2 screen = camera->WorldToScreenPoint(world).XY();
        inject.TouchPress(3, screen);
        engine.RunFrame();
        inject.TouchRelease(3, screen);
        engine.RunFrame();
    };
    tapAt({1.1f, 2.1f, 0});   // pet over the counter
    tapAt({1.8f, 1.2f, 0});   // counter only
    tapAt({-2, -3, 0});       // shelf
    tapAt({-2.8f, 4.5f, 0});  // empty floor
    EXPECT_EQ(picked, (std::vector<std::string>{"pet", "counter", "shelf", "-"}));
    // The screen's origin (bottom-left) maps to the view's bottom-left corner.
    Vector3 corner = camera->ScreenToWorldPoint({0, 0});
    // Ten units of height put the bottom edge at -5. The width follows the aspect ratio, 10 * 1080
    // / 1920 = 5.625, so the left edge is at -2.8125.
    EXPECT_NEAR(corner.x, -5 * 1080.0f / 1920.0f, 1e-4);
    EXPECT_NEAR(corner.y, -5, 1e-4);
}

}  // namespace
