/*
 * Lays out text at measured widths and checks line counts, bounds, fitted font size and the
 * elements that rich text parses into. Expected widths come from the same layout code run on one
 * line, so no font metric is written into the cases. The layout tests build a label on a canvas,
 * change its settings and then read the results back from the component; the parser test needs no
 * scene and calls the parsing function directly.
 */
#include <gtest/gtest.h>

#include "UiTestScene.h"
#include "engine/render/Font.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextLayout.h"

using namespace engine;
using namespace engine::ui;

namespace {

class TextTest : public uitest::UiTest {
protected:
    // Each call makes a canvas of its own, so two labels in one test do not share a parent. The
    // label sits at the canvas's bottom-left corner with its pivot there too, which is why bounds
    // read later can be compared with distances from that corner.
    Text* Label(Vector2 size, const std::string& s, float fontSize = 40) {
        Canvas* canvas = CreateCanvas("Canvas", GetScene());
        auto* rt = Box(&canvas->GetGameObject(), "Label", {0, 0, size.x, size.y});
        auto* text = rt->GetGameObject().AddComponent<Text>();
        text->SetFontSize(fontSize);
        text->SetText(s);
        return text;
    }
    // Width of a text on one line at a size.
    static float Width(const std::string& s, float size = 40) {
        // Wrapping is off, so the width is that of the whole string however long it is; the text
        // is also parsed with tags off.
        TextSettings settings;
        settings.fontSize = size;
        settings.wordWrapping = false;
        return LayoutText(ParseRichText(s, false, nullptr), settings).width;
    }
};

TEST_F(TextTest, WrapsByWordsToTheRectangle) {
    struct Case {
        const char* name;
        std::string text;
        float width;
        bool wrap;
        int lines;
    };
    // A width of two words plus 5 holds "one two" but not a third word, so "one two one two"
    // breaks once and gives 2 lines.
    const float twoWords = Width("one two");
    const Case cases[] = {
        {"fits on one line", "one two three", Width("one two three") + 5, true, 1},
        {"two words a line", "one two one two", twoWords + 5, true, 2},
        {"one word a line", "one two three", Width("three") + 2, true, 3},
        {"forced break", "one\ntwo", 1000, true, 2},
        {"break tag", "one<br>two", 1000, true, 2},
        {"wrapping off", "one two three four", twoWords + 5, false, 1},
        {"a long word breaks between letters", "abababababab", Width("ababab") + 2, true, 2},
        {"empty", "", 100, true, 0},
    };
    for (const Case& c : cases) {
        Text* text = Label({c.width, 500}, c.text);
        text->SetWordWrapping(c.wrap);
        EXPECT_EQ(c.lines, text->LineCount()) << c.name;
        // The label's parent is its canvas, so destroying it takes the label along. A frame then
        // runs before the next case builds its own.
        GameObject::Destroy(text->GetGameObject().Parent());
        engine_.RunFrame();
    }
}

TEST_F(TextTest, AlignmentPlacesTheBounds) {
    Text* text = Label({600, 300}, "Hi");
    const float w = Width("Hi");
    struct Case {
        TextAnchor anchor;
        float left;    // from the rectangle's left
        float bottom;  // from the rectangle's bottom, lines' extent included
    };
    Font& font = FontLibrary::Get(40);
    float h = font.Height();
    // With a single line of height h in a rectangle 300 high, top alignment leaves its bottom at
    // 300 - h, centring at half of that, and bottom alignment at 0.
    const Case cases[] = {
        {TextAnchor::UpperLeft, 0, 300 - h},
        {TextAnchor::MiddleCenter, (600 - w) / 2, (300 - h) / 2},
        {TextAnchor::LowerRight, 600 - w, 0},
    };
    for (const Case& c : cases) {
        text->SetAlignment(c.anchor);
        Rect b = text->TextBounds();  // relative to the pivot at the bottom-left
        EXPECT_NEAR(c.left, b.x, 3.0f) << static_cast<int>(c.anchor);
        EXPECT_NEAR(c.bottom, b.y, 0.5f) << static_cast<int>(c.anchor);
    }
}

TEST_F(TextTest, AutoSizeShrinksToFitBetweenTheLimits) {
    Text* text = Label({300, 100}, "a rather long sentence that does not fit at a large size");
    text->SetAutoSize(true);
    text->SetFontSizeRange(10, 80);
    float size = text->EffectiveFontSize();
    EXPECT_GE(size, 10);
    EXPECT_LT(size, 40);
    EXPECT_LE(text->GetLayout().height, 100.5f);
    // One size up would not fit.
    TextSettings s;
    // The fitted size must also be the largest one: the same text laid out one size up, at the
    // same width of 300, has to come out taller than the 100 available.
    s.fontSize = size + 1;
    s.width = 300;
    EXPECT_GT(LayoutText(ParseRichText(text->GetText(), true, nullptr), s).height, 100.0f);

    text->SetText("ok");
    // Short text stops at the upper limit instead of growing to fill the rectangle, and 500
    // letters stop at the lower limit even though they do not fit there.
    EXPECT_EQ(80, text->EffectiveFontSize());
    text->SetText(std::string(500, 'w'));
    EXPECT_EQ(10, text->EffectiveFontSize());
}

TEST(RichText, ParsesTheTagSubset) {
    // Both sprites read back as the same U+FFFC, so the cases show that a sprite was found but not
    // which one; the check on "gem" at the end of the test covers that.
    auto asset = std::make_shared<SpriteAsset>();
    asset->Add(Sprite::FromTexture(Texture::Create(8, 8), "coin"));
    asset->Add(Sprite::FromTexture(Texture::Create(8, 4), "gem"));
    struct Case {
        const char* name;
        std::string input;
        std::string shown;  // U+FFFC stands for a sprite
    };
    const Case cases[] = {
        {"plain", "abc", "abc"},
        {"colour", "<color=#FF0000>red</color>!", "red!"},
        {"bold", "<b>bold</b> not", "bold not"},
        {"sprite by name", "x<sprite name=\"coin\">y", "x\xEF\xBF\xBCy"},
        {"sprite by unquoted name", "<sprite name=gem>", "\xEF\xBF\xBC"},
        {"sprite by index", "<sprite=1>", "\xEF\xBF\xBC"},
        {"unknown sprite draws nothing", "a<sprite name=\"none\">b", "ab"},
        {"unknown tag stays", "<i>x</i>", "<i>x</i>"},
        {"bad colour stays", "<color=#GG0000>x", "<color=#GG0000>x"},
        {"lone bracket", "a < b", "a < b"},
        {"utf-8", "caf\xC3\xA9 \xE2\x82\xAC", "caf\xC3\xA9 \xE2\x82\xAC"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.shown, ParsedText(ParseRichText(c.input, true, asset.get()))) << c.name;
    }
    // With the second argument false, tags are kept as plain characters.
    EXPECT_EQ("<b>x</b>", ParsedText(ParseRichText("<b>x</b>", false, asset.get())));

    // Colours nest: c takes the inner blue, the first closing tag returns d to the outer green,
    // and the second leaves e with no colour. The last two digits are alpha, 0x80 being 128 of
    // 255.
    auto colour = ParseRichText("a<color=#00FF0080>b<color=#0000FF>c</color>d</color>e", true, nullptr);
    ASSERT_EQ(5u, colour.size());
    EXPECT_FALSE(colour[0].hasColor);
    EXPECT_TRUE(colour[1].hasColor);
    EXPECT_NEAR(1.0f, colour[1].color.g, 1e-6f);
    EXPECT_NEAR(128 / 255.0f, colour[1].color.a, 1e-6f);
    EXPECT_NEAR(1.0f, colour[2].color.b, 1e-6f);
    EXPECT_NEAR(1.0f, colour[3].color.g, 1e-6f);  // back to the outer colour
    EXPECT_FALSE(colour[4].hasColor);

    // Bold nests by depth, 1, 2, 1, 0 for a to d, so the first closing tag must not end bold for
    // c.
    auto bold = ParseRichText("<b>a<b>b</b>c</b>d", true, nullptr);
    ASSERT_EQ(4u, bold.size());
    EXPECT_TRUE(bold[0].bold && bold[1].bold && bold[2].bold);
    EXPECT_FALSE(bold[3].bold);

    auto sprite = ParseRichText("<sprite name=\"gem\">", true, asset.get());
    ASSERT_EQ(1u, sprite.size());
    EXPECT_EQ(RichElement::Kind::Sprite, sprite[0].kind);
    EXPECT_EQ("gem", sprite[0].sprite->Name());
}

TEST_F(TextTest, InlineSpriteTakesRoomInTheLine) {
    auto asset = std::make_shared<SpriteAsset>();
    asset->Add(Sprite::FromTexture(Texture::Create(20, 10), "wide"));
    Text* plain = Label({1000, 200}, "ab");
    Text* withSprite = Label({1000, 200}, "a<sprite name=\"wide\">b");
    withSprite->SetSpriteAsset(asset);
    // The sprite's own width is 20, so a gain of more than 40 shows that it is scaled with the
    // text rather than placed at its texture size.
    EXPECT_GT(withSprite->PreferredWidth(), plain->PreferredWidth() + 40);
    auto& quads = withSprite->CharacterQuads();
    ASSERT_EQ(3u, quads.size());
    EXPECT_TRUE(quads[1].isSprite);
    // Vertices 1 and 2 share the top edge and 0 and 1 the left edge, so the quad must keep the
    // texture's 20 to 10 ratio.
    float w = quads[1].vertices[2].x - quads[1].vertices[1].x;
    float h = quads[1].vertices[1].y - quads[1].vertices[0].y;
    EXPECT_NEAR(2.0f, w / h, 0.01f);
    EXPECT_LT(quads[0].vertices[2].x, quads[2].vertices[0].x);
}

}  // namespace
