/*
 * Turns a fixed table of names into sprites whose pixels are made late. Get and GetGreyscale look
 * a name up, wrap a deferred texture in a sprite and keep it in one process-wide cache; the pixel
 * work waits until the texture calls back. That callback ends in RenderPixels, which opens the
 * font on its first run and falls back to a grey disc when the font or the glyph fails. No call
 * has to come first, as the cache and the font set themselves up on demand.
 */
#include "engine/render/EmojiSprites.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <map>
#include <string_view>
#include <utility>

#include "engine/core/Log.h"

namespace engine {

namespace {

// The colour font has one bitmap size; sprites are scaled when drawn.
constexpr int kFontSize = 109;
constexpr float kPixelsPerUnit = 128.0f;
// The stand-in picture when the font is missing or a glyph fails.
constexpr int kFallbackDiameter = 112;

// The strings are literals that live as long as the program, so a deferred callback may keep hold
// of a row and run much later.
struct Entry {
    const char* name;
    const char* utf8;
};

// Pets, people, stations and needs, feedback and the HUD's currencies.
const Entry kTable[] = {
    {"dog", "\xF0\x9F\x90\x95"},
    {"cat", "\xF0\x9F\x90\x88"},
    {"rabbit", "\xF0\x9F\x90\x87"},
    {"hamster", "\xF0\x9F\x90\xB9"},
    {"bird", "\xF0\x9F\x90\xA6"},
    {"parrot", "\xF0\x9F\xA6\x9C"},
    {"fish", "\xF0\x9F\x90\x9F"},
    {"turtle", "\xF0\x9F\x90\xA2"},
    {"lizard", "\xF0\x9F\xA6\x8E"},
    {"poodle", "\xF0\x9F\x90\xA9"},
    {"person", "\xF0\x9F\xA7\x91"},
    {"woman", "\xF0\x9F\x91\xA9"},
    {"man", "\xF0\x9F\x91\xA8"},
    {"girl", "\xF0\x9F\x91\xA7"},
    {"boy", "\xF0\x9F\x91\xA6"},
    {"older-person", "\xF0\x9F\xA7\x93"},
    {"worker", "\xF0\x9F\xA7\x91\xE2\x80\x8D\xF0\x9F\x94\xA7"},
    {"vet", "\xF0\x9F\xA7\x91\xE2\x80\x8D\xE2\x9A\x95\xEF\xB8\x8F"},
    {"standing-person", "\xF0\x9F\xA7\x8D"},
    {"walking-person", "\xF0\x9F\x9A\xB6"},
    {"running-person", "\xF0\x9F\x8F\x83"},
    {"standing-woman", "\xF0\x9F\xA7\x8D\xE2\x80\x8D\xE2\x99\x80\xEF\xB8\x8F"},
    {"walking-woman", "\xF0\x9F\x9A\xB6\xE2\x80\x8D\xE2\x99\x80\xEF\xB8\x8F"},
    {"running-woman", "\xF0\x9F\x8F\x83\xE2\x80\x8D\xE2\x99\x80\xEF\xB8\x8F"},
    {"standing-man", "\xF0\x9F\xA7\x8D\xE2\x80\x8D\xE2\x99\x82\xEF\xB8\x8F"},
    {"walking-man", "\xF0\x9F\x9A\xB6\xE2\x80\x8D\xE2\x99\x82\xEF\xB8\x8F"},
    {"running-man", "\xF0\x9F\x8F\x83\xE2\x80\x8D\xE2\x99\x82\xEF\xB8\x8F"},
    {"hand", "\xE2\x9C\x8B"},
    {"point", "\xF0\x9F\x91\x86"},
    {"raised-hands", "\xF0\x9F\x99\x8C"},
    {"waving-hand", "\xF0\x9F\x91\x8B"},
    {"open-hands", "\xF0\x9F\xA4\xB2"},
    {"bathtub", "\xF0\x9F\x9B\x81"},
    {"shower", "\xF0\x9F\x9A\xBF"},
    {"scissors", "\xE2\x9C\x82\xEF\xB8\x8F"},
    {"stethoscope", "\xF0\x9F\xA9\xBA"},
    {"bed", "\xF0\x9F\x9B\x8F\xEF\xB8\x8F"},
    {"bone", "\xF0\x9F\xA6\xB4"},
    {"bowl", "\xF0\x9F\xA5\xA3"},
    {"broom", "\xF0\x9F\xA7\xB9"},
    {"soap", "\xF0\x9F\xA7\xBC"},
    {"syringe", "\xF0\x9F\x92\x89"},
    {"pill", "\xF0\x9F\x92\x8A"},
    {"sponge", "\xF0\x9F\xA7\xBD"},
    {"basket", "\xF0\x9F\xA7\xBA"},
    {"box", "\xF0\x9F\x93\xA6"},
    {"ribbon", "\xF0\x9F\x8E\x80"},
    {"toothbrush", "\xF0\x9F\xAA\xA5"},
    {"cash-register", "\xF0\x9F\x8F\xA7"},
    {"door", "\xF0\x9F\x9A\xAA"},
    {"coins", "\xF0\x9F\xAA\x99"},
    {"gems", "\xF0\x9F\x92\x8E"},
    {"hearts", "\xE2\x9D\xA4\xEF\xB8\x8F"},
    {"smiles", "\xF0\x9F\x98\x8A"},
    {"star", "\xE2\xAD\x90"},
    {"sparkles", "\xE2\x9C\xA8"},
    {"party", "\xF0\x9F\x8E\x89"},
    {"anger", "\xF0\x9F\x92\xA2"},
    {"question", "\xE2\x9D\x93"},
    {"sweat", "\xF0\x9F\x92\xA6"},
    {"zzz", "\xF0\x9F\x92\xA4"},
    {"dirt", "\xF0\x9F\x92\xA9"},
    {"clock", "\xE2\x8F\xB0"},
    {"hourglass", "\xE2\x8C\x9B"},
    {"lightning", "\xE2\x9A\xA1"},
    {"check", "\xE2\x9C\x85"},
    {"cross", "\xE2\x9D\x8C"},
    {"lock", "\xF0\x9F\x94\x92"},
    {"gift", "\xF0\x9F\x8E\x81"},
    {"megaphone", "\xF0\x9F\x93\xA3"},
    {"cloud", "\xE2\x98\x81\xEF\xB8\x8F"},
    {"warning", "\xE2\x9A\xA0\xEF\xB8\x8F"},
    {"wastebasket", "\xF0\x9F\x97\x91\xEF\xB8\x8F"},
    {"shop", "\xF0\x9F\x8F\xAA"},
    {"house", "\xF0\x9F\x8F\xA1"},
    {"tv", "\xF0\x9F\x93\xBA"},
    {"angry-face", "\xF0\x9F\x98\xA0"},
    {"happy-face", "\xF0\x9F\x98\x84"},
    {"confused-face", "\xF0\x9F\x98\x95"},
    {"plant", "\xF0\x9F\xAA\xB4"},
    {"wrench", "\xF0\x9F\x94\xA7"},
    {"house", "\xF0\x9F\x8F\xA0"},
    {"cap", "\xF0\x9F\xA7\xA2"},
    {"bell", "\xF0\x9F\x9B\x8E\xEF\xB8\x8F"},
    {"gloves", "\xF0\x9F\xA7\xA4"},
    {"store", "\xF0\x9F\x8F\xAA"},
    {"paws", "\xF0\x9F\x90\xBE"},
    {"tree", "\xF0\x9F\x8C\xB3"},
    {"car", "\xF0\x9F\x9A\x97"},
    {"map", "\xF0\x9F\x97\xBA"},
    {"play", "\xE2\x96\xB6"},
    {"sun", "\xF0\x9F\x8C\x9E"},
    {"cloud", "\xE2\x98\x81"},
    {"flag", "\xF0\x9F\x9A\xA9"},
    {"city", "\xF0\x9F\x8F\x99"},
    {"ticket", "\xF0\x9F\x8E\x9F"},
    {"airplane", "\xE2\x9C\x88\xEF\xB8\x8F"},
    // Settings.
    {"music", "\xF0\x9F\x8E\xB5"},
    {"speaker", "\xF0\x9F\x94\x8A"},
    {"notification-bell", "\xF0\x9F\x94\x94"},
    {"gear", "\xE2\x9A\x99\xEF\xB8\x8F"},
    {"globe", "\xF0\x9F\x8C\x90"},
    // Boosters, timed bonuses and gifts (a gift's sprite bears its key).
    {"money-bag", "\xF0\x9F\x92\xB0"},
    {"magnet", "\xF0\x9F\xA7\xB2"},
    {"sparkling-heart", "\xF0\x9F\x92\x96"},
    {"infinity", "\xE2\x99\xBE\xEF\xB8\x8F"},
    {"plus", "\xE2\x9E\x95"},
    {"puzzle-piece", "\xF0\x9F\xA7\xA9"},
    {"small_gift", "\xF0\x9F\x8E\x81"},
    {"big_gift", "\xF0\x9F\x92\x9D"},
    {"ad_gift", "\xF0\x9F\x8E\x81"},
};

// State shared by all functions here. available turns true only once font is set, so code that has
// checked available may use font without a null test.
struct Cache {
    bool tried = false;
    bool available = false;
    TTF_Font* font = nullptr;
    // Holds colour sprites under their table name and grey ones under the name plus "#greyscale".
    // Nothing is removed, so repeated calls give the same sprite.
    std::map<std::string, SpritePtr, std::less<>> sprites;
    // Goes up once per RenderPixels call, so fallback discs count too, and a name's colour and
    // grey pictures count separately.
    int rendered = 0;
};

Cache& TheCache() {
    // Never destroyed: sprites may outlive other statics at exit.
    static auto* cache = new Cache();
    return *cache;
}

// Returns the first row that matches exactly, so the earlier row decides for a name listed twice.
// The pointer leads into the table itself and stays valid for the whole run.
const Entry* Find(std::string_view name) {
    for (auto& e : kTable)
        if (name == e.name) return &e;
    return nullptr;
}

void OpenFont() {
    Cache& c = TheCache();
    if (c.tried) return;
    // Set before anything can fail: if it were set only on success, each glyph drawn without the
    // font would try again and repeat the warning.
    c.tried = true;
    // Font.cpp uses SDL_ttf as well, so whichever comes first initialises it.
    if (!TTF_WasInit() && TTF_Init() != 0) {
        Log::Warning(std::string("[EmojiSprites] Glyph rendering is not available: ") + TTF_GetError());
        return;
    }
    c.font = TTF_OpenFont(EmojiSprites::FontPath(), kFontSize);
    if (!c.font) {
        Log::Warning(std::string("[EmojiSprites] Colour emoji font '") + EmojiSprites::FontPath() +
                     "' is missing (install fonts-noto-color-emoji); characters are drawn as plain discs");
        return;
    }
    c.available = true;
}

// A plain grey disc in the middle of a glyph cell.
SDL_Surface* FallbackPixels() {
    auto disc = Shapes::Circle(kFallbackDiameter, Color(0.6f, 0.6f, 0.65f, 1));
    SDL_Surface* cell = SDL_CreateRGBSurfaceWithFormat(
        0, EmojiSprites::kGlyphWidth, EmojiSprites::kGlyphHeight, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!cell || !disc || !disc->Surface()) return cell;
    SDL_FillRect(cell, nullptr, SDL_MapRGBA(cell->format, 0, 0, 0, 0));
    // Centres the disc: (136 - 112) / 2 = 12 pixels stay free at each side, (128 - 112) / 2 = 8
    // above and below.
    SDL_Rect at{(EmojiSprites::kGlyphWidth - kFallbackDiameter) / 2,
                (EmojiSprites::kGlyphHeight - kFallbackDiameter) / 2, kFallbackDiameter, kFallbackDiameter};
    // Copies the disc's pixels together with their alpha instead of mixing them into the
    // transparent cell.
    SDL_SetSurfaceBlendMode(disc->Surface(), SDL_BLENDMODE_NONE);
    SDL_BlitSurface(disc->Surface(), nullptr, cell, &at);
    return cell;
}

// The glyph's pixels, made when a renderer first draws it (or a test reads them).
SDL_Surface* RenderPixels(const Entry& e) {
    // The caller owns the returned surface. It is null only when even the fallback cell could not
    // be created.
    Cache& c = TheCache();
    ++c.rendered;
    OpenFont();
    if (!c.available) return FallbackPixels();
    SDL_Surface* surface = TTF_RenderUTF8_Blended(c.font, e.utf8, SDL_Color{255, 255, 255, 255});
    if (!surface) {
        Log::Warning(std::string("[EmojiSprites] Glyph '") + e.name +
                     "' could not be rendered: " + TTF_GetError());
        return FallbackPixels();
    }
    // A glyph of another size is still returned as it is; the texture and the sprite's region were
    // fixed from the constants before any pixels existed.
    if (surface->w != EmojiSprites::kGlyphWidth || surface->h != EmojiSprites::kGlyphHeight) {
        Log::Warning(std::string("[EmojiSprites] Glyph '") + e.name + "' is " + std::to_string(surface->w) +
                     " x " + std::to_string(surface->h) + " pixels, not the cell's " +
                     std::to_string(EmojiSprites::kGlyphWidth) + " x " +
                     std::to_string(EmojiSprites::kGlyphHeight) + "; it is drawn scaled");
    }
    return surface;
}

// Takes every measure from constants, so it never touches the font. The callback keeps a reference
// to e, which must therefore be a row of the table and not a local copy.
SpritePtr MakeSprite(const Entry& e) {
    auto texture = Texture::Deferred(EmojiSprites::kGlyphWidth, EmojiSprites::kGlyphHeight,
                                     [&e] { return RenderPixels(e); });
    Rect region{0, 0, static_cast<float>(EmojiSprites::kGlyphWidth),
                static_cast<float>(EmojiSprites::kGlyphHeight)};
    return Sprite::Create(texture, region, {0.5f, 0.5f}, kPixelsPerUnit, e.name);
}

}  // namespace

const char* EmojiSprites::FontPath() {
    return "/usr/share/fonts/truetype/noto/NotoColorEmoji.ttf";
}

void EmojiSprites::RegisterAll() {
    for (auto& e : kTable) {
        // Get returns the cached sprite if there is one, so calling this again makes no second
        // set.
        SpritePtr sprite = Get(e.name);
        auto asset = SpriteAsset::Default();
        // A picture already in the asset under this name stays. Without a default asset the loop
        // still fills the cache.
        if (asset && sprite && !asset->Find(e.name)) asset->Add(sprite);
    }
}

// Looks in the cache first and in the table only on a miss. Unknown names are not cached, so each
// such call walks the whole table again.
SpritePtr EmojiSprites::Get(const std::string& name) {
    Cache& c = TheCache();
    auto it = c.sprites.find(name);
    if (it != c.sprites.end()) return it->second;
    const Entry* e = Find(name);
    if (!e) return nullptr;
    SpritePtr sprite = MakeSprite(*e);
    c.sprites.emplace(e->name, sprite);
    return sprite;
}

// Starts from the table row, not from Get, so the colour sprite is neither needed nor made. The
// callback renders the glyph afresh and recolours that copy, leaving the colour picture alone.
SpritePtr EmojiSprites::GetGreyscale(const std::string& name) {
    const Entry* e = Find(name);
    if (!e) return nullptr;
    Cache& c = TheCache();
    const std::string key = name + "#greyscale";
    if (auto it = c.sprites.find(key); it != c.sprites.end()) return it->second;
    // Made, as every glyph, when a renderer first draws it: the glyph in Rec. 601 luminance.
    auto texture = Texture::Deferred(kGlyphWidth, kGlyphHeight, [e]() -> SDL_Surface* {
        SDL_Surface* glyph = RenderPixels(*e);
        if (!glyph) return nullptr;
        // The Uint32 access below relies on four bytes per pixel. The conversion makes a new
        // surface, so the first one is freed whether or not it worked.
        SDL_Surface* surface = SDL_ConvertSurfaceFormat(glyph, SDL_PIXELFORMAT_ARGB8888, 0);
        SDL_FreeSurface(glyph);
        if (!surface || SDL_LockSurface(surface) != 0) return surface;
        for (int y = 0; y < surface->h; ++y) {
            // pitch counts bytes and may exceed width * 4, so rows are found through it.
            auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(surface->pixels) + y * surface->pitch);
            for (int x = 0; x < surface->w; ++x) {
                Uint8 r, g, b, a;
                SDL_GetRGBA(row[x], surface->format, &r, &g, &b, &a);
                // Pure red (255, 0, 0) gives 0.299 * 255 = 76.2, cut to 76. Alpha is kept, so the
                // shape and its edges stay the same.
                const auto l = static_cast<Uint8>(0.299f * r + 0.587f * g + 0.114f * b);
                row[x] = SDL_MapRGBA(surface->format, l, l, l, a);
            }
        }
        SDL_UnlockSurface(surface);
        return surface;
    });
    Rect region{0, 0, static_cast<float>(kGlyphWidth), static_cast<float>(kGlyphHeight)};
    SpritePtr sprite = Sprite::Create(texture, region, {0.5f, 0.5f}, kPixelsPerUnit, key);
    c.sprites[key] = sprite;
    return sprite;
}

bool EmojiSprites::Has(const std::string& name) {
    return Find(name) != nullptr;
}

// Goes by rows: a name listed twice appears twice, though Get gives one sprite for both.
std::vector<std::string> EmojiSprites::Names() {
    std::vector<std::string> names;
    for (auto& e : kTable) names.emplace_back(e.name);
    return names;
}

std::string EmojiSprites::Glyph(const std::string& name) {
    const Entry* e = Find(name);
    return e ? e->utf8 : "";
}

int EmojiSprites::RenderedCount() {
    return TheCache().rendered;
}

// Opens the font first, since available is false until then; the first call can therefore log the
// missing font warning.
bool EmojiSprites::FontAvailable() {
    OpenFont();
    return TheCache().available;
}

}  // namespace engine
