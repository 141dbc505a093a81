/*
 * Checks how layout groups and size fitters place and size rectangles under a container of known
 * size. A test builds a canvas and container through the fixture, sets up the components and
 * children, forces a layout pass and only then reads the results, because the setters alone are
 * not relied on to move anything. Group positions are compared from the container's top-left
 * corner with y growing downwards, which FromTopLeft derives from world rectangles. The
 * table-driven tests build a new canvas for each case and destroy it before the next one.
 */
#include <gtest/gtest.h>

#include <vector>

#include "UiTestScene.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/Text.h"

using namespace engine;
using namespace engine::ui;

namespace {

// A child's rectangle relative to the top-left of its parent (x right, y down).
Rect FromTopLeft(RectTransform& child) {
    // World rectangles have y growing upwards, so the distance from the top is the parent's yMax
    // minus the child's yMax. The child must have a parent RectTransform, as the pointer is used
    // unchecked.
    Rect p = child.ParentRect()->WorldRect();
    Rect c = child.WorldRect();
    return {c.x - p.x, p.yMax() - c.yMax(), c.width, c.height};
}

class LayoutGroupTest : public uitest::UiTest {
protected:
    // Makes a new canvas on every call and hangs the container directly under it. The tests with
    // several cases rely on this when they destroy the container's parent to remove the whole
    // tree.
    RectTransform* Container(Vector2 size) {
        Canvas* canvas = CreateCanvas("Canvas", GetScene());
        return Box(&canvas->GetGameObject(), "Container", {0, 0, size.x, size.y});
    }
    // Adds count children in sibling order, which is also the order the groups place them in. Only
    // the preferred size is set; the rectangle keeps its initial size until a group controls it.
    std::vector<RectTransform*> Children(RectTransform* parent, int count, Vector2 preferred) {
        std::vector<RectTransform*> out;
        for (int i = 0; i < count; ++i) {
            auto* child = CreateRect("Child" + std::to_string(i), &parent->GetGameObject());
            auto* le = child->GetGameObject().AddComponent<LayoutElement>();
            le->SetPreferredWidth(preferred.x);
            le->SetPreferredHeight(preferred.y);
            out.push_back(child);
        }
        return out;
    }
};

// Padding leaves 380 of the 400 units. Packed children step by 50 + 10 = 60. Expanded ones share
// 380 - 2 * 10 = 360, so each gets 120. Packed content is 3 * 50 + 2 * 10 = 170 wide, leaving 210
// free: centring starts it at 10 + 105 = 115, right alignment at 10 + 210 = 220. Vertically, a 30
// high child centred in the inner 80 starts at 10 + 25 = 35, and at the bottom at 100 - 10 - 30 =
// 60.
TEST_F(LayoutGroupTest, HorizontalGroupPlacesChildren) {
    struct Case {
        const char* name;
        bool forceExpandWidth;
        bool controlWidth;
        TextAnchor alignment;
        std::vector<Rect> expected;  // from the container's top-left
    };
    // Container 400 x 100, padding 10, spacing 10, children preferring 50 x 30.
    const Case cases[] = {
        {"packed left",
         false,
         true,
         TextAnchor::UpperLeft,
         {{10, 10, 50, 30}, {70, 10, 50, 30}, {130, 10, 50, 30}}},
        {"expanded",
         true,
         true,
         TextAnchor::UpperLeft,
         {{10, 10, 120, 30}, {140, 10, 120, 30}, {270, 10, 120, 30}}},
        {"centred",
         false,
         true,
         TextAnchor::MiddleCenter,
         {{115, 35, 50, 30}, {175, 35, 50, 30}, {235, 35, 50, 30}}},
        {"lower right",
         false,
         true,
         TextAnchor::LowerRight,
         {{220, 60, 50, 30}, {280, 60, 50, 30}, {340, 60, 50, 30}}},
        // Without control of width the children keep their own width (100) and take cells of it.
        {"sizes kept",
         false,
         false,
         TextAnchor::UpperLeft,
         {{10, 10, 100, 30}, {120, 10, 100, 30}, {230, 10, 100, 30}}},
    };
    for (const Case& c : cases) {
        auto* container = Container({400, 100});
        auto* group = container->GetGameObject().AddComponent<HorizontalLayoutGroup>();
        group->SetPadding({10, 10, 10, 10});
        group->SetSpacing(10);
        group->SetChildForceExpandWidth(c.forceExpandWidth);
        // Keeps the height at the preferred 30, so that the vertical part of the alignment has
        // free space to show itself in.
        group->SetChildForceExpandHeight(false);
        group->SetChildControlWidth(c.controlWidth);
        group->SetChildAlignment(c.alignment);
        auto children = Children(container, 3, {50, 30});
        LayoutRebuilder::ForceRebuildLayoutImmediate(*container);
        for (size_t i = 0; i < children.size(); ++i) {
            Rect r = FromTopLeft(*children[i]);
            EXPECT_NEAR(c.expected[i].x, r.x, 0.01f) << c.name << " child " << i;
            EXPECT_NEAR(c.expected[i].y, r.y, 0.01f) << c.name << " child " << i;
            EXPECT_NEAR(c.expected[i].width, r.width, 0.01f) << c.name << " child " << i;
            EXPECT_NEAR(c.expected[i].height, r.height, 0.01f) << c.name << " child " << i;
        }
        // The parent is the canvas, so the container and its children go with it; the frame run
        // afterwards lets the destruction take effect before the next case builds its own tree.
        GameObject::Destroy(container->GetGameObject().Parent());
        engine_.RunFrame();
    }
}

TEST_F(LayoutGroupTest, VerticalGroupStacksFromTheTopAndSkipsInactiveChildren) {
    auto* container = Container({300, 500});
    auto* group = container->GetGameObject().AddComponent<VerticalLayoutGroup>();
    group->SetSpacing(5);
    group->SetChildForceExpandHeight(false);
    auto children = Children(container, 3, {50, 40});
    // The inactive child must give up both its height and its gap: the third child then starts at
    // 40 + 5 = 45, where counting the second would put it at 90.
    children[1]->GetGameObject().SetActive(false);
    Canvas::ForceUpdateCanvases();
    Rect first = FromTopLeft(*children[0]), third = FromTopLeft(*children[2]);
    EXPECT_NEAR(0, first.y, 0.01f);
    EXPECT_NEAR(300, first.width, 0.01f);  // force expand width fills the row
    EXPECT_NEAR(45, third.y, 0.01f);
    EXPECT_NEAR(40, third.height, 0.01f);
}

// Cells of 100 with gaps of 10 step by 110. Three columns need 3 * 100 + 2 * 10 = 320, which fits
// into 330, so the flexible grid keeps all three children in one row. With two columns the third
// child wraps to y = 110. Starting from the upper right mirrors the order within the 210 wide
// block of two columns, not within the container, so the first child is at x = 110 rather than
// 230.
TEST_F(LayoutGroupTest, GridFillsRowsByConstraint) {
    struct Case {
        const char* name;
        GridLayoutGroup::Constraint constraint;
        GridLayoutGroup::Corner corner;
        std::vector<Vector2> expected;
    };
    const Case cases[] = {
        {"two columns",
         GridLayoutGroup::Constraint::FixedColumnCount,
         GridLayoutGroup::Corner::UpperLeft,
         {{0, 0}, {110, 0}, {0, 110}}},
        {"flexible fills the width",
         GridLayoutGroup::Constraint::Flexible,
         GridLayoutGroup::Corner::UpperLeft,
         {{0, 0}, {110, 0}, {220, 0}}},
        {"from the upper right",
         GridLayoutGroup::Constraint::FixedColumnCount,
         GridLayoutGroup::Corner::UpperRight,
         {{110, 0}, {0, 0}, {110, 110}}},
    };
    for (const Case& c : cases) {
        auto* container = Container({330, 330});
        auto* grid = container->GetGameObject().AddComponent<GridLayoutGroup>();
        grid->SetCellSize({100, 100});
        grid->SetSpacing({10, 10});
        grid->SetConstraint(c.constraint);
        // Set for the flexible case too, whose expected row of three shows that the count has no
        // effect there.
        grid->SetConstraintCount(2);
        grid->SetStartCorner(c.corner);
        // The tiny preferred size differs from the cell on purpose of the width check below: a
        // grid child takes the cell's 100, not its own preference.
        auto children = Children(container, 3, {1, 1});
        LayoutRebuilder::ForceRebuildLayoutImmediate(*container);
        for (size_t i = 0; i < children.size(); ++i) {
            Rect r = FromTopLeft(*children[i]);
            EXPECT_NEAR(c.expected[i].x, r.x, 0.01f) << c.name << " child " << i;
            EXPECT_NEAR(c.expected[i].y, r.y, 0.01f) << c.name << " child " << i;
            EXPECT_NEAR(100, r.width, 0.01f) << c.name;
        }
        GameObject::Destroy(container->GetGameObject().Parent());
        engine_.RunFrame();
    }
}

TEST_F(LayoutGroupTest, ContentSizeFitterTakesThePreferredSizeOfItsGroup) {
    auto* container = Container({300, 100});
    auto* group = container->GetGameObject().AddComponent<VerticalLayoutGroup>();
    // The two 20s are the top and bottom padding; the label's full width of 300 further down
    // confirms that nothing is taken off the sides.
    group->SetPadding({0, 0, 20, 20});
    group->SetSpacing(10);
    auto* fitter = container->GetGameObject().AddComponent<ContentSizeFitter>();
    fitter->SetVerticalFit(ContentSizeFitter::FitMode::PreferredSize);
    Children(container, 4, {50, 40});
    Canvas::ForceUpdateCanvases();
    // Comes to 230, replacing the initial height of 100. The width stays at 300 because only the
    // vertical fit is set.
    EXPECT_NEAR(20 + 4 * 40 + 3 * 10 + 20, container->Size().y, 0.01f);
    EXPECT_NEAR(300, container->Size().x, 0.01f);

    // A wrapped text grows the group by its lines.
    auto* label = CreateRect("Label", &container->GetGameObject());
    auto* text = label->GetGameObject().AddComponent<Text>();
    text->SetFontSize(30);
    text->SetText("one two three four five six seven eight nine ten eleven twelve");
    Canvas::ForceUpdateCanvases();
    // More than one line shows that the text really wrapped, so its preferred height depends on
    // the width the group gave it. With a single line the height check would not cover that.
    EXPECT_GT(text->LineCount(), 1);
    // The label is a fifth child and so brings a fourth gap along with its own height.
    EXPECT_NEAR(20 + 4 * 40 + 4 * 10 + text->PreferredHeight() + 20, container->Size().y, 0.5f);
    EXPECT_NEAR(300, label->Size().x, 0.01f);
}

// The ratio is width over height. Fitting inside 400 x 300 is limited by the width: 400 / 2 = 200
// high, while using the full height would need 600 across. Enveloping takes that other solution,
// 600 x 300, which covers the parent and sticks out sideways.
TEST_F(LayoutGroupTest, AspectRatioFitterKeepsTheRatio) {
    auto* container = Container({400, 300});
    auto* child = CreateRect("Picture", &container->GetGameObject());
    auto* fitter = child->GetGameObject().AddComponent<AspectRatioFitter>();
    fitter->SetAspectRatio(2);
    fitter->SetMode(AspectRatioFitter::AspectMode::FitInParent);
    Canvas::ForceUpdateCanvases();
    EXPECT_NEAR(400, child->Size().x, 0.01f);
    EXPECT_NEAR(200, child->Size().y, 0.01f);
    fitter->SetMode(AspectRatioFitter::AspectMode::EnvelopeParent);
    Canvas::ForceUpdateCanvases();
    EXPECT_NEAR(600, child->Size().x, 0.01f);
    EXPECT_NEAR(300, child->Size().y, 0.01f);
}

}  // namespace
