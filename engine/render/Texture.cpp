/*
 * Keeps 32-bit ARGB surfaces under unique ids and wraps them in named sprites and generated
 * shapes. Load, FromSurface and Create give a texture its pixels at once, while Deferred stores a
 * callable that the first Surface() call runs through MakePixels. Pixel reads, writes and saves go
 * through Surface(), so they work on both kinds. A write has to raise the version, and destruction
 * emits the id, which is how holders of copies learn that theirs is stale or dead.
 */
#include "engine/render/Texture.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <atomic>
#include <cmath>

#include "engine/core/Log.h"

namespace engine {

namespace {
std::atomic<uint64_t> g_nextTextureId{1};

// Clamps before scaling and rounds to the nearest, so 0.5 gives 127.5 and then 128, and 1.2 gives
// 255 instead of wrapping.
Uint8 ToByte(float v) {
    return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}

// Raises sizes below 1 to 1, so a texture asked for as 0 by 5 comes out 1 by 5. Null when the
// allocation fails.
SDL_Surface* NewRgbaSurface(int w, int h) {
    return SDL_CreateRGBSurfaceWithFormat(0, std::max(w, 1), std::max(h, 1), 32, SDL_PIXELFORMAT_ARGB8888);
}
}  // namespace

Signal<uint64_t>& Texture::Released() {
    // Never destroyed: textures held by other statics may go after it at exit.
    static auto* signal = new Signal<uint64_t>();
    return *signal;
}

Texture::Texture(SDL_Surface* surface) : surface_(surface), id_(g_nextTextureId++) {
    width_ = surface_ ? surface_->w : 0;
    height_ = surface_ ? surface_->h : 0;
}

Texture::~Texture() {
    // Emitted before the pixels are freed, and also for a deferred texture whose pixels were never
    // made, so listeners can get an id they hold nothing for.
    Released().Emit(id_);
    if (surface_) SDL_FreeSurface(surface_);
}

// Consumes the surface on every path: a failed conversion frees it too, so the caller must not
// touch it afterwards.
TexturePtr Texture::FromSurface(SDL_Surface* surface) {
    if (!surface) return nullptr;
    if (surface->format->format != SDL_PIXELFORMAT_ARGB8888) {
        SDL_Surface* converted = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0);
        SDL_FreeSurface(surface);
        if (!converted) return nullptr;
        surface = converted;
    }
    return TexturePtr(new Texture(surface));
}

TexturePtr Texture::Deferred(int width, int height, std::function<SDL_Surface*()> make) {
    TexturePtr texture(new Texture(nullptr));
    texture->width_ = std::max(width, 1);
    texture->height_ = std::max(height, 1);
    texture->make_ = std::move(make);
    return texture;
}

void Texture::MakePixels() const {
    // Emptied before the call, so a `make` that asks this same texture for its pixels gets null
    // instead of recursing. A moved-from std::function has an unspecified state, hence the
    // explicit null.
    auto make = std::move(make_);
    make_ = nullptr;
    SDL_Surface* made = make ? make() : nullptr;
    SDL_Surface* fitted = NewRgbaSurface(width_, height_);
    // With make_ already empty, a failed allocation is final: surface_ stays null and later
    // Surface() calls return null without trying again.
    if (!fitted) {
        if (made) SDL_FreeSurface(made);
        return;
    }
    SDL_FillRect(fitted, nullptr, SDL_MapRGBA(fitted->format, 0, 0, 0, 0));
    if (made) {
        if (made->w == width_ && made->h == height_ && made->format->format == SDL_PIXELFORMAT_ARGB8888) {
            SDL_FreeSurface(fitted);
            fitted = made;
        } else {
            // Copies alpha as it is. Blending onto the clear surface would multiply the colour by
            // alpha, turning half-transparent white into half-transparent grey.
            SDL_SetSurfaceBlendMode(made, SDL_BLENDMODE_NONE);
            SDL_BlitScaled(made, nullptr, fitted, nullptr);
            SDL_FreeSurface(made);
        }
    }
    surface_ = fitted;
}

TexturePtr Texture::Load(const std::string& path) {
    SDL_Surface* loaded = IMG_Load(path.c_str());
    if (!loaded) {
        Log::Error("[Texture] Could not load '" + path + "': " + IMG_GetError());
        return nullptr;
    }
    return FromSurface(loaded);
}

TexturePtr Texture::Create(int width, int height, Color fill) {
    SDL_Surface* s = NewRgbaSurface(width, height);
    if (!s) return nullptr;
    SDL_FillRect(s, nullptr,
                 SDL_MapRGBA(s->format, ToByte(fill.r), ToByte(fill.g), ToByte(fill.b), ToByte(fill.a)));
    return TexturePtr(new Texture(s));
}

