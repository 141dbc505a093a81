#pragma once
// The SDL2 backends of IRenderer: SdlRenderer draws with an SDL_Renderer, scaling the design
// screen into its output with bars where the aspect differs. SdlWindowRenderer presents to a
// window; OffscreenRenderer draws with SDL's software renderer into a memory surface, needs no
// display or video system, and writes the image as a PNG.
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Signal.h"
#include "engine/render/IRenderer.h"

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Surface;
struct SDL_FRect;
struct SDL_Color;

namespace engine {

class SdlRenderer : public IRenderer {
public:
    // Draws with a renderer someone else owns.
    explicit SdlRenderer(SDL_Renderer* renderer);
    ~SdlRenderer() override;
    SdlRenderer(const SdlRenderer&) = delete;
    SdlRenderer& operator=(const SdlRenderer&) = delete;

    void BeginFrame(Color clear) override;
    void EndFrame() override {}
    void SetClipRect(const Rect* rect) override;
    void DrawGeometry(const Texture* texture, const Vertex* vertices, int vertexCount, const int* indices,
                      int indexCount) override;
    void FillRect(const Rect& rect, Color color) override;
    void FillRoundedRect(const Rect& rect, float radius, Color color, const Texture* texture = nullptr,
                         Rect uvRect = {0, 0, 1, 1}) override;

    SDL_Renderer* Handle() const { return renderer_; }
    // Where the design screen sits in the output, as of the last BeginFrame.
    const Viewport& GetViewport() const { return viewport_; }
    // Releases every uploaded texture (they are uploaded again when next drawn).
    void ReleaseTextures();

    // Software rendering draws plain rectangles and unturned pictures faster as blits than as
    // triangles; on by default for the offscreen renderer.
    void SetPreferBlits(bool prefer) { preferBlits_ = prefer; }

protected:
    SdlRenderer() = default;
    void Attach(SDL_Renderer* renderer);
    void Detach();

private:
    struct Tint {
        uint32_t key = 0, version = 0;
        SDL_Texture* texture = nullptr;
    };
    struct Uploaded {
        SDL_Texture* texture = nullptr;
        uint32_t version = 0;
        std::vector<Tint> tints;
    };
    void Destroy(Uploaded& up);
    SDL_Texture* Tinted(const Texture& texture, SDL_Color color);
    SDL_Texture* MakeTinted(const Texture& texture, SDL_Color color);
    SDL_Texture* Upload(const Texture& texture);
    void UpdateViewport();
    void ApplyClip();

    SDL_Renderer* renderer_ = nullptr;
    Viewport viewport_;
    void FillOutput(const SDL_FRect* rects, int count, SDL_Color color);
    void DrawTriangles(SDL_Texture* texture, const Vertex* vertices, int vertexCount, const int* indices,
                       int indexCount);
    bool TryBlitQuad(SDL_Texture* texture, const Texture* source, const Vertex* v);
    bool clipped_ = false;
    bool preferBlits_ = false;
    Rect clip_;
    std::unordered_map<uint64_t, Uploaded> textures_;
    std::vector<char> vertexScratch_;
    ScopedConnection releasedConnection_;
};

class SdlWindowRenderer : public SdlRenderer {
public:
    using SdlRenderer::SdlRenderer;
    void EndFrame() override;
};

class OffscreenRenderer : public SdlRenderer {
public:
    // An image of the given pixel size (the design size by default); throws std::runtime_error
    // when SDL cannot make the surface or the software renderer.
    explicit OffscreenRenderer(int width = kDesignWidth, int height = kDesignHeight);
    ~OffscreenRenderer() override;

    int Width() const { return width_; }
    int Height() const { return height_; }
    // The colour of one pixel of the last frame (output pixels, y down).
    Color ReadPixel(int x, int y) const;
    // Writes the last frame; false (and an error line) when the file cannot be written.
    bool SavePng(const std::string& path) const;
    SDL_Surface* Surface() const { return surface_; }

private:
    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* software_ = nullptr;
    int width_, height_;
};

}  // namespace engine
