#pragma once
// The pet-shop camera: pan and zoom within per-shop limits, the zoom level, and eased
// transitions to a position and width. The view is described by its visible world width so
// that the same limits hold on every screen shape.
#include "core/camera/CameraState.h"
#include "engine/core/Math.h"
#include "engine/core/Signal.h"

namespace engine {
class Camera;
}

namespace Voredude::Cameras {

class PetShopCameraData;

class ICameraService {
public:
    virtual ~ICameraService() = default;

    // Raised with the zoom ratio every time a width is set (also when it did not change).
    virtual engine::Signal<float>& OnZoomChanged() = 0;

    virtual engine::Camera* GetCamera() const = 0;
    virtual float Aspect() const = 0;
    // 0 at the smallest width (closest), 1 at the largest (widest).
    virtual float ZoomRatio() const = 0;
    virtual bool InTransition() const = 0;

    // Limits and speeds apply from the next operation. The data must outlive its use.
    virtual void SetCameraData(const PetShopCameraData* cameraData) = 0;
    // Pans by a drag movement; the view follows the finger. Ignored during a transition.
    virtual void Move(engine::Vector2 movement) = 0;
    // A positive input zooms in, keeping the world point under the screen position in place.
    // Ignored during a transition.
    virtual void Zoom(float zoomInput, engine::Vector2 referenceScreenPosition) = 0;
    virtual void Transition(const CameraState& state) = 0;
    virtual void FocusOnPetShop() = 0;
    virtual void FocusOnPetShopFront() = 0;
};

}  // namespace Voredude::Cameras
