// The map's camera under a player's pointer and the station cards a tap shows, through the
// shipped game, headless: the real boot, the shop on the map, mouse and touch input fed to the
// interface and the input system as the window feeds them.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>

#include "../qa/AutoPlayHarness.h"
#include "BuildPaths.h"
#include "core/GameServices.h"
#include "core/camera/ICameraService.h"
#include "engine/core/Engine.h"
#include "engine/input/InputInjector.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/render/Camera.h"
#include "engine/render/EmojiSprites.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SdlRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/PointerInjector.h"
#include "engine/ui/RectTransform.h"
#include "persistence/save/ISaveService.h"
#include "persistence/save/PetShopSaveData.h"
#include "persistence/save/SaveData.h"
#include "ui/framework/screens/IUIService.h"
#include "ui/framework/screens/UISystem.h"
#include "ui/level/hud/WorkstationTooltip.h"
#include "ui/level/views/clients/ClientView.h"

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

void CollectTooltips(engine::GameObject& object,
                     std::vector<Voredude::Gameplay::UI::WorkstationTooltip*>& out) {
    if (auto* tooltip = object.GetComponent<Voredude::Gameplay::UI::WorkstationTooltip>())
        out.push_back(tooltip);
    for (auto* child : object.Children()) CollectTooltips(*child, out);
}
// The station cards of the shop on the map.
std::vector<Voredude::Gameplay::UI::WorkstationTooltip*> StationCards() {
    std::vector<Voredude::Gameplay::UI::WorkstationTooltip*> cards;
    for (auto* scene : engine::Engine::Current()->Scenes().AllScenes())
        for (auto* root : scene->GetRootGameObjects()) CollectTooltips(*root, cards);
    return cards;
}
engine::GameObject* StationOf(Voredude::Gameplay::UI::WorkstationTooltip& card) {
    auto* anchor = card.GetGameObject().GetComponent<Voredude::Gameplay::Clients::View::PopupAnchor>();
    return anchor ? anchor->_target : nullptr;
}
// Where a tap on the station lands: the middle of its tap area.
Vector2 TapPointOf(const engine::GameObject& station) {
    Vector3 at = station.Position();
    if (auto* collider = station.GetComponent<engine::Collider2D>()) {
        const auto bounds = collider->Bounds();
        at = {bounds.x + bounds.width / 2, bounds.y + bounds.height / 2, at.z};
    }
    const auto p = Cameras()->GetCamera()->WorldToScreenPoint(at);
    return {p.x, p.y};
}
// A tap as a finger gives it, to the interface and to the input system: down, then up.
void Tap(AutoPlayRun& run, Vector2 at) {
    engine::ui::EventSystem::Current().PointerDown(at);
    engine::input::InputInjector().MousePress(at);
    run.RunFrames(1);
    engine::ui::EventSystem::Current().PointerUp(at);
    engine::input::InputInjector().MouseRelease(at);
    run.RunFrames(1);
}
// The screen rectangle of a named part of the map's HUD.
engine::Rect HudPart(const char* path) {
    for (auto* scene : engine::Engine::Current()->Scenes().LoadedScenes())
        if (auto* node = scene->Find(path)) {
            engine::ui::PointerInjector::CenterOf(*node);  // brings the canvases up to date
            return engine::ui::RectTransform::Of(node)->WorldRect();
        }
    ADD_FAILURE() << "no " << path;
    return {};
}
void Shoot(const std::string& name) {
    const char* images = std::getenv("PETSHOP_SCENE_IMAGES");
    if (!images || !*images) return;
    engine::EmojiSprites::RegisterAll();
    engine::OffscreenRenderer renderer;
    engine::RenderSystem::DrawFrame(renderer);
    EXPECT_TRUE(renderer.SavePng((std::filesystem::path(images) / name).string()));
}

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

// A tap on a station shows its card over it; the card stays whole between the HUD's top bar and
// its play control, however high (a top-floor station under the top bar) or low on the screen
// its station stands.
TEST(MapStationCard, StaysBetweenTheHudsBarsWhereverItsStationStands) {
    AutoPlayRun run;
    SettleOnTheMap(run);
    if (HasFatalFailure()) return;
    auto cards = StationCards();
    ASSERT_FALSE(cards.empty());
    auto* top = cards.front();
    for (auto* card : cards)
        if (StationOf(*card) && StationOf(*card)->Position().y > StationOf(*top)->Position().y) top = card;
    // The top bar ends under its lowest round button.
    engine::Rect topBar = HudPart("IdleScreen/Content/Progression");
    for (const char* button : {"IdleScreen/Content/PetShopsButton", "IdleScreen/Content/StoreButton"}) {
        const engine::Rect rect = HudPart(button);
        if (rect.height > 0 && rect.yMin() < topBar.yMin()) topBar = rect;
    }
    const engine::Rect playControl = HudPart("IdleScreen/Content/PlayGlow");
    struct Case {
        const char* name;
        Voredude::Gameplay::UI::WorkstationTooltip* card;
        float stationScreenY;  // design pixels from the bottom
    };
    const Case cases[] = {
        {"a top-floor station just under the top bar", top, topBar.yMin() - 60},
        {"a station in the middle of the screen", top, 960},
        {"a station just over the play control", top, playControl.yMax() + 40},
    };
    auto* camera = Cameras()->GetCamera();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto* station = StationOf(*c.card);
        ASSERT_NE(station, nullptr);
        // The camera is put where a pan would bring it: the station's tap area in the middle of
        // the screen's width (clear of the HUD's side buttons), at that height.
        const float perPixel = camera->OrthographicSize() / 960;
        Vector3 at = CameraAt();
        at.x += (TapPointOf(*station).x - 540) * perPixel;
        at.y += (TapPointOf(*station).y - c.stationScreenY) * perPixel;
        camera->GetGameObject().SetPosition(at);
        run.RunFrames(2);
        Tap(run, TapPointOf(*station));
        run.RunFrames(30);
        ASSERT_TRUE(c.card->GetGameObject().ActiveInHierarchy()) << "the tap shows the card";
        ASSERT_TRUE(AutoPlayRun::IsSettledOnTheMap()) << "nothing but the card opened";
        engine::ui::PointerInjector::CenterOf(c.card->GetGameObject());
        const engine::Rect shown = engine::ui::RectTransform::Of(&c.card->GetGameObject())->WorldRect();
        EXPECT_LE(shown.yMax(), topBar.yMin()) << "under the top bar";
        EXPECT_GE(shown.yMin(), playControl.yMax()) << "over the play control";
        EXPECT_GE(shown.xMin(), 0);
        EXPECT_LE(shown.xMax(), 1080);
        if (c.stationScreenY > 960) Shoot("map-station-card-top-floor.png");
        run.RunFrames(180);  // the card hides itself
    }
}
