#pragma once
// Where the camera looks: its world position and the visible world width.
#include "engine/core/Math.h"

namespace Voredude::Cameras {

struct CameraState {
    engine::Vector3 Position{};
    float Width = 0;
};

}  // namespace Voredude::Cameras
