/*
 * Picks a camera width from the screen's aspect and hands it, with the fixed position, to the
 * camera service as one transition.
 */
#include "level/rules/camera/GameplayCameraManager.h"

#include "core/camera/ICameraService.h"
#include "core/utilities/MathExtensions.h"

namespace Voredude::Gameplay::GameplayCamera {

GameplayCameraManager::GameplayCameraManager(Cameras::ICameraService* cameraService,
                                             engine::Vector3 gameplayCameraPosition, float minWidth,
                                             float minHeight)
    : _cameraService(cameraService),
      _gameplayCameraPosition(gameplayCameraPosition),
      _minWidth(minWidth),
      _minHeight(minHeight) {}

float GameplayCameraManager::TargetWidth(float aspect, float minWidth, float minHeight) {
    // With 19.2 by 10.8 the limit is about 1.78: aspect 1.33 keeps width 19.2, while aspect 2
    // takes the width belonging to height 10.8. Testing minHeight first avoids dividing by zero.
    if (minHeight <= 0 || aspect < minWidth / minHeight) return minWidth;
    return Utilities::CameraExtensions::GetOrtographicWidth(minHeight, aspect);
}

void GameplayCameraManager::Begin() {
    if (!_cameraService) return;
    Cameras::CameraState state;
    state.Position = _gameplayCameraPosition;
    // The aspect is read once here; a later change needs another Begin.
    state.Width = TargetWidth(_cameraService->Aspect(), _minWidth, _minHeight);
    _cameraService->Transition(state);
}

bool GameplayCameraManager::InTransition() const {
    return _cameraService && _cameraService->InTransition();
}

}  // namespace Voredude::Gameplay::GameplayCamera
