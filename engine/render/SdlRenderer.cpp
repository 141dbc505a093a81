/*
 * Turns the interface's triangles into SDL calls, with cheaper routes for plain rectangles.
 * DrawGeometry uploads the texture, then tries a whole batch as one composite, then single quads
 * as blits, and falls back to triangles. Uploaded textures are cached by id and composites by a
 * hash of their quads; both may hold SDL textures, which Detach frees before the SDL renderer
 * goes. With a direct target set, fills and composites write its pixels themselves, flushing SDL's
 * queue first to keep the drawing order. The window renderer replays a draw list over changed
 * regions, while the offscreen one draws into a surface it owns.
 */
#include "engine/render/SdlRenderer.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <stdexcept>

#include "engine/core/Log.h"
#include "engine/render/Texture.h"

namespace engine {

namespace {
Uint8 ToByte(float v) {
    return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}
SDL_Color ToSdl(Color c) {
    return {ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a)};
}
}  // namespace

SdlRenderer::SdlRenderer(SDL_Renderer* renderer) {
    Attach(renderer);
}

SdlRenderer::~SdlRenderer() {
    Detach();
}

void SdlRenderer::Attach(SDL_Renderer* renderer) {
    renderer_ = renderer;
    // Frees the SDL copy when the engine's texture is released. The slot captures this, so it must
    // be disconnected before the object goes. Composites made from that texture are not touched
    // here; they age out in DropComposites.
    releasedConnection_ = Texture::Released().Connect([this](uint64_t id) {
        auto it = textures_.find(id);
        if (it == textures_.end()) return;
        Destroy(it->second);
        textures_.erase(it);
    });
    UpdateViewport();
    ApplyClip();
}

// Disconnects first so no release signal arrives halfway, then frees the textures while the SDL
// renderer still exists, because SDL_DestroyRenderer would free them itself and leave these
// pointers dangling. Once renderer_ is null, the drawing methods return early. A second call finds
// empty caches and does no harm.
void SdlRenderer::Detach() {
    releasedConnection_.Disconnect();
    ReleaseTextures();
    renderer_ = nullptr;
}

void SdlRenderer::ReleaseTextures() {
    for (auto& [id, up] : textures_) Destroy(up);
    textures_.clear();
    DropComposites(true);
}

void SdlRenderer::SetDirectDrawing(bool direct) {
    // A finished composite holds either runs for direct drawing or an SDL texture, depending on
    // the mode it was made in. A change of mode would find the wrong form, so all of them are
    // dropped.
    if (direct != directDrawing_) DropComposites(true);
    directDrawing_ = direct;
}

void SdlRenderer::SetComposeBatches(bool compose) {
    composeBatches_ = compose;
    if (!compose) DropComposites(true);
}

int SdlRenderer::ComposedBatchCount() const {
    int n = 0;
    // Adds 1 for a finished composite and 0 for a batch that has been seen but not composed yet.
    for (auto& [hash, c] : composites_) n += c.ready;
    return n;
}

void SdlRenderer::Destroy(Uploaded& up) {
    if (up.texture) SDL_DestroyTexture(up.texture);
    for (auto& t : up.tints) SDL_DestroyTexture(t.texture);
    up.texture = nullptr;
    up.tints.clear();
}

void SdlRenderer::UpdateViewport() {
    int w = 0, h = 0;
    // Without a renderer the size stays 0 by 0, which Viewport::Fit answers with scale 0.
    if (renderer_) SDL_GetRendererOutputSize(renderer_, &w, &h);
    viewport_ = Viewport::Fit(w, h);
}

void SdlRenderer::PrepareFrame() {
    ResetCounts();
    ++frame_;
    // Every 32nd frame, or at once when over the budget, composites unused for too long are
    // dropped. Those still in use stay, so the total can remain over the budget; TryDrawComposite
    // then makes no new ones.
    if (frame_ % 32 == 0 || compositePixels_ > kCompositeBudgetPixels) DropComposites(false);
    UpdateViewport();
}

void SdlRenderer::BeginFrame(Color clear) {
    PrepareFrame();
    SetOutputScissor(nullptr);
    ClearDesignArea(clear, true);
}

void SdlRenderer::SetOutputScissor(const PixelRect* region) {
    scissored_ = region != nullptr;
    if (region) scissor_ = *region;
    ApplyClip();
}

void SdlRenderer::ClearDesignArea(Color clear, bool bars) {
    if (!renderer_) return;
    clipped_ = false;
    ApplyClip();
    // Without blending the clear colour replaces what was there, its alpha included. Blending is
    // switched back on at the end because the other drawing code expects it.
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    Rect full{0, 0, static_cast<float>(viewport_.outputWidth), static_cast<float>(viewport_.outputHeight)};
    // Black goes over the whole output and the design area is then filled on top. A 400x300 design
    // in a 1000x600 output has scale 2 and covers 800x600 from x = 100, which leaves a black bar
    // of 100 pixels on either side. When the area fills the output exactly, this pass is skipped.
    if (bars && !(viewport_.DesignRect() == full)) {
        SDL_RenderSetClipRect(renderer_, nullptr);
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
        SDL_RenderClear(renderer_);
        ApplyClip();
    }
    Rect area = viewport_.DesignRect();
    SDL_FRect r{area.x, area.y, area.width, area.height};
    SDL_Color c = ToSdl(clear);
    SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
    SDL_RenderFillRectF(renderer_, &r);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
}

void SdlRenderer::SetClipRect(const Rect* rect) {
    clipped_ = rect != nullptr;
    if (rect) clip_ = *rect;
    ApplyClip();
}

void SdlRenderer::ApplyClip() {
    if (!renderer_) return;
    PixelRect p = OutputClip(viewport_, clipped_ ? &clip_ : nullptr);
    if (scissored_) p = p.Intersect(scissor_);
    SDL_Rect r{p.x0, p.y0, std::max(p.x1 - p.x0, 0), std::max(p.y1 - p.y0, 0)};
    // Stored before the empty case is rewritten for SDL: FillDirect and BlendRuns clip by this
    // rectangle themselves, and an empty one makes them draw nothing.
    clipRect_ = r;
    if (r.w == 0 || r.h == 0) {
        // SDL treats an empty clip as "no clip"; a one-pixel clip outside the output hides all.
        r = {-2, -2, 1, 1};
    }
    SDL_RenderSetClipRect(renderer_, &r);
}

