// A running level of each pet shop drawn offscreen, as a player would see it: every station and
// worker is drawn where a tap finds it, their pictures do not run into each other, and the image
// is written for a person to look at (PETSHOP_SCENE_IMAGES names the folder; the temporary
// folder by default).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/physics2d/Collider2D.h"
#include "engine/render/Camera.h"
#include "engine/render/EmojiSprites.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SdlRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "game/level/scene/LevelSceneWorld.h"
#include "level/content/ShopContent.h"
#include "level/scene/LevelSceneBuilder.h"

namespace {

using namespace level_scene_test;
using Scene::LevelSceneBuilder;
using Scene::TappableKind;

std::filesystem::path ImageFolder() {
    if (const char* folder = std::getenv("PETSHOP_SCENE_IMAGES"); folder && *folder) return folder;
    return std::filesystem::temp_directory_path();
}

// The screen rectangle (design pixels, y up) of everything drawn on an object and below it.
engine::Rect ScreenBounds(const engine::GameObject& object, const engine::Camera& camera) {
    std::vector<engine::SpriteRenderer*> renderers;
    object.GetComponentsInChildren<engine::SpriteRenderer>(renderers);
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    for (auto* r : renderers) {
        auto b = r->Bounds();
        auto a = camera.WorldToScreenPoint({b.x, b.y, 0});
        auto c = camera.WorldToScreenPoint({b.x + b.width, b.y + b.height, 0});
        x0 = std::min(x0, a.x), y0 = std::min(y0, a.y), x1 = std::max(x1, c.x), y1 = std::max(y1, c.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

bool Overlap(const engine::Rect& a, const engine::Rect& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

using LevelSceneImage = LevelSceneWorld;

TEST_F(LevelSceneImage, EachShopDrawsItsStationsAndWorkersLegibly) {
    engine::EmojiSprites::RegisterAll();
    for (int shopId = 1; shopId <= 2; ++shopId) {
        const auto key = Content::PetShopContent::BundleName(shopId);
        SCOPED_TRACE(key);
        auto level = LevelSceneBuilder::Build(key, engine_.Scenes().ActiveScene());
        engine_.RunFrames(2);
        ASSERT_FALSE(level->BeginLevel(0)->IsFailed());
        engine_.RunFrames(300);  // half a minute: clients queue, pets are checked in

        engine::OffscreenRenderer renderer;
        engine::RenderSystem::DrawFrame(renderer);
        const auto file = ImageFolder() / ("level-scene-" + key + ".png");
        EXPECT_TRUE(renderer.SavePng(file.string()));
        std::printf("level scene image: %s\n", file.string().c_str());

        const auto background = renderer.ReadPixel(2, 2);
        std::vector<std::pair<std::string, engine::Rect>> drawn;
        for (const auto& t : level->Tappables()) {
            if (t.Kind != TappableKind::Station && t.Kind != TappableKind::Worker) continue;
            SCOPED_TRACE(t.Name);
            ASSERT_TRUE(t.OnScreen);
            // Something other than the wall is drawn where a tap on it lands.
            auto pixel = renderer.ReadPixel(static_cast<int>(t.ScreenPoint.x),
                                            engine::kDesignHeight - 1 - static_cast<int>(t.ScreenPoint.y));
            EXPECT_FALSE(pixel.r == background.r && pixel.g == background.g && pixel.b == background.b);
            if (t.Kind == TappableKind::Station)
                drawn.emplace_back(t.Name, ScreenBounds(*t.Object, *level->Camera()));
        }
        // A client is drawn as tall as the area a tap on it lands in (and so taller than the pet
        // in its arms), not as a small figure at the foot of it.
        int clients = 0;
        for (const auto& t : level->Tappables(TappableKind::Client)) {
            SCOPED_TRACE(t.Name);
            auto* figure = t.Object->Find("ClientModel");
            auto* area = t.Object->GetComponent<engine::Collider2D>();
            ASSERT_TRUE(figure && area);
            const auto box = area->Bounds();
            const float areaHeight = level->Camera()->WorldToScreenPoint({box.x, box.y + box.height, 0}).y -
                                     level->Camera()->WorldToScreenPoint({box.x, box.y, 0}).y;
            EXPECT_GE(ScreenBounds(*figure, *level->Camera()).height, 0.8f * areaHeight);
            ++clients;
        }
        EXPECT_GT(clients, 0);
        // Stations stand apart: no picture runs into another one.
        for (size_t i = 0; i < drawn.size(); ++i)
            for (size_t j = i + 1; j < drawn.size(); ++j)
                EXPECT_FALSE(Overlap(drawn[i].second, drawn[j].second))
                    << drawn[i].first << " / " << drawn[j].first;
        level->TearDown();
        engine_.RunFrames(1);
    }
}

}  // namespace
