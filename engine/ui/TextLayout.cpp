/*
 * Turns UTF-8 text into positioned glyphs in two separate steps. ParseRichText decodes the bytes
 * and resolves tags into a flat list of elements, and LayoutText then measures those elements,
 * picks the line ranges and moves the glyphs to their aligned places. LayoutText does not change
 * the list, so one parse can be laid out again at other sizes or widths. The glyphs in the result
 * point into the list, so it must outlive the result and must not be resized or reallocated
 * meanwhile.
 */
#include "engine/ui/TextLayout.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <optional>

#include "engine/render/Font.h"

namespace engine::ui {

// The lead byte gives the number of continuation bytes, and each of those adds six bits. The bytes
// E2 82 AC start from 0x2, become 0x82 and end as 0x20AC.
std::u32string DecodeUtf8(std::string_view s) {
    std::u32string out;
    out.reserve(s.size());
    size_t i = 0;
    while (i < s.size()) {
        auto c = static_cast<unsigned char>(s[i]);
        char32_t cp;
        int extra;
        if (c < 0x80) {
            cp = c;
            extra = 0;
        } else if ((c & 0xE0) == 0xC0) {
            cp = c & 0x1F;
            extra = 1;
        } else if ((c & 0xF0) == 0xE0) {
            cp = c & 0x0F;
            extra = 2;
        } else if ((c & 0xF8) == 0xF0) {
            cp = c & 0x07;
            extra = 3;
        } else {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        bool ok = true;
        for (int k = 1; k <= extra; ++k) {
            // Covers both a sequence cut off by the end of the text and a byte that is not a
            // continuation byte.
            if (i + k >= s.size() || (static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) {
                ok = false;
                break;
            }
            cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
        }
        if (!ok) {
            // Only the lead byte is skipped after a broken sequence, so decoding picks up again at
            // the next byte and a valid character right behind it is kept.
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        out.push_back(cp);
        i += static_cast<size_t>(extra) + 1;
    }
    return out;
}

std::string EncodeUtf8(std::u32string_view text) {
    std::string out;
    for (char32_t cp : text) {
        if (cp < 0x80) {
            out.push_back(static_cast<char>(cp));
        } else if (cp < 0x800) {
            out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
            out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        } else if (cp < 0x10000) {
            out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
            out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        } else {
            out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
            out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        }
    }
    return out;
}

namespace {

std::string Lower(std::string_view s) {
    std::string out(s);
    for (auto& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

std::string Trim(std::string_view s) {
    size_t a = 0, b = s.size();
    while (a < b && std::isspace(static_cast<unsigned char>(s[a]))) ++a;
    while (b > a && std::isspace(static_cast<unsigned char>(s[b - 1]))) --b;
    return std::string(s.substr(a, b - a));
}

std::string Unquote(std::string s) {
    s = Trim(s);
    if (s.size() >= 2 && (s.front() == '"' || s.front() == '\'') && s.back() == s.front())
        s = s.substr(1, s.size() - 2);
    return s;
}

// Returns nullopt for anything it cannot read, which makes ParseRichText leave the tag in the
// text. Matching ignores case and quotes; "#FF8000" gives red 1, green 128/255 and blue 0, with
// alpha 1 because only eight digits carry an alpha.
std::optional<Color> ParseColor(std::string value) {
    value = Lower(Unquote(value));
    if (!value.empty() && value[0] == '#') {
        std::string hex = value.substr(1);
        if (hex.size() != 6 && hex.size() != 8) return std::nullopt;
        for (char c : hex) {
            if (!std::isxdigit(static_cast<unsigned char>(c))) return std::nullopt;
        }
        auto byte = [&](size_t at) {
            return static_cast<float>(std::strtol(hex.substr(at, 2).c_str(), nullptr, 16)) / 255.0f;
        };
        return Color{byte(0), byte(2), byte(4), hex.size() == 8 ? byte(6) : 1.0f};
    }
    struct Named {
        const char* name;
        Color color;
    };
    static const Named names[] = {{"red", {1, 0, 0, 1}},       {"green", {0, 1, 0, 1}},
                                  {"blue", {0, 0, 1, 1}},      {"white", {1, 1, 1, 1}},
                                  {"black", {0, 0, 0, 1}},     {"yellow", {1, 1, 0, 1}},
                                  {"orange", {1, 0.5f, 0, 1}}, {"purple", {0.63f, 0.13f, 0.94f, 1}}};
    for (auto& n : names) {
        if (value == n.name) return n.color;
    }
    return std::nullopt;
}

// Sprite tag contents after "sprite": ` name="x"`, `="x"`, `=3`, ` index=3`.
SpritePtr ParseSprite(const std::string& rest, const SpriteAsset* sprites) {
    if (!sprites) return nullptr;
    std::string r = Trim(rest);
    // Quotes come off before the digit test, so ="3" is an index just like =3. With allowIndex
    // false, as for name="3", digits are looked up as a name.
    auto byIndexOrName = [&](std::string v, bool allowIndex) -> SpritePtr {
        v = Unquote(v);
        if (v.empty()) return nullptr;
        if (allowIndex && std::all_of(v.begin(), v.end(),
                                      [](char c) { return std::isdigit(static_cast<unsigned char>(c)); }))
            return sprites->At(static_cast<size_t>(std::stoul(v)));
        return sprites->Find(v);
    };
    if (!r.empty() && r[0] == '=') return byIndexOrName(r.substr(1), true);
    // The lower-case copy serves only to recognise the keyword. The value is cut from r, so a
    // sprite name reaches Find with its case as written.
    std::string lower = Lower(r);
    if (lower.rfind("name", 0) == 0) {
        std::string v = Trim(r.substr(4));
        if (!v.empty() && v[0] == '=') return byIndexOrName(v.substr(1), false);
    }
    if (lower.rfind("index", 0) == 0) {
        std::string v = Trim(r.substr(5));
        if (!v.empty() && v[0] == '=') {
            v = Unquote(v.substr(1));
            if (!v.empty() && std::all_of(v.begin(), v.end(),
                                          [](char c) { return std::isdigit(static_cast<unsigned char>(c)); }))
                return sprites->At(static_cast<size_t>(std::stoul(v)));
        }
    }
    return nullptr;
}

bool IsBlank(char32_t c) {
    return c == U' ' || c == U'\t' || c == 0x3000 || c == 0xA0;
}

}  // namespace

std::vector<RichElement> ParseRichText(std::string_view text, bool richText, const SpriteAsset* sprites) {
    std::vector<RichElement> out;
    std::vector<Color> colors;
    // A depth rather than a flag, so that in <b><b>x</b>y</b> the y is still bold. Colours nest in
    // the same way through the stack, where the innermost one applies.
    int boldDepth = 0;
    auto push = [&](char32_t c) {
        RichElement e;
        if (c == U'\n') {
            e.kind = RichElement::Kind::LineBreak;
        } else {
            e.character = c;
        }
        e.bold = boldDepth > 0;
        if (!colors.empty()) {
            e.hasColor = true;
            e.color = colors.back();
        }
        out.push_back(std::move(e));
    };
    std::u32string chars = DecodeUtf8(text);
    for (size_t i = 0; i < chars.size(); ++i) {
        char32_t c = chars[i];
        // Dropping carriage returns makes a CR LF pair a single line break.
        if (c == U'\r') continue;
        if (!richText || c != U'<') {
            push(c);
            continue;
        }
        // The tag runs to the nearest '>'. With none left in the text, the '<' is an ordinary
        // character.
        size_t close = chars.find(U'>', i + 1);
        if (close == std::u32string::npos) {
            push(c);
            continue;
        }
        std::string tag = EncodeUtf8(std::u32string_view(chars).substr(i + 1, close - i - 1));
        std::string lower = Lower(Trim(tag));
        bool handled = true;
        if (lower == "b") {
            ++boldDepth;
        } else if (lower == "/b") {
            if (boldDepth > 0) --boldDepth;
        } else if (lower == "/color") {
            if (!colors.empty()) colors.pop_back();
        } else if (lower == "br" || lower == "br/" || lower == "br /") {
            // Goes through push, so the result is the same element a newline in the text gives.
            push(U'\n');
        } else if (lower.rfind("color", 0) == 0 && Trim(lower.substr(5)).rfind('=', 0) == 0) {
            // The branch condition has established that '=' follows the keyword, so dropping one
            // character leaves just the value. The tag's own case is used here because ParseColor
            // lowers it anyway.
            std::string value = Trim(Trim(tag).substr(5));
            auto color = ParseColor(value.substr(1));
            if (color)
                colors.push_back(*color);
            else
                handled = false;
        } else if (lower.rfind("sprite", 0) == 0) {
            SpritePtr sprite = ParseSprite(Trim(tag).substr(6), sprites);
            if (sprite) {
                RichElement e;
                e.kind = RichElement::Kind::Sprite;
                e.sprite = std::move(sprite);
                e.bold = boldDepth > 0;
                out.push_back(std::move(e));
            } else {
                // A sprite the asset does not have draws nothing, as the tag asked for an icon.
                handled = lower.find('=') != std::string::npos;
            }
        } else {
            handled = false;
        }
        if (!handled) {
            // Only the '<' is emitted and scanning resumes right behind it, so a tag further in
            // still works: "<i<b>x" shows "<i" and then a bold x.
            push(c);
            continue;
        }
        // The loop's own increment then steps past the '>'.
        i = close;
    }
    return out;
}

std::string ParsedText(const std::vector<RichElement>& elements) {
    std::u32string s;
    for (auto& e : elements) {
        switch (e.kind) {
            case RichElement::Kind::Character:
                s.push_back(e.character);
                break;
            case RichElement::Kind::Sprite:
                s.push_back(0xFFFC);
                break;
            case RichElement::Kind::LineBreak:
                s.push_back(U'\n');
                break;
        }
    }
    return EncodeUtf8(s);
}

TextLayoutResult LayoutText(const std::vector<RichElement>& elements, const TextSettings& settings) {
    TextLayoutResult result;
    result.fontSize = settings.fontSize;
    Font& regular = FontLibrary::Get(settings.fontSize, settings.bold);
    Font& bold = FontLibrary::Get(settings.fontSize, true);
    // Line metrics come from the base font alone, so bold words inside a line do not alter its
    // height. When settings.bold is set, the base font is itself the bold one.
    const float ascent = regular.Ascent(), glyphHeight = regular.Height();
    // A lineSpacing of 10 at font size 36 adds 3.6 to the distance between lines.
    const float lineHeight = regular.LineHeight() + settings.lineSpacing * 0.01f * settings.fontSize;
    const float spriteHeight = glyphHeight * 0.85f;

    size_t n = elements.size();
    result.glyphs.resize(n);
    // Advances, with kerning between neighbours of the same font.
    for (size_t i = 0; i < n; ++i) {
        const RichElement& e = elements[i];
        LaidOutGlyph& g = result.glyphs[i];
        g.element = &e;
        if (e.kind == RichElement::Kind::Character) {
            g.font = (e.bold || settings.bold) ? &bold : &regular;
            Font::Box box = g.font->GlyphBox(e.character);
            g.advance = box.advance;
            g.box = {box.left, 0, box.right - box.left, glyphHeight};
            g.visible = !IsBlank(e.character);
        } else if (e.kind == RichElement::Kind::Sprite) {
            Vector2 px = e.sprite->PixelSize();
            // Scales the icon to spriteHeight and keeps its proportions: 64 by 32 pixels at a
            // spriteHeight of 34 gives a width of 68. A zero pixel height falls back to a square
            // instead of dividing by zero.
            float w = px.y > 0 ? spriteHeight * px.x / px.y : spriteHeight;
            // The extra 0.06 of the font size is split by the 0.03 offset in the box below,
            // leaving equal gaps left and right of the icon.
            g.advance = w + settings.fontSize * 0.06f;
            g.box = {settings.fontSize * 0.03f, (glyphHeight - spriteHeight) * 0.5f, w, spriteHeight};
            g.visible = true;
        }
    }
    // Kerning goes into the advance of the left glyph before lines are broken, so wrapping
    // measures the kerned widths. Sprites and line breaks have no font and are passed over.
    for (size_t i = 1; i < n; ++i) {
        LaidOutGlyph& prev = result.glyphs[i - 1];
        const LaidOutGlyph& cur = result.glyphs[i];
        if (prev.font && prev.font == cur.font)
            prev.advance += prev.font->Kerning(elements[i - 1].character, elements[i].character);
    }

    // Line breaks: forced ones, then greedy word wrapping (a word longer than the line breaks
    // between characters).
    std::vector<std::pair<int, int>> ranges;  // [first, last) per line
    // A width of zero or less means unlimited, leaving only forced breaks.
    bool wrap = settings.wordWrapping && settings.width > 0;
    int start = 0;
    float pen = 0;
    int lastBlank = -1;
    auto isBlankAt = [&](int i) {
        return elements[i].kind == RichElement::Kind::Character && IsBlank(elements[i].character);
    };
    for (int i = 0; i < static_cast<int>(n); ++i) {
        const RichElement& e = elements[i];
        if (e.kind == RichElement::Kind::LineBreak) {
            // The break element belongs to the line it ends, so the ranges cover the elements
            // without gaps. It has no advance and is not visible, and so adds no width.
            ranges.emplace_back(start, i + 1);
            start = i + 1;
            pen = 0;
            lastBlank = -1;
            continue;
        }
        float adv = result.glyphs[i].advance;
        // The box is still relative to the pen here; it moves to layout space only in the final
        // pass. Taking the larger value catches a glyph whose picture reaches past its advance.
        float inkEnd = pen + std::max(adv, result.glyphs[i].box.xMax());
        // Blanks never start a new line, they hang over the edge instead. Requiring i > start
        // gives each line at least one glyph, even one wider than the rectangle, and the 0.01
        // absorbs rounding.
        if (wrap && !isBlankAt(i) && i > start && inkEnd > settings.width + 0.01f) {
            int breakAt;  // the first glyph of the new line
            if (lastBlank >= start) {
                // The blank stays at the end of the old line. With width 50 and advances of 10,
                // "aaa bbb" overflows at the second b, so the new line starts at the first b,
                // index 4.
                breakAt = lastBlank + 1;
            } else {
                breakAt = i;
            }
            ranges.emplace_back(start, breakAt);
            start = breakAt;
            pen = 0;
            // Glyphs of the word already passed move to the new line, so the pen restarts behind
            // them; in the example above it becomes 10.
            for (int k = start; k < i; ++k) pen += result.glyphs[k].advance;
            lastBlank = -1;
        }
        pen += adv;
        if (isBlankAt(i)) lastBlank = i;
    }
    // Closes the last line. Text ending in a line break gets one more, empty line, so "a" plus a
    // break counts two lines, while empty text has none.
    if (start < static_cast<int>(n))
        ranges.emplace_back(start, static_cast<int>(n));
    else if (n > 0 && elements[n - 1].kind == RichElement::Kind::LineBreak)
        ranges.emplace_back(static_cast<int>(n), static_cast<int>(n));

    int lineCount = static_cast<int>(ranges.size());
    // Spacing counts only between lines; the last one adds just its glyph height.
    float totalHeight = lineCount > 0 ? (lineCount - 1) * lineHeight + glyphHeight : 0;
    int a = static_cast<int>(settings.alignment);
    // Relies on TextAnchor running row by row, three to a row: value 5 gives hAlign 1 (right) and
    // vAlign 0.5 (middle).
    float hAlign = (a % 3) * 0.5f, vAlign = (a / 3) * 0.5f;
    // Negative when the text is taller than the rectangle and not top-aligned, so the text then
    // starts above it.
    float top = (settings.height - totalHeight) * vAlign;
    result.height = totalHeight;
    float minX = 1e30f, maxX = -1e30f;
    for (int l = 0; l < lineCount; ++l) {
        auto [first, last] = ranges[l];
        TextLine line;
        line.first = first;
        line.count = last - first;
        line.top = top + l * lineHeight;
        line.baseline = line.top + ascent;
        float x = 0, width = 0;
        for (int i = first; i < last; ++i) {
            LaidOutGlyph& g = result.glyphs[i];
            g.x = x;
            g.line = l;
            x += g.advance;
            // Only visible glyphs extend the width. Trailing blanks therefore do not shift centred
            // or right-aligned lines, while blanks before a visible glyph count through its x.
            if (g.visible || elements[i].kind == RichElement::Kind::Sprite)
                width = std::max(width, g.x + std::max(g.advance, g.box.xMax()));
        }
        line.width = width;
        result.width = std::max(result.width, width);
        float offset = (settings.width - width) * hAlign;
        if (settings.width <= 0) offset = 0;
        for (int i = first; i < last; ++i) {
            LaidOutGlyph& g = result.glyphs[i];
            g.x += offset;
            g.baseline = line.baseline;
            // Needs the offset already added to g.x, since this turns the pen-relative box into
            // layout space. It must happen just once per glyph.
            g.box.x += g.x;
            g.box.y += line.top;
            if (g.visible) {
                minX = std::min(minX, g.box.x);
                maxX = std::max(maxX, g.box.xMax());
            }
        }
        result.lines.push_back(line);
    }
    // Nothing visible was found, so the bounds have zero width at the aligned x. In both cases the
    // vertical extent is that of the whole block of lines, not of the ink.
    if (minX > maxX) {
        float x = settings.width * hAlign;
        result.bounds = {x, top, 0, totalHeight};
    } else {
        result.bounds = {minX, top, maxX - minX, totalHeight};
    }
    return result;
}

}  // namespace engine::ui
