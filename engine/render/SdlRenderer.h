#pragma once
// The SDL2 backends of IRenderer: SdlRenderer draws with an SDL_Renderer, scaling the design
// screen into its output with bars where the aspect differs. SdlWindowRenderer presents to a
// window; OffscreenRenderer draws with SDL's software renderer into a memory surface, needs no
// display or video system, and writes the image as a PNG.
#include <SDL_rect.h>

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Signal.h"
#include "engine/render/DrawList.h"
#include "engine/render/IRenderer.h"

struct SDL_Renderer;
struct SDL_Window;
struct SDL_Texture;
struct SDL_Surface;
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
    // With blits preferred, a batch of quads from one texture (the glyphs of a text) that comes
    // again unchanged is drawn as one picture composed the second time it is seen, instead of
    // quad by quad. On by default; the pixels come out as the quads would draw them.
    void SetComposeBatches(bool compose);
    // Batches held as composed pictures (for tests).
    int ComposedBatchCount() const;
    // A renderer over a memory surface (the offscreen one) writes opaque fills and composed
    // batches into the surface itself, with the software renderer's rounding and blending;
    // false leaves every pixel to SDL. On by default where possible.
    void SetDirectDrawing(bool direct);

    // The pieces of BeginFrame, for drawing a recorded frame or a part of it: starts the
    // frame's counts (and follows the output's size); later drawing stays inside `region`
    // (output pixels; null: anywhere); clears the design area inside it with the colour, and
    // the bars outside the design area with black when `bars`.
    void PrepareFrame();
    void SetOutputScissor(const PixelRect* region);
    void ClearDesignArea(Color clear, bool bars);

protected:
    SdlRenderer() = default;
    void Attach(SDL_Renderer* renderer);
    void Detach();
    // The surface a software renderer draws into: composed batches are blended straight into it.
    void SetDirectTarget(SDL_Surface* surface) { directTarget_ = surface; }

private:
    struct Tint {
        uint32_t key = 0, version = 0;
        SDL_Texture* texture = nullptr;
    };
    struct QuadBlit {
        SDL_FRect dst;   // output pixels
        SDL_Rect src{};  // texture pixels
        SDL_Color color;
        int flip = 0;
        SDL_Rect whole{};  // the destination as the blitter truncates it
    };
    struct Composite {
        struct Run {
            int y, x, count;
            uint32_t offset;  // into pixels32
            bool opaque;      // every pixel of the run, or none
        };
        std::vector<int32_t> key;
        bool ready = false;              // made when the batch is seen a second time
        SDL_Texture* texture = nullptr;  // drawn through SDL
        std::vector<Run> runs;           // or blended straight into the output surface
        std::vector<uint32_t> pixels32;
        size_t pixels = 0;
        uint64_t lastUsed = 0;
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
    void FillDirect(const SDL_FRect* rects, int count, SDL_Color color);
    void BlendDirect(int x0, int x1, int y0, int y1, SDL_Color color);
    void DrawTriangles(SDL_Texture* texture, const Vertex* vertices, int vertexCount, const int* indices,
                       int indexCount);
    bool TryBlitQuad(SDL_Texture* texture, const Texture* source, const Vertex* v);
    bool ResolveQuadBlit(const Texture* texture, const Vertex* v, QuadBlit& out) const;
    void SetModulation(SDL_Texture* texture, SDL_Color color);
    bool TryDrawComposite(const Texture& texture, const Vertex* vertices, int quadCount);
    bool MakeComposite(Composite& entry, SDL_Surface& source, int x0, int y0, int w, int h);
    void BlendRuns(const Composite& composite, int x0, int y0, uint8_t alpha);
    // Drops composites unused for a while (or all).
    void DropComposites(bool all);
    bool clipped_ = false;
    bool scissored_ = false;
    PixelRect scissor_;
    bool preferBlits_ = false;
    Rect clip_;
    std::unordered_map<uint64_t, Uploaded> textures_;
    std::vector<char> vertexScratch_;
    static constexpr int64_t kMaxCompositePixels = 1 << 20;
    static constexpr size_t kCompositeBudgetPixels = size_t{4} << 20;
    static constexpr uint64_t kCompositeLifetimeFrames = 120;
    bool composeBatches_ = true;
    SDL_Surface* directTarget_ = nullptr;
    bool directDrawing_ = true;
    SDL_Rect clipRect_{};  // output pixels, as last given to SDL
    uint64_t frame_ = 0;
    size_t compositePixels_ = 0;
    std::unordered_map<uint64_t, Composite> composites_;
    std::vector<int32_t> compositeKey_;
    std::vector<QuadBlit> blits_;
    std::vector<uint32_t> compositeScratch_;
    std::vector<uint32_t> fillRow_;
    ScopedConnection releasedConnection_;
};

class SdlWindowRenderer : public SdlRenderer {
public:
    // Over an SDL renderer of a window (or, in tests, over any SDL renderer). A renderer that
    // can draw into textures draws into one kept between frames (SDL does not keep a window's
    // back buffer after presenting), so a frame needs only its changed parts drawn; the
    // software renderer draws into the window's surface, which keeps its pixels, directly.
    explicit SdlWindowRenderer(SDL_Renderer* renderer);
    ~SdlWindowRenderer() override;
    // For a software renderer, which draws into the window's surface: fills and composed texts
    // are then written there directly, as the offscreen renderer does.
    void DrawIntoWindowSurface(SDL_Window* window) { window_ = window; }
    // The same for a software renderer over a surface of one's own (tests, benchmarks).
    void DrawIntoSurface(SDL_Surface* surface) { surface_ = surface; }
    void BeginFrame(Color clear) override;
    void EndFrame() override;

    // Shows a recorded frame: nothing when it puts out the same pixels as the frame shown
    // (returns false), only its changed regions when the last picture is kept, else all of
    // it. `whole` draws all of it anyway (the window's contents were lost or resized).
    bool Show(DrawList& frame, bool whole);
    // Off: every shown frame is drawn whole (for comparisons); on by default.
    void SetPartialDrawing(bool partial) { partial_ = partial; }
    // Off: draws go out one by one, in order; on by default.
    void SetBatching(bool batch) { batch_ = batch; }
    // Whether the last picture is kept between frames (a kept texture is made when the first
    // frame is shown).
    bool KeepsPicture() const { return canvas_ != nullptr || window_ != nullptr || surface_ != nullptr; }
    // Of the last frame shown: the pixels drawn (all regions) and the calls made.
    int64_t LastDrawnPixels() const { return lastPixels_; }
    int LastDrawCalls() const { return lastCalls_; }

private:
    bool PrepareCanvas();
    void BeginTarget();
    SDL_Window* window_ = nullptr;
    SDL_Texture* canvas_ = nullptr;
    int canvasWidth_ = 0, canvasHeight_ = 0;
    bool canvasFailed_ = false;
    SDL_Surface* surface_ = nullptr;
    bool partial_ = true;
    bool batch_ = true;
    bool shownOnce_ = false;
    bool software_ = false;
    int64_t lastPixels_ = 0;
    int lastCalls_ = 0;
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