// Returns the SDL copy of a texture, refreshed when its version has moved on. A new version of the
// same size reuses the SDL texture; another size destroys it along with its tinted copies. Null
// means there is no picture to draw, and DrawGeometry then skips the call.
SDL_Texture* SdlRenderer::Upload(const Texture& texture) {
    auto& up = textures_[texture.Id()];
    if (up.texture && up.version == texture.Version()) return up.texture;
    SDL_Surface* s = texture.Surface();
    if (!s) return nullptr;
    if (up.texture) {
        int w = 0, h = 0;
        SDL_QueryTexture(up.texture, nullptr, nullptr, &w, &h);
        if (w != s->w || h != s->h) Destroy(up);
    }
    if (!up.texture) {
        up.texture =
            SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, s->w, s->h);
        if (!up.texture) {
            Log::Error(std::string("[Renderer] Could not make a texture: ") + SDL_GetError());
            // Removes the empty entry, so the next draw starts afresh. The reference `up` is dead
            // from here on.
            textures_.erase(texture.Id());
            return nullptr;
        }
        SDL_SetTextureBlendMode(up.texture, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(up.texture, SDL_ScaleModeLinear);
    }
    // SDL_UpdateTexture copies bytes without converting them, so the surface's pixels have to be
    // in the texture's ARGB8888 layout already.
    SDL_UpdateTexture(up.texture, nullptr, s->pixels, s->pitch);
    up.version = texture.Version();
    return up.texture;
}

// Finds or makes a copy of the texture with the colour multiplied in. Upload must have run first,
// since the copies live in its entry. Null, for instance when six tints are taken and this is a
// seventh, tells TryBlitQuad to modulate the ordinary texture instead.
SDL_Texture* SdlRenderer::Tinted(const Texture& texture, SDL_Color c) {
    constexpr size_t kMaxTints = 6;
    auto it = textures_.find(texture.Id());
    if (it == textures_.end()) return nullptr;
    Uploaded& up = it->second;
    // Red, green and blue packed into one number, so {255, 128, 0} gives 0xFF8000. Alpha is left
    // out because TryBlitQuad asks for opaque colours only.
    Uint32 key = (static_cast<Uint32>(c.r) << 16) | (static_cast<Uint32>(c.g) << 8) | c.b;
    for (auto& t : up.tints) {
        if (t.key == key) {
            if (t.version == texture.Version()) return t.texture;
            // The picture has changed since this copy was made, so it is remade in the same slot
            // and the number of tints does not grow.
            SDL_DestroyTexture(t.texture);
            t.texture = MakeTinted(texture, c);
            t.version = texture.Version();
            return t.texture;
        }
    }
    if (up.tints.size() >= kMaxTints) return nullptr;
    SDL_Texture* made = MakeTinted(texture, c);
    if (made) up.tints.push_back({key, texture.Version(), made});
    return made;
}

SDL_Texture* SdlRenderer::MakeTinted(const Texture& texture, SDL_Color c) {
    SDL_Surface* src = texture.Surface();
    if (!src) return nullptr;
    SDL_Surface* copy = SDL_CreateRGBSurfaceWithFormat(0, src->w, src->h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!copy) return nullptr;
    // With blending off the blit copies the pixels with their own alpha, rather than mixing them
    // with the blank surface, while the colour modulation multiplies in the tint. The source
    // surface belongs to the texture, so both settings are put back straight after.
    SDL_SetSurfaceBlendMode(src, SDL_BLENDMODE_NONE);
    SDL_SetSurfaceColorMod(src, c.r, c.g, c.b);
    SDL_BlitSurface(src, nullptr, copy, nullptr);
    SDL_SetSurfaceColorMod(src, 255, 255, 255);
    SDL_SetSurfaceBlendMode(src, SDL_BLENDMODE_BLEND);
    SDL_Texture* t =
        SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, copy->w, copy->h);
    if (t) {
        SDL_UpdateTexture(t, nullptr, copy->pixels, copy->pitch);
        SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
    }
    SDL_FreeSurface(copy);
    return t;
}

// Decides whether four vertices can be drawn as one rectangular copy, and fills in its output
// rectangle, source pixels, flips and colour. False means the quad needs triangles. The corners
// may come in a different order, since they are recognised by position.
bool SdlRenderer::ResolveQuadBlit(const Texture* texture, const Vertex* v, QuadBlit& out) const {
    // An unturned rectangle of one colour, with texture coordinates running along its sides.
    float x0 = std::min({v[0].position.x, v[1].position.x, v[2].position.x, v[3].position.x});
    float x1 = std::max({v[0].position.x, v[1].position.x, v[2].position.x, v[3].position.x});
    float y0 = std::min({v[0].position.y, v[1].position.y, v[2].position.y, v[3].position.y});
    float y1 = std::max({v[0].position.y, v[1].position.y, v[2].position.y, v[3].position.y});
    const Vertex* low = nullptr;
    const Vertex* high = nullptr;
    // Each corner must lie exactly on an extreme in both x and y, which rules out turned quads.
    // For (0,0), (10,0), (10,5), (0,5), low is the first corner and high the third. Positions and
    // colours are compared without tolerance.
    for (int i = 0; i < 4; ++i) {
        bool ax = v[i].position.x == x0 || v[i].position.x == x1;
        bool ay = v[i].position.y == y0 || v[i].position.y == y1;
        if (!ax || !ay || !(v[i].color == v[0].color)) return false;
        if (v[i].position.x == x0 && v[i].position.y == y0) low = &v[i];
        if (v[i].position.x == x1 && v[i].position.y == y1) high = &v[i];
    }
    if (!low || !high || x1 - x0 <= 0 || y1 - y0 <= 0) return false;
    // Low and high fix what the other corners must carry. A picture turned by a quarter has (0,1)
    // at the top left and (1,0) at the bottom right, which asks for (1,1) at the top right; it has
    // (0,0) there, so the quad is refused.
    for (int i = 0; i < 4; ++i) {
        float u = v[i].position.x == x0 ? low->uv.x : high->uv.x;
        float w = v[i].position.y == y0 ? low->uv.y : high->uv.y;
        if (std::fabs(v[i].uv.x - u) > 1e-5f || std::fabs(v[i].uv.y - w) > 1e-5f) return false;
    }
    Vector2 a = viewport_.DesignToOutput({x0, y0}), b = viewport_.DesignToOutput({x1, y1});
    out.dst = {a.x, a.y, b.x - a.x, b.y - a.y};
    out.color = ToSdl(v[0].color);
    out.flip = SDL_FLIP_NONE;
    out.src = {};
    if (!texture) return true;
    float tw = static_cast<float>(texture->Width()), th = static_cast<float>(texture->Height());
    float u0 = low->uv.x * tw, u1 = high->uv.x * tw, w0 = low->uv.y * th, w1 = high->uv.y * th;
    // A source rectangle cannot run backwards, so reversed coordinates are swapped and remembered
    // as a flip: u from 1 to 0 on a texture 64 wide becomes 0..64 with a horizontal flip.
    if (u1 < u0) {
        std::swap(u0, u1);
        out.flip |= SDL_FLIP_HORIZONTAL;
    }
    if (w1 < w0) {
        std::swap(w0, w1);
        out.flip |= SDL_FLIP_VERTICAL;
    }
    out.src = {static_cast<int>(std::lround(u0)), static_cast<int>(std::lround(w0)),
               static_cast<int>(std::lround(u1 - u0)), static_cast<int>(std::lround(w1 - w0))};
    // A source that rounds to no pixels, such as a quad with the same coordinate at every corner,
    // cannot be copied and goes to the triangles.
    return out.src.w > 0 && out.src.h > 0;
}

