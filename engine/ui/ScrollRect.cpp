/*
 * Moves a content rectangle behind a viewport. The drag handlers place it under the pointer, and
 * LateUpdate moves it once released, by spring or by inertia, and reports changes of the
 * normalized position. Both rely on CalculateOffset, which tells how far the content has to move
 * to cover the view again. Bounds are in world units while anchored positions are in the units of
 * the content's parent, so values are multiplied or divided by ContentScale when they cross over.
 */
#include "engine/ui/ScrollRect.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

namespace {
float& At(Vector2& v, int axis) {
    return axis == 0 ? v.x : v.y;
}
float At(const Vector2& v, int axis) {
    return axis == 0 ? v.x : v.y;
}

// Turns a pull past the edge into a smaller visible stretch that approaches the view size but
// never reaches it. A pull of 100 in a view of 100 gives (1 - 1 / 1.55) * 100, about 35.5. The
// sign follows the pull.
float RubberDelta(float overStretching, float viewSize) {
    if (viewSize <= 0) return 0;
    return (1 - 1 / (std::fabs(overStretching) * 0.55f / viewSize + 1)) * viewSize *
           (overStretching < 0 ? -1.0f : 1.0f);
}

// Steps a critically damped spring towards the target. The velocity is read and written back, so
// the caller has to keep it between frames. The polynomial stands in for e to the power -x.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt) {
    smoothTime = std::max(0.0001f, smoothTime);
    float omega = 2.0f / smoothTime;
    float x = omega * dt;
    float exp = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    float change = current - target;
    float temp = (velocity + omega * change) * dt;
    velocity = (velocity - omega * temp) * exp;
    float output = target + (change + temp) * exp;
    // True when the step would pass the target; the value is then pinned there with zero velocity,
    // so it doesn't swing back.
    if ((target - current > 0) == (output > target)) {
        output = target;
        velocity = dt > 0 ? (output - target) / dt : 0;
    }
    return output;
}
}  // namespace

RectTransform* ScrollRect::Viewport() const {
    return viewport_ ? viewport_ : GetGameObject().GetComponent<RectTransform>();
}

// One factor, taken from the x scale, serves both axes, so the parent must be scaled evenly. A
// scale near zero counts as 1 to keep the divisions finite.
float ScrollRect::ContentScale() const {
    if (!content_) return 1;
    GameObject* parent = content_->GetGameObject().Parent();
    float s = parent ? parent->LossyScale().x : 1.0f;
    return std::fabs(s) < kEpsilon ? 1.0f : s;
}

ScrollRect::Bounds ScrollRect::ViewBounds() const {
    RectTransform* v = Viewport();
    if (!v) return {};
    Rect r = v->WorldRect();
    return {{r.xMin(), r.yMin()}, {r.xMax(), r.yMax()}};
}

ScrollRect::Bounds ScrollRect::ContentBounds() const {
    if (!content_) return {};
    Rect r = content_->WorldRect();
    Bounds b{{r.xMin(), r.yMin()}, {r.xMax(), r.yMax()}};
    // Content smaller than the view counts as view-sized, around its pivot.
    Bounds view = ViewBounds();
    Vector2 pivot = content_->Pivot();
    for (int axis = 0; axis < 2; ++axis) {
        float diff = At(view.Size(), axis) - At(b.Size(), axis);
        // Fills the missing space according to the pivot. In a view 300 high, content 100 high
        // with pivot 1 gets all 200 below it, so a short list rests at the top.
        if (diff > 0) {
            At(b.min, axis) -= diff * At(pivot, axis);
            At(b.max, axis) += diff * (1 - At(pivot, axis));
        }
    }
    return b;
}

// Zero means the view is covered. With the view at 0 to 100 and the content at 5 to 205, the
// result is -5, which closes the gap on the left. Gaps up to 0.001 are ignored.
Vector2 ScrollRect::CalculateOffset(Vector2 delta) const {
    Vector2 offset;
    if (movement_ == MovementType::Unrestricted || !content_) return offset;
    Bounds view = ViewBounds();
    Bounds content = ContentBounds();
    if (horizontal_) {
        float minOffset = view.min.x - (content.min.x + delta.x);
        float maxOffset = view.max.x - (content.max.x + delta.x);
        if (minOffset < -0.001f)
            offset.x = minOffset;
        else if (maxOffset > 0.001f)
            offset.x = maxOffset;
    }
    if (vertical_) {
        float minOffset = view.min.y - (content.min.y + delta.y);
        float maxOffset = view.max.y - (content.max.y + delta.y);
        if (maxOffset > 0.001f)
            offset.y = maxOffset;
        else if (minOffset < -0.001f)
            offset.y = minOffset;
    }
    return offset;
}

Vector2 ScrollRect::ContentPosition() const {
    return content_ ? content_->AnchoredPosition() : Vector2{};
}

void ScrollRect::SetContentPosition(Vector2 p) {
    if (!content_) return;
    Vector2 current = content_->AnchoredPosition();
    // A locked axis keeps its current value, whatever the caller computed.
    if (!horizontal_) p.x = current.x;
    if (!vertical_) p.y = current.y;
    if (p == current) return;
    content_->SetAnchoredPosition(p);
}

float ScrollRect::HorizontalNormalizedPosition() const {
    Bounds view = ViewBounds(), content = ContentBounds();
    float hidden = content.Size().x - view.Size().x;
    // With nothing to scroll there is no range to divide by, so the answer is one of the two ends.
    if (hidden <= 0.001f) return view.min.x > content.min.x ? 1.0f : 0.0f;
    // Content 300 wide in a view of 100 hides 200; if it starts 50 left of the view, the result is
    // 0.25.
    return (view.min.x - content.min.x) / hidden;
}

