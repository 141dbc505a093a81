#pragma once
// Pictures of characters, pets and icons without art files: glyphs of the colour emoji font
// (fonts-noto-color-emoji), one texture each. A sprite has its size at once (every glyph fills
// one cell of the font's single bitmap size), and its pixels are rendered by SDL2_ttf only when
// a renderer first draws it: a headless run, which draws nothing, rasterises nothing, and the
// window rasterises what it shows. Rendering needs no display, so screenshots have the same
// pictures. Without the font every name gives a plain grey disc (one warning names the missing
// file), so play goes on.
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/Texture.h"

namespace engine {

class EmojiSprites {
public:
    // The size of every glyph picture, in pixels: the colour font's bitmaps at the size used.
    // A glyph of another size (another version of the font) is scaled into it, with a warning.
    static constexpr int kGlyphWidth = 136;
    static constexpr int kGlyphHeight = 128;

    // Makes the sprite of every name (their pixels are still made when first drawn) and adds
    // each to SpriteAsset::Default() under its name, unless the asset has one of that name, so
    // texts can show them inline (<sprite name="coins">).
    static void RegisterAll();
    // The sprite of a name from Names(), the same one on every call; null for a name the table
    // lacks.
    static SpritePtr Get(const std::string& name);
    // The same picture in shades of grey (locked or unavailable things); null for an unknown
    // name. Made once per name, on first use.
    static SpritePtr GetGreyscale(const std::string& name);
    static bool Has(const std::string& name);
    // Every name of the table, in table order.
    static std::vector<std::string> Names();
    // The UTF-8 text of a name ("" when unknown).
    static std::string Glyph(const std::string& name);
    // Whether the colour font was found (opens it).
    static bool FontAvailable();
    static const char* FontPath();
    // How many glyphs were rasterised in this run so far (a headless run rasterises none).
    static int RenderedCount();
};

}  // namespace engine
