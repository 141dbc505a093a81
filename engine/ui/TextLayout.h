#pragma once
// Text layout for the UI: UTF-8 decoding, the rich-text subset (<color=#RRGGBB[AA]>..</color>,
// <b>..</b>, <sprite name="x"> / <sprite=N> inline icons, <br>), and line layout with word
// wrapping and alignment. Unknown or malformed tags stay in the text as written.
//
// Layout space: x right and y down from the top-left of the text rectangle, in design pixels.
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Texture.h"
#include "engine/ui/Layout.h"

namespace engine {
class Font;
}

namespace engine::ui {

std::u32string DecodeUtf8(std::string_view text);
std::string EncodeUtf8(std::u32string_view text);

struct RichElement {
    enum class Kind { Character, Sprite, LineBreak };
    Kind kind = Kind::Character;
    char32_t character = 0;
    SpritePtr sprite;
    bool bold = false;
    bool hasColor = false;
    Color color;  // from a colour tag
};

// Splits text into characters, inline sprites and line breaks, applying tags when richText.
std::vector<RichElement> ParseRichText(std::string_view text, bool richText, const SpriteAsset* sprites);
// The text as shown, without tags (sprites as U+FFFC).
std::string ParsedText(const std::vector<RichElement>& elements);

struct TextSettings {
    float fontSize = 36;
    bool bold = false;
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool wordWrapping = true;
    float lineSpacing = 0;        // extra space between lines, in hundredths of the font size
    float width = 0, height = 0;  // the rectangle text is laid out in
};

struct LaidOutGlyph {
    const RichElement* element = nullptr;
    Font* font = nullptr;
    float x = 0;         // pen position
    float baseline = 0;  // y of the baseline
    float advance = 0;
    Rect box;  // what is drawn: the glyph picture or the sprite
    int line = 0;
    bool visible = false;  // has something to draw
};

struct TextLine {
    int first = 0, count = 0;  // glyph range
    float width = 0;           // without trailing blanks
    float top = 0, baseline = 0;
};

struct TextLayoutResult {
    std::vector<LaidOutGlyph> glyphs;
    std::vector<TextLine> lines;
    float width = 0;   // widest line
    float height = 0;  // all lines
    float fontSize = 0;
    // The ink of the laid-out text in layout space (empty text: a zero rectangle at the origin).
    Rect bounds;
};

TextLayoutResult LayoutText(const std::vector<RichElement>& elements, const TextSettings& settings);

}  // namespace engine::ui
