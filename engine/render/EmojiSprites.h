#pragma once
// Pictures of characters, pets and icons without art files: glyphs of the colour emoji font
// (fonts-noto-color-emoji), each rendered once by SDL2_ttf into a texture of its own and kept
// for the run. Rendering needs no display, so headless and offscreen runs have the same
// pictures; only the null renderer leaves them undrawn. Without the font every name gives a
// plain grey disc (one warning names the missing file), so play goes on.
#include <string>
#include <vector>

#include "engine/render/Texture.h"

namespace engine {

class EmojiSprites {
public:
    // Renders every named glyph now (once per run); later calls do nothing. Also adds each
    // sprite to SpriteAsset::Default() under its name, unless the asset has one of that name,
    // so texts can show them inline (<sprite name="coins">).
    static void Preload();
    // The sprite of a name from Names() (rendered on first use if Preload was not called);
    // null for a name the table lacks.
    static SpritePtr Get(const std::string& name);
    // The same picture in shades of grey (locked or unavailable things); null for an unknown
    // name. Made once per name, on first use.
    static SpritePtr GetGreyscale(const std::string& name);
    static bool Has(const std::string& name);
    // Every name of the table, in table order.
    static std::vector<std::string> Names();
    // The UTF-8 text of a name ("" when unknown).
    static std::string Glyph(const std::string& name);
    // Whether the colour font was found and rendered.
    static bool FontAvailable();
    static const char* FontPath();
};

}  // namespace engine
