/*
 * Clicks and drags toggles, a toggle group and a scroll view, then checks their state, events and
 * content position. One fixture supplies the canvas; a second builds on it with a masked view
 * whose content is taller than the view. Clicks find nodes by path and drags use screen points, so
 * the boxes' coordinates and the numbers in the tests have to change together.
 */
#include <gtest/gtest.h>

#include <vector>

#include "UiTestScene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Mask.h"
#include "engine/ui/PointerInjector.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Toggle.h"

using namespace engine;
using namespace engine::ui;

namespace {

class ControlsTest : public uitest::UiTest {
protected:
    ControlsTest() { canvas = CreateCanvas("Canvas", GetScene()); }
    GameObject* Root() { return &canvas->GetGameObject(); }
    Canvas* canvas;
};

TEST_F(ControlsTest, ToggleFlipsOnClickAndReportsChanges) {
    auto* image = ImageBox(Root(), "Toggle", {100, 100, 100, 100});
    auto* check = ImageBox(&image->GetGameObject(), "Check", {0, 0, 50, 50});
    auto* toggle = image->GetGameObject().AddComponent<Toggle>();
    toggle->SetGraphic(check);
    std::vector<bool> changes;
    toggle->OnValueChanged().AddListener([&](bool on) { changes.push_back(on); });
    EXPECT_EQ(0.0f, check->RendererAlpha());

    ASSERT_TRUE(ClickNode(GetScene(), "Canvas/Toggle"));
    EXPECT_TRUE(toggle->IsOn());
    EXPECT_EQ(1.0f, check->RendererAlpha());
    // Turned off silently, so the next click turns it on again and the log reads true, true with
    // no false between.
    toggle->SetIsOnWithoutNotify(false);
    toggle->SetIsOn(false);  // no change, no call
    ASSERT_TRUE(ClickNode(GetScene(), "Canvas/Toggle"));
    EXPECT_EQ((std::vector<bool>{true, true}), changes);
}

TEST_F(ControlsTest, ToggleGroupKeepsOneOn) {
    auto* group = Root()->AddComponent<ToggleGroup>();
    std::vector<Toggle*> toggles;
    for (int i = 0; i < 3; ++i) {
        // Left edges at 100, 300 and 500 with a width of 100 keep the boxes apart, so a click hits
        // one toggle.
        auto* image = ImageBox(Root(), "T" + std::to_string(i), {100.0f + 200 * i, 100, 100, 100});
        auto* t = image->GetGameObject().AddComponent<Toggle>();
        t->SetGroup(group);
        toggles.push_back(t);
    }
    engine_.RunFrame();  // the group turns the first one on when it starts
    EXPECT_TRUE(toggles[0]->IsOn());

    ASSERT_TRUE(ClickNode(GetScene(), "Canvas/T2"));
    EXPECT_FALSE(toggles[0]->IsOn());
    EXPECT_TRUE(toggles[2]->IsOn());
    // Clicking the one that is on cannot switch the group off.
    ASSERT_TRUE(ClickNode(GetScene(), "Canvas/T2"));
    EXPECT_TRUE(toggles[2]->IsOn());
    EXPECT_EQ(1u, group->ActiveToggles().size());

    group->SetAllowSwitchOff(true);
    ASSERT_TRUE(ClickNode(GetScene(), "Canvas/T2"));
    EXPECT_FALSE(group->AnyTogglesOn());
}

class ScrollRectTest : public ControlsTest {
protected:
    ScrollRectTest() {
        auto* view = ImageBox(Root(), "Scroll", {100, 100, 400, 400});
        view->GetGameObject().AddComponent<Mask>();
        content = CreateRect("Content", &view->GetGameObject());
        // Anchors and pivot at the top edge make y 0 the unscrolled position, and y grows as the
        // content moves up. With 1200 of content in a 400 view, y ranges from 0 to 800.
        content->SetAnchors({0, 1}, {1, 1});
        content->SetPivot({0.5f, 1});
        content->SetSizeDelta({0, 1200});
        content->SetAnchoredPosition({0, 0});
        auto* item = ImageBox(&content->GetGameObject(), "Item", {0, 0, 400, 100});
        // Pinned to the content's top-left, the item covers y 400 to 500 on screen while
        // unscrolled, which is where the first drag starts.
        item->GetRectTransform()->SetAnchors({0, 1}, {0, 1});
        item->GetRectTransform()->SetPivot({0, 1});
        item->GetRectTransform()->SetAnchoredPosition({0, 0});
        button = item->GetGameObject().AddComponent<Button>();
        scroll = view->GetGameObject().AddComponent<ScrollRect>();
        scroll->SetContent(content);
        scroll->SetHorizontal(false);
        // Clamped and without inertia, the content's place is final as soon as a drag ends, so
        // tests can read it without running frames.
        scroll->SetMovement(ScrollRect::MovementType::Clamped);
        scroll->SetInertia(false);
    }
    RectTransform* content;
    ScrollRect* scroll;
    Button* button;
};

// 1 is the top and 0 the bottom: y = (1 - position) * 800, so 0.25 gives 600.
TEST_F(ScrollRectTest, NormalizedPositionMapsTheContentRange) {
    EXPECT_NEAR(1.0f, scroll->VerticalNormalizedPosition(), 1e-4f);
    scroll->SetVerticalNormalizedPosition(0);
    EXPECT_NEAR(800, content->AnchoredPosition().y, 0.01f);
    scroll->SetVerticalNormalizedPosition(0.25f);
    EXPECT_NEAR(600, content->AnchoredPosition().y, 0.01f);
    EXPECT_NEAR(0.25f, scroll->VerticalNormalizedPosition(), 1e-4f);
}

TEST_F(ScrollRectTest, DraggingScrollsAndDoesNotClickWhatItStartedOn) {
    int clicks = 0;
    button->OnClick().AddListener([&] { ++clicks; });
    // Starts on the item and moves up 300 in steps of 37.5; the content follows from the first
    // step past the drag threshold.
    PointerInjector::Drag({300, 450}, {300, 750});
    EXPECT_EQ(0, clicks);
    // 300 / 37.5 is 8 steps; the first one is used up by the threshold and the other 7 move the
    // content 7 * 37.5 = 262.5.
    EXPECT_NEAR(262.5f, content->AnchoredPosition().y, 0.01f);
    EXPECT_NEAR(1 - 262.5f / 800.0f, scroll->VerticalNormalizedPosition(), 1e-3f);

    // Clamped: it cannot go past the end.
    PointerInjector::Drag({300, 150}, {300, 1500});
    EXPECT_NEAR(800, content->AnchoredPosition().y, 0.01f);
    EXPECT_FALSE(EventSystem::Current().IsPointerDown(0));

    // Scrolls back to the top, as the item has left the masked view and could not be clicked.
    scroll->SetVerticalNormalizedPosition(1);
    EXPECT_TRUE(ClickNode(GetScene(), "Canvas/Scroll/Content/Item"));
    EXPECT_EQ(1, clicks);
}

TEST_F(ScrollRectTest, ElasticContentSpringsBackAfterOvershoot) {
    scroll->SetMovement(ScrollRect::MovementType::Elastic);
    PointerInjector::Drag({300, 300}, {300, 100});  // pull down past the top
    // Pulling down gives a negative y, which Clamped would not let happen.
    EXPECT_LT(content->AnchoredPosition().y, -1);
    engine_.RunFrames(120);
    EXPECT_NEAR(0, content->AnchoredPosition().y, 0.5f);
}

}  // namespace