Color Texture::GetPixel(int x, int y) const {
    // Surface() comes first because it makes deferred pixels, and the lines below use surface_
    // directly.
    if (!Surface() || x < 0 || y < 0 || x >= width_ || y >= height_) return Color::Clear();
    auto* row = static_cast<const Uint8*>(surface_->pixels) + y * surface_->pitch;
    Uint32 value = *reinterpret_cast<const Uint32*>(row + x * 4);
    Uint8 r, g, b, a;
    SDL_GetRGBA(value, surface_->format, &r, &g, &b, &a);
    return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f};
}

void Texture::SetPixel(int x, int y, Color c) {
    if (!Surface() || x < 0 || y < 0 || x >= width_ || y >= height_) return;
    auto* row = static_cast<Uint8*>(surface_->pixels) + y * surface_->pitch;
    *reinterpret_cast<Uint32*>(row + x * 4) =
        SDL_MapRGBA(surface_->format, ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a));
    ++version_;
}

bool Texture::SavePng(const std::string& path) const {
    if (!Surface()) return false;
    if (IMG_SavePNG(surface_, path.c_str()) != 0) {
        Log::Error("[Texture] Could not write '" + path + "': " + IMG_GetError());
        return false;
    }
    return true;
}

std::shared_ptr<Sprite> Sprite::Create(TexturePtr texture, Rect region, Vector2 pivot, float pixelsPerUnit,
                                       std::string name) {
    if (!texture) return nullptr;
    auto s = std::make_shared<Sprite>();
    s->texture_ = std::move(texture);
    s->region_ = region;
    s->pivot_ = pivot;
    s->pixelsPerUnit_ = pixelsPerUnit > 0 ? pixelsPerUnit : 100.0f;
    s->name_ = std::move(name);
    return s;
}

std::shared_ptr<Sprite> Sprite::FromTexture(TexturePtr texture, std::string name) {
    if (!texture) return nullptr;
    Rect whole{0, 0, static_cast<float>(texture->Width()), static_cast<float>(texture->Height())};
    return Create(std::move(texture), whole, {0.5f, 0.5f}, 100.0f, std::move(name));
}

std::shared_ptr<Sprite> Sprite::Load(const std::string& path, std::string name) {
    return FromTexture(Texture::Load(path), std::move(name));
}

std::shared_ptr<SpriteAsset> SpriteAsset::Default() {
    static auto asset = std::make_shared<SpriteAsset>();
    return asset;
}

// A replacement takes the old sprite's slot, so the indices used by At stay put. Unnamed sprites
// share the empty name and replace one another.
void SpriteAsset::Add(SpritePtr sprite) {
    if (!sprite) return;
    for (auto& s : sprites_) {
        if (s->Name() == sprite->Name()) {
            s = std::move(sprite);
            return;
        }
    }
    sprites_.push_back(std::move(sprite));
}

SpritePtr SpriteAsset::Find(const std::string& name) const {
    for (auto& s : sprites_) {
        if (s->Name() == name) return s;
    }
    return nullptr;
}

namespace Shapes {

namespace {
// Fills a texture from a signed distance (negative inside), with a one-pixel soft edge.
template <typename Distance>
TexturePtr FromDistance(int w, int h, Color color, Distance distance) {
    auto tex = Texture::Create(w, h);
    if (!tex) return nullptr;
    SDL_Surface* s = tex->Surface();
    for (int y = 0; y < h; ++y) {
        auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + y * s->pitch);
        for (int x = 0; x < w; ++x) {
            float d = distance(x + 0.5f, y + 0.5f);
            // The distance is in pixels: -0.5 or less is fully covered, 0 on the outline gives
            // half, and 0.5 or more gives none.
            float coverage = std::clamp(0.5f - d, 0.0f, 1.0f);
            row[x] = SDL_MapRGBA(s->format, ToByte(color.r), ToByte(color.g), ToByte(color.b),
                                 ToByte(color.a * coverage));
        }
    }
    tex->MarkChanged();
    return tex;
}
}  // namespace

TexturePtr Circle(int diameter, Color color) {
    float r = diameter * 0.5f;
    return FromDistance(diameter, diameter, color, [r](float x, float y) {
        return std::sqrt((x - r) * (x - r) + (y - r) * (y - r)) - r;
    });
}

TexturePtr RoundedRect(int width, int height, int radius, Color color) {
    float rad = std::clamp(static_cast<float>(radius), 0.0f, std::min(width, height) * 0.5f);
    float hw = width * 0.5f, hh = height * 0.5f;
    return FromDistance(width, height, color, [=](float x, float y) {
        // qx and qy measure how far the point lies beyond the box shrunk by the radius. On 20 by
        // 10 with radius 4, the corner sample (0.5, 0.5) gives 3.5 for both, so the distance is
        // about 4.95 - 4 = 0.95 and the pixel stays clear.
        float qx = std::fabs(x - hw) - (hw - rad);
        float qy = std::fabs(y - hh) - (hh - rad);
        float ox = std::max(qx, 0.0f), oy = std::max(qy, 0.0f);
        return std::sqrt(ox * ox + oy * oy) + std::min(std::max(qx, qy), 0.0f) - rad;
    });
}

}  // namespace Shapes

}  // namespace engine
