#pragma once
// The camera's eased move: a position tween and a width tween that start together and run
// for the same duration, each step handed to a setter. This is the one place that knows how
// the camera is animated; it is meant to be replaced by a sequence of the tweening library
// (two parallel tweens with curve eases, killed on replacement) without touching the camera.
#include <functional>

#include "core/camera/EaseCurve.h"
#include "engine/core/Math.h"

namespace Voredude::Cameras {

class CameraTransition {
public:
    using PositionSetter = std::function<void(engine::Vector3)>;
    using WidthSetter = std::function<void(float)>;

    struct Settings {
        engine::Vector3 fromPosition{};
        engine::Vector3 toPosition{};
        const EaseCurve* moveEase = nullptr;
        float fromWidth = 0;
        float toWidth = 0;
        const EaseCurve* zoomEase = nullptr;
        float duration = 0;
    };

    // Replaces whatever was running (killed where it is, not completed).
    void Start(const Settings& settings, PositionSetter setPosition, WidthSetter setWidth);
    // Stops where it is.
    void Kill();
    bool IsRunning() const { return running_; }
    // Advances by a frame's delta time; the last step evaluates the eases at their end.
    void Advance(float deltaTime);

private:
    Settings settings_;
    EaseCurve moveEase_;
    EaseCurve zoomEase_;
    PositionSetter setPosition_;
    WidthSetter setWidth_;
    float elapsed_ = 0;
    bool running_ = false;
};

}  // namespace Voredude::Cameras