bool SdlRenderer::TryBlitQuad(SDL_Texture* sdlTexture, const Texture* texture, const Vertex* v) {
    QuadBlit q;
    if (!ResolveQuadBlit(texture, v, q)) return false;
    SDL_Color c = q.color;
    if (!texture) {
        FillOutput(&q.dst, 1, c);
        return true;
    }
    // Modulated software blits are several times slower than plain ones, so opaque tints of a
    // texture (text colours on a glyph page) are made once as tinted copies.
    if (c.a == 255 && (c.r != 255 || c.g != 255 || c.b != 255)) {
        if (SDL_Texture* tinted = Tinted(*texture, c)) {
            sdlTexture = tinted;
            // The tint is already in the copy's pixels; modulating by it as well would apply it
            // twice.
            c = {255, 255, 255, 255};
        }
    }
    SetModulation(sdlTexture, c);
    if (q.flip == SDL_FLIP_NONE) {
        SDL_RenderCopyF(renderer_, sdlTexture, &q.src, &q.dst);
    } else {
        SDL_RenderCopyExF(renderer_, sdlTexture, &q.src, &q.dst, 0, nullptr,
                          static_cast<SDL_RendererFlip>(q.flip));
    }
    return true;
}

void SdlRenderer::SetModulation(SDL_Texture* texture, SDL_Color c) {
    // Changing a texture's modulation makes the blitter rebuild its mapping: only on change.
    Uint8 r = 0, g = 0, b = 0, a = 0;
    SDL_GetTextureColorMod(texture, &r, &g, &b);
    SDL_GetTextureAlphaMod(texture, &a);
    if (r != c.r || g != c.g || b != c.b) SDL_SetTextureColorMod(texture, c.r, c.g, c.b);
    if (a != c.a) SDL_SetTextureAlphaMod(texture, c.a);
}

namespace {
// Straight-alpha "over" of one pixel onto another (ARGB8888), as the blitter blends.
inline Uint32 Over(Uint32 src, Uint32 dst) {
    Uint32 sa = src >> 24;
    if (sa == 0) return dst;
    Uint32 da = dst >> 24;
    if (sa == 255 || da == 0) return src;
    // The share of the lower pixel that still shows. With sa 128 over an opaque pixel, keep is 127
    // and oa 255, so a channel of 200 over 100 gives (200 * 128 + 100 * 127) / 255 = 150. As sa is
    // at least 1 here, oa cannot be zero.
    Uint32 keep = da * (255 - sa) / 255;
    Uint32 oa = sa + keep;
    auto channel = [&](int shift) {
        Uint32 s = (src >> shift) & 0xFF, d = (dst >> shift) & 0xFF;
        return ((s * sa + d * keep) / oa) & 0xFF;
    };
    return (oa << 24) | (channel(16) << 16) | (channel(8) << 8) | channel(0);
}

// SDL's software blitter blends a picture with its own alpha (no modulation) channel by channel
// as (s * a >> 8) + (d * (255 - a) >> 8), the alpha as if the source's were 255; fully opaque
// pixels are copied and fully transparent ones skipped. Here for alpha 1..254.
inline Uint32 BlendPixel(Uint32 s, Uint32 d, Uint32 a) {
    Uint32 na = 255 - a;
    // The shifts truncate, so alpha 128 over an opaque pixel gives 127 + 126 = 253, not 255. The
    // sum is at most 254, so nothing carries into the neighbouring channel.
    Uint32 out = (((a * 255) >> 8) + (((d >> 24) * na) >> 8)) << 24;
    for (int shift : {16, 8, 0}) {
        Uint32 sc = (s >> shift) & 0xFF, dc = (d >> shift) & 0xFF;
        out |= (((sc * a) >> 8) + ((dc * na) >> 8)) << shift;
    }
    return out;
}

// With an alpha modulation it takes another path: the source alpha is a * mod / 255, each
// channel becomes s * sa / 255 + d * (255 - sa) / 255, the alpha sa + da * (255 - sa) / 255.
inline Uint32 BlendModulated(Uint32 s, Uint32 d, Uint32 sa) {
    Uint32 na = 255 - sa;
    // Here an opaque target stays opaque: sa 64 gives 64 + 191 = 255. A channel of 200 over 100
    // becomes 50 + 74 = 124. If sa has been rounded down to 0, the target pixel comes back
    // unchanged.
    Uint32 out = (sa + (d >> 24) * na / 255) << 24;
    for (int shift : {16, 8, 0}) {
        Uint32 sc = (s >> shift) & 0xFF, dc = (d >> shift) & 0xFF;
        out |= (sc * sa / 255 + dc * na / 255) << shift;
    }
    return out;
}

// An FNV-1a style mix that takes a whole 32-bit value per step. The unsigned multiplication wraps,
// as intended. Different keys can still share a hash, which is why the composite keeps its full
// key for comparison.
uint64_t HashKey(const std::vector<int32_t>& key) {
    uint64_t h = 1469598103934665603ull;
    for (int32_t v : key) {
        h ^= static_cast<uint32_t>(v);
        h *= 1099511628211ull;
    }
    return h;
}
}  // namespace

