#pragma once
// 2D colliders: axis-aligned boxes and circles on scene objects, for picking, overlap queries
// and trigger areas. A collider takes part while it is enabled on an active object. Its world
// shape is the object's position plus the offset, both scaled by the object's scale; object
// rotation is not applied (shapes stay axis-aligned). Its depth is the object's world z.
#include <cstdint>

#include "engine/core/Math.h"
#include "engine/core/Signal.h"
#include "engine/scene/Behaviour.h"

namespace engine {

// One bit per layer 0..31.
using LayerMask = uint32_t;
constexpr LayerMask kAllLayers = 0xFFFFFFFFu;
constexpr LayerMask LayerBit(int layer) {
    return LayerMask{1} << layer;
}

// The world shape of a collider, as the queries see it.
struct Shape2D {
    enum class Kind { Box, Circle };
    Kind kind = Kind::Box;
    Vector2 center;
    Vector2 halfExtents;  // boxes
    float radius = 0;     // circles
};

class Collider2D;

// Implemented by behaviours that want to hear their object's trigger contacts (on the object of
// either collider of the pair).
class ITriggerListener2D {
public:
    virtual ~ITriggerListener2D() = default;
    virtual void OnTriggerEnter2D(Collider2D& other) = 0;
    virtual void OnTriggerExit2D(Collider2D& other) = 0;
};

class Collider2D : public Behaviour {
public:
    ~Collider2D() override;

    Vector2 Offset() const { return offset_; }
    void SetOffset(Vector2 offset) { offset_ = offset; }
    bool IsTrigger() const { return isTrigger_; }
    void SetIsTrigger(bool trigger) { isTrigger_ = trigger; }
    int Layer() const { return layer_; }
    // 0..31; throws std::out_of_range otherwise.
    void SetLayer(int layer);
    // Breaks ties between colliders at the same depth: the higher order lies in front.
    int SortingOrder() const { return sortingOrder_; }
    void SetSortingOrder(int order) { sortingOrder_ = order; }

    float Depth() const;
    virtual Shape2D WorldShape() const = 0;
    // Smallest world rectangle around the shape.
    Rect Bounds() const;
    // Whether the world point lies inside or on the edge of the shape.
    bool OverlapPoint(Vector2 point) const;

    // Raised for both colliders of a pair when they start or stop touching, if either is a
    // trigger; the argument is the other collider.
    Signal<Collider2D&> TriggerEntered;
    Signal<Collider2D&> TriggerExited;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    Vector2 WorldCenter() const;
    Vector2 WorldScale() const;

private:
    Vector2 offset_;
    bool isTrigger_ = false;
    int layer_ = 0;
    int sortingOrder_ = 0;
};

class BoxCollider2D : public Collider2D {
public:
    Vector2 Size() const { return size_; }
    void SetSize(Vector2 size) { size_ = size; }
    Shape2D WorldShape() const override;

private:
    Vector2 size_{1, 1};
};

class CircleCollider2D : public Collider2D {
public:
    float Radius() const { return radius_; }
    void SetRadius(float radius) { radius_ = radius; }
    // The radius grows with the larger of the object's x and y scales.
    Shape2D WorldShape() const override;

private:
    float radius_ = 0.5f;
};

}  // namespace engine
