// The offscreen renderer's fast paths (opaque fills written into its surface, repeated glyph
// batches drawn as composed pictures, scaled pictures kept once scaled) must leave the pixels SDL's own
// software renderer would.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>

#include "engine/core/Engine.h"
#include "engine/render/Font.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SdlRenderer.h"
#include "engine/render/Texture.h"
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

// Result of comparing two surfaces; both fields stay 0 when they are identical.
struct Difference {
    int pixels = 0;   // pixels that differ at all
    int largest = 0;  // largest difference of a channel
};

// Walks both surfaces by the size of the first, reading each pixel as 32 bits, so the two must
// share size and pixel layout.
Difference Compare(const OffscreenRenderer& a, const OffscreenRenderer& b) {
    Difference d;
    SDL_Surface* sa = a.Surface();
    SDL_Surface* sb = b.Surface();
    for (int y = 0; y < sa->h; ++y) {
        // The pitch is in bytes and may be more than four times the width, so the row is found on
        // a byte pointer before the cast.
        auto* ra = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(sa->pixels) + y * sa->pitch);
        auto* rb = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(sb->pixels) + y * sb->pitch);
        for (int x = 0; x < sa->w; ++x) {
            if (ra[x] == rb[x]) continue;
            ++d.pixels;
            // Only the low three bytes are measured. A pixel that differs in its top byte alone
            // still counts in pixels but leaves largest at 0.
            for (int shift : {0, 8, 16}) {
                int ca = static_cast<int>((ra[x] >> shift) & 0xFF),
                    cb = static_cast<int>((rb[x] >> shift) & 0xFF);
                d.largest = std::max(d.largest, std::abs(ca - cb));
            }
        }
    }
    return d;
}

// Holds one engine and two offscreen renderers that are given the same drawing. The reference has
// its shortcuts switched off and the fast one keeps its defaults, so a differing pixel points at a
// shortcut.
class DirectDrawingTest : public ::testing::Test {
protected:
    DirectDrawingTest() {
        reference_.SetDirectDrawing(false);
        reference_.SetComposeBatches(false);
    }
    Scene& GetScene() { return engine_.Scenes().ActiveScene(); }
    // With anchors and pivot all at (0, 0), r is simply the position and size measured from the
    // parent's (0, 0) corner. Fractions are kept, which the tests use to land between pixels.
    RectTransform* Place(GameObject* parent, const std::string& name, Rect r) {
        auto* rt = CreateRect(name, parent);
        rt->SetAnchors({0, 0}, {0, 0});
        rt->SetPivot({0, 0});
        rt->SetSizeDelta({r.width, r.height});
        rt->SetAnchoredPosition({r.x, r.y});
        return rt;
    }
    Text* Label(GameObject* parent, const std::string& name, Rect r, const std::string& text, float size) {
        auto* t = Place(parent, name, r)->GetGameObject().AddComponent<Text>();
        t->SetFontSize(size);
        t->SetText(text);
        return t;
    }
    Image* Fill(GameObject* parent, const std::string& name, Rect r, Color c, float radius = 0) {
        auto* image = Place(parent, name, r)->GetGameObject().AddComponent<Image>();
        image->SetColor(c);
        image->SetCornerRadius(radius);
        return image;
    }
    // Draws the scene with both renderers and compares.
    void ExpectSameFrame(const std::string& what) {
        RenderSystem::DrawFrame(reference_);
        RenderSystem::DrawFrame(fast_);
        Difference d = Compare(reference_, fast_);
        EXPECT_EQ(0, d.pixels) << what << ": differing by up to " << d.largest;
    }

    Engine engine_;
    OffscreenRenderer reference_;
    OffscreenRenderer fast_;
};