// Draws a batch of quads as one prepared picture. True means the batch is dealt with, including
// when it is fully transparent; false means nothing was drawn and DrawGeometry must do it another
// way. The first sight of a batch only records its key, the second builds the composite, and later
// ones reuse it.
bool SdlRenderer::TryDrawComposite(const Texture& texture, const Vertex* vertices, int quadCount) {
    SDL_Surface* source = texture.Surface();
    // MakeComposite reads the surface's memory as 32-bit ARGB words, so other formats and surfaces
    // that need locking are turned away.
    if (!source || source->format->format != SDL_PIXELFORMAT_ARGB8888 || SDL_MUSTLOCK(source)) return false;
    blits_.clear();
    int x0 = INT32_MAX, y0 = INT32_MAX, x1 = INT32_MIN, y1 = INT32_MIN;
    Uint8 alpha = 0;
    for (int q = 0; q < quadCount; ++q) {
        QuadBlit b;
        if (!ResolveQuadBlit(&texture, vertices + q * 4, b) || b.flip != SDL_FLIP_NONE) return false;
        // Where the blitter puts the quad: it truncates the destination to whole pixels.
        SDL_Rect d{static_cast<int>(b.dst.x), static_cast<int>(b.dst.y), static_cast<int>(b.dst.w),
                   static_cast<int>(b.dst.h)};
        if (d.w != b.src.w || d.h != b.src.h) return false;  // scaled: left to the blitter
        if (b.src.x < 0 || b.src.y < 0 || b.src.x + b.src.w > source->w || b.src.y + b.src.h > source->h)
            return false;
        // The truncated place serves both the key and the copying. A destination at x 10.7 with
        // width 8.2 becomes x 10, width 8, and passes only if the source is 8 pixels wide too.
        b.whole = d;
        x0 = std::min(x0, d.x);
        y0 = std::min(y0, d.y);
        x1 = std::max(x1, d.x + d.w);
        y1 = std::max(y1, d.y + d.h);
        // One alpha for the batch, applied when drawing: the blitter blends modulated and
        // unmodulated pixels differently, so a batch of mixed alphas is left to it.
        if (q > 0 && b.color.a != alpha) return false;
        alpha = b.color.a;
        blits_.push_back(b);
    }
    if (alpha == 0) return true;  // nothing shows
    int w = x1 - x0, h = y1 - y0;
    // Limits the box around all quads, not their summed area, so a few glyphs far apart can exceed
    // it. The product is taken in 64 bits to avoid overflow.
    if (static_cast<int64_t>(w) * h > kMaxCompositePixels) return false;

    // The key: the picture's identity and, per quad, the source, the place relative to the
    // batch and the colour (not the alpha, which is applied when drawing: a fading text keeps
    // its composite).
    compositeKey_.clear();
    // The 64-bit id goes in as two halves. The version is part of the key, so a changed picture
    // gets a new composite and the old one ages out.
    compositeKey_.push_back(static_cast<int32_t>(texture.Id()));
    compositeKey_.push_back(static_cast<int32_t>(texture.Id() >> 32));
    compositeKey_.push_back(static_cast<int32_t>(texture.Version()));
    compositeKey_.push_back(quadCount);
    // Places are relative to the batch's corner: a glyph at x 110 in a batch starting at 100
    // stores 10, and still does when the batch moves to 300 and the glyph to 310. Text moved by
    // whole pixels therefore keeps its composite.
    for (const QuadBlit& b : blits_) {
        compositeKey_.insert(compositeKey_.end(),
                             {b.src.x, b.src.y, b.src.w, b.src.h, b.whole.x - x0, b.whole.y - y0,
                              (b.color.r << 16) | (b.color.g << 8) | b.color.b});
    }
    uint64_t hash = HashKey(compositeKey_);
    auto it = composites_.find(hash);
    if (it != composites_.end() && it->second.key != compositeKey_) return false;  // a collision: draw as is
    if (it == composites_.end()) {
        // Seen once: batches that change every frame never pay for a composite.
        Composite entry;
        // Stored without pixels and not yet ready. If the same key turns up again before it ages
        // out, the code below fills it.
        entry.key = compositeKey_;
        entry.lastUsed = frame_;
        composites_.emplace(hash, std::move(entry));
        return false;
    }
    Composite& entry = it->second;
    entry.lastUsed = frame_;
    if (!entry.ready) {
        // Over the budget no further composites are made; the batch is drawn the ordinary way
        // until DropComposites has freed room.
        if (compositePixels_ > kCompositeBudgetPixels) return false;
        if (!MakeComposite(entry, *source, x0, y0, w, h)) return false;
        compositePixels_ += entry.pixels;
    }
    if (directTarget_ && directDrawing_) {
        BlendRuns(entry, x0, y0, alpha);
        return true;
    }
    // White, because the quads' colours are already in the composite's pixels; only the batch's
    // alpha remains to be applied.
    SetModulation(entry.texture, {255, 255, 255, alpha});
    SDL_Rect dst{x0, y0, w, h};
    SDL_RenderCopy(renderer_, entry.texture, nullptr, &dst);
    return true;
}

void SdlRenderer::BlendRuns(const Composite& c, int x0, int y0, Uint8 alpha) {
    // Whatever SDL still holds goes first, so the order of drawing stays.
    SDL_RenderFlush(renderer_);
    SDL_Surface* out = directTarget_;
    // The clip is also cut to the surface, since the loops below write straight to memory and SDL
    // does not check them.
    int cx0 = std::max(0, clipRect_.x), cy0 = std::max(0, clipRect_.y);
    int cx1 = std::min(out->w, clipRect_.x + clipRect_.w), cy1 = std::min(out->h, clipRect_.y + clipRect_.h);
    if (cx0 >= cx1 || cy0 >= cy1) return;
    for (const Composite::Run& run : c.runs) {
        int y = y0 + run.y;
        if (y < cy0 || y >= cy1) continue;
        int xa = x0 + run.x, xb = xa + run.count;
        // Trims the run to the clip and moves the source start along with it. A run from 95 to 105
        // under a clip starting at 100 is drawn from 100 to 105, reading from its sixth pixel.
        int from = std::max(xa, cx0), to = std::min(xb, cx1);
        if (from >= to) continue;
        const Uint32* src = c.pixels32.data() + run.offset + (from - xa);
        Uint32* dst = reinterpret_cast<Uint32*>(static_cast<Uint8*>(out->pixels) + y * out->pitch) + from;
        int n = to - from;
        // Runs hold either opaque or translucent pixels only, so the loops need no branches
        // (mispredicted branches on glyph edges cost more than the blending).
        if (alpha == 255 && run.opaque) {
            std::copy(src, src + n, dst);
        } else if (alpha == 255) {
            for (int i = 0; i < n; ++i) dst[i] = BlendPixel(src[i], dst[i], src[i] >> 24);
        } else {
            // The batch's alpha scales each pixel's own: 200 under a batch alpha of 128 gives 200
            // * 128 / 255 = 100. Opaque runs come through here too when the batch is translucent.
            for (int i = 0; i < n; ++i) dst[i] = BlendModulated(src[i], dst[i], (src[i] >> 24) * alpha / 255);
        }
    }
}

