#pragma once
// A value between a minimum and a maximum, shown by a fill rectangle (and an optional handle)
// that it sizes through anchors; it also serves as a plain fill bar (not interactable). When the
// fill rectangle holds a filled Image, its fill amount follows the value as well. Pressing or
// dragging on it sets the value from the pointer.
#include "engine/ui/EventInterfaces.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

namespace engine::ui {

class RectTransform;

class Slider : public Selectable, public IDragHandler, public IInitializePotentialDragHandler {
public:
    enum class Direction { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

    float MinValue() const { return minValue_; }
    void SetMinValue(float v);
    float MaxValue() const { return maxValue_; }
    void SetMaxValue(float v);
    bool WholeNumbers() const { return wholeNumbers_; }
    void SetWholeNumbers(bool v);
    float Value() const { return value_; }
    void SetValue(float v) { Set(v, true); }
    void SetValueWithoutNotify(float v) { Set(v, false); }
    float NormalizedValue() const;
    void SetNormalizedValue(float n);
    Direction GetDirection() const { return direction_; }
    void SetDirection(Direction d);
    RectTransform* FillRect() const { return fillRect_; }
    void SetFillRect(RectTransform* r);
    RectTransform* HandleRect() const { return handleRect_; }
    void SetHandleRect(RectTransform* r);
    UiEvent<float>& OnValueChanged() { return onValueChanged_; }

    void OnPointerDown(PointerEventData& data) override;
    void OnDrag(PointerEventData& data) override;
    void OnInitializePotentialDrag(PointerEventData&) override {}

protected:
    void OnEnable() override;

private:
    void Set(float v, bool notify);
    float Clamp(float v) const;
    void UpdateVisuals();
    void UpdateDrag(Vector2 screenPoint);

    float minValue_ = 0, maxValue_ = 1, value_ = 0;
    bool wholeNumbers_ = false;
    Direction direction_ = Direction::LeftToRight;
    RectTransform* fillRect_ = nullptr;
    RectTransform* handleRect_ = nullptr;
    UiEvent<float> onValueChanged_;
};

}  // namespace engine::ui
