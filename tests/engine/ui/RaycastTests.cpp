/*
 * Checks which graphic a screen point hits first and what removes a graphic from the hits. The
 * tests lay out overlapping images on one or more canvases, then compare the name of the topmost
 * hit, where an empty name means that nothing was hit. Sibling order, canvas order, masks, canvas
 * groups and the raycaster each get their own scene, often probed again after one change so that
 * the difference comes from that change alone.
 */
#include <gtest/gtest.h>

#include "UiTestScene.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Mask.h"

using namespace engine;
using namespace engine::ui;

namespace {

class RaycastTest : public uitest::UiTest {};

// A covers 100 to 300 on both axes, B covers 150 to 350, and AChild, placed relative to A, covers
// 100 to 150. So (200, 200) lies in A and B, (120, 280) in A alone, and (110, 110) in A and its
// child.
TEST_F(RaycastTest, LaterSiblingsAndChildrenAreOnTop) {
    Canvas* canvas = CreateCanvas("Canvas", GetScene());
    GameObject* root = &canvas->GetGameObject();
    auto* a = ImageBox(root, "A", {100, 100, 200, 200});
    ImageBox(root, "B", {150, 150, 200, 200});
    ImageBox(&a->GetGameObject(), "AChild", {0, 0, 50, 50});
    EXPECT_EQ("B", TopHit({200, 200}));
    EXPECT_EQ("A", TopHit({120, 280}));
    EXPECT_EQ("AChild", TopHit({110, 110}));
    EXPECT_EQ("", TopHit({10, 10}));

    auto hits = EventSystem::Current().RaycastAll({200, 200});
    // RaycastAll lists hits from top to bottom, so the covered A comes second after B. AChild ends
    // at 150 and is not in the list.
    ASSERT_EQ(2u, hits.size());
    EXPECT_EQ("A", hits[1].gameObject->Name());

    // Moving a sibling to the end raises it.
    a->GetGameObject().SetSiblingIndex(5);
    EXPECT_EQ("A", TopHit({200, 200}));
}

// High is created first, so creation order alone would favour Low; the first check therefore
// passes only if the sorting order is compared before it.
TEST_F(RaycastTest, CanvasSortingOrderDecidesBeforeCreationOrder) {
    Canvas* high = CreateCanvas("High", GetScene(), 10);
    Canvas* low = CreateCanvas("Low", GetScene(), 0);
    ImageBox(&high->GetGameObject(), "OnHigh", {0, 0, 500, 500});
    ImageBox(&low->GetGameObject(), "OnLow", {0, 0, 500, 500});
    EXPECT_EQ("OnHigh", TopHit({100, 100}));

    low->SetSortingOrder(20);
    EXPECT_EQ("OnLow", TopHit({100, 100}));

    // Among equal orders the canvas raised last is on top.
    high->SetSortingOrder(20);
    // Reaching an equal order does not raise a canvas by itself: Low, created later, stays on top
    // until High is moved explicitly.
    EXPECT_EQ("OnLow", TopHit({100, 100}));
    high->MoveToFront();
    EXPECT_EQ("OnHigh", TopHit({100, 100}));
}

TEST_F(RaycastTest, OverridingNestedCanvasSortsOnItsOwn) {
    Canvas* back = CreateCanvas("Back", GetScene(), 0);
    Canvas* front = CreateCanvas("Front", GetScene(), 5);
    ImageBox(&front->GetGameObject(), "FrontImage", {0, 0, 500, 500});
    auto* popup = Box(&back->GetGameObject(), "Popup", {0, 0, 500, 500});
    popup->GetGameObject().AddComponent<Image>();
    // Before it has its own canvas, the popup sorts with Back at order 0 and loses to Front at 5.
    EXPECT_EQ("FrontImage", TopHit({100, 100}));

    auto* nested = popup->GetGameObject().AddComponent<Canvas>();
    popup->GetGameObject().AddComponent<GraphicRaycaster>();
    // With the override, the popup competes with its own order of 10 against Front's 5, although
    // its parent canvas stays at 0.
    nested->SetOverrideSorting(true);
    nested->SetSortingOrder(10);
    EXPECT_EQ("Popup", TopHit({100, 100}));
}

TEST_F(RaycastTest, MasksClipHitsOfTheirChildren) {
    Canvas* canvas = CreateCanvas("Canvas", GetScene());
    auto* viewport = ImageBox(&canvas->GetGameObject(), "Viewport", {100, 100, 200, 200});
    viewport->GetGameObject().AddComponent<Mask>();
    // Content spans 100 to 700 on screen while the mask spans 100 to 300, so (400, 400) lies
    // inside the content but outside the mask.
    ImageBox(&viewport->GetGameObject(), "Content", {0, 0, 600, 600});
    EXPECT_EQ("Content", TopHit({150, 150}));
    EXPECT_EQ("", TopHit({400, 400}));  // content there, but clipped away
}

TEST_F(RaycastTest, FiltersOnTargetsActivityGroupsAndRaycaster) {
    struct Case {
        const char* name;
        // A plain function pointer, so the lambdas in the table must not capture anything; all
        // they need comes in as the two objects.
        void (*change)(GameObject& canvas, GameObject& top);
        std::string expected;
    };
    const Case cases[] = {
        {"nothing changed", [](GameObject&, GameObject&) {}, "Top"},
        {"raycast target off",
         [](GameObject&, GameObject& top) { top.GetComponent<Image>()->SetRaycastTarget(false); }, "Bottom"},
        {"inactive", [](GameObject&, GameObject& top) { top.SetActive(false); }, "Bottom"},
        {"graphic disabled",
         [](GameObject&, GameObject& top) { top.GetComponent<Image>()->SetEnabled(false); }, "Bottom"},
        {"group stops blocking",
         [](GameObject&, GameObject& top) { top.AddComponent<CanvasGroup>()->SetBlocksRaycasts(false); },
         "Bottom"},
        {"group at zero alpha still blocks",
         [](GameObject&, GameObject& top) { top.AddComponent<CanvasGroup>()->SetAlpha(0); }, "Top"},
        {"raycaster off",
         [](GameObject& canvas, GameObject&) { canvas.GetComponent<GraphicRaycaster>()->SetEnabled(false); },
         ""},
        {"group over the whole canvas",
         [](GameObject& canvas, GameObject&) {
             // The group sits on the canvas object and so covers Bottom as well as Top, leaving no
             // hit, whereas the group on Top alone lets the ray through to Bottom.
             canvas.AddComponent<CanvasGroup>()->SetBlocksRaycasts(false);
         },
         ""},
    };
    for (const Case& c : cases) {
        Canvas* canvas = CreateCanvas(c.name, GetScene());
        ImageBox(&canvas->GetGameObject(), "Bottom", {0, 0, 500, 500});
        // Same rectangle as Bottom but a later sibling. A result of "Bottom" thus means that only
        // Top dropped out, and an empty one that both did.
        auto* top = ImageBox(&canvas->GetGameObject(), "Top", {0, 0, 500, 500});
        c.change(canvas->GetGameObject(), top->GetGameObject());
        EXPECT_EQ(c.expected, TopHit({100, 100})) << c.name;
        // A canvas left over from an earlier case would still cover (100, 100) and spoil the cases
        // that expect no hit.
        GameObject::Destroy(&canvas->GetGameObject());
        engine_.RunFrame();
    }
}

TEST_F(RaycastTest, ChildGroupIgnoringParentsBlocksAgain) {
    Canvas* canvas = CreateCanvas("Canvas", GetScene());
    auto* panel = Box(&canvas->GetGameObject(), "Panel", {0, 0, 500, 500});
    panel->GetGameObject().AddComponent<CanvasGroup>()->SetBlocksRaycasts(false);
    auto* button = ImageBox(&panel->GetGameObject(), "Button", {0, 0, 100, 100});
    EXPECT_EQ("", TopHit({50, 50}));
    auto* own = button->GetGameObject().AddComponent<CanvasGroup>();
    // Cuts the button off from the panel's group, which still does not block; the button's own
    // group then decides, and its blocking is left at the initial setting.
    own->SetIgnoreParentGroups(true);
    EXPECT_EQ("Button", TopHit({50, 50}));
    EXPECT_TRUE(EventSystem::Current().IsPointerOverUI({50, 50}));
}

TEST_F(RaycastTest, CanvasWithoutItsRectTransformIsSkippedNotFollowed) {
    Canvas* below = CreateCanvas("Below", GetScene(), 0);
    ImageBox(&below->GetGameObject(), "OnBelow", {0, 0, 500, 500});
    Canvas* broken = CreateCanvas("Broken", GetScene(), 10);
    // Destroys only the component, so the canvas object lives on and the pointer to it can still
    // be used below.
    GameObject::Destroy(broken->GetRectTransform());
    engine_.RunFrame();
    // Confirms the setup before the raycast. Broken holds no image, so the hit on OnBelow alone
    // would not show that its rectangle was really gone.
    ASSERT_EQ(nullptr, broken->GetRectTransform());
    EXPECT_EQ("OnBelow", TopHit({100, 100}));
}

}  // namespace
