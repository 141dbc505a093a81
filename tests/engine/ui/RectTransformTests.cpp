/*
 * Checks how anchors, pivot, size delta and anchored position combine into a world rectangle, and
 * that values read back match after changes. Most tests hang a child under a 1000 x 800 root
 * centred on the origin, so the parent's edges lie at x = -500 and 500 and y = -400 and 400. No
 * layout pass is forced: rectangles are read straight after the setters. The last test uses a
 * screen canvas instead, whose origin is its bottom-left corner.
 */
#include <gtest/gtest.h>

#include "UiTestScene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

using namespace engine;
using namespace engine::ui;

namespace {

class RectTransformTest : public uitest::UiTest {
protected:
    // A 1000 x 800 root centred on the origin.
    RectTransform* Root() {
        auto* root = CreateRect("Root", GetScene());
        // The root has no parent rectangle to stretch against, so its size delta is its full size.
        root->SetSizeDelta({1000, 800});
        return root;
    }
};

void ExpectRect(Rect expected, Rect actual, const std::string& what) {
    EXPECT_NEAR(expected.x, actual.x, 0.01f) << what;
    EXPECT_NEAR(expected.y, actual.y, 0.01f) << what;
    EXPECT_NEAR(expected.width, actual.width, 0.01f) << what;
    EXPECT_NEAR(expected.height, actual.height, 0.01f) << what;
}

// The size is the parent's span between the anchors plus sizeDelta; the pivot lands on the anchor
// point plus anchoredPosition. For the top-right corner, the anchor (500, 400) moved by (-10, -10)
// puts the pivot at (490, 390), and taking off the full 100 x 50 gives the corner (390, 340). For
// the top bar, the anchors span 1000 x 0, so the size is 1000 x 100, hanging down from y = 400 to
// 300.
TEST_F(RectTransformTest, AnchorsPivotSizeAndPositionGiveTheWorldRect) {
    struct Case {
        const char* name;
        Vector2 anchorMin, anchorMax, pivot, sizeDelta, anchoredPosition;
        Rect expected;
    };
    const Case cases[] = {
        {"centred", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {100, 50}, {0, 0}, {-50, -25, 100, 50}},
        {"bottom-left corner", {0, 0}, {0, 0}, {0, 0}, {100, 50}, {10, 20}, {-490, -380, 100, 50}},
        {"top-right corner, pivot top-right",
         {1, 1},
         {1, 1},
         {1, 1},
         {100, 50},
         {-10, -10},
         {390, 340, 100, 50}},
        {"stretched with insets", {0, 0}, {1, 1}, {0.5f, 0.5f}, {-20, -40}, {0, 0}, {-490, -380, 980, 760}},
        {"top bar", {0, 1}, {1, 1}, {0.5f, 1}, {0, 100}, {0, 0}, {-500, 300, 1000, 100}},
        {"pivot moves the rect around the anchor",
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {1, 0},
         {100, 50},
         {0, 0},
         {-100, 0, 100, 50}},
        {"half-width column", {0, 0}, {0.5f, 1}, {0, 0.5f}, {0, 0}, {0, 0}, {-500, -400, 500, 800}},
    };
    for (const Case& c : cases) {
        // Every case gets its own root, so no anchors or sizes carry over from the case before.
        auto* root = Root();
        auto* child = CreateRect(c.name, &root->GetGameObject());
        child->SetAnchors(c.anchorMin, c.anchorMax);
        child->SetPivot(c.pivot);
        child->SetSizeDelta(c.sizeDelta);
        child->SetAnchoredPosition(c.anchoredPosition);
        ExpectRect(c.expected, child->WorldRect(), c.name);
        EXPECT_EQ(c.anchoredPosition, child->AnchoredPosition()) << c.name;
    }
}

TEST_F(RectTransformTest, OffsetsSetTheCornersAgainstStretchedAnchors) {
    auto* root = Root();
    auto* child = CreateRect("Child", &root->GetGameObject());
    child->SetAnchors({0, 0}, {1, 1});
    child->SetOffsetMin({10, 20});
    child->SetOffsetMax({-30, -40});
    // The lower corner is (-500 + 10, -400 + 20) = (-490, -380) and the upper one (500 - 30, 400 -
    // 40) = (470, 360), which leaves 960 x 740. Offsets of the upper corner are negative when they
    // point inwards.
    ExpectRect({-490, -380, 960, 740}, child->WorldRect(), "offsets");
    EXPECT_EQ(Vector2(10, 20), child->OffsetMin());
    EXPECT_EQ(Vector2(-30, -40), child->OffsetMax());
}

TEST_F(RectTransformTest, AnchoredPositionStaysWhenTheParentResizes) {
    auto* root = Root();
    auto* corner = CreateRect("Corner", &root->GetGameObject());
    corner->SetAnchors({1, 1}, {1, 1});
    corner->SetPivot({1, 1});
    corner->SetSizeDelta({100, 100});
    corner->SetAnchoredPosition({-10, -10});
    root->SetSizeDelta({600, 400});
    // The parent's corner is now at (300, 200), so the pivot is at (290, 190) and the rectangle
    // starts 100 lower on both axes.
    ExpectRect({190, 90, 100, 100}, corner->WorldRect(), "after resize");
    EXPECT_EQ(Vector2(-10, -10), corner->AnchoredPosition());
}

TEST_F(RectTransformTest, TransformMovesAndScalesShowInTheRect) {
    auto* root = Root();
    auto* child = CreateRect("Child", &root->GetGameObject());
    child->SetSizeDelta({100, 100});
    child->GetGameObject().SetLocalScale({2, 0.5f, 1});
    root->GetGameObject().SetLocalPosition({100, 0, 0});
    // Scaling works around the central pivot, which the root's move puts at (100, 0): 100 x 100
    // becomes 200 x 50, starting at (100 - 100, 0 - 25).
    ExpectRect({0, -25, 200, 50}, child->WorldRect(), "scaled child of moved root");
    child->SetPosition({0, 0, 0});
    // The world origin lies 100 to the left of the moved root, so setting a world position has to
    // come back as an anchored position of -100.
    EXPECT_EQ(Vector2(-100, 0), child->AnchoredPosition());
}

TEST_F(RectTransformTest, ScreenCanvasCoversTheDesignScreen) {
    Canvas* canvas = CreateCanvas("Canvas", GetScene());
    auto* full = CreateRect("Full", &canvas->GetGameObject());
    full->Stretch();
    ExpectRect({0, 0, 1080, 1920}, full->WorldRect(), "stretched child of a canvas");
    // The screen's centre maps to zero because local points count from the pivot, here in the
    // middle of the rectangle, not from its corner.
    Vector2 local = full->ScreenToLocalPoint({540, 960});
    EXPECT_NEAR(0, local.x, 0.01f);
    EXPECT_NEAR(0, local.y, 0.01f);
}

}  // namespace