// Paints the quads in blits_, left there by TryDrawComposite, onto a transparent picture and
// stores it as runs or as an SDL texture. On failure the entry stays unready, so a later draw can
// try again.
bool SdlRenderer::MakeComposite(Composite& entry, SDL_Surface& source, int x0, int y0, int w, int h) {
    compositeScratch_.assign(static_cast<size_t>(w) * h, 0);
    for (const QuadBlit& b : blits_) {
        Uint32 cr = b.color.r, cg = b.color.g, cb = b.color.b;
        bool plain = cr == 255 && cg == 255 && cb == 255;
        for (int row = 0; row < b.src.h; ++row) {
            auto* in = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(source.pixels) +
                                                       (b.src.y + row) * source.pitch) +
                       b.src.x;
            // Row start plus column within the composite. With the batch at (100, 50) and w 40, a
            // quad at (110, 52) begins at 2 * 40 + 10 = 90.
            Uint32* out =
                compositeScratch_.data() + static_cast<size_t>(b.whole.y - y0 + row) * w + (b.whole.x - x0);
            for (int col = 0; col < b.src.w; ++col) {
                Uint32 p = in[col];
                if ((p >> 24) == 0) continue;
                if (!plain) {
                    // The colour modulation the blitter applies: channel * mod / 255.
                    Uint32 r = (((p >> 16) & 0xFF) * cr) / 255;
                    Uint32 g = (((p >> 8) & 0xFF) * cg) / 255;
                    Uint32 bl = ((p & 0xFF) * cb) / 255;
                    p = (p & 0xFF000000) | (r << 16) | (g << 8) | bl;
                }
                // Quads are laid over each other in drawing order, so overlapping glyphs blend
                // here, before the whole picture meets the background.
                out[col] = Over(p, out[col]);
            }
        }
    }
    if (directTarget_ && directDrawing_) {
        // Only the pixels that show, as runs along the rows: blank space costs nothing to draw.
        entry.runs.clear();
        entry.pixels32.clear();
        for (int y = 0; y < h; ++y) {
            const Uint32* row = compositeScratch_.data() + static_cast<size_t>(y) * w;
            for (int x = 0; x < w;) {
                Uint32 a = row[x] >> 24;
                if (a == 0) {
                    ++x;
                    continue;
                }
                // A run ends at a transparent pixel or where opaque changes to translucent. Alphas
                // 0, 255, 255, 128, 0 give an opaque run at 1 of length 2 and a translucent one at
                // 3 of length 1. BlendRuns relies on runs never mixing the two.
                bool opaque = a == 255;
                int start = x;
                while (x < w && (row[x] >> 24) != 0 && ((row[x] >> 24) == 255) == opaque) ++x;
                entry.runs.push_back(
                    {y, start, x - start, static_cast<uint32_t>(entry.pixels32.size()), opaque});
                entry.pixels32.insert(entry.pixels32.end(), row + start, row + x);
            }
        }
        // The cost counted against the budget: the stored pixels plus four for each run, so that
        // many short runs weigh in as well.
        entry.pixels = entry.pixels32.size() + entry.runs.size() * 4;
        entry.ready = true;
        return true;
    }
    SDL_Texture* t = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, w, h);
    if (!t) return false;
    SDL_UpdateTexture(t, nullptr, compositeScratch_.data(), w * 4);
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    entry.texture = t;
    entry.pixels = static_cast<size_t>(w) * h;
    entry.ready = true;
    return true;
}

// Removes all composites, or those unused for longer than their lifetime, and takes their cost off
// compositePixels_ so the budget stays in balance. Composites held as runs have no SDL texture to
// destroy.
void SdlRenderer::DropComposites(bool all) {
    for (auto it = composites_.begin(); it != composites_.end();) {
        Composite& c = it->second;
        if (all || frame_ - c.lastUsed > kCompositeLifetimeFrames) {
            if (c.texture) SDL_DestroyTexture(c.texture);
            compositePixels_ -= c.pixels;
            it = composites_.erase(it);
        } else {
            ++it;
        }
    }
}

void SdlRenderer::DrawGeometry(const Texture* texture, const Vertex* vertices, int vertexCount,
                               const int* indices, int indexCount) {
    // Counted before any early return, so the figures show what was submitted even when nothing
    // can be drawn.
    CountDraw(indexCount);
    if (!renderer_ || vertexCount <= 0) return;
    SDL_Texture* sdlTexture = texture ? Upload(*texture) : nullptr;
    // A texture that cannot be uploaded draws nothing, rather than its area filled with flat
    // colour.
    if (texture && !sdlTexture) return;
    // Quads share no vertices: two of them have 8 vertices and the 12 indices 0 1 2 0 2 3 4 5 6 4
    // 6 7. The counts are a quick first test, and the loop then checks the indices themselves.
    if (preferBlits_ && vertexCount % 4 == 0 && indexCount == vertexCount / 4 * 6) {
        // Quads (0 1 2, 0 2 3 each) that are plain rectangles go as blits; the rest as triangles.
        bool quads = true;
        for (int q = 0; quads && q < vertexCount / 4; ++q) {
            const int* idx = indices + q * 6;
            int b = q * 4;
            quads = idx[0] == b && idx[1] == b + 1 && idx[2] == b + 2 && idx[3] == b && idx[4] == b + 2 &&
                    idx[5] == b + 3;
        }
        bool direct = directTarget_ && directDrawing_;
        // A single quad is one blit through SDL anyway, unless the runs can go straight out.
        if (quads && texture && composeBatches_ && (vertexCount >= 8 || direct) &&
            TryDrawComposite(*texture, vertices, vertexCount / 4))
            return;
        if (quads) {
            static const int kQuad[6] = {0, 1, 2, 0, 2, 3};
            for (int q = 0; q < vertexCount / 4; ++q) {
                const Vertex* quad = vertices + q * 4;
                // A batch seen for the first time (a text that changes) still finds its glyphs
                // composed one by one.
                if (direct && texture && composeBatches_ && vertexCount > 4 &&
                    TryDrawComposite(*texture, quad, 1))
                    continue;
                // The indices start from 0 again because `quad` already points at this quad's
                // first vertex. One turned quad goes out as triangles without holding back the
                // rest of its batch.
                if (!TryBlitQuad(sdlTexture, texture, quad)) DrawTriangles(sdlTexture, quad, 4, kQuad, 6);
            }
            return;
        }
    }
    DrawTriangles(sdlTexture, vertices, vertexCount, indices, indexCount);
}

