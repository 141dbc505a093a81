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
        if (it->second.texture) SDL_DestroyTexture(it->second.texture);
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
    for (auto& [id, up] : textures_) {
        if (up.texture) SDL_DestroyTexture(up.texture);
    }
    textures_.clear();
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
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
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
        if (w != s->w || h != s->h) {
            SDL_DestroyTexture(up.texture);
            up.texture = nullptr;
        }
    }
    if (!up.texture) {
        up.texture =
            SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, s->w, s->h);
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

void SdlRenderer::DrawGeometry(const Texture* texture, const Vertex* vertices, int vertexCount,
                               const int* indices, int indexCount) {
    CountDraw(indexCount);
    if (!renderer_ || vertexCount <= 0) return;
    SDL_Texture* sdlTexture = texture ? Upload(*texture) : nullptr;
    if (texture && !sdlTexture) return;
    vertexScratch_.resize(sizeof(SDL_Vertex) * static_cast<size_t>(vertexCount));
    auto* out = reinterpret_cast<SDL_Vertex*>(vertexScratch_.data());
    for (int i = 0; i < vertexCount; ++i) {
        Vector2 p = viewport_.DesignToOutput(vertices[i].position);
        out[i].position = {p.x, p.y};
        out[i].color = ToSdl(vertices[i].color);
        out[i].tex_coord = {vertices[i].uv.x, vertices[i].uv.y};
    }
    SDL_RenderGeometry(renderer_, sdlTexture, out, vertexCount, indices, indexCount);
}

void SdlRenderer::FillRect(const Rect& rect, Color color) {
    CountDraw(6);
    if (!renderer_) return;
    Vector2 a = viewport_.DesignToOutput({rect.x, rect.y});
    Vector2 b = viewport_.DesignToOutput({rect.xMax(), rect.yMax()});
    SDL_FRect r{std::min(a.x, b.x), std::min(a.y, b.y), std::fabs(b.x - a.x), std::fabs(b.y - a.y)};
    SDL_Color c = ToSdl(color);
    SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
    SDL_RenderFillRectF(renderer_, &r);
}

void SdlWindowRenderer::EndFrame() {
    if (Handle()) SDL_RenderPresent(Handle());
}

OffscreenRenderer::OffscreenRenderer(int width, int height) : width_(width), height_(height) {
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, std::max(width, 1), std::max(height, 1), 32,
                                              SDL_PIXELFORMAT_RGBA32);
    if (!surface_) throw std::runtime_error(std::string("offscreen surface: ") + SDL_GetError());
    software_ = SDL_CreateSoftwareRenderer(surface_);
    if (!software_) {
        SDL_FreeSurface(surface_);
        throw std::runtime_error(std::string("software renderer: ") + SDL_GetError());
    }
    Attach(software_);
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
