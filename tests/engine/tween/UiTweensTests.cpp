/*
 * Starts the UI tween helpers on real components and compares the driven property with hand-worked
 * values half way and at the end. The fixture puts a CanvasGroup and an Image on one panel, with a
 * Text on a child, and a table pairs a start function with a read function for each case. Time
 * moves only when a test runs frames, so the order is reset, start, run, read. Later tests cover
 * killing by target, destroying the target and null components.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/core/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/tween/UiTweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

using namespace engine;
using namespace engine::tween;
using namespace engine::ui;

namespace {

// The values a tween read back as four numbers, so one table covers every property.
struct Reading {
    // Numbers left out of a braced list stay 0, so a one-value property such as {0.5f} compares 0
    // with 0 in the other three.
    float a = 0, b = 0, c = 0, d = 0;
};

void ExpectNear(Reading expected, Reading actual, const std::string& what) {
    EXPECT_NEAR(expected.a, actual.a, 1e-4f) << what;
    EXPECT_NEAR(expected.b, actual.b, 1e-4f) << what;
    EXPECT_NEAR(expected.c, actual.c, 1e-4f) << what;
    EXPECT_NEAR(expected.d, actual.d, 1e-4f) << what;
}

class UiTweensTest : public ::testing::Test {
protected:
    UiTweensTest() {
        rect = CreateRect("Panel", engine_.Scenes().ActiveScene());
        group = rect->GetGameObject().AddComponent<CanvasGroup>();
        image = rect->GetGameObject().AddComponent<Image>();
        image->SetType(ImageType::Filled);
        label = CreateRect("Label", &rect->GetGameObject())->GetGameObject().AddComponent<Text>();
        Reset();
    }
    // Restores the start values that the table's numbers are worked from. The helpers are given
    // just an end value, so a value left over from an earlier case would shift the half-way
    // reading.
    void Reset() {
        rect->SetAnchoredPosition({10, 20});
        rect->SetSizeDelta({100, 50});
        group->SetAlpha(1);
        image->SetColor({1, 0.5f, 0, 1});
        image->SetFillAmount(0.2f);
        label->SetColor({0, 0, 1, 0.8f});
    }

    // Frames of 0.25 s make a one-second tween last four, so two frames land exactly on the
    // middle.
    Engine engine_{EngineConfig{.fixedDeltaTime = 0.25f}};
    RectTransform* rect = nullptr;
    CanvasGroup* group = nullptr;
    Image* image = nullptr;
    Text* label = nullptr;
};

TEST_F(UiTweensTest, EachHelperMovesItsProperty) {
    auto colour = [](Color c) { return Reading{c.r, c.g, c.b, c.a}; };
    struct Case {
        const char* name;
        // A function rather than a ready tween, because it must run after Reset has put the start
        // value in place.
        std::function<Tween()> start;
        std::function<Reading()> read;
        Reading half, end;
    };
    const Case cases[] = {
        {"canvas group alpha",
         [&] { return Fade(group, 0, 1); },
         [&] { return Reading{group->Alpha()}; },
         {0.5f},
         {0}},
        {"image alpha only",
         [&] { return Fade(image, 0, 1); },
         [&] { return colour(image->GetColor()); },
         {1, 0.5f, 0, 0.5f},
         {1, 0.5f, 0, 0}},
        {"text alpha only",
         [&] { return Fade(label, 0.4f, 1); },
         [&] { return colour(label->GetColor()); },
         {0, 0, 1, 0.6f},
         {0, 0, 1, 0.4f}},
        {"image colour",
         [&] {
             // Alpha travels with the other channels: from {1, 0.5, 0, 1} the middle is {0.5,
             // 0.75, 0.5, 0.5}.
             return ColorTo(image, {0, 1, 1, 0}, 1);
         },
         [&] { return colour(image->GetColor()); },
         {0.5f, 0.75f, 0.5f, 0.5f},
         {0, 1, 1, 0}},
        {"fill amount",
         [&] { return FillAmount(image, 1, 1); },
         [&] { return Reading{image->FillAmount()}; },
         {0.6f},
         {1}},
        {"anchored position",
         [&] {
             return AnchorPos(rect, {30, -20}, 1);
         },
         [&] {
             return Reading{rect->AnchoredPosition().x, rect->AnchoredPosition().y};
         },
         {20, 0},
         {30, -20}},
        {"anchored x",
         [&] { return AnchorPosX(rect, 50, 1); },
         [&] {
             // Both axes are read so that a change to y, which must stay 20, would show up.
             return Reading{rect->AnchoredPosition().x, rect->AnchoredPosition().y};
         },
         {30, 20},
         {50, 20}},
        {"anchored y",
         [&] { return AnchorPosY(rect, 0, 1); },
         [&] {
             return Reading{rect->AnchoredPosition().x, rect->AnchoredPosition().y};
         },
         {10, 10},
         {10, 0}},
        {"size delta",
         [&] {
             return SizeDelta(rect, {200, 150}, 1);
         },
         [&] {
             return Reading{rect->SizeDelta().x, rect->SizeDelta().y};
         },
         {150, 100},
         {200, 150}},
    };
    for (const Case& c : cases) {
        Reset();
        Tween t = c.start();
        // The half values are plain averages, which holds for linear easing; it has to be set
        // before the first frame runs.
        t.SetEase(Ease::Linear);
        engine_.RunFrames(2);
        ExpectNear(c.half, c.read(), std::string(c.name) + " half way");
        engine_.RunFrames(2);
        ExpectNear(c.end, c.read(), std::string(c.name) + " at the end");
        EXPECT_FALSE(t.IsActive()) << c.name;
    }
}

TEST_F(UiTweensTest, TheComponentIsTheTargetAndItsDestructionEndsTheTween) {
    Tween fade = Fade(group, 0, 1);
    Tween fill = FillAmount(image, 1, 1);
    EXPECT_EQ(static_cast<const void*>(group), fade.Target());
    // The count is 1 although the panel also carries the filling image: the match is on the
    // component, not on its GameObject.
    EXPECT_EQ(1, KillByTarget(static_cast<const Object*>(group)));
    EXPECT_FALSE(fade.IsActive());
    EXPECT_TRUE(fill.IsActive());

    engine_.RunFrame();
    // Read before the destruction, since the image must not be touched afterwards.
    float filled = image->FillAmount();
    GameObject::Destroy(&rect->GetGameObject());
    engine_.RunFrame();
    EXPECT_FALSE(fill.IsActive());
    EXPECT_GT(filled, 0.2f);
}

TEST_F(UiTweensTest, NoComponentGivesAnEmptyHandle) {
    // The casts pick an overload; a bare nullptr would fit both pointer types and not compile.
    EXPECT_EQ(nullptr, Fade(static_cast<CanvasGroup*>(nullptr), 0, 1).Core());
    EXPECT_EQ(nullptr, Fade(static_cast<Graphic*>(nullptr), 0, 1).Core());
    EXPECT_EQ(nullptr, ColorTo(nullptr, Color::Red(), 1).Core());
    EXPECT_EQ(nullptr, FillAmount(nullptr, 1, 1).Core());
    EXPECT_EQ(nullptr, AnchorPos(nullptr, {}, 1).Core());
    EXPECT_EQ(nullptr, SizeDelta(nullptr, {}, 1).Core());
}

}  // namespace
