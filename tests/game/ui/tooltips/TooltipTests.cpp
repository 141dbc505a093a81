/*
 * Drives tooltips through the same event bus, selector and frame loop the game uses, and checks
 * what is on view afterwards. A tap is an event carrying a screen point; the selector turns it
 * into a current tooltip, found either among the interface boxes or through a collider in the
 * scene, and that tooltip then shows, times out and fades as frames run. Time passes only when a
 * test runs frames, so each wait is an exact frame count. The last two tests leave the selector
 * aside and check message text and the clamping of a box to a frame.
 */
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

#include "core/GameServices.h"
#include "core/IEventManager.h"
#include "core/KVEventManager.h"
#include "engine/core/Engine.h"
#include "engine/core/Task.h"
#include "engine/localization/LocalizationSettings.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "level/controller/Selector.h"
#include "ui/framework/localization/LocalizationService.h"
#include "ui/framework/tooltips/ClampRectComponent.h"
#include "ui/framework/tooltips/Tooltip.h"
#include "ui/framework/tooltips/TooltipSelector.h"
#include "ui/framework/widgets/transitions/UIFader.h"

using namespace engine;
using namespace Voredude::UI;
using ServiceLocator::GameServices;

namespace {

constexpr int kFps = 60;

// Each test gets its own engine, bus and selector. The bus is registered by address, so the
// destructor takes it out of the service registry while the member is still alive.
class TooltipTest : public ::testing::Test {
protected:
    TooltipTest() {
        // The event system is reached through a global accessor, so state from an earlier test is
        // cleared before building and again on the way out.
        ui::EventSystem::Current().Reset();
        GameServices::RegisterService<Voredude::IEventManager>(&bus);
        canvas = ui::CreateCanvas("Hud", engine.Scenes().ActiveScene(), 10);
        auto* cameraObject = GameObject::Create("Camera");
        camera = cameraObject->AddComponent<Camera>();
        camera->SetMain(true);
        camera->SetOrthographicSize(5);
        selectorObject = GameObject::Create("Tooltips");
        sceneSelector = selectorObject->AddComponent<Voredude::Gameplay::Selector>();
        selector = selectorObject->AddComponent<TooltipSelector>();
        selector->_selector = sceneSelector;
        // Setup comes last, once the bus is registered and the scene selector is assigned.
        selector->Setup();
    }
    ~TooltipTest() override {
        GameServices::DeregisterService<Voredude::IEventManager>();
        ui::EventSystem::Current().Reset();
    }

    // A UI tooltip: a box at a screen point that takes taps, with a fader.
    template <typename T = Tooltip>
    T* MakeTooltip(const std::string& name, Vector2 at, int sortOrder, GameObject* parent = nullptr) {
        auto* rect = ui::CreateRect(name, parent ? parent : &canvas->GetGameObject());
        rect->SetAnchorMin({0, 0});
        rect->SetAnchorMax({0, 0});
        rect->SetSizeDelta({300, 200});
        rect->SetAnchoredPosition(at);
        auto* go = &rect->GetGameObject();
        // The object is inactive while components are added, so the fader and sort order are
        // already assigned when it is switched on below. That brief activation wakes the
        // components; alpha then goes to 0 and the object is switched off, which is the state a
        // tooltip waits in.
        go->SetActive(false);
        go->AddComponent<ui::Image>();
        auto* group = go->AddComponent<ui::CanvasGroup>();
        auto* fader = go->AddComponent<Voredude::View::UIFader>();
        fader->_canvasGroup = group;
        auto* tooltip = go->AddComponent<T>();
        tooltip->_uiFader = fader;
        tooltip->_sortOrder = sortOrder;
        go->SetActive(true);
        group->SetAlpha(0);
        go->SetActive(false);  // hidden until shown
        return tooltip;
    }
    void Tap(Vector2 at) { bus.DispatchEvent(TrySelectTooltipEvent(at)); }
    bool Shown(Tooltip* t) { return t->GetGameObject().ActiveSelf(); }
    // Turns seconds into whole frames at 60 a second; adding 0.5 rounds to the nearest frame
    // instead of cutting down. Seconds(1.9f) runs 114 frames.
    void Seconds(float s) { engine.RunFrames(static_cast<int>(s * kFps + 0.5f)); }

