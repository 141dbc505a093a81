/*
 * Draws a sprite or a flat colour, whole or partly filled, and reports the sprite's size to the
 * layout. Draw first works out the colour, the texture coordinates and the target rectangle, then
 * picks a path: a turned quad, a rounded rectangle, a cut rectangle for the linear fills, or a fan
 * of points for the radial one. The early returns also protect the divisions further down, so they
 * must stay ahead of them.
 */
#include "engine/ui/Image.h"

#include <algorithm>
#include <cmath>

#include "engine/render/IRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

namespace {
constexpr float kPi = 3.14159265358979f;

// Where the ray from the centre at an angle (radians, y up) leaves a box of half extents.
Vector2 BoxEdge(Vector2 centre, float hw, float hh, float angle) {
    float dx = std::cos(angle), dy = std::sin(angle);
    // A direction almost parallel to a pair of sides gets a huge distance, so the other pair
    // decides and nothing is divided by zero.
    float tx = std::fabs(dx) > 1e-6f ? hw / std::fabs(dx) : 1e30f;
    float ty = std::fabs(dy) > 1e-6f ? hh / std::fabs(dy) : 1e30f;
    // The nearer side is the one the ray leaves through. For half extents 2 and 1 at 45 degrees,
    // tx is 2.83 and ty 1.41, which gives the point (1, 1) from the centre.
    float t = std::min(tx, ty);
    return {centre.x + dx * t, centre.y + dy * t};
}
}  // namespace

void Image::SetNativeSize() {
    const SpritePtr& s = ActiveSprite();
    RectTransform* rt = GetRectTransform();
    if (!s || !rt) return;
    // The anchors are brought together first; with stretched anchors the size delta would be added
    // to the parent's span instead of being the size.
    rt->SetAnchorMax(rt->AnchorMin());
    // 100 pixels per unit maps one sprite pixel to one design pixel; at 200, a sprite 64 pixels
    // wide becomes 32.
    rt->SetSizeDelta(s->PixelSize() * (100.0f / s->PixelsPerUnit()));
}

float Image::PreferredSize(Axis axis) const {
    const SpritePtr& s = ActiveSprite();
    if (!s) return 0;
    Vector2 size = s->PixelSize() * (100.0f / s->PixelsPerUnit());
    return axis == Axis::Horizontal ? size.x : size.y;
}

void Image::CollectLayoutInputs(LayoutInputs& inputs) const {
    const SpritePtr& s = ActiveSprite();
    // Lists what PreferredSize depends on, and must be extended along with it. The sprite pointer
    // is added even when null, so having none is recorded too.
    inputs.Add(s.get());
    if (s) {
        inputs.Add(s->PixelSize());
        inputs.Add(s->PixelsPerUnit());
    }
}