void SdlRenderer::DrawTriangles(SDL_Texture* sdlTexture, const Vertex* vertices, int vertexCount,
                                const int* indices, int indexCount) {
    // The scratch buffer is measured in bytes and kept between calls, so repeated draws of similar
    // size need no new memory.
    vertexScratch_.resize(sizeof(SDL_Vertex) * static_cast<size_t>(vertexCount));
    auto* out = reinterpret_cast<SDL_Vertex*>(vertexScratch_.data());
    for (int i = 0; i < vertexCount; ++i) {
        Vector2 p = viewport_.DesignToOutput(vertices[i].position);
        out[i].position = {p.x, p.y};
        out[i].color = ToSdl(vertices[i].color);
        // SDL_RenderGeometry takes texture coordinates from 0 to 1, so they pass through unscaled.
        out[i].tex_coord = {vertices[i].uv.x, vertices[i].uv.y};
    }
    if (sdlTexture) {
        // Vertex colours carry the tint here; a modulation left from a blit must not add to it.
        Uint8 r = 255, g = 255, b = 255, a = 255;
        SDL_GetTextureColorMod(sdlTexture, &r, &g, &b);
        SDL_GetTextureAlphaMod(sdlTexture, &a);
        if (r != 255 || g != 255 || b != 255) SDL_SetTextureColorMod(sdlTexture, 255, 255, 255);
        if (a != 255) SDL_SetTextureAlphaMod(sdlTexture, 255);
    }
    SDL_RenderGeometry(renderer_, sdlTexture, out, vertexCount, indices, indexCount);
}

void SdlRenderer::FillRect(const Rect& rect, Color color) {
    // Counted as the two triangles a rectangle amounts to, although none are submitted.
    CountDraw(6);
    if (!renderer_) return;
    Vector2 a = viewport_.DesignToOutput({rect.x, rect.y});
    Vector2 b = viewport_.DesignToOutput({rect.xMax(), rect.yMax()});
    // A rectangle of negative width or height is turned the right way round before it is filled.
    SDL_FRect r{std::min(a.x, b.x), std::min(a.y, b.y), std::fabs(b.x - a.x), std::fabs(b.y - a.y)};
    FillOutput(&r, 1, ToSdl(color));
}

void SdlRenderer::FillOutput(const SDL_FRect* rects, int count, SDL_Color c) {
    if (directTarget_ && directDrawing_) {
        FillDirect(rects, count, c);
        return;
    }
    // Opaque colours need no blending, which the software renderer does far faster.
    if (c.a == 255) SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
    if (count == 1)
        SDL_RenderFillRectF(renderer_, rects);
    else
        SDL_RenderFillRectsF(renderer_, rects, count);
    // Blending is restored because later translucent fills rely on it being on.
    if (c.a == 255) SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
}

void SdlRenderer::FillDirect(const SDL_FRect* rects, int count, SDL_Color c) {
    // SDL's software fill streams its stores past the cache, so the text drawn next over the
    // same rows would read them back from memory; plain stores keep them at hand.
    SDL_RenderFlush(renderer_);
    SDL_Surface* out = directTarget_;
    int cx0 = std::max(0, clipRect_.x), cy0 = std::max(0, clipRect_.y);
    int cx1 = std::min(out->w, clipRect_.x + clipRect_.w), cy1 = std::min(out->h, clipRect_.y + clipRect_.h);
    // One ARGB word per pixel. BeginTarget also accepts RGB888 surfaces, which keep the colours in
    // the same bits and leave the top byte unused.
    Uint32 value = (Uint32{c.a} << 24) | (Uint32{c.r} << 16) | (Uint32{c.g} << 8) | c.b;
    for (int i = 0; i < count; ++i) {
        // As the software renderer turns a float rectangle into pixels.
        const SDL_FRect& f = rects[i];
        int x = static_cast<int>(f.x), y = static_cast<int>(f.y);
        // A fill covers at least one pixel each way before clipping: x 10.8 with width 0.4 gives
        // column 10, one pixel wide, so thin lines do not vanish.
        int w = std::max(static_cast<int>(f.w), 1), h = std::max(static_cast<int>(f.h), 1);
        int x0 = std::max(x, cx0), x1 = std::min(x + w, cx1);
        int y0 = std::max(y, cy0), y1 = std::min(y + h, cy1);
        // An empty height needs no test, as the row loops then do not run. An empty width does,
        // because n below must not be zero or negative.
        if (x0 >= x1) continue;
        if (c.a != 255) {
            BlendDirect(x0, x1, y0, y1, c);
            continue;
        }
        // Rows are copied from a row of the colour: memcpy stores wide.
        size_t n = static_cast<size_t>(x1 - x0);
        // The row is rebuilt when the colour changes or it is too short, and made at least as wide
        // as the surface so later fills can share it. As n is at least 1, an empty row fails the
        // first test and front() is not reached.
        if (fillRow_.size() < n || fillRow_.front() != value)
            fillRow_.assign(std::max<size_t>(n, out->w), value);
        for (int row = y0; row < y1; ++row) {
            Uint8* p = static_cast<Uint8*>(out->pixels) + row * out->pitch + x0 * 4;
            std::memcpy(p, fillRow_.data(), n * 4);
        }
    }
}

