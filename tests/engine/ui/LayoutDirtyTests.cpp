// A canvas lays out again only when something its layout reads has changed since the last pass,
// and then the new layout is what the next frame shows.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "UiTestScene.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SdlRenderer.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/Text.h"

using namespace engine;
using namespace engine::ui;

namespace {

// A layout controller of a kind the canvas knows nothing about.
class CustomController : public Behaviour, public ILayoutController {
public:
    // Comes once per axis, so one layout pass adds 2 to calls; the axis itself makes no
    // difference.
    void SetLayout(Axis) override { ++calls; }
    int calls = 0;
};

class LayoutDirtyTest : public uitest::UiTest {
protected:
    // A canvas with a row (600 x 100 at the bottom-left) holding three children that prefer
    // 100 x 50, packed from the left with padding 10 and spacing 10: they sit at x 10, 120, 230.
    // Every update that finds nothing marked also gathers the inputs, and each test ends with
    // no update having found them changed (a change that set no mark).
    LayoutDirtyTest() {
        // A static switch shared by all canvases, so it is set before the canvas exists and the
        // destructor turns it off for the tests that follow.
        Canvas::SetCheckUnmarkedSkips(true);
        canvas = CreateCanvas("Canvas", GetScene());
        row = Box(&canvas->GetGameObject(), "Row", {0, 0, 600, 100});
        group = row->GetGameObject().AddComponent<HorizontalLayoutGroup>();
        group->SetPadding({10, 10, 10, 10});
        group->SetSpacing(10);
        // Without forced expansion the children keep their preferred sizes, which the x positions
        // in the tests are worked from.
        group->SetChildForceExpandWidth(false);
        group->SetChildForceExpandHeight(false);
        for (const char* name : {"A", "B", "C"}) {
            auto* child = CreateRect(name, &row->GetGameObject());
            auto* le = child->GetGameObject().AddComponent<LayoutElement>();
            le->SetPreferredWidth(100);
            le->SetPreferredHeight(50);
            children.push_back(child);
            elements.push_back(le);
        }
        loose = Box(&canvas->GetGameObject(), "Loose", {700, 700, 50, 50});
        engine_.RunFrame();
    }
    // Checks after the test body that the marks missed nothing. It runs before the base class is
    // torn down, while the engine is still there.
    ~LayoutDirtyTest() override {
        EXPECT_EQ(0u, Canvas::UnmarkedSkipMisses()) << "a change the marks missed";
        Canvas::SetCheckUnmarkedSkips(false);
    }
    float X(RectTransform* rt) { return rt->WorldRect().x; }
    // The count keeps growing over the canvas's life, so tests note it first and compare the
    // difference.
    uint64_t Passes() const { return canvas->LayoutPassCount(); }

