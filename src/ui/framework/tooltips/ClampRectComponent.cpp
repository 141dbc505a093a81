/*
 * Places a rect at an offset from its target and limits it to a frame. Setup or SetTargetTransform
 * measures the offset, StartClampingAsync raises a flag, and Correct does the work on each tick
 * while that flag is up.
 */
#include "ui/framework/tooltips/ClampRectComponent.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace Voredude::UI {

void ClampRectComponent::Setup() {
    _rectTransform = GetComponent<engine::ui::RectTransform>();
    if (_targetTransform && _rectTransform)
        _relativePosition = _rectTransform->Position() - _targetTransform->Position();
    // Correct reads these references, not the designer fields, so a later change must go through
    // the setters to take effect.
    target_ = _targetTransform;
    frame_ = _clampTransform;
    _initialized = true;
}

void ClampRectComponent::SetTargetTransform(engine::ui::RectTransform* target) {
    _targetTransform = target;
    target_ = target;
    // The offset is measured again from where both stand now, so the rect does not jump to the new
    // target.
    if (_rectTransform && target) _relativePosition = _rectTransform->Position() - target->Position();
}

void ClampRectComponent::SetClampTransform(engine::ui::RectTransform* frame) {
    _clampTransform = frame;
    frame_ = frame;
}

void ClampRectComponent::Start() {
    if (!_initialized) Setup();
    if (_clampOnStart) StartClampingAsync();
}

void ClampRectComponent::StartClampingAsync() {
    // A caller may start the clamping before Start has run.
    if (!_initialized) Setup();
    if (!_targetTransform || !_clampTransform) return;
    clamping_ = true;
}

void ClampRectComponent::StopClamping() {
    clamping_ = false;
}

engine::Vector3 ClampRectComponent::Clamp(const engine::ui::RectTransform& rect,
                                          const engine::ui::RectTransform& frame, engine::Vector2 point) {
    engine::Vector3 p = frame.Position();
    float s = frame.GetGameObject().LossyScale().x;
    engine::Rect f = frame.GetRect();
    engine::Rect r = rect.GetRect();
    auto limit = [](float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); };
    // The frame's x scale turns local edges into world distances on both axes. With the frame at x
    // 100, scale 2, edges -50 to 50 and a rect from -10 to 10, the range is 20 to 180, so a point
    // at 200 lands on 180.
    float loX = p.x + s * (f.xMin() - r.xMin()), hiX = p.x + s * (f.xMax() - r.xMax());
    float loY = p.y + s * (f.yMin() - r.yMin()), hiY = p.y + s * (f.yMax() - r.yMax());
    return {limit(point.x, loX, hiX), limit(point.y, loY, hiY), 0};
}

void ClampRectComponent::Correct() {
    if (!clamping_ || !_rectTransform) return;
    auto* target = target_.Get();
    auto* frame = frame_.Get();
    if (!target || !frame) return;
    engine::Vector3 at = target->Position() + _relativePosition;
    _rectTransform->SetPosition(Clamp(*_rectTransform, *frame, {at.x, at.y}));
}

}  // namespace Voredude::UI
