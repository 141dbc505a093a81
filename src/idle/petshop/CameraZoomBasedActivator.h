#pragma once
// Active while the map camera looks from far out: its zoom ratio (0 closest, 1 widest) is at or
// above the threshold. Follows the camera service's zoom changes and raises OnActivationChanged
// with the new state when it flips.
#include "engine/core/Signal.h"
#include "engine/scene/Behaviour.h"

namespace Voredude::Cameras {
class ICameraService;
}

namespace Voredude::Idle {

class CameraZoomBasedActivator : public engine::Behaviour {
public:
    engine::Signal<bool> OnActivationChanged;

    bool IsActive() const { return _isActive; }
    // Follows this camera service (the registered one when none is given at Start).
    void Setup(Cameras::ICameraService* cameraService);

    // Designer field.
    float _zoomRatioThreshold = 0.7f;

protected:
    void Start() override;
    void OnDestroy() override;

private:
    void HandleZoomChanged(float ratio);

    Cameras::ICameraService* _cameraService = nullptr;
    engine::ScopedConnection _zoomConnection;
    bool _isActive = false;
};

}  // namespace Voredude::Idle
