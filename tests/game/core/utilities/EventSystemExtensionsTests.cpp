/*
 * Lays out a canvas with a large tagged box, a smaller tagged box over it and an untagged box
 * nested in the smaller one, then asks the current event system what lies under chosen points. The
 * expectations depend on that layout, so moving a box changes which objects each point hits.
 */
#include <gtest/gtest.h>

#include <vector>

#include "core/utilities/EventSystemExtensions.h"
#include "engine/ui/UiTestScene.h"

using Voredude::Utilities::EventSystemExtensions;

namespace {

struct Tag : engine::Behaviour {};

class EventSystemExtensionsTest : public uitest::UiTest {};

TEST_F(EventSystemExtensionsTest, HitTestsFindOnlyComponentsOnTheObjectsHit) {
    auto* canvas = engine::ui::CreateCanvas("Canvas", GetScene());
    auto* back = ImageBox(&canvas->GetGameObject(), "Back", {0, 0, 500, 500});
    back->GetGameObject().AddComponent<Tag>();
    auto* front = ImageBox(&canvas->GetGameObject(), "Front", {100, 100, 100, 100});
    auto* frontTag = front->GetGameObject().AddComponent<Tag>();
    auto* child = ImageBox(&front->GetGameObject(), "Untagged", {0, 0, 50, 50});
    (void)child;
    auto& events = engine::ui::EventSystem::Current();

    EXPECT_TRUE(EventSystemExtensions::IsOverUI(events, {120, 120}));
    EXPECT_FALSE(EventSystemExtensions::IsOverUI(events, {900, 900}));

    std::vector<Tag*> found;
    EventSystemExtensions::FindComponentsInUI(events, {150, 150}, found);  // front and back, top-most first
    ASSERT_EQ(found.size(), 2u);
    EXPECT_EQ(found[0], frontTag);

    found.clear();
    // The child is hit as well but adds no entry, and it does not hide the two tagged boxes
    // beneath it.
    EventSystemExtensions::FindComponentsInUI(events, {110, 110}, found);  // the untagged child is on top
    EXPECT_EQ(found.size(), 2u);
}

}  // namespace