TEST_F(DirectDrawingTest, TextAndFillsComeOutAsSdlDrawsThem) {
    if (!FontLibrary::HasFontFace()) GTEST_SKIP() << "no font face";
    Canvas* canvas = CreateCanvas("Canvas", GetScene());
    GameObject* root = &canvas->GetGameObject();
    // Most places and sizes here are fractions, so that both renderers have to round edges alike.
    // The sliver below is smaller than one pixel, running from 50.2 to 50.6 across.
    Fill(root, "Panel", {40.4f, 1200.6f, 700.3f, 300.2f}, {0.9f, 0.85f, 0.75f, 1}, 12);
    Fill(root, "Sliver", {50.2f, 1190.1f, 0.4f, 0.6f}, Color::Blue());
    Text* plain = Label(root, "Plain", {60.3f, 1400.5f, 600, 60}, "Plain text, Wavy AV", 30);
    Text* rich = Label(root, "Rich", {60.7f, 1330.2f, 600, 60},
                       "Row <b>12</b> of the <color=#AA3300>list</color> <color=#00AA0080>half</color>", 24);
    Text* centred = Label(root, "Centred", {60, 1250, 600, 60}, "Buy", 20);
    centred->SetAlignment(TextAnchor::MiddleCenter);
    auto* faded = Place(root, "Faded", {60, 1000, 600, 100});
    auto* group = faded->GetGameObject().AddComponent<CanvasGroup>();
    group->SetAlpha(0.6f);
    Label(&faded->GetGameObject(), "Ghost", {0, 0, 600, 100}, "Fading words", 40);
    auto* window = Place(root, "Window", {100, 800, 150, 60});
    window->GetGameObject().AddComponent<Mask>()->SetShowMaskGraphic(false);
    // The label spans -30.5 to 569.5 inside a window 150 wide, so the mask has to cut it on the
    // left and on the right.
    Label(&window->GetGameObject(), "Clipped", {-30.5f, 0, 600, 60}, "Clipped on both sides", 34);

    ExpectSameFrame("first frame (glyph by glyph)");
    ExpectSameFrame("second frame (composed)");
    // Without this the comparison could pass with nothing composed, as glyph by glyph drawing
    // would match too.
    EXPECT_GT(fast_.ComposedBatchCount(), 3);

    struct Change {
        const char* name;
        std::function<void()> apply;
    };
    // The changes are not undone, so each one is applied on top of those before it.
    const Change changes[] = {
        {"new text", [&] { plain->SetText("Other words, same label"); }},
        {"new colour",
         [&] {
             rich->SetColor({0.1f, 0.2f, 0.8f, 1});
         }},
        {"half-transparent colour",
         [&] {
             centred->SetColor({0.2f, 0.2f, 0.2f, 0.5f});
         }},
        {"moved by a fraction",
         [&] {
             plain->GetRectTransform()->SetAnchoredPosition({61.45f, 1401.2f});
         }},
        {"moved by whole pixels",
         [&] {
             rich->GetRectTransform()->SetAnchoredPosition({90.7f, 1340.2f});
         }},
        {"group alpha", [&] { group->SetAlpha(0.3f); }},
        {"clip moved",
         [&] {
             window->SetAnchoredPosition({120, 790});
         }},
    };
    for (const Change& c : changes) {
        c.apply();
        engine_.RunFrame();
        // A picture wrongly kept from before the change would show in the first frame, and one
        // composed wrongly after it in the second.
        ExpectSameFrame(std::string(c.name) + ", first frame");
        ExpectSameFrame(std::string(c.name) + ", second frame");
    }
}

// Changing only the group's alpha must give the right pixels without altering the number of
// composed batches.
TEST_F(DirectDrawingTest, AFadingTextKeepsItsComposite) {
    if (!FontLibrary::HasFontFace()) GTEST_SKIP() << "no font face";
    Canvas* canvas = CreateCanvas("Canvas", GetScene());
    auto* holder = Place(&canvas->GetGameObject(), "Holder", {100, 900, 600, 100});
    auto* group = holder->GetGameObject().AddComponent<CanvasGroup>();
    Label(&holder->GetGameObject(), "Words", {0, 0, 600, 100}, "Fade me out", 40);
    RenderSystem::DrawFrame(fast_);
    // The batch has to repeat before it is composed, hence the second identical frame ahead of
    // reading the count.
    RenderSystem::DrawFrame(fast_);
    int composed = fast_.ComposedBatchCount();
    ASSERT_GT(composed, 0);
    for (float alpha : {0.8f, 0.5f, 0.2f}) {
        group->SetAlpha(alpha);
        ExpectSameFrame("alpha " + std::to_string(alpha));
    }
    EXPECT_EQ(composed, fast_.ComposedBatchCount());
}

TEST_F(DirectDrawingTest, OpaqueFillsCoverThePixelsSdlCovers) {
    // Edges that are easy to round wrongly: a sliver across a pixel border (11.9 to 12.2),
    // rectangles hanging over the low and high ends of the screen, one just off whole pixels
    // (300.99 to 311.01), and one of zero width.
    const Rect rects[] = {
        {10, 10, 100, 50},       {10.5f, 20.5f, 100.5f, 50.5f}, {11.9f, 30.9f, 0.3f, 0.2f},
        {-20.7f, -5.2f, 60, 40}, {1050.2f, 1900.6f, 100, 100},  {300.99f, 400.01f, 10.02f, 9.98f},
        {500, 600, 0, 10},
    };
    // The whole screen, a clip at fractions that ends at x 216 and y 526, and an empty clip that
    // must let nothing through.
    const Rect clips[] = {{0, 0, 1080, 1920}, {15.5f, 25.25f, 200.5f, 500.75f}, {400, 400, 0, 0}};
    for (const Rect& clip : clips) {
        for (OffscreenRenderer* r : {&reference_, &fast_}) {
            r->BeginFrame(Color::White());
            r->SetClipRect(&clip);
            for (const Rect& rect : rects) r->FillRect(rect, {0.2f, 0.4f, 0.6f, 1});
            r->FillRoundedRect({600.3f, 700.6f, 201.4f, 90.2f}, 20, Color::Red());
            // A null clip means no clipping at all, unlike the empty rectangle above, which hides
            // everything. It is lifted before the frame ends.
            r->SetClipRect(nullptr);
            r->EndFrame();
        }
        Difference d = Compare(reference_, fast_);
        EXPECT_EQ(0, d.pixels) << "clip " << clip.x << ", " << clip.y << " " << clip.width << " x "
                               << clip.height;
    }
}

