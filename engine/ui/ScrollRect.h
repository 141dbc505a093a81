#pragma once
// A scroll view: content larger than its viewport, moved by dragging, with the normalized
// position (0..1 per axis; 1 is the top for vertical lists, 0 the left for horizontal ones).
// Movement is unrestricted, elastic (springs back after overshooting) or clamped; with inertia
// it keeps gliding after a drag and slows down. It runs on unscaled time.
#include "engine/core/Math.h"
#include "engine/scene/Behaviour.h"
#include "engine/ui/EventInterfaces.h"
#include "engine/ui/UiEvent.h"

namespace engine::ui {

class RectTransform;

class ScrollRect : public Behaviour,
                   public IInitializePotentialDragHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler {
public:
    enum class MovementType { Unrestricted, Elastic, Clamped };

    RectTransform* Content() const { return content_; }
    void SetContent(RectTransform* c) { content_ = c; }
    // The visible area; its own rectangle when not set.
    RectTransform* Viewport() const;
    void SetViewport(RectTransform* v) { viewport_ = v; }
    bool Horizontal() const { return horizontal_; }
    void SetHorizontal(bool v) { horizontal_ = v; }
    bool Vertical() const { return vertical_; }
    void SetVertical(bool v) { vertical_ = v; }
    MovementType Movement() const { return movement_; }
    void SetMovement(MovementType m) { movement_ = m; }
    float Elasticity() const { return elasticity_; }
    void SetElasticity(float e) { elasticity_ = e; }
    bool Inertia() const { return inertia_; }
    void SetInertia(bool v) { inertia_ = v; }
    float DecelerationRate() const { return decelerationRate_; }
    void SetDecelerationRate(float r) { decelerationRate_ = r; }
    Vector2 Velocity() const { return velocity_; }
    void SetVelocity(Vector2 v) { velocity_ = v; }
    void StopMovement() { velocity_ = {}; }
    bool IsDragging() const { return dragging_; }

    Vector2 NormalizedPosition() const {
        return {HorizontalNormalizedPosition(), VerticalNormalizedPosition()};
    }
    void SetNormalizedPosition(Vector2 p);
    float HorizontalNormalizedPosition() const;
    void SetHorizontalNormalizedPosition(float v) { SetNormalized(0, v); }
    float VerticalNormalizedPosition() const;
    void SetVerticalNormalizedPosition(float v) { SetNormalized(1, v); }
    UiEvent<Vector2>& OnValueChanged() { return onValueChanged_; }

    void OnInitializePotentialDrag(PointerEventData& data) override;
    void OnBeginDrag(PointerEventData& data) override;
    void OnDrag(PointerEventData& data) override;
    void OnEndDrag(PointerEventData& data) override;

protected:
    void LateUpdate(float deltaTime) override;

private:
    struct Bounds {
        Vector2 min, max;
        Vector2 Size() const { return max - min; }
    };
    Bounds ViewBounds() const;
    Bounds ContentBounds() const;
    // How far the content must move to be back inside, after moving it by delta.
    Vector2 CalculateOffset(Vector2 delta) const;
    void SetNormalized(int axis, float value);
    Vector2 ContentPosition() const;  // anchored position
    void SetContentPosition(Vector2 p);
    float ContentScale() const;

    RectTransform* content_ = nullptr;
    RectTransform* viewport_ = nullptr;
    bool horizontal_ = true, vertical_ = true;
    MovementType movement_ = MovementType::Elastic;
    float elasticity_ = 0.1f;
    bool inertia_ = true;
    float decelerationRate_ = 0.135f;
    Vector2 velocity_;
    bool dragging_ = false;
    Vector2 pointerStart_, contentStart_, previousPosition_;
    Vector2 lastNormalized_{-1, -1};
    UiEvent<Vector2> onValueChanged_;
};

}  // namespace engine::ui