    Canvas* canvas = nullptr;
    RectTransform* row = nullptr;
    HorizontalLayoutGroup* group = nullptr;
    // Children and elements run in parallel: elements[i] is the LayoutElement on children[i], in
    // the order A, B, C.
    std::vector<RectTransform*> children;
    std::vector<LayoutElement*> elements;
    RectTransform* loose = nullptr;  // not placed by any layout group
};

TEST_F(LayoutDirtyTest, NothingChangedRunsNoPass) {
    ASSERT_FLOAT_EQ(120, X(children[1]));
    uint64_t before = Passes();
    engine_.RunFrames(5);
    // Drawing, raycasting and a forced update each need a current layout, yet none of them may run
    // a pass while nothing is marked.
    NullRenderer renderer;
    RenderSystem::DrawFrame(renderer);
    EventSystem::Current().RaycastAll({130, 30});
    Canvas::ForceUpdateCanvases();
    EXPECT_EQ(before, Passes());
    // Nor is anything gathered to compare: nothing in the tree was marked.
    const uint64_t skips = canvas->UnmarkedSkipCount();
    engine_.RunFrames(3);
    // Each frame's update that finds no mark adds 1, so three frames add 3; the loops below extend
    // the same tally to 6 and 9.
    EXPECT_EQ(skips + 3, canvas->UnmarkedSkipCount());
    // The world's objects move without marking any canvas.
    auto* walker = GameObject::Create("Walker", GetScene());
    for (int i = 0; i < 3; ++i) {
        walker->SetLocalPosition({static_cast<float>(i), 0, 0});
        engine_.RunFrame();
    }
    EXPECT_EQ(skips + 6, canvas->UnmarkedSkipCount());
    // Nor do the canvas's own nodes that no group places (a popup following a character).
    for (int i = 0; i < 3; ++i) {
        loose->SetAnchoredPosition({710.0f + static_cast<float>(i), 720});
        engine_.RunFrame();
    }
    EXPECT_EQ(skips + 9, canvas->UnmarkedSkipCount());
    EXPECT_FLOAT_EQ(712, loose->WorldRect().x);
}

// A node's moves mark its canvas from the time a group places it: moved before a group came,
// it is placed by the group's pass, and moved by hand after, it is put back by the next pass.
TEST_F(LayoutDirtyTest, ANodeMovedBeforeAndAfterAGroupPlacesIt) {
    auto* holder = Box(&canvas->GetGameObject(), "Holder", {0, 300, 400, 100});
    auto* inner = CreateRect("Inner", &holder->GetGameObject());
    // A LayoutElement by itself places nothing; the holder has no group yet.
    inner->GetGameObject().AddComponent<LayoutElement>()->SetPreferredWidth(80);
    engine_.RunFrames(2);
    const uint64_t before = Passes();
    inner->SetAnchoredPosition({50, 0});
    engine_.RunFrame();
    EXPECT_EQ(before, Passes()) << "no group places it yet";
    auto* column = holder->GetGameObject().AddComponent<HorizontalLayoutGroup>();
    column->SetChildForceExpandWidth(false);
    engine_.RunFrame();
    // Adding the group is itself one change, and the pass it causes places the node.
    EXPECT_EQ(before + 1, Passes());
    const float placedX = X(inner);
    // The holder starts at x 0 and the group has no padding set, so the earlier 50 is overwritten.
    EXPECT_FLOAT_EQ(0, placedX) << "the group put it at the holder's left edge";
    engine_.RunFrames(2);  // settled: the next update trusts the marks
    EXPECT_EQ(before + 1, Passes());
    inner->SetAnchoredPosition({90, 0});
    engine_.RunFrame();
    EXPECT_EQ(before + 2, Passes());
    EXPECT_FLOAT_EQ(placedX, X(inner)) << "the group put it back";
}

TEST_F(LayoutDirtyTest, WhatLayoutDoesNotReadRunsNoPass) {
    // Adding components and a first text can cost a pass of its own, so a frame settles that
    // before the baseline is read.
    auto* image = children[0]->GetGameObject().AddComponent<Image>();
    auto* text = children[1]->GetGameObject().AddComponent<Text>();
    text->SetText("0");
    engine_.RunFrame();
    uint64_t before = Passes();
    struct Case {
        const char* name;
        std::function<void()> change;
    };
    const Case cases[] = {
        {"scale of a child",
         [&] {
             // Scale grows the drawing but not the size that the group reads, so the neighbours
             // stay put.
             children[0]->GetGameObject().SetLocalScale({1.5f, 1.5f, 1});
         }},
        {"rotation of a child", [&] { children[1]->GetGameObject().SetRotation(30); }},
        {"colour of a graphic", [&] { image->SetColor(Color::Red()); }},
        // The cell's layout element fixes its size, whatever the text would like.
        {"text in a cell of fixed size", [&] { text->SetText("12345678"); }},
        {"position of a node no group places",
         [&] {
             loose->SetAnchoredPosition({710, 720});
         }},
    };
    // The changes pile up without being undone, and one baseline serves for all because no case
    // may add a pass.
    for (const Case& c : cases) {
        c.change();
        engine_.RunFrame();
        EXPECT_EQ(before, Passes()) << c.name;
    }
    EXPECT_FLOAT_EQ(710, loose->WorldRect().x) << "the moved node is where it was put";
}

TEST_F(LayoutDirtyTest, EachKindOfChangeRunsOnePassWithItsResult) {
    struct Case {
        const char* name;
        // Captures this rather than the objects, so it acts on the row and children rebuilt for
        // its case and not on those that existed when the table was made.
        std::function<void()> change;
        // X positions follow left padding + widths + spacings: with the first child 150 wide, the
        // second sits at 10 + 150 + 10 = 170. Aligned right, the three take 320 of 600, start at
        // 270 and put the third at 490.
        std::function<bool()> laidOut;  // what the new layout shows
    };
    const Case cases[] = {
        {"preferred width of an element", [&] { elements[0]->SetPreferredWidth(150); },
         [&] { return X(children[1]) == 170; }},
        {"spacing of the group", [&] { group->SetSpacing(20); }, [&] { return X(children[1]) == 130; }},
        {"padding of the group",
         [&] {
             // The first number is the left padding, so the first child moves from 10 to 30.
             group->SetPadding({30, 10, 10, 10});
         },
         [&] { return X(children[0]) == 30; }},
        {"alignment of the group", [&] { group->SetChildAlignment(TextAnchor::UpperRight); },
         [&] { return X(children[2]) == 490; }},
        {"size of the row",
         [&] {
             row->SetSizeDelta({800, 100});
         },
         [&] { return row->Size().x == 800 && X(children[0]) == 10; }},
        {"anchors of the row",
         [&] {
             // With the anchors stretched across the canvas, the size delta of 600 is added to the
             // canvas's width.
             row->SetAnchors({0, 0}, {1, 0});
         },
         [&] { return row->Size().x > 1000; }},
        {"a child deactivated", [&] { children[0]->GetGameObject().SetActive(false); },
         [&] { return X(children[1]) == 10; }},
        {"a layout element switched off", [&] { elements[0]->SetEnabled(false); },
         [&] { return X(children[1]) == 20; }},
        {"sibling order", [&] { children[2]->GetGameObject().SetSiblingIndex(0); },
         [&] { return X(children[2]) == 10; }},
        {"a child moved to another parent",
         [&] { children[0]->GetGameObject().SetParent(&canvas->GetGameObject()); },
         [&] { return X(children[1]) == 10; }},
        {"a new child",
         [&] {
             auto* extra = CreateRect("Extra", &row->GetGameObject());
             extra->GetGameObject().AddComponent<LayoutElement>()->SetPreferredWidth(40);
             // Moved to the front so that it pushes the others: 10 + 40 + 10 puts the first child
             // at 60.
             extra->GetGameObject().SetSiblingIndex(0);
         },
         [&] { return X(children[0]) == 60; }},
        {"a child destroyed", [&] { GameObject::Destroy(&children[0]->GetGameObject()); },
         [&] { return X(children[1]) == 10; }},
        {"a component added",
         [&] {
             auto* first = children[0]->GetGameObject().AddComponent<LayoutElement>();
             // Two elements now sit on one child; the higher priority wins, so the width is 10 and
             // not 100, and the second child lands at 10 + 10 + 10 = 30.
             first->SetLayoutPriority(2);
             first->SetPreferredWidth(10);
         },
         [&] { return X(children[1]) == 30; }},
        {"a placed child moved by hand",
         [&] {
             // The hand-set position marks the canvas, and the pass puts the child back at 120.
             children[1]->SetAnchoredPosition({300, 0});
         },
         [&] { return X(children[1]) == 120; }},
        {"the group switched off and the child moved",
         [&] {
             // With the group off nothing puts the child back, so the position set by hand
             // remains.
             group->SetEnabled(false);
             children[1]->SetAnchoredPosition({300, 0});
         },
         [&] { return X(children[1]) != 120; }},
        // An object that was never in a canvas (so its mark was never cleared) moved in.
        {"an object from outside the canvas moved in",
         [&] {
             auto* outside = GameObject::Create("Outside", GetScene());
             outside->AddComponent<RectTransform>();
             outside->AddComponent<LayoutElement>()->SetPreferredWidth(40);
             // This frame comes after the baseline was read, so it too must run no pass: the
             // object is still outside the canvas.
             engine_.RunFrame();
             outside->SetParent(&row->GetGameObject());
             outside->SetSiblingIndex(0);
         },
         [&] { return X(children[0]) == 60; }},
        {"the row's layout element component destroyed", [&] { GameObject::Destroy(elements[0]); },
         [&] { return X(children[1]) == 20; }},
    };
    for (const Case& c : cases) {
        // A fresh screen for each change.
        GameObject::Destroy(&canvas->GetGameObject());
        // Lets the old canvas go before one of the same name is built.
        engine_.RunFrame();
        children.clear();
        elements.clear();
        // Built as in the constructor, minus loose, which went with the old canvas; a case in this
        // table must not use it.
        canvas = CreateCanvas("Canvas", GetScene());
        row = Box(&canvas->GetGameObject(), "Row", {0, 0, 600, 100});
        group = row->GetGameObject().AddComponent<HorizontalLayoutGroup>();
        group->SetPadding({10, 10, 10, 10});
        group->SetSpacing(10);
        group->SetChildForceExpandWidth(false);
        group->SetChildForceExpandHeight(false);
        for (const char* name : {"A", "B", "C"}) {
            auto* child = CreateRect(name, &row->GetGameObject());
            auto* le = child->GetGameObject().AddComponent<LayoutElement>();
            le->SetPreferredWidth(100);
            le->SetPreferredHeight(50);
            children.push_back(child);
            elements.push_back(le);
        }
        engine_.RunFrame();
        // A second frame, so that the marks are settled before the baseline is taken.
        engine_.RunFrame();
        ASSERT_FLOAT_EQ(120, X(children[1])) << c.name;
        uint64_t before = Passes();

        c.change();
        engine_.RunFrame();
        EXPECT_EQ(before + 1, Passes()) << c.name;
        EXPECT_TRUE(c.laidOut()) << c.name;
        engine_.RunFrame();
        // The pass moves nodes itself; those moves must not mark the canvas for another pass.
        EXPECT_EQ(before + 1, Passes()) << c.name << ": settled after one pass";
    }
}

TEST_F(LayoutDirtyTest, TextChangesResizeAFittedLabel) {
    auto* label = CreateRect("Label", &canvas->GetGameObject());
    auto* text = label->GetGameObject().AddComponent<Text>();
    text->SetFontSize(30);
    // With wrapping on, the width could stay put and the text grow in height instead.
    text->SetWordWrapping(false);
    text->SetText("ab");
    label->GetGameObject().AddComponent<ContentSizeFitter>()->SetHorizontalFit(
        ContentSizeFitter::FitMode::PreferredSize);
    engine_.RunFrame();
    float shortWidth = label->Size().x;
    uint64_t before = Passes();
    engine_.RunFrame();
    EXPECT_EQ(before, Passes());

    text->SetText("abcdef");
    engine_.RunFrame();
    EXPECT_EQ(before + 1, Passes());
    // Three times the letters; a factor of 2 leaves room for letters of different widths.
    EXPECT_GT(label->Size().x, shortWidth * 2);

    text->SetFontSize(60);
    engine_.RunFrame();
    EXPECT_EQ(before + 2, Passes());
    text->SetText("abcdef");  // the same text: nothing to do
    engine_.RunFrame();
    EXPECT_EQ(before + 2, Passes());
}

TEST_F(LayoutDirtyTest, AnImageSizedByItsSpriteFollowsANewSprite) {
    auto* icon = CreateRect("Icon", &canvas->GetGameObject());
    auto* image = icon->GetGameObject().AddComponent<Image>();
    auto texture = Texture::Create(90, 40);
    // The preferred width comes from the sprite's rect, 40, not from the 90-wide texture.
    image->SetSprite(Sprite::Create(texture, {0, 0, 40, 40}));
    auto* fitter = icon->GetGameObject().AddComponent<ContentSizeFitter>();
    fitter->SetHorizontalFit(ContentSizeFitter::FitMode::PreferredSize);
    engine_.RunFrames(3);
    ASSERT_FLOAT_EQ(40, icon->Size().x);
    const uint64_t before = Passes();
    image->SetSprite(Sprite::Create(texture, {0, 0, 90, 40}));
    engine_.RunFrame();
    EXPECT_EQ(before + 1, Passes());
    EXPECT_FLOAT_EQ(90, icon->Size().x);
    // An override sprite takes the place of the sprite in sizing as well, giving 30 instead of 90.
    image->SetOverrideSprite(Sprite::Create(texture, {0, 0, 30, 40}));
    engine_.RunFrame();
    EXPECT_FLOAT_EQ(30, icon->Size().x);
    // Once the fitter lets go of the width, the size delta decides it.
    fitter->SetHorizontalFit(ContentSizeFitter::FitMode::Unconstrained);
    icon->SetSizeDelta({70, 40});
    engine_.RunFrame();
    EXPECT_FLOAT_EQ(70, icon->Size().x);
}

// A canvas that keeps its own sorting inside another lays out its part of the tree itself; the
// outer canvas must still see what changes there.
TEST_F(LayoutDirtyTest, ACanvasInsideAnotherLeavesBothUpToDate) {
    // The popup hangs under the row's second child, so a pass of the outer canvas moves everything
    // in the inner one.
    auto* popup = Box(&children[1]->GetGameObject(), "Popup", {0, 0, 300, 60});
    auto* inner = popup->GetGameObject().AddComponent<Canvas>();
    inner->SetOverrideSorting(true);
    auto* list = popup->GetGameObject().AddComponent<HorizontalLayoutGroup>();
    list->SetChildForceExpandWidth(false);
    std::vector<LayoutElement*> items;
    for (const char* name : {"P", "Q"}) {
        auto* item = CreateRect(name, &popup->GetGameObject());
        items.push_back(item->GetGameObject().AddComponent<LayoutElement>());
        items.back()->SetPreferredWidth(50);
    }
    engine_.RunFrames(3);
    auto* q = RectTransform::Of(&items[1]->GetGameObject());
    // Q sits right after P, which is 50 wide, as this group has no padding or spacing set.
    ASSERT_FLOAT_EQ(X(popup) + 50, X(q));
    struct Case {
        const char* name;
        std::function<void()> change;
        std::function<bool()> laidOut;
    };
    // Order matters: cases build on the earlier ones, such as the 80 set first and still expected
    // in the second, or the canvas switched off in the third.
    const Case cases[] = {
        {"an item inside the inner canvas", [&] { items[0]->SetPreferredWidth(80); },
         [&] { return X(q) == X(popup) + 80; }},
        {"the outer row around it", [&] { elements[0]->SetPreferredWidth(150); },
         [&] { return X(children[1]) == 170 && X(q) == X(popup) + 80; }},
        {"the inner canvas switched off", [&] { inner->SetEnabled(false); },
         [&] { return X(children[1]) == 170; }},
        {"an item while the inner canvas is off", [&] { items[0]->SetPreferredWidth(20); },
         [&] { return X(q) == X(popup) + 20; }},
        {"the inner canvas destroyed, then an item",
         [&] {
             GameObject::Destroy(inner);
             engine_.RunFrame();
             items[0]->SetPreferredWidth(60);
         },
         [&] { return X(q) == X(popup) + 60; }},
    };
    for (const Case& c : cases) {
        c.change();
        engine_.RunFrames(2);
        EXPECT_TRUE(c.laidOut()) << c.name;
    }
}

TEST_F(LayoutDirtyTest, AControllerOfUnknownInputsLaysOutEveryUpdate) {
    // The canvas cannot tell what this controller reads, so no update may be skipped while it is
    // there.
    auto* custom = row->GetGameObject().AddComponent<CustomController>();
    engine_.RunFrame();
    uint64_t before = Passes();
    int calls = custom->calls;
    engine_.RunFrames(3);
    EXPECT_EQ(before + 3, Passes());
    EXPECT_EQ(calls + 6, custom->calls) << "both axes each frame";
}

TEST_F(LayoutDirtyTest, ADeactivatedCanvasWaitsAndLaysOutWhenBack) {
    canvas->GetGameObject().SetActive(false);
    engine_.RunFrame();
    elements[0]->SetPreferredWidth(200);
    uint64_t before = Passes();
    engine_.RunFrame();
    // The change is remembered, but no pass is spent on a canvas that is not active.
    EXPECT_EQ(before, Passes());
    canvas->GetGameObject().SetActive(true);
    engine_.RunFrame();
    EXPECT_EQ(before + 1, Passes());
    // 10 + 200 + 10 = 220: the width set while inactive is taken up by the first pass.
    EXPECT_FLOAT_EQ(220, X(children[1]));
}

TEST_F(LayoutDirtyTest, SetLayoutDirtyForcesOnePass) {
    uint64_t before = Passes();
    canvas->SetLayoutDirty();
    // The pass clears the request, so the second frame adds nothing.
    engine_.RunFrames(2);
    EXPECT_EQ(before + 1, Passes());
}

TEST_F(LayoutDirtyTest, AChangeAfterAFrameIsDrawnAtItsNewPlace) {
    OffscreenRenderer renderer;
    // The image takes the child's box, x 10 to 110, and is the one coloured thing in the row, so a
    // red pixel marks where the child was drawn.
    auto* image = children[0]->GetGameObject().AddComponent<Image>();
    image->SetColor(Color::Red());
    engine_.RunFrame();
    RenderSystem::DrawFrame(renderer);
    // Render coordinates: y down from the top of the 1920-high design screen.
    auto at = [&](float x, float yUp) {
        return renderer.ReadPixel(static_cast<int>(x), static_cast<int>(kDesignHeight - yUp));
    };
    EXPECT_EQ(Color::Red(), at(60, 65));
    EXPECT_NE(Color::Red(), at(200, 65));

    elements[0]->SetPreferredWidth(300);
    engine_.RunFrame();
    RenderSystem::DrawFrame(renderer);
    // At 300 wide the child reaches from 10 to 310: 200 and 300 lie inside, 320 outside.
    EXPECT_EQ(Color::Red(), at(200, 65));
    EXPECT_EQ(Color::Red(), at(300, 65));
    EXPECT_NE(Color::Red(), at(320, 65));
}

}  // namespace
