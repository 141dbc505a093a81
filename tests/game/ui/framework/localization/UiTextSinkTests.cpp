/*
 * Checks that the sink found on an object passes text through to the engine's text component, and
 * that an object without a text or image component gives a null sink. Looking a sink up may add it
 * to the object, so a second lookup must return the same pointer.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "ui/framework/localization/UiTextSink.h"

using namespace Voredude::Localization;

TEST(UiTextSink, LabelsReachTheEngineTextAndObjectsWithoutOneGetNoSink) {
    engine::Engine engine;
    auto* label = engine::ui::CreateRect("Label", nullptr);
    auto* text = label->GetGameObject().AddComponent<engine::ui::Text>();
    ITextSink* sink = FindTextSink(label->GetGameObject());
    ASSERT_NE(sink, nullptr);
    EXPECT_EQ(FindTextSink(label->GetGameObject()), sink);  // added once
    sink->SetText("Play");
    EXPECT_EQ(text->GetText(), "Play");
    EXPECT_EQ(sink->GetText(), "Play");

    auto* bare = engine::GameObject::Create("Bare");
    EXPECT_EQ(FindTextSink(*bare), nullptr);
    EXPECT_EQ(FindImageSink(*bare), nullptr);

    auto* icon = engine::ui::CreateRect("Icon", nullptr);
    icon->GetGameObject().AddComponent<engine::ui::Image>();
    IImageSink* image = FindImageSink(icon->GetGameObject());
    ASSERT_NE(image, nullptr);
    // A path that climbs out of the resources and a name that matches nothing both give false.
    EXPECT_FALSE(image->TrySetSpriteFromResources("../outside"));
    EXPECT_FALSE(image->TrySetSpriteFromResources("no-such-sprite"));
}
