/*
 * Draws small scenes through RenderSystem::DrawFrame and reads single pixels back, so that layout,
 * blending, masking, sorting and text are judged by the picture itself. The fixture holds an
 * engine, whose active scene the tests fill, and the offscreen renderer that takes the frame. A
 * test builds its objects, draws once and only then compares pixels. Canvas tests give positions
 * with y up and have them flipped, while the world test lets the camera do the mapping.
 */
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SdlRenderer.h"
#include "engine/render/SortingLayer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

using namespace engine;
using namespace engine::ui;

namespace {

// Alpha is not compared. The default tolerance is about 5 steps of an 8-bit channel (0.02 * 255 =
// 5.1), which leaves room for rounding.
void ExpectColor(Color expected, Color actual, const std::string& where, float tolerance = 0.02f) {
    EXPECT_NEAR(expected.r, actual.r, tolerance) << where;
    EXPECT_NEAR(expected.g, actual.g, tolerance) << where;
    EXPECT_NEAR(expected.b, actual.b, tolerance) << where;
}

class OffscreenRenderTest : public ::testing::Test {
protected:
    Scene& GetScene() { return engine_.Scenes().ActiveScene(); }
    // An image at a rectangle of the design screen (x, y from the bottom-left).
    Image* Fill(GameObject* parent, const std::string& name, Rect r, Color c) {
        auto* rt = CreateRect(name, parent);
        // With anchors and pivot at zero, the anchored position runs from the parent's bottom-left
        // corner to this rectangle's own. Under a parent other than the canvas root, r is relative
        // to that parent.
        rt->SetAnchors({0, 0}, {0, 0});
        rt->SetPivot({0, 0});
        rt->SetSizeDelta({r.width, r.height});
        rt->SetAnchoredPosition({r.x, r.y});
        auto* image = rt->GetGameObject().AddComponent<Image>();
        image->SetColor(c);
        return image;
    }
    // Render coordinates (y down) of a screen point (y up).
    Color At(float x, float yUp) {
        // A yUp of 0 would give row kDesignHeight, one past the last row, so probes must lie above
        // 0.
        return renderer_.ReadPixel(static_cast<int>(x), static_cast<int>(kDesignHeight - yUp));
    }

