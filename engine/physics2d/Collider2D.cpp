/*
 * Turns a collider's own dimensions and its object's transform into the world shape that Bounds,
 * OverlapPoint and the Physics2D queries read. The shape is computed afresh on each call, so a
 * move or rescale needs no notification. Enabling enters the collider in the Physics2D registry,
 * and disabling or destroying takes it out.
 */
#include "engine/physics2d/Collider2D.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

#include "engine/physics2d/Physics2D.h"
#include "engine/scene/GameObject.h"

namespace engine {

Collider2D::~Collider2D() {
    // No exit callbacks here: the derived part is already gone, so a listener calling WorldShape
    // would reach a pure virtual.
    Physics2D::Unregister(this, false);
}

void Collider2D::SetLayer(int layer) {
    // Keeps LayerBit's shift inside the 32-bit mask.
    if (layer < 0 || layer > 31)
        throw std::out_of_range("a collider layer is 0..31, not " + std::to_string(layer));
    layer_ = layer;
}

float Collider2D::Depth() const {
    return GetGameObject().Position().z;
}

Vector2 Collider2D::WorldScale() const {
    Vector3 s = GetGameObject().LossyScale();
    return {std::fabs(s.x), std::fabs(s.y)};
}

Vector2 Collider2D::WorldCenter() const {
    Vector3 p, s;
    GetGameObject().GetWorldPositionAndScale(p, s);
    return {p.x + offset_.x * s.x, p.y + offset_.y * s.y};
}

Rect Collider2D::Bounds() const {
    Shape2D shape = WorldShape();
    Vector2 half = shape.kind == Shape2D::Kind::Box ? shape.halfExtents : Vector2{shape.radius, shape.radius};
    return {shape.center.x - half.x, shape.center.y - half.y, half.x * 2, half.y * 2};
}

bool Collider2D::OverlapPoint(Vector2 point) const {
    return Physics2D::ShapeContains(WorldShape(), point);
}

void Collider2D::OnEnable() {
    Physics2D::Register(this);
}
void Collider2D::OnDisable() {
    Physics2D::Unregister(this, true);
}
void Collider2D::OnDestroy() {
    // After an OnDisable this finds no contacts left, so exits are not raised twice.
    Physics2D::Unregister(this, true);
}

Shape2D BoxCollider2D::WorldShape() const {
    Vector3 p, s;
    GetGameObject().GetWorldPositionAndScale(p, s);
    const Vector2 scale{std::fabs(s.x), std::fabs(s.y)};
    Shape2D shape;
    shape.kind = Shape2D::Kind::Box;
    // The signed scale mirrors the offset: offset 2 at scale -1 lands at p.x - 2.
    shape.center = {p.x + Offset().x * s.x, p.y + Offset().y * s.y};
    // Absolute values keep the extents non-negative, as ShapeContains needs: size 4 at scale -0.5
    // gives 1.
    shape.halfExtents = {std::fabs(Size().x) * scale.x / 2, std::fabs(Size().y) * scale.y / 2};
    return shape;
}

Shape2D CircleCollider2D::WorldShape() const {
    Vector3 p, s;
    GetGameObject().GetWorldPositionAndScale(p, s);
    const Vector2 scale{std::fabs(s.x), std::fabs(s.y)};
    Shape2D shape;
    shape.kind = Shape2D::Kind::Circle;
    shape.center = {p.x + Offset().x * s.x, p.y + Offset().y * s.y};
    shape.radius = std::fabs(Radius()) * std::max(scale.x, scale.y);
    return shape;
}

}  // namespace engine