TEST_F(DirectDrawingTest, TranslucentFillsBlendAsSdlBlends) {
    // Over a backdrop of many colours, so every channel value meets the blend.
    const Color tints[] = {{0.03f, 0.06f, 0.08f, 0.62f},
                           {1, 1, 1, 0.01f},
                           {0.5f, 0, 1, 0.5f},
                           {0.9f, 0.3f, 0.1f, 0.99f},
                           {0, 0, 0, 0}};
    for (const Color& tint : tints) {
        for (OffscreenRenderer* r : {&reference_, &fast_}) {
            r->BeginFrame(Color::White());
            // Stripes 16 pixels wide: red rises while green falls, and blue repeats every seven.
            // Stripe 21 has red 1/3, green 2/3 and blue 0. They reach x 1024, and the rest stays
            // white.
            for (int i = 0; i < 64; ++i) {
                float f = i / 63.0f;
                r->FillRect({i * 16.0f, 0, 16, 1920}, {f, 1 - f, (i % 7) / 6.0f, 1});
            }
            r->FillRect({0, 0, 1080, 1920}, tint);
            // These two lie over the full-screen tint, so their pixels are blended twice, the
            // second time from colours that are already mixed.
            r->FillRect({100.5f, 200.25f, 300.5f, 150.75f}, tint);
            r->FillRoundedRect({600.3f, 700.6f, 201.4f, 90.2f}, 20, tint);
            r->EndFrame();
        }
        Difference d = Compare(reference_, fast_);
        EXPECT_EQ(0, d.pixels) << "alpha " << tint.a << ": differing by up to " << d.largest;
    }
}

TEST_F(DirectDrawingTest, ScaledPicturesComeOutAsSdlScalesThem) {
    // A picture of every alpha and colour, as an emoji's edges have them.
    auto picture = Texture::Create(136, 128, Color::Clear());
    for (int y = 0; y < 128; ++y) {
        for (int x = 0; x < 136; ++x) {
            // Red follows x and green follows y, while alpha climbs in 17 steps along x + y: pixel
            // (16, 0) is opaque and (17, 0) is fully clear again.
            picture->SetPixel(
                x, y, {x / 135.0f, y / 127.0f, ((x * 7 + y * 3) % 11) / 10.0f, ((x + y) % 17) / 16.0f});
        }
    }
    struct Case {
        const char* what;
        Rect destination;
        Color tint;
        // Null draws the picture unclipped.
        const Rect* clip;
    };
    // Lies inside the last case's destination, which spans 280 to 380 by 290 to 380, so the clip
    // trims all four sides.
    const Rect cut{300, 300, 50, 40};
    const Case cases[] = {
        {"halved", {100, 100, 68, 64}, Color::White(), nullptr},
        {"at fractions, smaller", {200.6f, 400.3f, 45.7f, 41.2f}, Color::White(), nullptr},
        {"larger", {500, 900, 300, 260}, Color::White(), nullptr},
        {"fading", {100.5f, 1300.5f, 90, 85}, {1, 1, 1, 0.45f}, nullptr},
        {"tinted and translucent", {700, 300, 120, 110}, {0.5f, 0.8f, 1, 0.7f}, nullptr},
        {"cut by a clip", {280, 290, 100, 90}, Color::White(), &cut},
    };
    for (const Case& c : cases) {
        for (int frame = 0; frame < 2; ++frame) {  // made, then kept
            for (OffscreenRenderer* r : {&reference_, &fast_}) {
                r->BeginFrame(Color::White());
                // The backdrop is painted before the clip is set, so it fills the whole height
                // even in the clipped case, and the picture's translucent pixels have varied
                // colours to blend with.
                for (int i = 0; i < 64; ++i) {
                    float f = i / 63.0f;
                    r->FillRect({i * 16.0f, 0, 16, 1920}, {f, 1 - f, (i % 7) / 6.0f, 1});
                }
                r->SetClipRect(c.clip);
                r->DrawTexture(*picture, {0, 0, 136, 128}, c.destination, c.tint);
                r->SetClipRect(nullptr);
                r->EndFrame();
            }
            Difference d = Compare(reference_, fast_);
            EXPECT_EQ(0, d.pixels) << c.what << ", frame " << frame << ": differing by up to " << d.largest;
        }
    }
}

}  // namespace
