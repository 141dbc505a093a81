#include "engine/render/SdlRenderer.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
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
    releasedConnection_ = Texture::Released().Connect([this](uint64_t id) {
        auto it = textures_.find(id);
        if (it == textures_.end()) return;
        Destroy(it->second);
        textures_.erase(it);
    });
    UpdateViewport();
}

void SdlRenderer::Detach() {
    releasedConnection_.Disconnect();
    ReleaseTextures();
    renderer_ = nullptr;
}

void SdlRenderer::ReleaseTextures() {
    for (auto& [id, up] : textures_) Destroy(up);
    textures_.clear();
}

void SdlRenderer::Destroy(Uploaded& up) {
    if (up.texture) SDL_DestroyTexture(up.texture);
    for (auto& t : up.tints) SDL_DestroyTexture(t.texture);
    up.texture = nullptr;
    up.tints.clear();
}

void SdlRenderer::UpdateViewport() {
    int w = 0, h = 0;
    if (renderer_) SDL_GetRendererOutputSize(renderer_, &w, &h);
    viewport_ = Viewport::Fit(w, h);
}

void SdlRenderer::BeginFrame(Color clear) {
    ResetCounts();
    if (!renderer_) return;
    UpdateViewport();
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    Rect full{0, 0, static_cast<float>(viewport_.outputWidth), static_cast<float>(viewport_.outputHeight)};
    if (!(viewport_.DesignRect() == full)) {
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
        SDL_RenderClear(renderer_);
    }
    Rect area = viewport_.DesignRect();
    SDL_FRect r{area.x, area.y, area.width, area.height};
    SDL_Color c = ToSdl(clear);
    SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
    SDL_RenderFillRectF(renderer_, &r);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    clipped_ = false;
    ApplyClip();
}

void SdlRenderer::SetClipRect(const Rect* rect) {
    clipped_ = rect != nullptr;
    if (rect) clip_ = *rect;
    ApplyClip();
}

void SdlRenderer::ApplyClip() {
    if (!renderer_) return;
    // Without a clip of its own, drawing still stays out of the bars.
    Rect area = viewport_.DesignRect();
    float x0 = area.x, y0 = area.y, x1 = area.xMax(), y1 = area.yMax();
    if (clipped_) {
        Vector2 a = viewport_.DesignToOutput({clip_.x, clip_.y});
        Vector2 b = viewport_.DesignToOutput({clip_.xMax(), clip_.yMax()});
        x0 = std::max(x0, std::min(a.x, b.x));
        y0 = std::max(y0, std::min(a.y, b.y));
        x1 = std::min(x1, std::max(a.x, b.x));
        y1 = std::min(y1, std::max(a.y, b.y));
    }
    int ix0 = static_cast<int>(std::floor(x0)), iy0 = static_cast<int>(std::floor(y0));
    int ix1 = static_cast<int>(std::ceil(x1)), iy1 = static_cast<int>(std::ceil(y1));
    SDL_Rect r{ix0, iy0, std::max(ix1 - ix0, 0), std::max(iy1 - iy0, 0)};
    if (r.w == 0 || r.h == 0) {
        // SDL treats an empty clip as "no clip"; a one-pixel clip outside the output hides all.
        r = {-2, -2, 1, 1};
    }
    SDL_RenderSetClipRect(renderer_, &r);
}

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
            textures_.erase(texture.Id());
            return nullptr;
        }
        SDL_SetTextureBlendMode(up.texture, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(up.texture, SDL_ScaleModeLinear);
    }
    SDL_UpdateTexture(up.texture, nullptr, s->pixels, s->pitch);
    up.version = texture.Version();
    return up.texture;
}

