#pragma once
// Fonts through SDL2_ttf: the DejaVu family at any whole pixel size, cached by size and weight.
// Metrics (advances, kerning, line height) work headless; glyph pictures are rasterised into
// atlas textures only when something draws them. Without a font file the metrics fall back to
// plain estimates and nothing is drawn, so layout code still runs.
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Texture.h"

typedef struct _TTF_Font TTF_Font;

namespace engine {

// Where a glyph's picture is: a region of an atlas page, placed relative to the pen position
// (x) and the top of the line (y = baseline - ascent), in pixels.
struct GlyphImage {
    const Texture* page = nullptr;
    Rect region;  // pixels inside the page
    float offsetX = 0;
};

class Font {
public:
    Font(TTF_Font* ttf, int size, bool bold);
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    int Size() const { return size_; }
    bool Bold() const { return bold_; }
    bool HasFace() const { return ttf_ != nullptr; }
    float Ascent() const { return ascent_; }
    float Descent() const { return descent_; }  // negative: below the baseline
    float LineHeight() const { return lineHeight_; }
    // Height of a glyph picture: ascent to descent.
    float Height() const { return ascent_ - descent_; }

    // The box a glyph's picture covers, relative to the pen (x) along the line.
    struct Box {
        float advance = 0, left = 0, right = 0;
    };
    Box GlyphBox(char32_t ch);
    float Advance(char32_t ch);
    float Kerning(char32_t previous, char32_t current);
    // The glyph's picture, rasterised on first use; null for blanks or without a font face.
    const GlyphImage* Image(char32_t ch);

private:
    struct Page {
        TexturePtr texture;
        int x = 0, y = 0, rowHeight = 0;
    };
    struct Glyph {
        float advance = 0, left = 0, right = 0;
        bool imageTried = false;
        bool hasImage = false;
        GlyphImage image;
    };
    Glyph& Find(char32_t ch);

    TTF_Font* ttf_;
    int size_;
    bool bold_;
    float ascent_, descent_, lineHeight_;
    std::unordered_map<char32_t, Glyph> glyphs_;
    std::vector<Page> pages_;
};

class FontLibrary {
public:
    // The font at a size (rounded, 1..400), regular or bold.
    static Font& Get(float size, bool bold = false);
    // Replaces the font files (and drops every cached size).
    static void SetFontFiles(const std::string& regular, const std::string& bold);
    // Whether a real font face could be opened.
    static bool HasFontFace();
};

}  // namespace engine