void SdlRenderer::BlendDirect(int x0, int x1, int y0, int y1, SDL_Color c) {
    // The software renderer's blend (out = dst * (255 - a) / 255 + src * a / 255 per channel,
    // divisions truncated), two channels per multiplication: a translucent full-screen dim
    // costs a fraction of what SDL's per-channel loop takes.
    const Uint32 a = c.a, inverse = 255 - a;
    // Adding 1 and the value's own high byte makes the shift by 8 act as a division by 255: 510
    // gives (510 + 1 + 1) >> 8 = 2, and 65025 gives (65025 + 1 + 254) >> 8 = 255. The sum stays
    // under 65536, so the lanes do not disturb each other.
    auto div255 = [](Uint32 lanes) {  // x / 255 in each 16-bit lane, exact for x <= 65025
        return ((lanes + 0x00010001u + ((lanes >> 8) & 0x00FF00FFu)) >> 8) & 0x00FF00FFu;
    };
    // The source, premultiplied as the software renderer does: red and blue, alpha and green.
    const Uint32 sourceRB = div255(((Uint32{c.r} << 16) | c.b) * a);
    const Uint32 sourceAG = (a << 16) | (Uint32{c.g} * a / 255);  // alpha is added as it is
    SDL_Surface* out = directTarget_;
    for (int row = y0; row < y1; ++row) {
        Uint32* p = reinterpret_cast<Uint32*>(static_cast<Uint8*>(out->pixels) + row * out->pitch);
        for (int x = x0; x < x1; ++x) {
            const Uint32 d = p[x];
            // With a 128, a source of 200 over 100 gives 49 + 100 = 149. The weights add up to 255
            // and both parts are truncated, so a lane cannot exceed 255.
            const Uint32 rb = div255((d & 0x00FF00FFu) * inverse) + sourceRB;
            const Uint32 ag = div255(((d >> 8) & 0x00FF00FFu) * inverse) + sourceAG;
            // Alpha and green were worked on eight bits lower down, so they are shifted back to
            // their places between red and blue.
            p[x] = rb | (ag << 8);
        }
    }
}

void SdlRenderer::FillRoundedRect(const Rect& rect, float radius, Color color, const Texture* texture,
                                  Rect uvRect) {
    float r = std::clamp(radius, 0.0f, std::min(std::fabs(rect.width), std::fabs(rect.height)) * 0.5f);
    // Pictures, nearly square corners and renderers not set to prefer blits use the base class's
    // shape. This returns before CountDraw, so the draw is not counted here as well.
    if (texture || r < 0.5f || !preferBlits_ || !renderer_) {
        IRenderer::FillRoundedRect(rect, radius, color, texture, uvRect);
        return;
    }
    // Whole output rows: the straight middle in one rectangle, the rounded ends row by row, so
    // no pixel is covered twice (which would show with translucent colours).
    CountDraw(6);
    Vector2 a = viewport_.DesignToOutput({rect.x, rect.y}),
            b = viewport_.DesignToOutput({rect.xMax(), rect.yMax()});
    float ro = r * viewport_.scale;
    // Top and bottom are rounded to whole rows so that neighbouring strips meet without gaps or
    // overlap. The sides keep their fractions.
    int top = static_cast<int>(std::lround(a.y)), bottom = static_cast<int>(std::lround(b.y));
    int cornerRows = static_cast<int>(std::lround(ro));
    std::vector<SDL_FRect> rows;
    rows.reserve(static_cast<size_t>(cornerRows) * 2 + 1);
    // How far the circle's edge lies in from the side, by Pythagoras. With ro 10 the first row has
    // dy 9.5 and is inset by 10 - sqrt(9.75), about 6.9; the tenth has dy 0.5 and almost no inset.
    auto inset = [&](float dy) {
        // dy: distance of the row's centre from the corner circle's centre line.
        float d = std::max(0.0f, ro * ro - dy * dy);
        return ro - std::sqrt(d);
    };
    for (int i = 0; i < cornerRows && top + i < bottom; ++i) {
        float in = inset(ro - (i + 0.5f));
        rows.push_back({a.x + in, static_cast<float>(top + i), (b.x - a.x) - 2 * in, 1});
        int mirror = bottom - 1 - i;
        // Skips the mirrored row when both ends meet. With 5 rows and cornerRows 3, the pairs are
        // 0 and 4, then 1 and 3, and row 2 is its own mirror, so it is added once.
        if (mirror > top + i) rows.push_back({a.x + in, static_cast<float>(mirror), (b.x - a.x) - 2 * in, 1});
    }
    int midTop = top + cornerRows, midBottom = bottom - cornerRows;
    if (midBottom > midTop)
        rows.push_back({a.x, static_cast<float>(midTop), b.x - a.x, static_cast<float>(midBottom - midTop)});
    FillOutput(rows.data(), static_cast<int>(rows.size()), ToSdl(color));
}

SdlWindowRenderer::SdlWindowRenderer(SDL_Renderer* renderer) : SdlRenderer(renderer) {}

SdlWindowRenderer::~SdlWindowRenderer() {
    // The SDL renderer is not owned here but must outlive this object: the canvas, and then the
    // base class's textures, are destroyed through it.
    if (canvas_) SDL_DestroyTexture(canvas_);
}

void SdlWindowRenderer::BeginTarget() {
    if (window_ || surface_) {
        // Looked up every frame: a resized window gets a new surface.
        SDL_Surface* surface = window_ ? SDL_GetWindowSurface(window_) : surface_;
        bool usable = surface && !SDL_MUSTLOCK(surface) &&
                      (surface->format->format == SDL_PIXELFORMAT_ARGB8888 ||
                       surface->format->format == SDL_PIXELFORMAT_RGB888);
        // Both accepted formats have 32-bit pixels with the colours in the same places, as the
        // direct loops need. With any other surface the target is null and drawing goes through
        // SDL.
        SetDirectTarget(usable ? surface : nullptr);
    }
    if (canvas_) SDL_SetRenderTarget(Handle(), canvas_);
}

void SdlWindowRenderer::BeginFrame(Color clear) {
    // Drawn straight to the window, past the kept picture: the next shown frame is drawn whole.
    shownOnce_ = false;
    BeginTarget();
    // Undoes the canvas target BeginTarget has just set, since this path draws to the output
    // itself.
    if (canvas_) SDL_SetRenderTarget(Handle(), nullptr);
    SdlRenderer::BeginFrame(clear);
}

