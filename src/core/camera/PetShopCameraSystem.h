#pragma once
// The process-wide camera service: owns the pet-shop map's orthographic camera, pans and
// zooms it within the current camera data's limits, and plays eased transitions. Registers
// itself as ICameraService when created and survives scene changes.
#include "core/camera/CameraTransition.h"
#include "core/camera/ICameraService.h"
#include "core/camera/PetShopCameraData.h"
#include "engine/scene/Behaviour.h"

namespace engine {
class Camera;
}

namespace Voredude::Cameras {

class PetShopCameraSystem : public engine::Behaviour, public ICameraService {
public:
    explicit PetShopCameraSystem(engine::Camera* camera, PetShopCameraData defaultData = {});
    ~PetShopCameraSystem() override;

    engine::Signal<float>& OnZoomChanged() override { return _onZoomChanged; }
    engine::Camera* GetCamera() const override { return _camera; }
    float Aspect() const override;
    float ZoomRatio() const override;
    bool InTransition() const override { return _transitionSequence.IsRunning(); }

    void SetCameraData(const PetShopCameraData* cameraData) override;
    void Move(engine::Vector2 movement) override;
    void Zoom(float zoomInput, engine::Vector2 referenceScreenPosition) override;
    void Transition(const CameraState& state) override;
    void FocusOnPetShop() override;
    void FocusOnPetShopFront() override;

    // 2 x orthographic size x aspect.
    float VisibleWidth() const;
    const PetShopCameraData& Data() const { return *_data; }
    engine::Vector3 DefaultPosition() const { return _defaultPosition; }
    // Where the map's focus returns to (the shop's framing). Without it, the camera's place when
    // it starts is taken, which is too early when the scene is still being built.
    void SetDefaultPosition(engine::Vector3 position) {
        _defaultPosition = position;
        _defaultPositionSet = true;
    }

protected:
    void Awake() override;
    void Start() override;
    void Update(float deltaTime) override;
    void OnDestroy() override;

private:
    // Clamps the width to the data's range, sets the orthographic size and announces the ratio.
    void SetWidth(float width);
    // Keeps the view inside the data's x and y ranges at the current width.
    void SetPosition(engine::Vector3 position);
    engine::Vector3 ClampPosition(engine::Vector3 position) const;
    engine::Vector3 CameraPosition() const;

    engine::Signal<float> _onZoomChanged;
    PetShopCameraData _defaultData;
    engine::Camera* _camera;
    const PetShopCameraData* _data;
    bool _dataSet = false;
    bool _defaultPositionSet = false;
    engine::Vector3 _defaultPosition{};
    CameraTransition _transitionSequence;
};

}  // namespace Voredude::Cameras
