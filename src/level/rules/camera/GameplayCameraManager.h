#pragma once
// Moves the shared camera to the level's fixed framing when a level begins. The framing always
// shows at least MinWidth by MinHeight world units: narrow screens keep the width, wide screens
// keep the height.
#include "engine/core/Math.h"
#include "level/controller/LevelManagers.h"

namespace Voredude::Cameras {
class ICameraService;
}

namespace Voredude::Gameplay::GameplayCamera {

class GameplayCameraManager : public IGameplayCameraManager {
public:
    // The camera service may be none; then nothing moves and no transition runs.
    GameplayCameraManager(Cameras::ICameraService* cameraService, engine::Vector3 gameplayCameraPosition,
                          float minWidth = 19.2f, float minHeight = 10.8f);

    void Begin() override;
    bool InTransition() const override;

    // The orthographic width for a screen of the given aspect (width over height).
    static float TargetWidth(float aspect, float minWidth, float minHeight);

    engine::Vector3 GameplayCameraPosition() const { return _gameplayCameraPosition; }
    float MinWidth() const { return _minWidth; }
    float MinHeight() const { return _minHeight; }

private:
    Cameras::ICameraService* _cameraService;
    engine::Vector3 _gameplayCameraPosition;
    float _minWidth;
    float _minHeight;
};

}  // namespace Voredude::Gameplay::GameplayCamera
