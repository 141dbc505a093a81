#pragma once
// World renderers: a SpriteRenderer draws a sprite, or a flat shape (rectangle, rounded
// rectangle, circle) when it has no sprite, at its object's position, scale and rotation,
// seen through a Camera. Renderers sort by sorting layer, then order in layer, then the order
// they were enabled. A SortingGroup makes everything below it sort as one block at the group's
// layer and order (the renderers inside keep their own order within the block).
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Texture.h"
#include "engine/scene/Behaviour.h"

namespace engine {

class Camera;
class IRenderer;

enum class SpriteShape { Rectangle, RoundedRectangle, Circle };

class SpriteRenderer : public Behaviour {
public:
    // Enabled renderers on active objects, in the order they were enabled.
    static const std::vector<SpriteRenderer*>& All();

    const SpritePtr& GetSprite() const { return sprite_; }
    void SetSprite(SpritePtr sprite) { sprite_ = std::move(sprite); }
    Color GetColor() const { return color_; }
    void SetColor(Color c) { color_ = c; }
    // The shape drawn when there is no sprite.
    SpriteShape Shape() const { return shape_; }
    void SetShape(SpriteShape s) { shape_ = s; }
    // Size in world units: the sprite's own size unless set; shapes are 1 x 1 unless set.
    Vector2 Size() const;
    void SetSize(Vector2 size) {
        size_ = size;
        sizeSet_ = true;
    }
    void ResetSize() { sizeSet_ = false; }
    float CornerRadius() const { return cornerRadius_; }  // world units
    void SetCornerRadius(float r) { cornerRadius_ = r; }
    // Where the object's position sits on the shape (0..1 from the bottom-left); sprites use
    // their own pivot.
    Vector2 ShapePivot() const { return shapePivot_; }
    void SetShapePivot(Vector2 p) { shapePivot_ = p; }
    bool FlipX() const { return flipX_; }
    void SetFlipX(bool f) { flipX_ = f; }
    bool FlipY() const { return flipY_; }
    void SetFlipY(bool f) { flipY_ = f; }
    const std::string& SortingLayerName() const { return sortingLayerName_; }
    void SetSortingLayerName(std::string name) { sortingLayerName_ = std::move(name); }
    int SortingOrder() const { return sortingOrder_; }
    void SetSortingOrder(int order) { sortingOrder_ = order; }

    // World-space bounds (axis aligned, before rotation).
    Rect Bounds() const;
    void Draw(IRenderer& renderer, const Camera& camera) const;
    uint64_t EnableSequence() const { return sequence_; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    SpritePtr sprite_;
    Color color_ = Color::White();
    SpriteShape shape_ = SpriteShape::Rectangle;
    Vector2 size_{1, 1};
    bool sizeSet_ = false;
    float cornerRadius_ = 0;
    Vector2 shapePivot_{0.5f, 0.5f};
    bool flipX_ = false, flipY_ = false;
    std::string sortingLayerName_ = "Default";
    int sortingOrder_ = 0;
    uint64_t sequence_ = 0;
};

class SortingGroup : public Behaviour {
public:
    const std::string& SortingLayerName() const { return sortingLayerName_; }
    void SetSortingLayerName(std::string name) { sortingLayerName_ = std::move(name); }
    int SortingOrder() const { return sortingOrder_; }
    void SetSortingOrder(int order) { sortingOrder_ = order; }

private:
    std::string sortingLayerName_ = "Default";
    int sortingOrder_ = 0;
};

// The renderers in the order they draw (first drawn first).
std::vector<SpriteRenderer*> SortedSpriteRenderers();

}  // namespace engine