    // Members are built in this order, so the engine and the bus exist before the constructor body
    // uses them. The raw pointers below refer to scene objects that the fixture does not delete.
    Engine engine;
    Voredude::KVEventManager bus;
    ui::Canvas* canvas;
    Camera* camera;
    GameObject* selectorObject;
    Voredude::Gameplay::Selector* sceneSelector;
    TooltipSelector* selector;
};

TEST_F(TooltipTest, HidesItselfAfterTwoSecondsOfUnscaledTimeUnlessFrozen) {
    auto* tip = MakeTooltip("Tip", {300, 300}, 0);
    int hidden = 0, shown = 0;
    tip->OnHidden.Connect([&] { ++hidden; });
    tip->OnShown.Connect([&] { ++shown; });
    engine.SetTimeScale(0);  // the level is paused: the tooltip still times out
    tip->Interact();
    EXPECT_EQ(shown, 1);
    // 1.9 s is just short of the two-second limit, so the tooltip must still be up.
    Seconds(1.9f);
    EXPECT_TRUE(Shown(tip));
    Seconds(0.2f + 0.6f);  // the self-hide, then the fade-out
    EXPECT_FALSE(Shown(tip));
    EXPECT_EQ(hidden, 1);

    // Showing again restarts the two seconds: an earlier wait does not cut it short.
    tip->Show();
    Seconds(1.5f);
    tip->Show();
    // This is 2.5 s after the first Show but 1.0 s after the second. A leftover wait from the
    // first would have hidden the tooltip at 2.0 s, with half a second left for its fade.
    Seconds(1.0f);
    EXPECT_TRUE(Shown(tip));
    // Now 2.7 s after the second Show: two seconds of waiting and 0.7 s for the fade.
    Seconds(1.7f);
    EXPECT_FALSE(Shown(tip));

    auto* frozen = MakeTooltip("Frozen", {700, 300}, 0);
    frozen->Show();
    frozen->Freeze();
    frozen->Hide();
    bus.DispatchEvent<HideCurrentTooltipEvent>();
    // Three seconds outlast the self-hide and the fade together, so the direct Hide, the bus event
    // and the timeout have all had their chance to close the frozen tooltip.
    Seconds(3);
    EXPECT_TRUE(Shown(frozen));
}

TEST_F(TooltipTest, TheLowestSortOrderUnderTheTapIsShownAndOthersHide) {
    // All three boxes cover the point (300, 300): the first two span x 150..450 and y 200..400,
    // the third x 200..500 and y 220..420. The expected winner is neither the first nor the last
    // one created, so creation order cannot pass for sort order.
    auto* three = MakeTooltip("Three", {300, 300}, 3);
    auto* one = MakeTooltip("One", {300, 300}, 1);
    auto* five = MakeTooltip("Five", {350, 320}, 5);
    // The tooltips take taps only where they are on view; show them all faded in for the tap.
    for (auto* t : {three, one, five}) {
        t->GetGameObject().SetActive(true);
        t->GetGameObject().GetComponent<ui::CanvasGroup>()->SetAlpha(1);
    }
    Tap({300, 300});
    EXPECT_EQ(selector->CurrentTooltip(), one);

    // A tap over the interface where nothing is a tooltip leaves the current one on view.
    auto* plain = ui::CreateRect("Plain", &canvas->GetGameObject());
    plain->SetAnchorMin({0, 0});
    plain->SetAnchorMax({0, 0});
    plain->SetSizeDelta({100, 100});
    plain->SetAnchoredPosition({900, 1700});
    // The image is what makes this rectangle something a tap can hit, unlike the empty space
    // tapped further down.
    plain->GetGameObject().AddComponent<ui::Image>();
    Tap({900, 1700});
    // Long enough for a wrongly started fade-out to finish, yet well under the two seconds after
    // which the tooltip would hide by itself.
    Seconds(0.6f);
    EXPECT_EQ(selector->CurrentTooltip(), one);
    EXPECT_TRUE(Shown(one));

    // A tap on empty scene space changes nothing.
    Tap({900, 100});
    EXPECT_EQ(selector->CurrentTooltip(), one);

    // Hiding the current one through the bus.
    bus.DispatchEvent<HideCurrentTooltipEvent>();
    Seconds(0.6f);
    EXPECT_FALSE(Shown(one));
    EXPECT_EQ(selector->CurrentTooltip(), one);  // still the current one
}

TEST_F(TooltipTest, ASceneTapReachesAForwardedTooltipAndAFrozenOneStaysThroughAnotherSelection) {
    auto* explained = MakeTooltip("StationTip", {540, 1500}, 2);
    auto* station = GameObject::Create("Station");
    station->SetPosition({1, 1, 0});
    auto* box = station->AddComponent<BoxCollider2D>();
    box->SetSize({1, 1});
    auto* receiver = station->AddComponent<TooltipCallbackReceiver>();
    // The receiver sits on the scene object and stands in for the tooltip: the selector's current
    // entry is the receiver, while the box that appears is the one it points to.
    receiver->_tooltip = explained;

    // Taps carry screen points, so the collider's centre is converted through the camera first.
    Vector3 screen = camera->WorldToScreenPoint({1, 1, 0});
    Tap({screen.x, screen.y});
    EXPECT_EQ(selector->CurrentTooltip(), receiver);
    EXPECT_TRUE(Shown(explained));

    explained->Freeze();
    auto* other = MakeTooltip("Other", {200, 200}, 0);
    other->GetGameObject().SetActive(true);
    other->GetGameObject().GetComponent<ui::CanvasGroup>()->SetAlpha(1);
    Tap({200, 200});
    // Outlasts the timeout and fade of both tooltips. The frozen one stays up although another was
    // selected, and the other remains current whether or not it is still on view.
    Seconds(3);
    EXPECT_EQ(selector->CurrentTooltip(), other);
    EXPECT_TRUE(Shown(explained));
}

TEST_F(TooltipTest, ADestroyedSelectorHearsNoMoreTaps) {
    auto* tip = MakeTooltip("Tip", {300, 300}, 0);
    tip->GetGameObject().SetActive(true);
    tip->GetGameObject().GetComponent<ui::CanvasGroup>()->SetAlpha(1);
    GameObject::Destroy(selectorObject);
    // A frame is run so that a destruction put off to the end of the frame has taken place before
    // the tap.
    engine.RunFrames(1);
    int shown = 0;
    // The tooltip is already active, so its visibility could not reveal a stray selection;
    // counting OnShown does.
    tip->OnShown.Connect([&] { ++shown; });
    Tap({300, 300});
    bus.DispatchEvent<HideCurrentTooltipEvent>();
    EXPECT_EQ(shown, 0);
}

TEST_F(TooltipTest, MessageTooltipLocalizesItsEntryAndKeepsItsDesignerTextUntilGivenOne) {
    localization::LocalizationSettings package;
    package.AddLocale({"en", "English"});
    package.SetFallbackLocale("en");
    package.AddTableCsv("Boosters", "Key,en\nspeed_tip,Workers run {times}x faster\n");
    package.SetSelectedLocale(package.GetLocale("en"));
    Voredude::Localization::LocalizationService service(package, [] { return nullptr; });
    auto setup = service.Setup();
    // A failed ASSERT leaves the test here, before the local service is registered. After
    // registration the test uses EXPECT, which carries on, so the deregistration at the end is
    // still reached and no pointer to a dead local stays behind.
    ASSERT_TRUE(setup.IsCompleted());
    GameServices::RegisterService<Voredude::Localization::ILocalizationService>(&service);

    auto* tip = MakeTooltip<MessageTooltip>("Message", {300, 300}, 0);
    auto* text = ui::CreateRect("Text", &tip->GetGameObject())->GetGameObject().AddComponent<ui::Text>();
    text->SetText("Designer text");
    tip->_message = text;
    // No message has been set yet, so showing the tooltip must leave the text component as it was.
    tip->Interact();
    EXPECT_EQ(text->GetText(), "Designer text");

    std::map<std::string, std::string> args{{"times", "2"}};
    tip->SetMessage("Boosters", "speed_tip", &args);
    args["times"] = "9";  // the tooltip keeps its own copy
    tip->Interact();
    EXPECT_EQ(text->GetText(), "Workers run 2x faster");
    GameServices::DeregisterService<Voredude::Localization::ILocalizationService>();
}

TEST_F(TooltipTest, ClampKeepsTheBoxInsideItsFrame) {
    auto* frame = ui::CreateRect("Frame", &canvas->GetGameObject());
    frame->SetSizeDelta({400, 300});
    frame->SetAnchoredPosition({0, 0});  // centred on the screen: x 340..740, y 810..1110
    auto* box = ui::CreateRect("Box", &canvas->GetGameObject());
    box->SetSizeDelta({100, 100});
    struct Case {
        Vector2 target, expected;
    };
    const Case cases[] = {
        {{540, 960}, {540, 960}},  // inside: unchanged
        {{100, 960}, {390, 960}},  // left of the frame
        {{900, 2000}, {690, 1060}},
        {{600, 700}, {600, 860}},
    };
    // The box is 100 by 100, so its centre has to stay 50 inside each edge: x 390..690 and y
    // 860..1060. The target (900, 2000) exceeds both limits and gives (690, 1060); (600, 700) is
    // only too low and gives (600, 860).
    for (auto& c : cases) {
        Vector3 p = ClampRectComponent::Clamp(*box, *frame, c.target);
        EXPECT_FLOAT_EQ(p.x, c.expected.x) << c.target.x << "," << c.target.y;
        EXPECT_FLOAT_EQ(p.y, c.expected.y) << c.target.x << "," << c.target.y;
    }
    // A frame narrower than the box: below the lowest x gives the lowest, anything else the highest.
    frame->SetSizeDelta({60, 300});  // x 510..570, box 100 wide: lowest 560, highest 520
    EXPECT_FLOAT_EQ(ClampRectComponent::Clamp(*box, *frame, {100, 960}).x, 560);
    // 565 lies inside the frame and is not below 560, so the result is the highest x, 520, the
    // same as for a target far to the right.
    EXPECT_FLOAT_EQ(ClampRectComponent::Clamp(*box, *frame, {565, 960}).x, 520);
    EXPECT_FLOAT_EQ(ClampRectComponent::Clamp(*box, *frame, {900, 960}).x, 520);

    // The loop follows the target and stops when asked.
    auto* target = ui::CreateRect("Target", &canvas->GetGameObject());
    auto* clamp = box->GetGameObject().AddComponent<ClampRectComponent>();
    frame->SetSizeDelta({400, 300});
    clamp->_clampTransform = frame;
    clamp->_targetTransform = target;
    engine.RunFrames(1);
    clamp->StartClampingAsync();
    // The target is moved after the loop has started, so reaching 690 shows that the position is
    // read while frames run and not just at the start.
    target->SetPosition({2000, 960, 0});
    engine.RunFrames(1);
    EXPECT_FLOAT_EQ(box->Position().x, 690);
    clamp->StopClamping();
    // 540 is a place the box could take inside the frame, so staying at 690 proves that the loop
    // has ended.
    target->SetPosition({540, 960, 0});
    engine.RunFrames(1);
    EXPECT_FLOAT_EQ(box->Position().x, 690);
}

}  // namespace