SDL_Texture* SdlRenderer::Tinted(const Texture& texture, SDL_Color c) {
    constexpr size_t kMaxTints = 6;
    auto it = textures_.find(texture.Id());
    if (it == textures_.end()) return nullptr;
    Uploaded& up = it->second;
    Uint32 key = (static_cast<Uint32>(c.r) << 16) | (static_cast<Uint32>(c.g) << 8) | c.b;
    for (auto& t : up.tints) {
        if (t.key == key) {
            if (t.version == texture.Version()) return t.texture;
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

bool SdlRenderer::TryBlitQuad(SDL_Texture* sdlTexture, const Texture* texture, const Vertex* v) {
    // An unturned rectangle of one colour, with texture coordinates running along its sides.
    float x0 = std::min({v[0].position.x, v[1].position.x, v[2].position.x, v[3].position.x});
    float x1 = std::max({v[0].position.x, v[1].position.x, v[2].position.x, v[3].position.x});
    float y0 = std::min({v[0].position.y, v[1].position.y, v[2].position.y, v[3].position.y});
    float y1 = std::max({v[0].position.y, v[1].position.y, v[2].position.y, v[3].position.y});
    const Vertex* low = nullptr;
    const Vertex* high = nullptr;
    for (int i = 0; i < 4; ++i) {
        bool ax = v[i].position.x == x0 || v[i].position.x == x1;
        bool ay = v[i].position.y == y0 || v[i].position.y == y1;
        if (!ax || !ay || !(v[i].color == v[0].color)) return false;
        if (v[i].position.x == x0 && v[i].position.y == y0) low = &v[i];
        if (v[i].position.x == x1 && v[i].position.y == y1) high = &v[i];
    }
    if (!low || !high || x1 - x0 <= 0 || y1 - y0 <= 0) return false;
    for (int i = 0; i < 4; ++i) {
        float u = v[i].position.x == x0 ? low->uv.x : high->uv.x;
        float w = v[i].position.y == y0 ? low->uv.y : high->uv.y;
        if (std::fabs(v[i].uv.x - u) > 1e-5f || std::fabs(v[i].uv.y - w) > 1e-5f) return false;
    }
    Vector2 a = viewport_.DesignToOutput({x0, y0}), b = viewport_.DesignToOutput({x1, y1});
    SDL_FRect dst{a.x, a.y, b.x - a.x, b.y - a.y};
    SDL_Color c = ToSdl(v[0].color);
    if (!texture) {
        FillOutput(&dst, 1, c);
        return true;
    }
    float tw = static_cast<float>(texture->Width()), th = static_cast<float>(texture->Height());
    float u0 = low->uv.x * tw, u1 = high->uv.x * tw, w0 = low->uv.y * th, w1 = high->uv.y * th;
    int flip = SDL_FLIP_NONE;
    if (u1 < u0) {
        std::swap(u0, u1);
        flip |= SDL_FLIP_HORIZONTAL;
    }
    if (w1 < w0) {
        std::swap(w0, w1);
        flip |= SDL_FLIP_VERTICAL;
    }
    SDL_Rect src{static_cast<int>(std::lround(u0)), static_cast<int>(std::lround(w0)),
                 static_cast<int>(std::lround(u1 - u0)), static_cast<int>(std::lround(w1 - w0))};
    if (src.w <= 0 || src.h <= 0) return false;
    // Modulated software blits are several times slower than plain ones, so opaque tints of a
    // texture (text colours on a glyph page) are made once as tinted copies.
    if (c.a == 255 && (c.r != 255 || c.g != 255 || c.b != 255)) {
        if (SDL_Texture* tinted = Tinted(*texture, c)) {
            sdlTexture = tinted;
            c = {255, 255, 255, 255};
        }
    }
    // Changing a texture's modulation makes the blitter rebuild its mapping: only on change.
    Uint8 r = 0, g = 0, bl = 0, al = 0;
    SDL_GetTextureColorMod(sdlTexture, &r, &g, &bl);
    SDL_GetTextureAlphaMod(sdlTexture, &al);
    if (r != c.r || g != c.g || bl != c.b) SDL_SetTextureColorMod(sdlTexture, c.r, c.g, c.b);
    if (al != c.a) SDL_SetTextureAlphaMod(sdlTexture, c.a);
    if (flip == SDL_FLIP_NONE) {
        SDL_RenderCopyF(renderer_, sdlTexture, &src, &dst);
    } else {
        SDL_RenderCopyExF(renderer_, sdlTexture, &src, &dst, 0, nullptr, static_cast<SDL_RendererFlip>(flip));
    }
    return true;
}

void SdlRenderer::DrawGeometry(const Texture* texture, const Vertex* vertices, int vertexCount,
                               const int* indices, int indexCount) {
    CountDraw(indexCount);
    if (!renderer_ || vertexCount <= 0) return;
    SDL_Texture* sdlTexture = texture ? Upload(*texture) : nullptr;
    if (texture && !sdlTexture) return;
    if (preferBlits_ && vertexCount % 4 == 0 && indexCount == vertexCount / 4 * 6) {
        // Quads (0 1 2, 0 2 3 each) that are plain rectangles go as blits; the rest as triangles.
        bool quads = true;
        for (int q = 0; quads && q < vertexCount / 4; ++q) {
            const int* idx = indices + q * 6;
            int b = q * 4;
            quads = idx[0] == b && idx[1] == b + 1 && idx[2] == b + 2 && idx[3] == b && idx[4] == b + 2 &&
                    idx[5] == b + 3;
        }
        if (quads) {
            static const int kQuad[6] = {0, 1, 2, 0, 2, 3};
            for (int q = 0; q < vertexCount / 4; ++q) {
                if (!TryBlitQuad(sdlTexture, texture, vertices + q * 4))
                    DrawTriangles(sdlTexture, vertices + q * 4, 4, kQuad, 6);
            }
            return;
        }
    }
    DrawTriangles(sdlTexture, vertices, vertexCount, indices, indexCount);
}

void SdlRenderer::DrawTriangles(SDL_Texture* sdlTexture, const Vertex* vertices, int vertexCount,
                                const int* indices, int indexCount) {
    vertexScratch_.resize(sizeof(SDL_Vertex) * static_cast<size_t>(vertexCount));
    auto* out = reinterpret_cast<SDL_Vertex*>(vertexScratch_.data());
    for (int i = 0; i < vertexCount; ++i) {
        Vector2 p = viewport_.DesignToOutput(vertices[i].position);
        out[i].position = {p.x, p.y};
        out[i].color = ToSdl(vertices[i].color);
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
    CountDraw(6);
    if (!renderer_) return;
    Vector2 a = viewport_.DesignToOutput({rect.x, rect.y});
    Vector2 b = viewport_.DesignToOutput({rect.xMax(), rect.yMax()});
    SDL_FRect r{std::min(a.x, b.x), std::min(a.y, b.y), std::fabs(b.x - a.x), std::fabs(b.y - a.y)};
    FillOutput(&r, 1, ToSdl(color));
}

void SdlRenderer::FillOutput(const SDL_FRect* rects, int count, SDL_Color c) {
    // Opaque colours need no blending, which the software renderer does far faster.
    if (c.a == 255) SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
    if (count == 1)
        SDL_RenderFillRectF(renderer_, rects);
    else
        SDL_RenderFillRectsF(renderer_, rects, count);
    if (c.a == 255) SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
}

void SdlRenderer::FillRoundedRect(const Rect& rect, float radius, Color color, const Texture* texture,
                                  Rect uvRect) {
    float r = std::clamp(radius, 0.0f, std::min(std::fabs(rect.width), std::fabs(rect.height)) * 0.5f);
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
    int top = static_cast<int>(std::lround(a.y)), bottom = static_cast<int>(std::lround(b.y));
    int cornerRows = static_cast<int>(std::lround(ro));
    std::vector<SDL_FRect> rows;
    rows.reserve(static_cast<size_t>(cornerRows) * 2 + 1);
    auto inset = [&](float dy) {
        // dy: distance of the row's centre from the corner circle's centre line.
        float d = std::max(0.0f, ro * ro - dy * dy);
        return ro - std::sqrt(d);
    };
    for (int i = 0; i < cornerRows && top + i < bottom; ++i) {
        float in = inset(ro - (i + 0.5f));
        rows.push_back({a.x + in, static_cast<float>(top + i), (b.x - a.x) - 2 * in, 1});
        int mirror = bottom - 1 - i;
        if (mirror > top + i) rows.push_back({a.x + in, static_cast<float>(mirror), (b.x - a.x) - 2 * in, 1});
    }
    int midTop = top + cornerRows, midBottom = bottom - cornerRows;
    if (midBottom > midTop)
        rows.push_back({a.x, static_cast<float>(midTop), b.x - a.x, static_cast<float>(midBottom - midTop)});
    FillOutput(rows.data(), static_cast<int>(rows.size()), ToSdl(color));
}

void SdlWindowRenderer::EndFrame() {
    if (Handle()) SDL_RenderPresent(Handle());
}

OffscreenRenderer::OffscreenRenderer(int width, int height) : width_(width), height_(height) {
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, std::max(width, 1), std::max(height, 1), 32,
                                              SDL_PIXELFORMAT_ARGB8888);
    if (!surface_) throw std::runtime_error(std::string("offscreen surface: ") + SDL_GetError());
    software_ = SDL_CreateSoftwareRenderer(surface_);
    if (!software_) {
        SDL_FreeSurface(surface_);
        throw std::runtime_error(std::string("software renderer: ") + SDL_GetError());
    }
    Attach(software_);
    SetPreferBlits(true);
}

OffscreenRenderer::~OffscreenRenderer() {
    Detach();
    SDL_DestroyRenderer(software_);
    SDL_FreeSurface(surface_);
}

Color OffscreenRenderer::ReadPixel(int x, int y) const {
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
