/*
 * Breaks rectangles, rounded shapes, circles and lines into triangles and hands them to
 * DrawGeometry, which a concrete renderer implements. Four-cornered shapes go through DrawQuad,
 * and curved ones build a centre and a rim for DrawFan. Fans share the renderer's scratch vectors,
 * so the pointers DrawGeometry receives hold only until the next fan.
 */
#include "engine/render/IRenderer.h"

#include <algorithm>
#include <cmath>

#include "engine/render/Texture.h"

namespace engine {

namespace {
constexpr float kPi = 3.14159265358979f;

// Carries p's relative place in mapRect over to uvRect: x 150 in a map from 100, 200 wide, is
// 0.25, which in a uvRect from 0.5, 0.5 wide, gives 0.625. A map without width or height gives 0
// there instead of dividing by zero.
Vector2 MapUv(Vector2 p, const Rect& mapRect, const Rect& uvRect) {
    float u = mapRect.width != 0 ? (p.x - mapRect.x) / mapRect.width : 0;
    float v = mapRect.height != 0 ? (p.y - mapRect.y) / mapRect.height : 0;
    return {uvRect.x + u * uvRect.width, uvRect.y + v * uvRect.height};
}
}  // namespace

void IRenderer::FillRect(const Rect& rect, Color color) {
    const Vector2 corners[4] = {
        {rect.x, rect.y}, {rect.xMax(), rect.y}, {rect.xMax(), rect.yMax()}, {rect.x, rect.yMax()}};
    const Vector2 uvs[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    DrawQuad(nullptr, corners, uvs, color);
}

// Corners must run around the outline, with uvs in the same order, because the two triangles share
// the diagonal from corner 0 to corner 2.
void IRenderer::DrawQuad(const Texture* texture, const Vector2 corners[4], const Vector2 uvs[4],
                         Color color) {
    Vertex v[4];
    for (int i = 0; i < 4; ++i) v[i] = {corners[i], color, uvs[i]};
    static const int indices[6] = {0, 1, 2, 0, 2, 3};
    DrawGeometry(texture, v, 4, indices, 6);
}

void IRenderer::DrawTexture(const Texture& texture, const Rect& src, const Rect& dst, Color tint) {
    // src is in pixels: on a texture 1024 wide, x 256 and width 128 become u 0.25 to 0.375. The
    // minimum of 1 avoids dividing by zero.
    float tw = static_cast<float>(std::max(texture.Width(), 1)),
          th = static_cast<float>(std::max(texture.Height(), 1));
    const Vector2 corners[4] = {
        {dst.x, dst.y}, {dst.xMax(), dst.y}, {dst.xMax(), dst.yMax()}, {dst.x, dst.yMax()}};
    const Vector2 uvs[4] = {{src.x / tw, src.y / th},
                            {src.xMax() / tw, src.y / th},
                            {src.xMax() / tw, src.yMax() / th},
                            {src.x / tw, src.yMax() / th}};
    DrawQuad(&texture, corners, uvs, tint);
}

// Each triangle starts at points[0], so the whole outline must be visible from there. Five points
// give 3 triangles. The rim is not closed here; callers repeat its first point.
void IRenderer::DrawFan(const Texture* texture, const std::vector<Vector2>& points, const Rect& mapRect,
                        Rect uvRect, Color color) {
    if (points.size() < 3) return;
    scratchVertices_.clear();
    scratchIndices_.clear();
    for (auto p : points) scratchVertices_.push_back({p, color, MapUv(p, mapRect, uvRect)});
    int n = static_cast<int>(points.size());
    for (int i = 1; i + 1 < n; ++i) {
        scratchIndices_.push_back(0);
        scratchIndices_.push_back(i);
        scratchIndices_.push_back(i + 1);
    }
    DrawGeometry(texture, scratchVertices_.data(), n, scratchIndices_.data(),
                 static_cast<int>(scratchIndices_.size()));
}

void IRenderer::FillRoundedRect(const Rect& rect, float radius, Color color, const Texture* texture,
                                Rect uvRect) {
    // No corner may pass the middle of the shorter side: radius 30 on a 100 x 40 rectangle becomes
    // 20.
    float r = std::clamp(radius, 0.0f, std::min(std::fabs(rect.width), std::fabs(rect.height)) * 0.5f);
    if (r < 0.5f) {
        if (!texture) {
            FillRect(rect, color);
            return;
        }
        const Vector2 corners[4] = {
            {rect.x, rect.y}, {rect.xMax(), rect.y}, {rect.xMax(), rect.yMax()}, {rect.x, rect.yMax()}};
        const Vector2 uvs[4] = {{uvRect.x, uvRect.y},
                                {uvRect.xMax(), uvRect.y},
                                {uvRect.xMax(), uvRect.yMax()},
                                {uvRect.x, uvRect.yMax()}};
        DrawQuad(texture, corners, uvs, color);
        return;
    }
    // Radius 20 gives 5 segments per corner, hence 1 + 4 * 6 + 1 = 26 points.
    int segments = std::clamp(static_cast<int>(r / 4.0f), 3, 12);
    std::vector<Vector2> points;
    points.reserve(4 * (segments + 1) + 2);
    points.push_back(rect.center());
    // Corner centres, clockwise from the top-left (y down), each with its start angle.
    const Vector2 centres[4] = {{rect.x + r, rect.y + r},
                                {rect.xMax() - r, rect.y + r},
                                {rect.xMax() - r, rect.yMax() - r},
                                {rect.x + r, rect.yMax() - r}};
    // With y down, kPi points left and 1.5 * kPi up, so the first arc runs from the left edge to
    // the top.
    const float starts[4] = {kPi, 1.5f * kPi, 0.0f, 0.5f * kPi};
    for (int c = 0; c < 4; ++c) {
        // Both ends of each arc are included; the straight sides arise between one arc's last
        // point and the next one's first.
        for (int i = 0; i <= segments; ++i) {
            float a = starts[c] + (0.5f * kPi) * i / segments;
            points.push_back({centres[c].x + std::cos(a) * r, centres[c].y + std::sin(a) * r});
        }
    }
    // Repeats the first rim point, without which a wedge would stay open.
    points.push_back(points[1]);
    DrawFan(texture, points, rect, uvRect, color);
}

void IRenderer::FillCircle(Vector2 center, float radius, Color color) {
    if (radius <= 0) return;
    // Radius 60 gives 40 segments; small circles keep 16 and large ones stop at 128.
    int segments = std::clamp(static_cast<int>(radius / 1.5f), 16, 128);
    std::vector<Vector2> points;
    points.reserve(segments + 2);
    points.push_back(center);
    // The extra step at i = segments returns to the start angle and closes the rim.
    for (int i = 0; i <= segments; ++i) {
        float a = 2 * kPi * i / segments;
        points.push_back({center.x + std::cos(a) * radius, center.y + std::sin(a) * radius});
    }
    Rect box{center.x - radius, center.y - radius, radius * 2, radius * 2};
    DrawFan(nullptr, points, box, {0, 0, 1, 1}, color);
}

void IRenderer::DrawLine(Vector2 from, Vector2 to, Color color, float thickness) {
    Vector2 d = to - from;
    float len = d.Magnitude();
    // Too short to have a direction; the division below needs a length.
    if (len < kEpsilon) return;
    // Half the thickness, at right angles to the line: from (0, 0) to (10, 0) with thickness 4, n
    // is (0, 2) and the quad spans y -2 to 2. The ends are cut flat at both points.
    Vector2 n = Vector2{-d.y, d.x} / len * (thickness * 0.5f);
    const Vector2 corners[4] = {from + n, to + n, to - n, from - n};
    const Vector2 uvs[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    DrawQuad(nullptr, corners, uvs, color);
}

}  // namespace engine
