/*
 * Enabled renderers enter a shared registry, from which each sorting pass builds a fresh draw
 * order by comparing keys made of layer, order and sequence. Drawing then turns one object's
 * position, scale and rotation into render coordinates through the camera. Sprites and turned
 * shapes go out as quads, while unturned shapes use the renderer's fill calls.
 */
#include "engine/render/SpriteRenderer.h"

#include <algorithm>
#include <cmath>
#include <tuple>

#include "engine/render/Camera.h"
#include "engine/render/IRenderer.h"
#include "engine/render/SortingLayer.h"
#include "engine/scene/GameObject.h"

namespace engine {

namespace {
std::vector<SpriteRenderer*>& Registry() {
    static std::vector<SpriteRenderer*> list;
    return list;
}
uint64_t g_sequence = 0;

// Adds up the degrees of the object and its ancestors without wrapping, so 350 under 20 gives 370,
// which sine and cosine accept equally well.
float WorldRotation(const GameObject& go) {
    float r = 0;
    for (const GameObject* o = &go; o; o = o->Parent()) r += o->Rotation();
    return r;
}

// One step of a sort key: layer, order, and which block it belongs to.
using KeyStep = std::tuple<int, int, uint64_t>;
}  // namespace

// This is the live list: enabling or disabling a renderer while iterating over it can invalidate
// the iterators.
const std::vector<SpriteRenderer*>& SpriteRenderer::All() {
    return Registry();
}

// Enabling again takes a new, higher number, so the renderer moves behind its equals in the sort.
void SpriteRenderer::OnEnable() {
    sequence_ = ++g_sequence;
    Registry().push_back(this);
}

void SpriteRenderer::OnDisable() {
    auto& r = Registry();
    r.erase(std::remove(r.begin(), r.end(), this), r.end());
}

Vector2 SpriteRenderer::Size() const {
    if (sizeSet_) return size_;
    if (sprite_) return sprite_->WorldSize();
    return size_;
}

Rect SpriteRenderer::Bounds() const {
    Vector2 size = Size();
    Vector3 scale = GetGameObject().LossyScale();
    Vector3 pos = GetGameObject().Position();
    Vector2 pivot = sprite_ && !sizeSet_ ? sprite_->Pivot() : (sprite_ ? sprite_->Pivot() : shapePivot_);
    float w = size.x * scale.x, h = size.y * scale.y;
    float x0 = pos.x - pivot.x * w, y0 = pos.y - pivot.y * h;
    // A negative scale makes w or h negative, so the corner is normalised: x0 = 6 with w = -2
    // gives a left edge of 4 and a width of 2.
    return {std::min(x0, x0 + w), std::min(y0, y0 + h), std::fabs(w), std::fabs(h)};
}

void SpriteRenderer::Draw(IRenderer& renderer, const Camera& camera) const {
    const GameObject& go = GetGameObject();
    Vector2 size = Size();
    Vector3 scale = go.LossyScale();
    Vector3 pos = go.Position();
    Vector2 pivot = sprite_ ? sprite_->Pivot() : shapePivot_;
    float w = size.x * scale.x, h = size.y * scale.y;
    if (std::fabs(w) < kEpsilon || std::fabs(h) < kEpsilon) return;
    float angle = WorldRotation(go);

    if (sprite_ || angle != 0) {
        // Corners in world space: bottom-left, bottom-right, top-right, top-left around the pivot.
        Vector2 local[4] = {{-pivot.x * w, (1 - pivot.y) * h},
                            {(1 - pivot.x) * w, (1 - pivot.y) * h},
                            {(1 - pivot.x) * w, -pivot.y * h},
                            {-pivot.x * w, -pivot.y * h}};
        float rad = angle * 3.14159265358979f / 180.0f, c = std::cos(rad), s = std::sin(rad);
        Vector2 corners[4];
        for (int i = 0; i < 4; ++i) {
            Vector2 p{local[i].x * c - local[i].y * s, local[i].x * s + local[i].y * c};
            corners[i] = camera.WorldToRender({pos.x + p.x, pos.y + p.y});
        }
        if (sprite_ && sprite_->GetTexture()) {
            const Texture& tex = *sprite_->GetTexture();
            Rect r = sprite_->Region();
            // The lower limit of 1 keeps a texture of zero size from causing a division by zero.
            float tw = static_cast<float>(std::max(tex.Width(), 1)),
                  th = static_cast<float>(std::max(tex.Height(), 1));
            float u0 = r.x / tw, u1 = r.xMax() / tw, v0 = r.y / th, v1 = r.yMax() / th;
            if (flipX_) std::swap(u0, u1);
            if (flipY_) std::swap(v0, v1);
            // Paired with the corners by index: at positive scale the first two lie on the edge
            // with the larger world y, so v0 belongs to the picture's top.
            Vector2 uvs[4] = {{u0, v0}, {u1, v0}, {u1, v1}, {u0, v1}};
            renderer.DrawQuad(&tex, corners, uvs, color_);
            return;
        }
        Vector2 uvs[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
        renderer.DrawQuad(nullptr, corners, uvs, color_);
        return;
    }

    Vector2 a = camera.WorldToRender({pos.x - pivot.x * w, pos.y + (1 - pivot.y) * h});
    Vector2 b = camera.WorldToRender({pos.x + (1 - pivot.x) * w, pos.y - pivot.y * h});
    // Min and absolute difference give a positive rectangle whichever way the camera's mapping or
    // a negative scale orders the two corners.
    Rect r{std::min(a.x, b.x), std::min(a.y, b.y), std::fabs(b.x - a.x), std::fabs(b.y - a.y)};
    float ppu = camera.PixelsPerUnit();
    switch (shape_) {
        case SpriteShape::Rectangle:
            renderer.FillRect(r, color_);
            break;
        case SpriteShape::RoundedRectangle:
            // The radius follows the horizontal scale only: 0.2 units at 100 pixels per unit and
            // scale -2 gives 40.
            renderer.FillRoundedRect(r, cornerRadius_ * ppu * std::fabs(scale.x), color_);
            break;
        case SpriteShape::Circle:
            renderer.FillCircle(r.center(), std::min(r.width, r.height) * 0.5f, color_);
            break;
    }
}

std::vector<SpriteRenderer*> SortedSpriteRenderers() {
    struct Entry {
        SpriteRenderer* renderer;
        std::vector<KeyStep> key;
    };
    std::vector<Entry> entries;
    entries.reserve(Registry().size());
    std::vector<SortingGroup*> groups;
    for (SpriteRenderer* r : Registry()) {
        if (!r->IsActiveAndEnabled()) continue;
        Entry e{r, {}};
        groups.clear();
        for (GameObject* o = &r->GetGameObject(); o; o = o->Parent()) {
            auto* g = o->GetComponent<SortingGroup>();
            if (g && g->IsActiveAndEnabled()) groups.push_back(g);
        }
        // Groups were collected from the object upwards, so walking them backwards puts the
        // outermost first. Keys compare step by step: a renderer inside a group of order 5 sorts
        // before an ungrouped one of order 6 on the same layer, whatever its own order. The
        // instance id keeps two groups with equal layer and order from interleaving.
        for (auto it = groups.rbegin(); it != groups.rend(); ++it) {
            e.key.emplace_back(SortingLayer::GetLayerValueFromName((*it)->SortingLayerName()),
                               (*it)->SortingOrder(), (*it)->InstanceId());
        }
        e.key.emplace_back(SortingLayer::GetLayerValueFromName(r->SortingLayerName()), r->SortingOrder(),
                           r->EnableSequence());
        entries.push_back(std::move(e));
    }
    std::stable_sort(entries.begin(), entries.end(),
                     [](const Entry& a, const Entry& b) { return a.key < b.key; });
    std::vector<SpriteRenderer*> out;
    out.reserve(entries.size());
    for (auto& e : entries) out.push_back(e.renderer);
    return out;
}

}  // namespace engine
