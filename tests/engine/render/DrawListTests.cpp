// The window records each frame and skips drawing one whose fingerprint equals the one shown,
// and of the others draws only the regions whose tiles changed: both must follow everything that
// changes the pixels, and only that.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/render/DrawList.h"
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

class DrawListTest : public ::testing::Test {
protected:
    DrawListTest() {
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
    uint64_t Frame() {
        RenderSystem::DrawFrame(renderer_);
        return renderer_.Fingerprint();
    }

    Engine engine_;
    DrawList renderer_;
    Canvas* canvas_ = nullptr;
    Image* image_ = nullptr;
    Text* text_ = nullptr;
};

TEST_F(DrawListTest, ChangesWithWhatIsDrawnAndOnlyThen) {
    // New glyphs change the glyph page (and so the fingerprint): let it hold both texts first.
    text_->SetText("Pause");
    Frame();
    text_->SetText("Play");
    const uint64_t still = Frame();
    EXPECT_EQ(still, Frame()) << "an unchanged screen";

    struct Case {
        const char* what;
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

TEST_F(DrawListTest, NewPixelsOfTheSameTextureCount) {
    auto texture = Texture::Create(4, 4, Color::White());
    const Vector2 corners[4] = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};
    const Vector2 uvs[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    auto draw = [&] {
        renderer_.BeginFrame(Color::Black());
        renderer_.DrawQuad(texture.get(), corners, uvs, Color::White());
        renderer_.EndFrame();
        return renderer_.Fingerprint();
    };
    const uint64_t before = draw();
    texture->SetPixel(1, 1, Color::Red());
    EXPECT_NE(before, draw());
}

TEST_F(DrawListTest, ChangedRegionsHoldWhatMovedAndNothingFar) {
    // The design screen at half size, as the window has it.
    renderer_.SetOutputSize(540, 960);
    auto* panel = image_->GetGameObject().GetComponent<RectTransform>();
    auto* label = text_->GetGameObject().GetComponent<RectTransform>();
    label->SetAnchoredPosition({0, 700});  // far above the panel
    Frame();
    EXPECT_EQ(renderer_.ChangedRegions(), (std::vector<PixelRect>{{0, 0, 540, 960}})) << "after a new size";
    Frame();
    EXPECT_TRUE(renderer_.ChangedRegions().empty()) << "an unchanged frame";

    // The panel (400 x 200 design pixels at the centre: 170..370 x 430..530 output pixels)
    // moves 40 design pixels right: its old and its new place change.
    panel->SetAnchoredPosition({40, 0});
    Frame();
    const auto regions = renderer_.ChangedRegions();
    ASSERT_FALSE(regions.empty());
    PixelRect all;
    for (const PixelRect& r : regions) all = all.Union(r);
    EXPECT_LE(all.x0, 170);
    EXPECT_GE(all.x1, 390);
    EXPECT_LE(all.y0, 430);
    EXPECT_GE(all.y1, 530);
    const PixelRect labelPlace{0, 100, 540, 250};
    for (const PixelRect& r : regions) EXPECT_FALSE(r.Overlaps(labelPlace)) << "the text did not change";
    EXPECT_LT(renderer_.ChangedShare(), 0.2);

    // Drawn nowhere: outside the output, or under a clip that leaves nothing.
    const int kept = renderer_.CommandCount();
    panel->SetAnchoredPosition({5000, 0});
    Frame();
    EXPECT_EQ(renderer_.CommandCount(), kept - 1);
}

}  // namespace
