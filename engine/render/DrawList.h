#pragma once
// A frame recorded instead of drawn. The window records each frame first and then draws only
// what the recording says changed:
// - every command gets its bounds in output pixels (inside its clip), and commands nobody
//   would see (outside the output or their clip) are dropped;
// - the output is cut into tiles of 32 x 32 pixels, and each tile keeps a hash of the commands
//   that touch it, in order. A tile's pixels follow from those commands alone, so a tile whose
//   hash is the same as in the frame recorded before shows the same pixels: only the other
//   tiles need drawing again (`ChangedRegions`);
// - replaying draws the commands (or those touching a region) into an SDL renderer, with
//   draws of one texture gathered into one call where no draw in between overlaps them, so
//   the picture is the same as drawing them in order.
#include <cstdint>
#include <vector>

#include "engine/render/IRenderer.h"
#include "engine/render/Screen.h"

namespace engine {

class SdlRenderer;

// Output pixels x0 <= x < x1, y0 <= y < y1.
struct PixelRect {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;

    bool Empty() const { return x1 <= x0 || y1 <= y0; }
    int64_t Area() const { return Empty() ? 0 : int64_t{x1 - x0} * (y1 - y0); }
    bool Overlaps(const PixelRect& o) const {
        return x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1 && !Empty() && !o.Empty();
    }
    PixelRect Intersect(const PixelRect& o) const;
    // The smallest rectangle holding both (an empty one adds nothing).
    PixelRect Union(const PixelRect& o) const;
    bool operator==(const PixelRect&) const = default;
};

// The output pixels drawing may touch under a clip (render coordinates; null: none): the
// design area, cut to the clip, in whole pixels. The SDL renderer clips to exactly these.
PixelRect OutputClip(const Viewport& viewport, const Rect* clip);

class DrawList : public IRenderer {
public:
    static constexpr int kTileSize = 32;

    // The pixel size of the output the frame will be drawn into (bounds and tiles are in its
    // pixels); the design size until set.
    void SetOutputSize(int width, int height);
    const Viewport& GetViewport() const { return viewport_; }
    // Records rectangles and rounded rectangles as the triangles the generic helpers make (for
    // renderers that draw everything as triangles, so they batch with the rest); off: as
    // shapes, which a software renderer fills faster.
    void SetShapesAsTriangles(bool triangles) { shapesAsTriangles_ = triangles; }

    void BeginFrame(Color clear) override;
    void EndFrame() override {}
    void SetClipRect(const Rect* rect) override;
    void DrawGeometry(const Texture* texture, const Vertex* vertices, int vertexCount, const int* indices,
                      int indexCount) override;
    void FillRect(const Rect& rect, Color color) override;
    void FillRoundedRect(const Rect& rect, float radius, Color color, const Texture* texture = nullptr,
                         Rect uvRect = {0, 0, 1, 1}) override;

    // Of everything recorded since BeginFrame: equal fingerprints put the same pixels out.
    uint64_t Fingerprint() const { return fingerprint_; }
    // The fingerprint of the frame recorded before this one (0 before the second frame).
    uint64_t PreviousFingerprint() const { return previousFingerprint_; }
    // Commands kept (those that can touch a pixel).
    int CommandCount() const { return static_cast<int>(commands_.size()); }

    // Where this frame's pixels may differ from the frame recorded before it, as at most
    // `maxRects` rectangles of whole tiles (cut to the output). The whole output when the
    // output size changed, when there was no frame before, or when the changed part is most of
    // it; empty when nothing changed.
    std::vector<PixelRect> ChangedRegions(int maxRects = 8) const;
    // Grows each region until no textured draw crosses its edge (merging regions that come to
    // overlap): for renderers whose scaled pictures come out differently when a clip cuts them
    // (SDL's software blitter steps through the source from where the clip starts).
    void GrowAroundPictures(std::vector<PixelRect>& regions) const;
    // Share of the output's tiles that changed (0..1), for the benchmark and notes.
    double ChangedShare() const;

    // Draws the recorded frame into `out` (whose output must have the size set here): the
    // whole frame (the bars outside the design area too), or only the pixels of `region`.
    // With `batchByTexture`, triangles of one texture and clip go out as one call where no
    // draw between them overlaps them. Returns the number of calls made.
    int Replay(SdlRenderer& out, const PixelRect* region, bool batchByTexture);
    // The same into any renderer, whole and without batching (tests, the null renderer).
    void Replay(IRenderer& out) const;

private:
    enum class Kind : uint8_t { Triangles, Rect, RoundedRect };
    struct Command {
        Kind kind = Kind::Triangles;
        const Texture* texture = nullptr;
        bool clipped = false;
        Rect clip;             // render coordinates, when clipped
        PixelRect clipPixels;  // what the clip leaves of the output
        PixelRect bounds;      // output pixels the command may touch (inside clipPixels)
        int firstVertex = 0, vertexCount = 0, firstIndex = 0, indexCount = 0;
        Rect rect;  // shapes
        float radius = 0;
        Color color;
        Rect uvRect;
        uint64_t hash = 0;
    };
    struct Batch {
        bool mergeable = false;  // triangles: later triangles of the same texture and clip may join
        const Command* key = nullptr;
        PixelRect box;  // of every member
        std::vector<int> members;
    };
    void Add(Command& command);
    void MixIntoTiles(const Command& command);
    void Draw(IRenderer& out, const Command& command) const;

    Viewport viewport_ = Viewport::Fit(kDesignWidth, kDesignHeight);
    bool shapesAsTriangles_ = false;
    Color clear_;
    bool clipped_ = false;
    Rect clip_;
    PixelRect clipPixels_;
    std::vector<Command> commands_;
    std::vector<Vertex> vertices_;
    std::vector<int> indices_;
    uint64_t fingerprint_ = 0, previousFingerprint_ = 0;
    int tilesX_ = 0, tilesY_ = 0, previousTilesX_ = 0, previousTilesY_ = 0;
    std::vector<uint64_t> tiles_, previousTiles_;
    bool hasPrevious_ = false, hasFrame_ = false;
    // Replay scratch.
    std::vector<Batch> batches_;
    std::vector<Vertex> batchVertices_;
    std::vector<int> batchIndices_;
};

}  // namespace engine
