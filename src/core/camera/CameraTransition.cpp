#include "core/camera/CameraTransition.h"

#include <algorithm>

namespace Voredude::Cameras {

void CameraTransition::Start(const Settings& settings, PositionSetter setPosition, WidthSetter setWidth) {
    Kill();
    settings_ = settings;
    // The eases are copied so that new camera data set meanwhile cannot pull them away.
    moveEase_ = settings.moveEase ? *settings.moveEase : EaseCurve::EaseInOut(0, 0, 1, 1);
    zoomEase_ = settings.zoomEase ? *settings.zoomEase : EaseCurve::EaseInOut(0, 0, 1, 1);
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
    float t = settings_.duration > 0 ? std::min(elapsed_ / settings_.duration, 1.0f) : 1.0f;
    // Setters may start another transition; keep them alive for this step.
    auto setPosition = setPosition_;
    auto setWidth = setWidth_;
    if (t >= 1) running_ = false;
    float move = moveEase_.Evaluate(t);
    float zoom = zoomEase_.Evaluate(t);
    if (setPosition)
        setPosition(settings_.fromPosition + (settings_.toPosition - settings_.fromPosition) * move);
    if (setWidth) setWidth(engine::LerpUnclamped(settings_.fromWidth, settings_.toWidth, zoom));
}

}  // namespace Voredude::Cameras