float ScrollRect::VerticalNormalizedPosition() const {
    Bounds view = ViewBounds(), content = ContentBounds();
    float hidden = content.Size().y - view.Size().y;
    if (hidden <= 0.001f) return view.min.y > content.min.y ? 1.0f : 0.0f;
    return (view.min.y - content.min.y) / hidden;
}

void ScrollRect::SetNormalizedPosition(Vector2 p) {
    SetNormalized(0, p.x);
    SetNormalized(1, p.y);
}

void ScrollRect::SetNormalized(int axis, float value) {
    if (!content_) return;
    // The content's size has to be current before the hidden length is measured from it.
    if (RectTransform* root = content_) LayoutRebuilder::ForceRebuildLayoutImmediate(*root);
    Bounds view = ViewBounds(), content = ContentBounds();
    float hidden = At(content.Size(), axis) - At(view.Size(), axis);
    float targetMin = At(view.min, axis) - value * hidden;
    float move = (targetMin - At(content.min, axis)) / ContentScale();
    if (std::fabs(move) < 0.001f) return;
    Vector2 ap = content_->AnchoredPosition();
    At(ap, axis) += move;
    content_->SetAnchoredPosition(ap);
    // Stops inertia from carrying the content away from the position just set.
    At(velocity_, axis) = 0;
}

void ScrollRect::OnInitializePotentialDrag(PointerEventData&) {
    velocity_ = {};
}

void ScrollRect::OnBeginDrag(PointerEventData& data) {
    if (!IsActiveAndEnabled() || !content_) return;
    dragging_ = true;
    // Drags are measured from this start point rather than summed step by step, so rounding
    // doesn't build up.
    pointerStart_ = data.position;
    contentStart_ = ContentPosition();
    previousPosition_ = contentStart_;
}

void ScrollRect::OnDrag(PointerEventData& data) {
    if (!dragging_ || !IsActiveAndEnabled() || !content_) return;
    Vector2 position = contentStart_ + (data.position - pointerStart_) / ContentScale();
    // The offset for the wanted position, not the current one. Adding it puts the content exactly
    // at the edge, and the elastic mode then gives back part of the pull.
    Vector2 offset = CalculateOffset((position - ContentPosition()) * ContentScale()) / ContentScale();
    position += offset;
    if (movement_ == MovementType::Elastic) {
        Bounds view = ViewBounds();
        if (offset.x != 0) position.x -= RubberDelta(offset.x, view.Size().x);
        if (offset.y != 0) position.y -= RubberDelta(offset.y, view.Size().y);
    }
    SetContentPosition(position);
}

void ScrollRect::OnEndDrag(PointerEventData&) {
    // The velocity is kept, so LateUpdate can let the content coast on.
    dragging_ = false;
}

void ScrollRect::LateUpdate(float) {
    if (!content_) return;
    // Unscaled time keeps scrolling alive while the game's time scale is zero.
    float dt = Time::UnscaledDeltaTime();
    if (dt <= 0) return;
    Vector2 offset = CalculateOffset({});
    if (!dragging_ && (offset != Vector2{} || velocity_ != Vector2{})) {
        Vector2 position = ContentPosition();
        for (int axis = 0; axis < 2; ++axis) {
            // Decided per axis: one can spring back while the other still coasts.
            if (movement_ == MovementType::Elastic && At(offset, axis) != 0) {
                float speed = At(velocity_, axis);
                float smooth = elasticity_;
                At(position, axis) =
                    SmoothDamp(At(position, axis), At(position, axis) + At(offset, axis) / ContentScale(),
                               speed, smooth, dt);
                if (std::fabs(speed) < 1) speed = 0;
                At(velocity_, axis) = speed;
            } else if (inertia_) {
                // The rate is what remains after one second, which makes the slowdown independent
                // of the frame rate. With 0.25, half a second leaves a factor of 0.5, so 1000
                // becomes 500.
                At(velocity_, axis) *= std::pow(decelerationRate_, dt);
                // Decay alone never reaches zero, so speeds below 1 are cut off to end the motion.
                if (std::fabs(At(velocity_, axis)) < 1) At(velocity_, axis) = 0;
                At(position, axis) += At(velocity_, axis) * dt;
            } else {
                At(velocity_, axis) = 0;
            }
        }
        if (movement_ == MovementType::Clamped) {
            Vector2 back = CalculateOffset((position - ContentPosition()) * ContentScale()) / ContentScale();
            position += back;
        }
        SetContentPosition(position);
    }
    if (dragging_ && inertia_) {
        Vector2 current = ContentPosition();
        Vector2 newVelocity = (current - previousPosition_) / dt;
        // Blends towards the measured speed, so a single uneven frame doesn't decide the throw. At
        // dt 0.02 the factor is 0.2: from 0, a measured 500 gives 100.
        velocity_ = Vector2::Lerp(velocity_, newVelocity, dt * 10);
    }
    previousPosition_ = ContentPosition();
    Vector2 normalized = NormalizedPosition();
    if (normalized != lastNormalized_) {
        // The value -1, -1 counts as nothing recorded yet; that first position is stored without
        // calling the listeners.
        bool first = lastNormalized_ == Vector2{-1, -1};
        lastNormalized_ = normalized;
        if (!first) onValueChanged_.Invoke(normalized);
    }
}

}  // namespace engine::ui
