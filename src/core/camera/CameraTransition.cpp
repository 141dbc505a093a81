#include "core/camera/CameraTransition.h"

#include <algorithm>

namespace Voredude::Cameras {

void CameraTransition::Start(const Spec& spec, PositionSetter setPosition, WidthSetter setWidth) {
    Kill();
    spec_ = spec;
    // The eases are copied so that new camera data set meanwhile cannot pull them away.
    moveEase_ = spec.moveEase ? *spec.moveEase : EaseCurve::EaseInOut(0, 0, 1, 1);
    zoomEase_ = spec.zoomEase ? *spec.zoomEase : EaseCurve::EaseInOut(0, 0, 1, 1);
    setPosition_ = std::move(setPosition);
    setWidth_ = std::move(setWidth);
    elapsed_ = 0;
    running_ = true;
}

void CameraTransition::Kill() {
    running_ = false;
    setPosition_ = nullptr;
    setWidth_ = nullptr;
}

void CameraTransition::Advance(float deltaTime) {
    if (!running_) return;
    elapsed_ += deltaTime;
    float t = spec_.duration > 0 ? std::min(elapsed_ / spec_.duration, 1.0f) : 1.0f;
    // Setters may start another transition; keep them alive for this step.
    auto setPosition = setPosition_;
    auto setWidth = setWidth_;
    if (t >= 1) running_ = false;
    float move = moveEase_.Evaluate(t);
    float zoom = zoomEase_.Evaluate(t);
    if (setPosition) setPosition(spec_.fromPosition + (spec_.toPosition - spec_.fromPosition) * move);
    if (setWidth) setWidth(engine::LerpUnclamped(spec_.fromWidth, spec_.toWidth, zoom));
}

}  // namespace Voredude::Cameras
