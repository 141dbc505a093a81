/*
 * Keeps a value within its range and mirrors it in the anchors of the fill and handle. Value
 * changes meet in Set, which clamps, stores, redraws and then notifies if asked. A pointer
 * position becomes a fraction in UpdateDrag and reaches Set through SetNormalizedValue. Changing a
 * limit or the whole-number mode runs Set again on the current value.
 */
#include "engine/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

namespace {
// True where the value grows against the axis: x runs to the right and y upwards.
bool Reversed(Slider::Direction d) {
    return d == Slider::Direction::RightToLeft || d == Slider::Direction::TopToBottom;
}
int AxisIndex(Slider::Direction d) {
    return d == Slider::Direction::LeftToRight || d == Slider::Direction::RightToLeft ? 0 : 1;
}
// Returns a reference, so the same code can read or write either axis.
float& Component(Vector2& v, int axis) {
    return axis == 0 ? v.x : v.y;
}
}  // namespace

void Slider::OnEnable() {
    Selectable::OnEnable();
    // Brings the stored value into range without telling listeners.
    Set(value_, false);
    UpdateVisuals();
}

float Slider::Clamp(float v) const {
    // std::clamp needs its limits in order, and the minimum may be set above the maximum.
    float lo = std::min(minValue_, maxValue_), hi = std::max(minValue_, maxValue_);
    v = std::clamp(v, lo, hi);
    if (wholeNumbers_) v = std::round(v);
    return v;
}

void Slider::Set(float v, bool notify) {
    float clamped = Clamp(v);
    // The visuals can still be out of date: raising the maximum from 10 to 20 leaves a value of 5
    // alone but halves its fraction from 0.5 to 0.25. Listeners hear nothing.
    if (value_ == clamped) {
        UpdateVisuals();
        return;
    }
    value_ = clamped;
    UpdateVisuals();
    // Comes last, so listeners find the new value stored and already shown.
    if (notify) onValueChanged_.Invoke(value_);
}

void Slider::SetMinValue(float v) {
    minValue_ = v;
    Set(value_, true);
}

void Slider::SetMaxValue(float v) {
    maxValue_ = v;
    Set(value_, true);
}

void Slider::SetWholeNumbers(bool v) {
    wholeNumbers_ = v;
    Set(value_, true);
}

void Slider::SetDirection(Direction d) {
    direction_ = d;
    UpdateVisuals();
}

void Slider::SetFillRect(RectTransform* r) {
    fillRect_ = r;
    UpdateVisuals();
}

void Slider::SetHandleRect(RectTransform* r) {
    handleRect_ = r;
    UpdateVisuals();
}

float Slider::NormalizedValue() const {
    // An empty range would mean dividing by zero; it counts as 0.
    if (std::fabs(maxValue_ - minValue_) < kEpsilon) return 0;
    return InverseLerp(minValue_, maxValue_, value_);
}

void Slider::SetNormalizedValue(float n) {
    // With limits 10 and 20, 0.25 gives 12.5, which whole-number mode then rounds to 13.
    SetValue(LerpUnclamped(minValue_, maxValue_, Clamp01(n)));
}

void Slider::UpdateVisuals() {
    int axis = AxisIndex(direction_);
    float n = NormalizedValue();
    if (fillRect_ && !IsNullOrDestroyed(fillRect_)) {
        Vector2 mn = fillRect_->AnchorMin(), mx = fillRect_->AnchorMax();
        auto* image = fillRect_->GetGameObject().GetComponent<Image>();
        // A filled image shows the value itself, so its rectangle spans the whole axis; shrinking
        // it as well would apply the value twice.
        if (image && image->Type() == ImageType::Filled) {
            image->SetFillAmount(n);
            Component(mn, axis) = 0;
            Component(mx, axis) = 1;
        } else if (Reversed(direction_)) {
            // The fill is anchored at the far end: 0.3 spans 0.7 to 1.
            Component(mn, axis) = 1 - n;
            Component(mx, axis) = 1;
        } else {
            Component(mn, axis) = 0;
            Component(mx, axis) = n;
        }
        fillRect_->SetAnchors(mn, mx);
    }
    if (handleRect_ && !IsNullOrDestroyed(handleRect_)) {
        Vector2 mn = handleRect_->AnchorMin(), mx = handleRect_->AnchorMax();
        float at = Reversed(direction_) ? 1 - n : n;
        // Equal anchors place the handle at a point instead of stretching it along the axis.
        Component(mn, axis) = at;
        Component(mx, axis) = at;
        handleRect_->SetAnchors(mn, mx);
    }
}

void Slider::UpdateDrag(Vector2 screenPoint) {
    RectTransform* area = nullptr;
    // The parent is measured because anchors are fractions of it; the fill's own rectangle changes
    // with the value.
    if (fillRect_) area = fillRect_->ParentRect();
    if (!area && handleRect_) area = handleRect_->ParentRect();
    if (!area) area = GetGameObject().GetComponent<RectTransform>();
    if (!area) return;
    Rect r = area->WorldRect();
    int axis = AxisIndex(direction_);
    float t = axis == 0 ? (r.width > 0 ? (screenPoint.x - r.x) / r.width : 0)
                        : (r.height > 0 ? (screenPoint.y - r.y) / r.height : 0);
    // Dragging past an end holds the value there. Reversed directions then flip the fraction, so
    // 0.2 becomes 0.8.
    t = Clamp01(t);
    SetNormalizedValue(Reversed(direction_) ? 1 - t : t);
}

void Slider::OnPointerDown(PointerEventData& data) {
    Selectable::OnPointerDown(data);
    // Tested again because the base method's early return does not stop this one.
    if (!IsActiveAndEnabled() || !IsInteractable()) return;
    UpdateDrag(data.position);
}

void Slider::OnDrag(PointerEventData& data) {
    if (!IsActiveAndEnabled() || !IsInteractable()) return;
    UpdateDrag(data.position);
}

}  // namespace engine::ui
