#pragma once
// Pictures the renderer draws: a Texture holds RGBA pixels in memory (loaded from a PNG or
// generated in code), a Sprite is a named piece of a texture with a pivot and a pixels-per-unit
// scale, and a SpriteAsset is an ordered, named set of sprites (the icons text can show inline).
// Textures need no renderer: each renderer uploads the pixels it draws, and drops them when the
// texture goes away, so loading and layout work headless.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Signal.h"

struct SDL_Surface;

namespace engine {

class Texture {
public:
    // Loads a PNG (or any format SDL2_image reads); logs an error and gives null on failure.
    static std::shared_ptr<Texture> Load(const std::string& path);
    // A blank texture of the given size filled with one colour.
    static std::shared_ptr<Texture> Create(int width, int height, Color fill = Color::Clear());
    // Takes ownership of the surface (converted to 32-bit ARGB, the format the software blitter
    // handles fastest, if needed).
    static std::shared_ptr<Texture> FromSurface(SDL_Surface* surface);
    // A texture of a fixed size whose pixels are made only when something first needs them (a
    // renderer that draws pixels uploading it, a pixel read, a save): sizes are known for layout
    // at once, and a run that draws nothing makes nothing. `make` returns a surface of any size
    // (fitted into the texture) or null (a clear texture); it runs at most once.
    static std::shared_ptr<Texture> Deferred(int width, int height, std::function<SDL_Surface*()> make);

    ~Texture();
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    int Width() const { return width_; }
    int Height() const { return height_; }
    uint64_t Id() const { return id_; }
    // Bumped whenever the pixels change, so renderers know to upload them again.
    uint32_t Version() const { return version_; }
    // The pixels, made first for a deferred texture.
    SDL_Surface* Surface() const {
        if (!surface_ && make_) MakePixels();
        return surface_;
    }
    // False while a deferred texture's pixels have not been made.
    bool HasPixels() const { return surface_ != nullptr; }

    Color GetPixel(int x, int y) const;
    void SetPixel(int x, int y, Color c);
    // Call after writing pixels through Surface() directly.
    void MarkChanged() { ++version_; }
    bool SavePng(const std::string& path) const;

    // Raised with a texture's id when it is destroyed; renderers release their copy.
    static Signal<uint64_t>& Released();

private:
    explicit Texture(SDL_Surface* surface);
    void MakePixels() const;
    mutable SDL_Surface* surface_ = nullptr;
    mutable std::function<SDL_Surface*()> make_;
    int width_ = 0, height_ = 0;
    uint64_t id_;
    uint32_t version_ = 1;
};

using TexturePtr = std::shared_ptr<Texture>;

class Sprite {
public:
    // A sprite over a region of a texture (pixels, y down from the top-left of the texture).
    static std::shared_ptr<Sprite> Create(TexturePtr texture, Rect region, Vector2 pivot = {0.5f, 0.5f},
                                          float pixelsPerUnit = 100.0f, std::string name = {});
    // A sprite over the whole texture.
    static std::shared_ptr<Sprite> FromTexture(TexturePtr texture, std::string name = {});
    static std::shared_ptr<Sprite> Load(const std::string& path, std::string name = {});

    const std::string& Name() const { return name_; }
    const TexturePtr& GetTexture() const { return texture_; }
    Rect Region() const { return region_; }
    Vector2 Pivot() const { return pivot_; }  // 0..1, from the bottom-left of the region
    float PixelsPerUnit() const { return pixelsPerUnit_; }
    // Size in pixels of the region.
    Vector2 PixelSize() const { return {region_.width, region_.height}; }
    // Size in world units (pixels / pixels per unit).
    Vector2 WorldSize() const { return PixelSize() / (pixelsPerUnit_ > 0 ? pixelsPerUnit_ : 100.0f); }

private:
    TexturePtr texture_;
    Rect region_;
    Vector2 pivot_{0.5f, 0.5f};
    float pixelsPerUnit_ = 100.0f;
    std::string name_;
};

using SpritePtr = std::shared_ptr<Sprite>;

class SpriteAsset {
public:
    // The asset text uses when it names no other (filled by the game's content).
    static std::shared_ptr<SpriteAsset> Default();

    void Add(SpritePtr sprite);  // by the sprite's own name; a second sprite of a name replaces it
    SpritePtr Find(const std::string& name) const;
    SpritePtr At(size_t index) const { return index < sprites_.size() ? sprites_[index] : nullptr; }
    size_t Count() const { return sprites_.size(); }
    void Clear() { sprites_.clear(); }

private:
    std::vector<SpritePtr> sprites_;
};

// Small generated pictures, for flat shapes and icons drawn without art files.
namespace Shapes {
TexturePtr Circle(int diameter, Color color);
TexturePtr RoundedRect(int width, int height, int radius, Color color);
}  // namespace Shapes

}  // namespace engine