void Image::Draw(UiDrawContext& ctx) {
    Color c = DrawColor(ctx.alpha);
    if (c.a <= 0.001f) return;
    // Besides drawing nothing for an empty fill, this keeps the radial sweep from being zero, by
    // which it is divided below.
    if (type_ == ImageType::Filled && fillAmount_ <= 0) return;
    const SpritePtr& sprite = ActiveSprite();
    const Texture* tex = sprite && sprite->GetTexture() ? sprite->GetTexture().get() : nullptr;
    Rect uv{0, 0, 1, 1};
    if (tex) {
        Rect region = sprite->Region();
        float tw = static_cast<float>(std::max(tex->Width(), 1)),
              th = static_cast<float>(std::max(tex->Height(), 1));
        // A region at (64, 0) of 32 by 32 in a 128 by 64 texture becomes (0.5, 0, 0.25, 0.5).
        uv = {region.x / tw, region.y / th, region.width / tw, region.height / th};
    }
    Rect r = RenderRect();
    if (r.width <= 0 || r.height <= 0) return;
    if (preserveAspect_ && sprite && sprite->Region().height > 0 && sprite->Region().width > 0) {
        float aspect = sprite->Region().width / sprite->Region().height;
        // A rectangle wider than the sprite is narrowed, otherwise it is made lower, and it stays
        // centred. A square sprite in 200 by 100 gets a width of 100 and moves right by 50.
        if (r.width / r.height > aspect) {
            float w = r.height * aspect;
            r.x += (r.width - w) * 0.5f;
            r.width = w;
        } else {
            float h = r.width / aspect;
            r.y += (r.height - h) * 0.5f;
            r.height = h;
        }
    }
    IRenderer& renderer = ctx.renderer;

    if (WorldRotation() != 0 && type_ == ImageType::Simple) {
        Vector2 corners[4];
        RenderCorners(corners);
        Vector2 uvs[4] = {{uv.x, uv.y}, {uv.xMax(), uv.y}, {uv.xMax(), uv.yMax()}, {uv.x, uv.yMax()}};
        renderer.DrawQuad(tex, corners, uvs, c);
        return;
    }
    // A complete fill has the same shape as a simple image, so the cases below deal with amounts
    // under 1.
    if (type_ == ImageType::Simple || fillAmount_ >= 1) {
        renderer.FillRoundedRect(r, cornerRadius_, c, tex, uv);
        return;
    }
    switch (fillMethod_) {
        case FillMethod::Horizontal: {
            float f = fillAmount_;
            Rect part = r;
            Rect partUv = uv;
            // Rectangle and texture coordinates shrink by the same share, so the picture is cut
            // off and not squeezed. At 0.25 from the right, a bar 200 wide keeps its last 50,
            // starting 150 in.
            part.width = r.width * f;
            partUv.width = uv.width * f;
            if (fillOrigin_ == static_cast<int>(OriginHorizontal::Right)) {
                part.x = r.xMax() - part.width;
                partUv.x = uv.xMax() - partUv.width;
            }
            // A thin slice cannot hold the full radius, so it is limited to half the slice's
            // width.
            renderer.FillRoundedRect(part, std::min(cornerRadius_, part.width * 0.5f), c, tex, partUv);
            break;
        }
        case FillMethod::Vertical: {
            float f = fillAmount_;
            Rect part = r;
            Rect partUv = uv;
            part.height = r.height * f;
            partUv.height = uv.height * f;
            // Render coordinates run down: a fill from the bottom keeps the lower part.
            if (fillOrigin_ == static_cast<int>(OriginVertical::Bottom)) {
                part.y = r.yMax() - part.height;
                partUv.y = uv.yMax() - partUv.height;
            }
            renderer.FillRoundedRect(part, std::min(cornerRadius_, part.height * 0.5f), c, tex, partUv);
            break;
        }
        case FillMethod::Radial360: {
            // Built in screen space (y up) around the centre, then turned into render coordinates.
            float hw = r.width * 0.5f, hh = r.height * 0.5f;
            Vector2 centre{r.x + hw, -(r.y + hh)};
            float start = 0;
            switch (static_cast<Origin360>(fillOrigin_)) {
                case Origin360::Bottom:
                    start = -0.5f * kPi;
                    break;
                case Origin360::Right:
                    start = 0;
                    break;
                case Origin360::Top:
                    start = 0.5f * kPi;
                    break;
                case Origin360::Left:
                    start = kPi;
                    break;
            }
            // With y up, positive angles run counter-clockwise, so a clockwise fill gets a
            // negative sweep: a quarter is -90 degrees.
            float sweep = 2 * kPi * fillAmount_ * (fillClockwise_ ? -1.0f : 1.0f);
            // Sample the sweep, adding the box corners it passes so the edge stays straight.
            std::vector<float> angles;
            // One sample for about every 5 degrees, and at least 4 steps for small fills.
            int steps = std::max(4, static_cast<int>(std::ceil(std::fabs(sweep) / (kPi / 36))));
            for (int i = 0; i <= steps; ++i) angles.push_back(start + sweep * i / steps);
            float cornerAngles[4] = {std::atan2(hh, hw), std::atan2(hh, -hw), std::atan2(-hh, -hw),
                                     std::atan2(-hh, hw)};
            for (float ca : cornerAngles) {
                // atan2 gives angles within half a turn of zero, while start plus sweep can lie
                // beyond that, so each corner is also tried whole turns away.
                for (int k = -2; k <= 2; ++k) {
                    float a = ca + 2 * kPi * k;
                    // Progress along the sweep from 0 to 1, whichever way it runs. The ends are
                    // excluded because they are already sampled.
                    float t = (a - start) / sweep;
                    if (t > 0 && t < 1) angles.push_back(a);
                }
            }
            // Sorting by progress and not by angle keeps the outline in drawing order for both
            // directions.
            std::sort(angles.begin(), angles.end(),
                      [&](float a, float b) { return (a - start) / sweep < (b - start) / sweep; });
            std::vector<Vector2> points;
            points.reserve(angles.size() + 1);
            // The fan's hub comes first; negating y leads back to render coordinates.
            points.push_back({centre.x, -centre.y});
            for (float a : angles) {
                Vector2 p = BoxEdge(centre, hw, hh, a);
                points.push_back({p.x, -p.y});
            }
            renderer.DrawFan(tex, points, r, uv, c);
            break;
        }
    }
}

}  // namespace engine::ui