void SdlWindowRenderer::EndFrame() {
    if (Handle()) SDL_RenderPresent(Handle());
}

bool SdlWindowRenderer::PrepareCanvas() {
    // Returns true when the canvas was made anew (its pixels are not the last frame's).
    if (window_ || surface_ || canvasFailed_) return false;
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(Handle(), &w, &h);
    if (canvas_ && w == canvasWidth_ && h == canvasHeight_) return false;
    if (canvas_) SDL_DestroyTexture(canvas_);
    canvas_ = nullptr;
    SDL_RendererInfo info;
    if (w <= 0 || h <= 0 || SDL_GetRendererInfo(Handle(), &info) != 0 ||
        !(info.flags & SDL_RENDERER_TARGETTEXTURE)) {
        // Remembered, so later calls stop at the first test instead of trying again. Returning
        // true still makes the current frame be drawn whole.
        canvasFailed_ = true;
        return true;
    }
    canvas_ = SDL_CreateTexture(Handle(), SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h);
    if (!canvas_) {
        Log::Warning(std::string("[Renderer] No kept picture, every frame is drawn whole: ") +
                     SDL_GetError());
        canvasFailed_ = true;
        return true;
    }
    // The canvas replaces the output's pixels instead of blending with them, and at equal size
    // needs no smoothing.
    SDL_SetTextureBlendMode(canvas_, SDL_BLENDMODE_NONE);
    SDL_SetTextureScaleMode(canvas_, SDL_ScaleModeNearest);
    canvasWidth_ = w;
    canvasHeight_ = h;
    return true;
}

// Brings the output up to date with the recorded frame, redrawing as little as it can. False means
// nothing was presented, either because there is no renderer or because the picture has not
// changed. A new canvas or a first showing forces a whole redraw, as there are no earlier pixels
// to build on.
bool SdlWindowRenderer::Show(DrawList& frame, bool whole) {
    if (!Handle()) return false;
    if (PrepareCanvas()) whole = true;
    SDL_RendererInfo info;
    software_ = SDL_GetRendererInfo(Handle(), &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE);
    if (!shownOnce_) whole = true;
    if (!whole && frame.Fingerprint() == frame.PreviousFingerprint()) return false;
    std::vector<PixelRect> regions;
    if (!whole && partial_ && KeepsPicture()) {
        regions = frame.ChangedRegions();
        if (regions.empty()) return false;
        if (software_) frame.GrowAroundPictures(regions);
        const Viewport& v = frame.GetViewport();
        // From here an empty list stands for the whole output. Regions are grown before this test,
        // so one that has grown to full size is also drawn and presented whole.
        if (regions.size() == 1 && regions[0] == PixelRect{0, 0, v.outputWidth, v.outputHeight})
            regions.clear();
    }
    // PrepareFrame rather than BeginFrame: BeginFrame would clear the picture being kept and reset
    // shownOnce_.
    PrepareFrame();
    BeginTarget();
    const Viewport& v = GetViewport();
    lastCalls_ = 0;
    lastPixels_ = 0;
    if (regions.empty()) {
        lastCalls_ = frame.Replay(*this, nullptr, batch_);
        lastPixels_ = int64_t{v.outputWidth} * v.outputHeight;
    } else {
        for (const PixelRect& r : regions) {
            lastCalls_ += frame.Replay(*this, &r, batch_);
            lastPixels_ += r.Area();
        }
    }
    if (canvas_) {
        SDL_SetRenderTarget(Handle(), nullptr);
        // The replay may leave a clip behind, which would cut the copy of the canvas.
        SDL_RenderSetClipRect(Handle(), nullptr);
        SDL_RenderCopy(Handle(), canvas_, nullptr, nullptr);
    }
    if (window_ && !regions.empty()) {
        // The window's surface keeps its pixels: only the changed parts go to the screen.
        SDL_RenderFlush(Handle());
        std::vector<SDL_Rect> rects;
        rects.reserve(regions.size());
        for (const PixelRect& r : regions) rects.push_back({r.x0, r.y0, r.x1 - r.x0, r.y1 - r.y0});
        SDL_UpdateWindowSurfaceRects(window_, rects.data(), static_cast<int>(rects.size()));
    } else {
        SDL_RenderPresent(Handle());
    }
    shownOnce_ = true;
    return true;
}

OffscreenRenderer::OffscreenRenderer(int width, int height) : width_(width), height_(height) {
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, std::max(width, 1), std::max(height, 1), 32,
                                              SDL_PIXELFORMAT_ARGB8888);
    if (!surface_) throw std::runtime_error(std::string("offscreen surface: ") + SDL_GetError());
    software_ = SDL_CreateSoftwareRenderer(surface_);
    if (!software_) {
        // A destructor does not run when its own constructor throws, so the surface has to be
        // freed here.
        SDL_FreeSurface(surface_);
        throw std::runtime_error(std::string("software renderer: ") + SDL_GetError());
    }
    Attach(software_);
    SetPreferBlits(true);
    // Direct drawing and the software renderer share this one surface, which is why direct writes
    // flush SDL first.
    SetDirectTarget(surface_);
}

OffscreenRenderer::~OffscreenRenderer() {
    // Must come first: the cached textures belong to software_, which in turn draws into surface_.
    // The base destructor's own Detach then finds nothing left to free.
    Detach();
    SDL_DestroyRenderer(software_);
    SDL_FreeSurface(surface_);
}

Color OffscreenRenderer::ReadPixel(int x, int y) const {
    // Positions outside the surface read as clear, so callers need no bounds check.
    if (x < 0 || y < 0 || x >= surface_->w || y >= surface_->h) return Color::Clear();
    auto* row = static_cast<const Uint8*>(surface_->pixels) + y * surface_->pitch;
    Uint32 value = *reinterpret_cast<const Uint32*>(row + x * 4);
    Uint8 r, g, b, a;
    SDL_GetRGBA(value, surface_->format, &r, &g, &b, &a);
    return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f};
}

bool OffscreenRenderer::SavePng(const std::string& path) const {
    if (IMG_SavePNG(surface_, path.c_str()) != 0) {
        Log::Error("[Renderer] Could not write the screenshot '" + path + "': " + IMG_GetError());
        return false;
    }
    return true;
}

}  // namespace engine
