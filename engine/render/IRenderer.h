#pragma once
// The drawing interface every backend implements: the SDL window renderer, the offscreen
// software renderer (PNG screenshots without a display) and the null renderer (headless).
//
// All coordinates are render coordinates: design pixels of the design screen, origin top-left, y down.
// A backend maps the design screen onto its output (see Viewport). Everything is drawn as
// coloured, optionally textured triangles; the helpers below build the usual shapes from them.
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Screen.h"

namespace engine {

class Texture;

struct Vertex {
    Vector2 position;  // render coordinates
    Color color = Color::White();
    Vector2 uv;  // 0..1 across the texture, y down
};

class IRenderer {
public:
    virtual ~IRenderer() = default;

    // Starts a frame: clears the design area with the colour (and bars outside it with black).
    virtual void BeginFrame(Color clear) = 0;
    // Ends the frame: shows it in a window; an offscreen image keeps it for reading.
    virtual void EndFrame() = 0;
    // Clips later drawing to a rectangle in render coordinates; null lifts the clip.
    virtual void SetClipRect(const Rect* rect) = 0;
    // Triangles (three indices each); a null texture draws flat colours.
    virtual void DrawGeometry(const Texture* texture, const Vertex* vertices, int vertexCount,
                              const int* indices, int indexCount) = 0;
    // False for the null renderer: callers may skip preparing pictures nobody will see.
    virtual bool DrawsPixels() const { return true; }

    // Helpers, all built on DrawGeometry.
    virtual void FillRect(const Rect& rect, Color color);
    // A rectangle with rounded corners; with a texture, the picture is cut to that shape.
    // uvRect is the part of the texture spread over the rectangle (0..1, y down).
    virtual void FillRoundedRect(const Rect& rect, float radius, Color color,
                                 const Texture* texture = nullptr, Rect uvRect = {0, 0, 1, 1});
    void FillCircle(Vector2 center, float radius, Color color);
    void DrawLine(Vector2 from, Vector2 to, Color color, float thickness = 2.0f);
    // Four corners in order top-left, top-right, bottom-right, bottom-left.
    void DrawQuad(const Texture* texture, const Vector2 corners[4], const Vector2 uvs[4], Color color);
    // Part of a texture (pixels) into a rectangle.
    void DrawTexture(const Texture& texture, const Rect& sourcePixels, const Rect& destination,
                     Color tint = Color::White());
    // A convex fan: points[0] is the centre, the rest go round the outline. Texture coordinates
    // are taken from where each point falls inside `mapRect`, spread over `uvRect`.
    void DrawFan(const Texture* texture, const std::vector<Vector2>& points, const Rect& mapRect, Rect uvRect,
                 Color color);

    // Counts of what was submitted since BeginFrame (for tests and the benchmark).
    int DrawCalls() const { return drawCalls_; }
    int Triangles() const { return triangles_; }

protected:
    void CountDraw(int indexCount) {
        ++drawCalls_;
        triangles_ += indexCount / 3;
    }
    void ResetCounts() { drawCalls_ = triangles_ = 0; }

private:
    std::vector<Vertex> scratchVertices_;
    std::vector<int> scratchIndices_;
    int drawCalls_ = 0, triangles_ = 0;
};

// Headless: accepts everything, draws nothing.
class NullRenderer : public IRenderer {
public:
    void BeginFrame(Color) override { ResetCounts(); }
    void EndFrame() override {}
    void SetClipRect(const Rect*) override {}
    void DrawGeometry(const Texture*, const Vertex*, int, const int*, int indexCount) override {
        CountDraw(indexCount);
    }
    bool DrawsPixels() const override { return false; }
};

}  // namespace engine
