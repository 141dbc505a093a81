// The map's camera under a player's pointer, through the shipped game, headless: the real boot,
// the shop on the map, mouse and touch input fed to the input system as the window feeds it.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>

#include "../qa/AutoPlayHarness.h"
#include "BuildPaths.h"
#include "core/GameServices.h"
#include "core/camera/ICameraService.h"
#include "engine/input/InputInjector.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "persistence/save/ISaveService.h"
#include "persistence/save/PetShopSaveData.h"
#include "persistence/save/SaveData.h"
#include "ui/framework/screens/IUIService.h"
#include "ui/framework/screens/UISystem.h"

namespace {

using autoplay_test::AutoPlayRun;
using engine::Vector2;
using engine::Vector3;
using Voredude::QA::AutoPlayMode;

Voredude::Cameras::ICameraService* Cameras() {
    return ServiceLocator::GameServices::GetService<Voredude::Cameras::ICameraService>();
}
Vector3 CameraAt() {
    return Cameras()->GetCamera()->GetGameObject().Position();
}

// A save with two levels of the first shop won: the map, not the first run's level.
void TwoLevelsWon() {
    auto* save = ServiceLocator::GameServices::GetService<Voredude::SaveService::ISaveService>()->SaveData();
    auto* shops = save->GetData<Voredude::SaveService::PetShopSaveData>();
    shops->GetData("pet_shop_001");
    shops->SetLevelsCompleted("pet_shop_001", 2, 0, false);
}

// Boots into the map and waits until nothing more comes over it; the test player then stands
// aside and the pointer is the test's.
void SettleOnTheMap(AutoPlayRun& run) {
    ASSERT_TRUE(run.StartAfter(TwoLevelsWon, AutoPlayMode::Idle));
    ASSERT_TRUE(run.RunUntil([] { return AutoPlayRun::IsSettledOnTheMap() && Cameras(); }, 6000));
    run.Player()->SetEnabled(false);
    run.RunFrames(300);
    auto* ui = ServiceLocator::GameServices::GetService<Voredude::UI::IUIService>();
    ASSERT_TRUE(AutoPlayRun::IsSettledOnTheMap()) << Voredude::UI::DescribeScreen(ui->ActiveScreen());
    run.RunUntil([] { return !Cameras()->InTransition(); }, 600);
    run.RunFrames(5);
}

// A drag as a pointer makes it: pressed at `from` (after the pointer stood at `before`; the
// jump to the press and the press come in one frame, as a click of xdotool or a touch gives
// them), moved to `to` in steps, one a frame, and released there.
void Drag(AutoPlayRun& run, Vector2 before, Vector2 from, Vector2 to, bool touch = false) {
    engine::input::InputInjector input;
    if (!touch) {
        input.MouseMove(before);
        run.RunFrames(2);
    }
    constexpr int kSteps = 6;
    if (touch)
        input.TouchPress(1, from);
    else
        input.MousePress(from);
    run.RunFrames(1);
    for (int step = 1; step <= kSteps; ++step) {
        const Vector2 at = from + (to - from) * (static_cast<float>(step) / kSteps);
        if (touch)
            input.TouchMove(1, at);
        else
            input.MouseMove(at);
        run.RunFrames(1);
    }
    if (touch)
        input.TouchRelease(1, to);
    else
        input.MouseRelease(to);
    run.RunFrames(2);
}

// Points in the lower half of the screen, on the shop's walls, clear of the HUD's buttons.
constexpr Vector2 kFar{900, 300};
constexpr Vector2 kPress{540, 1000};
constexpr Vector2 kLeft{420, 1000};

}  // namespace

// Where the pointer was before a press never moves the map: a press whose pointer jumped there
// starts its drag where it lands, so the same drag pans the same way from wherever it came.
TEST(MapCamera, APressStartsItsDragWhereItLands) {
    AutoPlayRun run;
    SettleOnTheMap(run);
    if (HasFatalFailure()) return;
    const Vector3 start = CameraAt();
    struct Case {
        const char* name;
        Vector2 before;
        Vector2 to;
        bool touch;
    };
    const Case cases[] = {
        {"a click after the pointer stood far away", kFar, kPress, false},
        {"a click with the pointer already there", kPress, kPress, false},
        {"a tap of a finger", kFar, kPress, true},
        {"a drag to the left from a press the pointer jumped to", kFar, kLeft, false},
        {"a drag to the left with the pointer already there", kPress, kLeft, false},
        {"a finger's drag to the left", kFar, kLeft, true},
    };
    std::vector<Vector3> moved;
    for (const auto& c : cases) {
        Cameras()->GetCamera()->GetGameObject().SetPosition(start);
        Drag(run, c.before, kPress, c.to, c.touch);
        const Vector3 now = CameraAt();
        moved.push_back({now.x - start.x, now.y - start.y, 0});
        SCOPED_TRACE(c.name);
        if (c.to == kPress) {
            EXPECT_FLOAT_EQ(now.x, start.x);
            EXPECT_FLOAT_EQ(now.y, start.y);
        } else {
            // Dragged left: the camera goes right, and only right.
            EXPECT_GT(now.x, start.x + 0.1f);
            EXPECT_NEAR(now.y, start.y, 1e-4f);
        }
    }
    // The three drags to the left pan alike.
    EXPECT_NEAR(moved[3].x, moved[4].x, 1e-4f);
    EXPECT_NEAR(moved[5].x, moved[4].x, 1e-4f);
}

// A person pans right by dragging again and again, each drag's press coming where the last one
// began: the view reaches the camera's right limit, which shows the hotel annex to its far edge
// and the pavement its clients come along.
TEST(MapCamera, RepeatedDragsReachTheHotelAnnexsFarEdge) {
    AutoPlayRun run;
    SettleOnTheMap(run);
    if (HasFatalFailure()) return;
    std::ifstream in(std::string(PETSHOP_SOURCE_DATA_DIR) + "/Bundles/Android/pet_shop_001/hotel.json");
    const auto hotel = nlohmann::json::parse(in);
    const float annexRight = hotel["right"].get<float>();
    const float clientsFrom = hotel["spawn"][0].get<float>();
    auto* camera = Cameras()->GetCamera();
    auto viewRight = [&] { return CameraAt().x + camera->OrthographicSize() * camera->Aspect(); };
    ASSERT_LT(viewRight(), annexRight) << "the annex's far edge starts out of view";
    for (int drag = 0; drag < 8; ++drag) Drag(run, {300, 1000}, {900, 1000}, {300, 1000});
    EXPECT_GE(viewRight(), annexRight);
    EXPECT_GE(viewRight(), clientsFrom);
}
