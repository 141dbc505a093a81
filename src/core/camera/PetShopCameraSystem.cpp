/*
 * Pans, zooms and animates an orthographic camera; drags, zoom input and transitions all end in
 * SetPosition and SetWidth, which clamp to the current data. Move and Zoom act at once and are
 * dropped while a transition runs. Transition hands its start and end values to
 * _transitionSequence, which Update advances and which calls the same two setters back.
 * SetCameraData swaps the limits without moving the camera, so they take effect with the next
 * position or width set.
 */
#include "core/camera/PetShopCameraSystem.h"

#include "core/GameServices.h"
#include "core/utilities/MathExtensions.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"

namespace Voredude::Cameras {

using engine::Vector2;
using engine::Vector3;
using ServiceLocator::GameServices;

namespace {

// A view wider (or taller) than the allowed range is centred on it: clamping to one bound or
// the other would make the view jump between the two with every small move.
float ClampAxis(float value, MinMax range, float halfExtent) {
    // The half extent moves each bound inwards so that the view's edge, not its centre, stops at
    // the limit. With a range of -15 to 15, a half extent of 10 lets the centre move between -5
    // and 5; at 20 the bounds cross and it rests at 0.
    float lower = range.Min + halfExtent;
    float upper = range.Max - halfExtent;
    if (lower > upper) return (range.Min + range.Max) / 2;
    if (value < lower) return lower;
    if (value > upper) return upper;
    return value;
}

}  // namespace

// _data starts on the object's own copy and SetCameraData never leaves it null, so the other
// methods use it unchecked.
PetShopCameraSystem::PetShopCameraSystem(engine::Camera* camera, PetShopCameraData defaultData)
    : _defaultData(std::move(defaultData)), _camera(camera), _data(&_defaultData) {}

PetShopCameraSystem::~PetShopCameraSystem() = default;

void PetShopCameraSystem::Awake() {
    if (!_camera) engine::Log::Error("[PetShopCameraSystem] No camera set");
    GameServices::RegisterService<ICameraService>(this);
    engine::GameObject::DontDestroyOnLoad(&GetGameObject());
}

void PetShopCameraSystem::Start() {
    // Data handed over before the first frame (a shop loaded at once) is kept.
    if (!_dataSet) _data = &_defaultData;
    if (!_defaultPositionSet) _defaultPosition = CameraPosition();
}

void PetShopCameraSystem::Update(float deltaTime) {
    _transitionSequence.Advance(deltaTime);
}

void PetShopCameraSystem::OnDestroy() {
    _transitionSequence.Kill();
    // Another instance may hold the registration by now; it must not be removed by this one.
    if (GameServices::GetService<ICameraService>() == this) GameServices::DeregisterService<ICameraService>();
}

float PetShopCameraSystem::Aspect() const {
    return _camera ? _camera->Aspect() : 1.0f;
}

float PetShopCameraSystem::VisibleWidth() const {
    return _camera ? Voredude::Utilities::CameraExtensions::GetOrtographicWidth(*_camera) : 0.0f;
}

float PetShopCameraSystem::ZoomRatio() const {
    return _data->WidthMinMax().InverseLerp(VisibleWidth());
}

Vector3 PetShopCameraSystem::CameraPosition() const {
    return _camera ? _camera->GetGameObject().Position() : Vector3{};
}

void PetShopCameraSystem::SetCameraData(const PetShopCameraData* cameraData) {
    // No data means the camera's own default, never a dangling reference.
    _data = cameraData ? cameraData : &_defaultData;
    _dataSet = cameraData != nullptr;
}

void PetShopCameraSystem::SetWidth(float width) {
    if (!_camera) return;
    width = _data->WidthMinMax().Clamp(width);
    _camera->SetOrthographicSize(
        Voredude::Utilities::CameraExtensions::GetOrthographicSizeToMatchWidth(*_camera, width));
    _onZoomChanged.Emit(ZoomRatio());
}

Vector3 PetShopCameraSystem::ClampPosition(Vector3 position) const {
    if (!_camera) return position;
    position.x = ClampAxis(position.x, _data->XMinMax(), VisibleWidth() / 2);
    // The orthographic size is already half the visible height, so it is not halved like the
    // width.
    position.y = ClampAxis(position.y, _data->YMinMax(), _camera->OrthographicSize());
    return position;
}

void PetShopCameraSystem::SetPosition(Vector3 position) {
    if (!_camera) return;
    _camera->GetGameObject().SetPosition(ClampPosition(position));
}

void PetShopCameraSystem::Move(Vector2 movement) {
    if (InTransition() || !_camera) return;
    // Negative, so the camera goes against the drag and the world follows the finger. At the
    // widest view with a pan speed of 1, a drag of 200 moves it by -2.
    float factor = -_data->GetPanSpeed(ZoomRatio());
    Vector3 position = CameraPosition();
    SetPosition({position.x + movement.x * factor, position.y + movement.y * factor, position.z});
}

void PetShopCameraSystem::Zoom(float zoomInput, Vector2 referenceScreenPosition) {
    if (InTransition() || !_camera) return;
    // The same screen point is measured before and after the width change, and the camera is
    // shifted by the difference. If the point read x = 4 and then 3, the camera moves by +1. Near
    // a limit the clamp in SetPosition can cut this shift short.
    Vector3 before = _camera->ScreenToWorldPoint(referenceScreenPosition);
    SetWidth(VisibleWidth() - _data->ZoomSpeed() * zoomInput);
    Vector3 after = _camera->ScreenToWorldPoint(referenceScreenPosition);
    Vector3 position = CameraPosition();
    SetPosition({position.x + (before.x - after.x), position.y + (before.y - after.y), position.z});
}

void PetShopCameraSystem::Transition(const CameraState& state) {
    if (!_camera) return;
    CameraTransition::Settings settings;
    // Read from the camera now, so a transition that replaces a running one continues from the
    // current view.
    settings.fromPosition = CameraPosition();
    settings.toPosition = state.Position;
    settings.moveEase = &_data->MoveTransitionEase();
    settings.fromWidth = VisibleWidth();
    settings.toWidth = state.Width;
    settings.zoomEase = &_data->ZoomTransitionEase();
    settings.duration = _data->TransitionDuration();
    _transitionSequence.Start(
        settings, [this](Vector3 position) { SetPosition(position); },
        [this](float width) { SetWidth(width); });
}

void PetShopCameraSystem::FocusOnPetShop() {
    Transition({_defaultPosition, _data->StartWidth()});
}

void PetShopCameraSystem::FocusOnPetShopFront() {
    Transition({_defaultPosition, _data->WidthMinMax().Max});
}

}  // namespace Voredude::Cameras
