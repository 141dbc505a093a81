/*
 * Reduces the camera's continuous zoom ratio to an on/off state and signals only its flips, so
 * listeners are not called for every small zoom step.
 */
#include "idle/petshop/CameraZoomBasedActivator.h"

#include "core/GameServices.h"
#include "core/camera/ICameraService.h"

namespace Voredude::Idle {

void CameraZoomBasedActivator::Setup(Cameras::ICameraService* cameraService) {
    // The old connection goes first, so a second call does not follow two services.
    _zoomConnection = engine::ScopedConnection();
    _cameraService = cameraService;
    if (!_cameraService) return;
    _zoomConnection =
        _cameraService->OnZoomChanged().Connect([this](float ratio) { HandleZoomChanged(ratio); });
    // The starting state is set without a signal; listeners have to read IsActive for it.
    _isActive = _cameraService->ZoomRatio() >= _zoomRatioThreshold;
}

void CameraZoomBasedActivator::Start() {
    if (!_cameraService) Setup(ServiceLocator::GameServices::GetService<Cameras::ICameraService>());
}

void CameraZoomBasedActivator::OnDestroy() {
    _zoomConnection = engine::ScopedConnection();
    _cameraService = nullptr;
}

void CameraZoomBasedActivator::HandleZoomChanged(float ratio) {
    const bool active = ratio >= _zoomRatioThreshold;
    if (active == _isActive) return;
    _isActive = active;
    OnActivationChanged.Emit(active);
}

}  // namespace Voredude::Idle
