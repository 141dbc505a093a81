/*
 * These tests check how sorting overrides and safe-area anchoring change and restore what is
 * drawn. The sorting tests push a layer and an order through a group to a sprite and a canvas,
 * then reset them. The anchor tests set the static screen state first, add the component, and run
 * engine frames to see when its anchors are recalculated. Because that screen state is shared, it
 * is reset after each anchor test.
 */
#include <gtest/gtest.h>

#include "core/display/SafeAreaAnchor.h"
#include "core/display/ScreenSafeArea.h"
#include "core/display/SortingOverride.h"
#include "core/display/SortingOverrideGroup.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

using namespace Voredude::Utilities;
using namespace Voredude::Utilities::Sorting;

TEST(SortingOverrides, ResetRestoresTheValuesBeforeTheFirstOverride) {
    engine::Engine engine;
    auto* view = engine::GameObject::Create("PetView");
    auto* body = engine::GameObject::Create("Body", view);
    auto* sprite = body->AddComponent<engine::SpriteRenderer>();
    sprite->SetSortingOrder(3);
    auto* bodyOverride = body->AddComponent<SpriteRendererSortingOverride>();
    auto* label = engine::GameObject::Create("Label", view);
    auto* canvas = label->AddComponent<engine::ui::Canvas>();
    canvas->SetSortingLayerName("UI");
    canvas->SetSortingOrder(7);
    auto* labelOverride = label->AddComponent<CanvasSortingOverride>();

    auto* group = view->AddComponent<SortingOverrideGroup>();
    // The test fills the group's list itself, and the sprite and canvas parts receive what the
    // group is told through it.
    group->sorted = {bodyOverride, labelOverride};
    // Two overrides in a row matter here. If the second call saved the current values again, the
    // reset below would give Elevator and 10 instead of Default and 3 for the sprite, or UI and 7
    // for the canvas.
    group->SetSortingOverride("Elevator", 10);
    group->SetSortingOverride("Back", 20);
    EXPECT_EQ(sprite->SortingLayerName(), "Back");
    EXPECT_EQ(sprite->SortingOrder(), 20);
    EXPECT_EQ(canvas->SortingLayerName(), "Back");
    EXPECT_EQ(canvas->SortingOrder(), 20);

    group->ResetSortingOverride();
    EXPECT_EQ(sprite->SortingLayerName(), "Default");
    EXPECT_EQ(sprite->SortingOrder(), 3);
    EXPECT_EQ(canvas->SortingLayerName(), "UI");
    EXPECT_EQ(canvas->SortingOrder(), 7);
    EXPECT_EQ(group->LayerOverride(), "Back");  // the last override stays recorded
    EXPECT_EQ(group->OrderOverride(), 20);
}

TEST(SortingOverrides, APartWithoutItsTargetIsReported) {
    engine::Engine engine;
    auto* object = engine::GameObject::Create("Loose");
    auto* part = object->AddComponent<SortingGroupOverride>();
    engine::LogCapture log;
    // The object has no SortingGroup, so both calls must log an error and return instead of
    // failing on the absent target.
    part->SetSortingOverride("Back", 1);
    part->ResetSortingOverride();
    EXPECT_TRUE(
        log.Contains(engine::LogLevel::Error, "SortingGroupOverride needs a SortingGroup on its object"));
}

class SafeAreaAnchorTest : public ::testing::Test {
protected:
    // The safe area is static and outlives the fixture, so a portrait setup left behind would
    // break the test that expects the desktop default.
    void TearDown() override { ScreenSafeArea::Reset(); }
    engine::Engine engine;
};

TEST_F(SafeAreaAnchorTest, DesktopDefaultIsTheWholeScreen) {
    auto* rect = engine::ui::CreateRect("Panel", nullptr);
    auto* panelObject = &rect->GetGameObject();
    // Starting from anchors that differ from the full screen proves that adding the component
    // overwrites them at once, without a frame being run.
    rect->SetAnchors({0.2f, 0.2f}, {0.5f, 0.5f});
    panelObject->AddComponent<SafeAreaAnchor>();
    EXPECT_EQ(rect->AnchorMin(), engine::Vector2(0, 0));
    EXPECT_EQ(rect->AnchorMax(), engine::Vector2(1, 1));
}

TEST_F(SafeAreaAnchorTest, AnchorsFollowTheSafeAreaOnOrientationChangesOnly) {
    ScreenSafeArea::Configure(1080, 2340, ScreenOrientation::Portrait);
    ScreenSafeArea::SetSafeArea({0, 80, 1080, 2260});
    auto* rect = engine::ui::CreateRect("Panel", nullptr);
    rect->GetGameObject().AddComponent<SafeAreaAnchor>();
    EXPECT_FLOAT_EQ(rect->AnchorMin().x, 0);
    // The lower edge is 80 / 2340 = 0.0342, and the upper edge is (80 + 2260) / 2340 = 1.
    EXPECT_NEAR(rect->AnchorMin().y, 0.0342f, 1e-4f);
    EXPECT_FLOAT_EQ(rect->AnchorMax().x, 1);
    EXPECT_FLOAT_EQ(rect->AnchorMax().y, 1);

    // A new safe area alone is not followed.
    ScreenSafeArea::SetSafeArea({0, 0, 1080, 2340});
    engine.RunFrame();
    EXPECT_NEAR(rect->AnchorMin().y, 0.0342f, 1e-4f);

    // Turning the device re-anchors in the next frame.
    ScreenSafeArea::Configure(2340, 1080, ScreenOrientation::LandscapeLeft);
    // The new area is set before the frame runs, because the anchors are taken when the
    // orientation change is noticed and a later area change alone would not be followed.
    ScreenSafeArea::SetSafeArea({80, 0, 2180, 1080});
    engine.RunFrame();
    EXPECT_NEAR(rect->AnchorMin().x, 80.0f / 2340, 1e-5f);
    EXPECT_NEAR(rect->AnchorMax().x, 2260.0f / 2340, 1e-5f);
    EXPECT_FLOAT_EQ(rect->AnchorMin().y, 0);
    EXPECT_FLOAT_EQ(rect->AnchorMax().y, 1);
}
