// The window skips drawing a frame whose fingerprint equals the one shown, so the fingerprint
// must change with anything that changes the pixels, and only then.
#include <gtest/gtest.h>

#include <functional>

#include "engine/core/Engine.h"
#include "engine/render/FingerprintRenderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Texture.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

using namespace engine;
using namespace engine::ui;

namespace {

// A small scene, one coloured panel and one label, drawn into a renderer that is asked only for
// its fingerprint. The tests compare these numbers between frames and never look at pixels.
class FingerprintRendererTest : public ::testing::Test {
protected:
    FingerprintRendererTest() {
        canvas_ = CreateCanvas("Canvas", engine_.Scenes().ActiveScene(), 0);
        auto* rt = CreateRect("Panel", &canvas_->GetGameObject());
        rt->SetSizeDelta({400, 200});
        image_ = rt->GetGameObject().AddComponent<Image>();
        image_->SetColor({0.2f, 0.4f, 0.6f, 1});
        auto* label = CreateRect("Label", &canvas_->GetGameObject());
        label->SetSizeDelta({600, 100});
        text_ = label->GetGameObject().AddComponent<Text>();
        text_->SetText("Play");
    }
    // Draws the scene anew on every call, so two calls in a row compare two separate frames rather
    // than reading one result twice.
    uint64_t Frame() {
        RenderSystem::DrawFrame(renderer_);
        return renderer_.Fingerprint();
    }

    // Declared first, so it is built before the constructor body asks it for the active scene, and
    // destroyed after the renderer.
    Engine engine_;
    FingerprintRenderer renderer_;
    Canvas* canvas_ = nullptr;
    Image* image_ = nullptr;
    Text* text_ = nullptr;
};

TEST_F(FingerprintRendererTest, ChangesWithWhatIsDrawnAndOnlyThen) {
    // New glyphs change the glyph page (and so the fingerprint): let it hold both texts first.
    text_->SetText("Pause");
    // Setting the text is not enough: the frame must be drawn for its glyphs to reach the page.
    // The result is dropped, since the baseline is taken only once both words have been drawn.
    Frame();
    text_->SetText("Play");
    const uint64_t still = Frame();
    EXPECT_EQ(still, Frame()) << "an unchanged screen";

    struct Case {
        const char* what;
        // Each undo must restore exactly what the baseline was drawn with, because the next case
        // is compared with that same baseline.
        std::function<void()> change, undo;
    };
    const Case cases[] = {
        {"colour",
         [&] {
             image_->SetColor({0.2f, 0.4f, 0.7f, 1});
         },
         [&] {
             image_->SetColor({0.2f, 0.4f, 0.6f, 1});
         }},
        {"text", [&] { text_->SetText("Pause"); }, [&] { text_->SetText("Play"); }},
        {"position",
         [&] {
             image_->GetGameObject().GetComponent<RectTransform>()->SetAnchoredPosition({3, 0});
         },
         [&] {
             // The constructor sets no position, so this relies on the panel starting at (0, 0).
             image_->GetGameObject().GetComponent<RectTransform>()->SetAnchoredPosition({0, 0});
         }},
        {"hidden", [&] { image_->GetGameObject().SetActive(false); },
         [&] { image_->GetGameObject().SetActive(true); }},
    };
    for (const Case& c : cases) {
        c.change();
        EXPECT_NE(still, Frame()) << c.what;
        c.undo();
        EXPECT_EQ(still, Frame()) << c.what << " undone";
    }
}

// The scene is bypassed here: the same texture object, corners and colours are drawn twice, with
// one of the sixteen pixels changed in between. The fingerprint must therefore follow the
// texture's contents and not just its identity.
TEST_F(FingerprintRendererTest, NewPixelsOfTheSameTextureCount) {
    auto texture = Texture::Create(4, 4, Color::White());
    const Vector2 corners[4] = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};
    const Vector2 uvs[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    auto draw = [&] {
        renderer_.BeginFrame(Color::Black());
        renderer_.DrawQuad(texture.get(), corners, uvs, Color::White());
        renderer_.EndFrame();
        // Read after the frame has ended, so that it covers the whole of it.
        return renderer_.Fingerprint();
    };
    const uint64_t before = draw();
    texture->SetPixel(1, 1, Color::Red());
    EXPECT_NE(before, draw());
}

}  // namespace