    Engine engine_;
    OffscreenRenderer renderer_;
};

TEST_F(OffscreenRenderTest, CanvasImagesLandWhereTheirRectsAre) {
    Canvas* canvas = CreateCanvas("Canvas", GetScene());
    GameObject* root = &canvas->GetGameObject();
    Fill(root, "Red", {100, 100, 200, 200}, Color::Red());
    // Overlaps red from 250 to 300 on both axes and comes later among the siblings, so the probe
    // at (275, 275) must be blue.
    Fill(root, "Blue", {250, 250, 200, 200}, Color::Blue());
    auto* faded = Fill(root, "Faded", {600, 100, 200, 200}, Color::Green());
    faded->GetGameObject().AddComponent<CanvasGroup>()->SetAlpha(0.5f);
    auto* rounded = Fill(root, "Rounded", {600, 1000, 300, 300}, Color::Black());
    // The corner arc is centred at (660, 1060). The probe at (602, 1002) is 58 off on each axis,
    // about 82 in all, which is beyond the radius of 60 though inside the rectangle.
    rounded->SetCornerRadius(60);
    auto* bar = Fill(root, "Bar", {100, 1500, 400, 50}, Color::Red());
    bar->SetType(ImageType::Filled);
    bar->SetFillMethod(FillMethod::Horizontal);
    // A quarter of 400 paints x from 100 to 200, so 150 is inside the bar and 300 is not.
    bar->SetFillAmount(0.25f);

    RenderSystem::DrawFrame(renderer_);
    Color background = RenderSystem::DefaultBackground();
    ExpectColor(Color::Red(), At(150, 150), "red square");
    ExpectColor(Color::Blue(), At(275, 275), "blue drawn over red");
    ExpectColor(Color::Blue(), At(400, 400), "blue alone");
    ExpectColor(background, At(50, 50), "background");
    ExpectColor(Color::Lerp(background, Color::Green(), 0.5f), At(700, 200), "half alpha", 0.03f);
    ExpectColor(Color::Black(), At(750, 1150), "rounded centre");
    ExpectColor(background, At(602, 1002), "rounded corner cut away");
    ExpectColor(Color::Red(), At(150, 1525), "bar filled part");
    ExpectColor(background, At(300, 1525), "bar empty part");
}

TEST_F(OffscreenRenderTest, WritesAPngOfTheDesignSize) {
    Canvas* canvas = CreateCanvas("Canvas", GetScene());
    Fill(&canvas->GetGameObject(), "Red", {0, 0, 1080, 960}, Color::Red());
    RenderSystem::DrawFrame(renderer_);
    // Named after the process: the normal and sanitizer runs may draw at the same time.
    auto path = std::filesystem::temp_directory_path() /
                ("petshop_render_test_" + std::to_string(::getpid()) + ".png");
    ASSERT_TRUE(renderer_.SavePng(path.string()));
    SDL_Surface* loaded = IMG_Load(path.string().c_str());
    // Fatal, because the next lines dereference the surface.
    ASSERT_NE(nullptr, loaded);
    EXPECT_EQ(kDesignWidth, loaded->w);
    EXPECT_EQ(kDesignHeight, loaded->h);
    SDL_FreeSurface(loaded);
    std::filesystem::remove(path);
    EXPECT_FALSE(renderer_.SavePng("/nonexistent-folder/x.png"));
}

TEST_F(OffscreenRenderTest, MaskClipsAndHiddenSubtreesDrawNothing) {
    Canvas* canvas = CreateCanvas("Canvas", GetScene());
    auto* viewport = Fill(&canvas->GetGameObject(), "Viewport", {100, 100, 200, 200}, Color::Blue());
    viewport->GetGameObject().AddComponent<Mask>()->SetShowMaskGraphic(false);
    auto* content = CreateRect("Content", &viewport->GetGameObject());
    content->SetAnchors({0, 0}, {0, 0});
    content->SetPivot({0, 0});
    // The content reaches from 100 to 900 on both axes, so (500, 500) is background only because
    // the 200-wide mask clips it.
    content->SetSizeDelta({800, 800});
    content->GetGameObject().AddComponent<Image>()->SetColor(Color::Red());
    // The content's unclipped area covers this image too, so its probe needs both the clipping and
    // the inactive state to hold.
    Fill(&canvas->GetGameObject(), "Hidden", {600, 600, 100, 100}, Color::Red())
        ->GetGameObject()
        .SetActive(false);

    RenderSystem::DrawFrame(renderer_);
    Color background = RenderSystem::DefaultBackground();
    ExpectColor(Color::Red(), At(150, 150), "content inside the mask");
    ExpectColor(background, At(500, 500), "content clipped");
    ExpectColor(background, At(650, 650), "inactive image");
}

TEST_F(OffscreenRenderTest, WorldSpritesSortByLayerAndOrderThroughTheCamera) {
    // The list runs from back to front and is static state, so the test ends by setting a
    // single-layer list again.
    SortingLayer::SetLayers({"Background", "Default", "Characters"});
    GameObject* cam = GameObject::Create("Camera", GetScene());
    auto* camera = cam->AddComponent<Camera>();
    camera->SetOrthographicSize(5);
    camera->SetBackgroundColor(Color::White());

    auto square = [&](const std::string& name, Vector3 pos, Color c, const std::string& layer, int order) {
        GameObject* go = GameObject::Create(name, GetScene());
        go->SetPosition(pos);
        auto* r = go->AddComponent<SpriteRenderer>();
        r->SetColor(c);
        r->SetSortingLayerName(layer);
        r->SetSortingOrder(order);
        return r;
    };
    // Red is created first and has the lower order, so only its layer can put it on top. The green
    // and black pair also creates the winner first, which rules out creation order.
    square("Front", {0, 0, 0}, Color::Red(), "Characters", -5);
    square("Back", {0, 0, 0}, Color::Blue(), "Background", 100);
    square("OrderHigh", {2, 0, 0}, Color::Green(), "Default", 2);
    square("OrderLow", {2, 0, 0}, Color::Black(), "Default", 1);
    auto* circle = square("Circle", {-1, -2, 0}, Color::Blue(), "Default", 0);
    circle->SetShape(SpriteShape::Circle);
    // Radius 1 around (-1, -2). The probe at (-1.9, -2.9) is about 1.27 from the centre, so a
    // square would cover it and a circle does not.
    circle->SetSize({2, 2});

    RenderSystem::DrawFrame(renderer_);
    auto px = [&](Vector2 world) {
        // Already y-down render coordinates, so At and its flip are not used.
        Vector2 r = camera->WorldToRender(world);
        return renderer_.ReadPixel(static_cast<int>(r.x), static_cast<int>(r.y));
    };
    ExpectColor(Color::Red(), px({0, 0}), "higher layer wins over order");
    ExpectColor(Color::Green(), px({2, 0}), "higher order in the same layer");
    ExpectColor(Color::Blue(), px({-1, -2}), "circle centre");
    ExpectColor(Color::White(), px({-1.9f, -2.9f}), "outside the circle, inside its box");
    ExpectColor(Color::White(), px({1, 4}), "background colour of the camera");
    SortingLayer::SetLayers({"Default"});
}

TEST_F(OffscreenRenderTest, TextDrawsGlyphsInItsColour) {
    Canvas* canvas = CreateCanvas("Canvas", GetScene());
    auto* rt = CreateRect("Label", &canvas->GetGameObject());
    rt->SetSizeDelta({1000, 400});
    auto* text = rt->GetGameObject().AddComponent<Text>();
    text->SetFontSize(200);
    text->SetColor(Color::Red());
    text->SetAlignment(TextAnchor::MiddleCenter);
    text->SetText("\xE2\x96\x88\xE2\x96\x88");  // two full blocks
    RenderSystem::DrawFrame(renderer_);
    ExpectColor(Color::Red(), At(540, 960), "inside a block glyph", 0.05f);
    EXPECT_GT(renderer_.DrawCalls(), 0);
}

TEST(NullRenderer, AcceptsAFrameAndDrawsNothing) {
    Engine engine;
    Canvas* canvas = CreateCanvas("Canvas", engine.Scenes().ActiveScene());
    auto* rt = CreateRect("Image", &canvas->GetGameObject());
    rt->GetGameObject().AddComponent<Image>();
    NullRenderer renderer;
    RenderSystem::DrawFrame(renderer);
    EXPECT_FALSE(renderer.DrawsPixels());
    // The image is still submitted and counted, though no pixel exists.
    EXPECT_EQ(1, renderer.DrawCalls());
}

}  // namespace
