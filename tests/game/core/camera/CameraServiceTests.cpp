/*
 * Checks a camera's limits, zoom, panning and eased transitions, and the reading of the data that
 * sets them. The fixture uses a real engine and camera with an aspect of 1, so the visible height
 * equals the width and expected positions can be worked out by hand from the ranges. Tests use
 * Place to jump to a known state, then act through Move, Zoom or Transition and compare position,
 * width and the announced zoom ratios. Place leaves data with instant transitions in force, so
 * tests that need easing hand back the default data first.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "BuildPaths.h"
#include "core/GameServices.h"
#include "core/camera/PetShopCameraData.h"
#include "core/camera/PetShopCameraSystem.h"
#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"

using namespace Voredude::Cameras;
using engine::Vector2;
using engine::Vector3;
using nlohmann::json;
using ServiceLocator::GameServices;

namespace {

// Fields left out of the text take their defaults, so a test names only what it changes.
PetShopCameraData Data(const char* document) {
    return PetShopCameraData::FromJson(json::parse(document), "test");
}

// A camera of aspect 1 (visible height = width) with the default data unless given.
class CameraServiceTest : public ::testing::Test {
protected:
    // The start position is set before the first frame, and the focus transitions later return to
    // it.
    void Make(PetShopCameraData data = {}, Vector3 start = {0, 5, -10}) {
        object = engine::GameObject::Create("PetShopCamera");
        object->SetPosition(start);
        camera = object->AddComponent<engine::Camera>();
        camera->SetAspect(1);
        system = object->AddComponent<PetShopCameraSystem>(camera, std::move(data));
        // Connected before the first frame, so a test that counts announcements clears the list
        // first.
        system->OnZoomChanged() += [this](float ratio) { ratios.push_back(ratio); };
        engine.RunFrame();  // Start
    }
    // Jumps to a state (the current limits with an instant transition), then re-clamps at the
    // new width.
    void Place(Vector3 position, float width) {
        instant = WithoutDuration(system->Data());
        system->SetCameraData(&instant);
        system->Transition({position, width});
        // A transition without duration is over after one frame. Panning is blocked during a
        // transition, so the Move that clamps has to come after it.
        engine.RunFrame();
        system->Move({0, 0});
    }
    static PetShopCameraData WithoutDuration(const PetShopCameraData& data) {
        // The zoom speed is multiplied by 100 because reading divides it by 100: a 1 in the file
        // comes back as 0.01. Pan speed and eases are not carried over and take their defaults.
        json document = {{"transitionDuration", 0},
                         {"xMinMax", {data.XMinMax().Min, data.XMinMax().Max}},
                         {"yMinMax", {data.YMinMax().Min, data.YMinMax().Max}},
                         {"widthMinMax", {data.WidthMinMax().Min, data.WidthMinMax().Max}},
                         {"zoomSpeed", data.ZoomSpeed() * 100},
                         {"startWidth", data.StartWidth()}};
        return PetShopCameraData::FromJson(document, "instant");
    }
    Vector3 Position() const { return object->Position(); }

    engine::Engine engine;
    engine::GameObject* object = nullptr;
    engine::Camera* camera = nullptr;
    PetShopCameraSystem* system = nullptr;
    // SetCameraData gets its address, so it is a member and not a local of Place, and lasts for
    // the whole test.
    PetShopCameraData instant;
    std::vector<float> ratios;
};

}  // namespace

TEST_F(CameraServiceTest, RegistersWhenCreatedAndSurvivesSceneChanges) {
    Make();
    EXPECT_EQ(GameServices::GetService<ICameraService>(), system);
    EXPECT_EQ(object->GetScene(), &engine.Scenes().PersistentScene());
    EXPECT_EQ(system->GetCamera(), camera);
    EXPECT_EQ(system->Aspect(), 1);
    // Destroying the object must also withdraw the service, or the locator would go on handing out
    // a dead component.
    engine::GameObject::Destroy(object);
    engine.RunFrame();
    EXPECT_EQ(GameServices::GetService<ICameraService>(), nullptr);
}

TEST_F(CameraServiceTest, PositionsAreClampedToTheRangesAndCentredWhenTheViewIsLarger) {
    Make();  // x -15..15, y -5..15
    struct Case {
        const char* name;
        Vector3 target;
        float width;
        Vector3 expected;
    };
    // A view 10 wide reaches 5 to each side, so its centre may lie between -15 + 5 = -10 and 15 -
    // 5 = 10 in x, and between -5 + 5 = 0 and 15 - 5 = 10 in y. At width 30 the two x limits meet
    // at 0, and y is already too small for the view and centred at (-5 + 15) / 2 = 5. The z of the
    // target passes through unchanged.
    const Case cases[] = {
        {"inside", {2, 4, -10}, 10, {2, 4, -10}},
        {"below both lower bounds", {-20, -20, -10}, 10, {-10, 0, -10}},
        {"above both upper bounds", {20, 20, -10}, 10, {10, 10, -10}},
        {"exactly as wide as the x range", {7, 5, -10}, 30, {0, 5, -10}},
        // Wider (40) than the x range (30) and taller than the y range (20): centred, whichever side.
        {"wider and taller, from below", {-20, -20, -10}, 40, {0, 5, -10}},
        {"wider and taller, from above", {20, 20, -10}, 40, {0, 5, -10}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Place(c.target, c.width);
        EXPECT_NEAR(system->VisibleWidth(), c.width, 1e-4f);
        EXPECT_NEAR(Position().x, c.expected.x, 1e-4f);
        EXPECT_NEAR(Position().y, c.expected.y, 1e-4f);
        EXPECT_EQ(Position().z, c.expected.z);
    }
    // Small drags on a view wider than the range leave it where it is instead of flipping.
    Place({0, 0, -10}, 40);
    for (float drag : {50.0f, -50.0f, 50.0f}) {
        system->Move({drag, drag});
        EXPECT_NEAR(Position().x, 0, 1e-4f);
        EXPECT_NEAR(Position().y, 5, 1e-4f);
    }
}

TEST_F(CameraServiceTest, ZoomStopsAtTheWidthRangeAndAnnouncesTheRatio) {
    Make();
    Place({0, 5, -10}, 20);
    ratios.clear();
    // At a speed of 0.01 this input asks for a view 1000 units narrower, so the width stops at its
    // lower limit, where the ratio is 0.
    system->Zoom(100000, {540, 960});
    EXPECT_NEAR(system->VisibleWidth(), 1.9f, 1e-4f);
    EXPECT_EQ(system->ZoomRatio(), 0);
    ASSERT_EQ(ratios.size(), 1u);
    EXPECT_EQ(ratios.back(), 0);
    system->Zoom(-100000, {540, 960});
    EXPECT_NEAR(system->VisibleWidth(), 40, 1e-4f);
    EXPECT_EQ(ratios.back(), 1);
    system->Zoom(0, {540, 960});  // announced also without a change
    EXPECT_EQ(ratios.size(), 3u);
}

TEST_F(CameraServiceTest, EqualWidthLimitsGiveARatioOfZero) {
    // The span between the limits is 8 - 8 = 0, so a ratio cannot be had by dividing by it and has
    // to be given as 0.
    Make(Data(R"({"widthMinMax": [8, 8]})"));
    for (float input : {0.0f, 500.0f, -500.0f}) {
        system->Zoom(input, {540, 960});
        EXPECT_NEAR(system->VisibleWidth(), 8, 1e-4f);
        EXPECT_EQ(system->ZoomRatio(), 0);
    }
}

TEST_F(CameraServiceTest, ZoomKeepsThePointUnderTheCursor) {
    Make();
    Place({0, 5, -10}, 20);
    const Vector2 cursor{810, 480};  // right of and above the centre
    // The world point under the cursor is the fixed point of the zoom. Narrowing the view alone
    // would shift it on screen, so the camera has to move by the difference.
    Vector3 before = camera->ScreenToWorldPoint(cursor);
    system->Zoom(500, cursor);  // zoom speed 1 → 5 units narrower
    EXPECT_NEAR(system->VisibleWidth(), 15, 1e-4f);
    Vector3 after = camera->ScreenToWorldPoint(cursor);
    EXPECT_NEAR(after.x, before.x, 1e-4f);
    EXPECT_NEAR(after.y, before.y, 1e-4f);
    EXPECT_GT(Position().x, 0);  // the camera moved towards the cursor
}

TEST_F(CameraServiceTest, PanFollowsTheFingerAndSlowsWhenCloseIn) {
    Make();
    Place({0, 5, -10}, 10);
    float ratio = system->ZoomRatio();
    // The speed rises in a straight line with the ratio, from 1.9 / 40 / 100 = 0.000475 when
    // closest to 1 / 100 = 0.01 when widest. A drag of 100 therefore moves the camera by 0.0475
    // units at one end and by 1 unit at the other.
    float factor = (1.9f / 40 + ratio * (1 - 1.9f / 40)) / 100;
    Vector3 start = Position();
    system->Move({100, -50});
    // The camera moves against the drag on both axes, which makes the scene follow the finger.
    EXPECT_NEAR(Position().x, start.x - 100 * factor, 1e-4f);
    EXPECT_NEAR(Position().y, start.y + 50 * factor, 1e-4f);
    EXPECT_NEAR(system->Data().GetPanSpeed(ratio), factor, 1e-7f);

    Place({0, 5, -10}, 1.9f);
    start = Position();
    system->Move({100, 0});
    EXPECT_NEAR(Position().x, start.x - 100 * (1.9f / 40) / 100, 1e-5f);
}

TEST_F(CameraServiceTest, TransitionsEaseAndBlockPanAndZoom) {
    Make();  // 0.5 s
    Place({0, 5, -10}, 10);
    system->SetCameraData(nullptr);  // back to the default data: 0.5 s transitions
    system->Transition({{6, 5, -10}, 20});
    EXPECT_TRUE(system->InTransition());
    engine.RunFrames(15);  // half way
    Vector3 halfway = Position();
    EXPECT_NEAR(halfway.x, 3, 0.05f);  // ease in and out: half the way at half the time
    float width = system->VisibleWidth();
    system->Move({500, 500});
    system->Zoom(300, {0, 0});
    // Exact comparison is possible because no frame runs between the reading and the check, so the
    // transition itself cannot have moved the camera.
    EXPECT_EQ(Position(), halfway);
    EXPECT_EQ(system->VisibleWidth(), width);

    // A second transition starts from wherever the first had got to.
    system->Transition({{-6, 5, -10}, 10});
    engine.RunFrame();
    // After one frame the ease has barely begun, so the camera is still near x = 3. Starting again
    // from 0, or jumping to the first target at 6, would be off by about 3.
    EXPECT_NEAR(Position().x, halfway.x, 0.05f);
    // Half the transition took 15 frames, so the whole takes about 30 and a limit of 40 leaves
    // some room.
    EXPECT_TRUE(engine.RunUntil([&] { return !system->InTransition(); }, 40));
    EXPECT_NEAR(Position().x, -6, 1e-4f);
    EXPECT_NEAR(system->VisibleWidth(), 10, 1e-4f);
}

TEST_F(CameraServiceTest, FocusTransitionsGoToTheStartingPosition) {
    Make({}, {1, 4, -10});
    Place({8, 8, -10}, 10);
    // Place has put instant data in force, so the defaults are restored to get a transition that
    // takes time.
    system->SetCameraData(nullptr);
    system->FocusOnPetShop();  // start width 0: ends at the smallest width
    EXPECT_TRUE(engine.RunUntil([&] { return !system->InTransition(); }, 40));
    EXPECT_NEAR(system->VisibleWidth(), 1.9f, 1e-4f);
    EXPECT_NEAR(Position().x, 1, 1e-4f);
    EXPECT_NEAR(Position().y, 4, 1e-4f);
    EXPECT_EQ(ratios.back(), 0);

    // Goes to the other end of the width range, so the last announced ratio changes from 0 to 1.
    system->FocusOnPetShopFront();
    EXPECT_TRUE(engine.RunUntil([&] { return !system->InTransition(); }, 40));
    EXPECT_NEAR(system->VisibleWidth(), 40, 1e-4f);
    EXPECT_EQ(ratios.back(), 1);
}

TEST_F(CameraServiceTest, DataHandedOverBeforeTheFirstFrameIsKept) {
    // Built by hand because Make already runs the first frame, and the data has to arrive before
    // that.
    auto* holder = engine::GameObject::Create("Camera");
    auto* cam = holder->AddComponent<engine::Camera>();
    auto* cameraSystem = holder->AddComponent<PetShopCameraSystem>(cam);
    PetShopCameraData shop = Data(R"({"startWidth": 12})");
    cameraSystem->SetCameraData(&shop);
    engine.RunFrame();
    EXPECT_EQ(cameraSystem->Data().StartWidth(), 12);
}

TEST(PetShopCameraData, DefaultsAndFile) {
    PetShopCameraData defaults = Data("{}");
    EXPECT_EQ(defaults.TransitionDuration(), 0.5f);
    EXPECT_EQ(defaults.XMinMax().Min, -15);
    EXPECT_EQ(defaults.XMinMax().Max, 15);
    EXPECT_EQ(defaults.YMinMax().Min, -5);
    EXPECT_EQ(defaults.YMinMax().Max, 15);
    EXPECT_FLOAT_EQ(defaults.ZoomSpeed(), 0.01f);
    EXPECT_FLOAT_EQ(defaults.WidthMinMax().Min, 1.9f);
    EXPECT_EQ(defaults.WidthMinMax().Max, 40);
    EXPECT_EQ(defaults.StartWidth(), 0);
    EXPECT_FLOAT_EQ(defaults.GetPanSpeed(1), 0.01f);
    EXPECT_FLOAT_EQ(defaults.GetPanSpeed(5), 0.01f);  // the ratio is clamped
    // The default ease follows 3t² - 2t³, which at 0.25 is 0.1875 - 0.03125 = 0.15625.
    EXPECT_FLOAT_EQ(defaults.MoveTransitionEase().Evaluate(0.25f), 0.15625f);

    PetShopCameraData shop =
        PetShopCameraData::LoadFile(std::string(PETSHOP_FIXTURES_DIR) + "/navigation/camera-data.json");
    EXPECT_EQ(shop.TransitionDuration(), 0.25f);
    EXPECT_EQ(shop.XMinMax().Max, 10);
    EXPECT_EQ(shop.YMinMax().Min, 0);
    EXPECT_FLOAT_EQ(shop.ZoomSpeed(), 0.5f);
    EXPECT_EQ(shop.WidthMinMax().Min, 4);
    EXPECT_EQ(shop.StartWidth(), 12);
    // The slowest pan is the pan speed times smallest over largest width, divided by 100: 2 * 0.2
    // / 100 = 0.004.
    EXPECT_FLOAT_EQ(shop.GetPanSpeed(0), 2 * (4.0f / 20) / 100);
    EXPECT_FLOAT_EQ(shop.MoveTransitionEase().Evaluate(0.5f), 0.375f);  // flat start, steep end
    EXPECT_FLOAT_EQ(shop.ZoomTransitionEase().Evaluate(0.5f), 0.5f);    // default
}

TEST(PetShopCameraData, BadDataNamesTheFileAndTheField) {
    // Messages are compared whole and consist of the source name, the field and the reason, with
    // "(document)" when the fault is not in one field. Field names are case-sensitive and an
    // unknown one is an error, so "panspeed" is reported and not silently ignored. For eases the
    // index counts from 0, so keys[1] is the second key, whose time 0 does not lie after the
    // first.
    const std::pair<const char*, const char*> cases[] = {
        {"[]", "shop-camera.json: (document): expected an object"},
        {R"({"panspeed": 1})", "shop-camera.json: panspeed: unknown field"},
        {R"({"xMinMax": [5, -5]})", "shop-camera.json: xMinMax: min is greater than max"},
        {R"({"yMinMax": [1]})", "shop-camera.json: yMinMax: expected [min, max]"},
        {R"({"widthMinMax": [0, 10]})", "shop-camera.json: widthMinMax: widths must be greater than 0"},
        {R"({"transitionDuration": -1})", "shop-camera.json: transitionDuration: must not be negative"},
        {R"({"zoomSpeed": "fast"})", "shop-camera.json: zoomSpeed: expected a number"},
        {R"({"moveTransitionEase": {"keys": [[0, 0], [0, 1]]}})",
         "shop-camera.json: moveTransitionEase.keys[1]: times must increase"},
        {R"({"zoomTransitionEase": "EaseInOut"})",
         "shop-camera.json: zoomTransitionEase: expected {\"keys\": [[time, value, inTangent, outTangent], "
         "...]}"},
    };
    for (const auto& [document, message] : cases) {
        SCOPED_TRACE(document);
        try {
            PetShopCameraData::FromJson(json::parse(document), "shop-camera.json");
            // Reached only when FromJson accepts the document, which would otherwise let the case
            // pass unnoticed.
            ADD_FAILURE() << "no error";
        } catch (const CameraDataLoadError& e) {
            EXPECT_EQ(std::string(e.what()), message);
        }
    }
}
