/*
 * Opens font faces from files held in memory and turns characters into metrics and atlas pictures.
 * FontLibrary::Get loads the files on first use and keeps one Font per pixel size and weight. Each
 * Font measures a character when first asked and rasterises it only when Image is called, packing
 * it into its own pages. The faces read straight from the library's byte buffers, so the fonts
 * must go before the buffers change.
 */
#include "engine/render/Font.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <map>

#include "engine/core/Log.h"

namespace engine {

namespace {
constexpr int kPageSize = 1024;

struct Library {
    std::string regularPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    std::string boldPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
    std::vector<char> regularData, boldData;
    bool loaded = false, ttfReady = false, warned = false;
    std::map<std::pair<int, bool>, std::unique_ptr<Font>> fonts;
};

Library& Lib() {
    // Never destroyed: fonts hold textures that may outlive other statics at exit.
    static auto* lib = new Library();
    return *lib;
}

// A missing file and an empty one both give an empty vector, which Open and EnsureLoaded treat as
// missing.
std::vector<char> ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return {};
    return std::vector<char>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void EnsureLoaded() {
    Library& lib = Lib();
    if (lib.loaded) return;
    // Set before the work, so a failed load is not repeated until SetFontFiles clears it.
    lib.loaded = true;
    if (!TTF_WasInit() && TTF_Init() != 0) {
        Log::Warning(std::string("[Font] Text rendering is not available: ") + TTF_GetError());
        return;
    }
    lib.ttfReady = true;
    lib.regularData = ReadFile(lib.regularPath);
    lib.boldData = ReadFile(lib.boldPath);
    if (lib.regularData.empty())
        Log::Warning("[Font] Font file '" + lib.regularPath + "' is missing; text is not drawn");
}

TTF_Font* Open(bool bold, int size) {
    Library& lib = Lib();
    if (!lib.ttfReady) return nullptr;
    auto& data = bold && !lib.boldData.empty() ? lib.boldData : lib.regularData;
    if (data.empty()) return nullptr;
    // The stream reads the vector's bytes without copying them. The 1 below makes SDL_ttf close
    // the stream, also when opening fails.
    SDL_RWops* rw = SDL_RWFromConstMem(data.data(), static_cast<int>(data.size()));
    TTF_Font* f = rw ? TTF_OpenFontRW(rw, 1, size) : nullptr;
    // Without a bold file the regular face is thickened by SDL_ttf.
    if (f && bold && lib.boldData.empty()) TTF_SetFontStyle(f, TTF_STYLE_BOLD);
    return f;
}
}  // namespace

// Takes ownership of ttf, which the destructor closes. Null is allowed and gives estimates: size
// 100 has ascent 93, descent -24 and line height 117.
Font::Font(TTF_Font* ttf, int size, bool bold) : ttf_(ttf), size_(size), bold_(bold) {
    if (ttf_) {
        ascent_ = static_cast<float>(TTF_FontAscent(ttf_));
        descent_ = static_cast<float>(TTF_FontDescent(ttf_));
        lineHeight_ = static_cast<float>(TTF_FontLineSkip(ttf_));
    } else {
        ascent_ = size * 0.93f;
        descent_ = -size * 0.24f;
        lineHeight_ = size * 1.17f;
    }
}

Font::~Font() {
    if (ttf_) TTF_CloseFont(ttf_);
}

// Measures a character once and keeps the result, estimates included. References into an
// unordered_map survive later insertions, so Image can hand out pointers to the entry.
Font::Glyph& Font::Find(char32_t ch) {
    auto it = glyphs_.find(ch);
    if (it != glyphs_.end()) return it->second;
    Glyph g;
    int minx = 0, maxx = 0, miny = 0, maxy = 0, advance = 0;
    if (ttf_ && TTF_GlyphMetrics32(ttf_, ch, &minx, &maxx, &miny, &maxy, &advance) == 0) {
        // The rasterised picture spans from the leftmost ink (or the pen) to the advance (or the
        // rightmost ink), over the font's full height.
        g.advance = static_cast<float>(advance);
        // With minx -2, maxx 12 and advance 10 the box runs from -2 to 12; with minx 1 and maxx 8
        // it runs from 0 to 10.
        g.left = static_cast<float>(std::min(minx, 0));
        g.right = static_cast<float>(std::max(advance, maxx));
    } else {
        g.advance = ch == U' ' ? size_ * 0.32f : size_ * 0.6f;
        g.right = g.advance;
    }
    return glyphs_.emplace(ch, g).first->second;
}

float Font::Advance(char32_t ch) {
    return Find(ch).advance;
}

Font::Box Font::GlyphBox(char32_t ch) {
    Glyph& g = Find(ch);
    return {g.advance, g.left, g.right};
}

// A previous of 0 stands for no character before this one.
float Font::Kerning(char32_t previous, char32_t current) {
    if (!ttf_ || previous == 0) return 0;
    return static_cast<float>(TTF_GetFontKerningSizeGlyphs32(ttf_, previous, current));
}

const GlyphImage* Font::Image(char32_t ch) {
    Glyph& g = Find(ch);
    if (g.imageTried) return g.hasImage ? &g.image : nullptr;
    // Noted before the attempt, so a glyph that fails is not rasterised again on each draw.
    g.imageTried = true;
    if (!ttf_ || ch == U' ' || ch == U'\t') return nullptr;
    SDL_Surface* glyph = TTF_RenderGlyph32_Blended(ttf_, ch, SDL_Color{255, 255, 255, 255});
    if (!glyph) return nullptr;
    int minx = 0, maxx = 0, miny = 0, maxy = 0, advance = 0;
    TTF_GlyphMetrics32(ttf_, ch, &minx, &maxx, &miny, &maxy, &advance);
    int w = glyph->w, h = glyph->h;
    if (w > kPageSize || h > kPageSize) {
        SDL_FreeSurface(glyph);
        return nullptr;
    }
    // Shelf packing: fill rows left to right, start a new row (or page) when full.
    if (pages_.empty()) pages_.push_back({Texture::Create(kPageSize, kPageSize)});
    Page* page = &pages_.back();
    // At x = 1000 a glyph 30 wide would end at 1030, past 1024, so it opens a new row.
    if (page->x + w > kPageSize) {
        page->x = 0;
        page->y += page->rowHeight + 1;
        page->rowHeight = 0;
    }
    // Only the last page is ever filled. The size check above ensures that the glyph fits an empty
    // page. The pointer is taken anew because push_back may move the pages.
    if (page->y + h > kPageSize) {
        pages_.push_back({Texture::Create(kPageSize, kPageSize)});
        page = &pages_.back();
    }
    SDL_Rect dst{page->x, page->y, w, h};
    SDL_SetSurfaceBlendMode(glyph, SDL_BLENDMODE_NONE);
    SDL_BlitSurface(glyph, nullptr, page->texture->Surface(), &dst);
    SDL_FreeSurface(glyph);
    page->texture->MarkChanged();
    // Points at the texture, not at the Page, so it stays valid when the vector grows.
    g.image.page = page->texture.get();
    g.image.region = {static_cast<float>(dst.x), static_cast<float>(dst.y), static_cast<float>(w),
                      static_cast<float>(h)};
    g.image.offsetX = static_cast<float>(std::min(minx, 0));
    g.hasImage = true;
    page->x += w + 1;
    page->rowHeight = std::max(page->rowHeight, h);
    return &g.image;
}

Font& FontLibrary::Get(float size, bool bold) {
    EnsureLoaded();
    // 15.6 gives 16, 0 gives 1 and 1000 gives 400.
    int px = std::clamp(static_cast<int>(std::lround(size)), 1, 400);
    auto& slot = Lib().fonts[{px, bold}];
    if (!slot) slot = std::make_unique<Font>(Open(bold, px), px, bold);
    return *slot;
}

void FontLibrary::SetFontFiles(const std::string& regular, const std::string& bold) {
    Library& lib = Lib();
    // Must come before the reload, which replaces the bytes that open faces read. Every Font
    // reference obtained earlier is invalid from here on.
    lib.fonts.clear();
    lib.regularPath = regular;
    lib.boldPath = bold;
    lib.loaded = false;
    EnsureLoaded();
}

bool FontLibrary::HasFontFace() {
    return Get(16).HasFace();
}

}  // namespace engine
