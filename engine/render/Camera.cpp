/*
 * Keeps a list of the enabled cameras and converts points between world units, design pixels and
 * render coordinates. OnEnable and OnDisable edit that shared list, which Main and AllCameras
 * read. The conversions derive the visible half extents from the orthographic size and Aspect on
 * each call, so a moved or resized camera needs no refresh.
 */
#include "engine/render/Camera.h"

#include <algorithm>

#include "engine/render/Screen.h"
#include "engine/scene/GameObject.h"

namespace engine {

namespace {
// The pointers are not owned, so a camera has to pass through OnDisable before it is destroyed.
std::vector<Camera*>& Registry() {
    static std::vector<Camera*> cameras;
    return cameras;
}
}  // namespace

Camera* Camera::Main() {
    for (Camera* c : Registry()) {
        if (c->IsMain()) return c;
    }
    return nullptr;
}

const std::vector<Camera*>& Camera::AllCameras() {
    return Registry();
}

void Camera::OnEnable() {
    Registry().push_back(this);
}

void Camera::OnDisable() {
    auto& r = Registry();
    r.erase(std::remove(r.begin(), r.end(), this), r.end());
}

float Camera::Aspect() const {
    return aspect_ > 0 ? aspect_ : static_cast<float>(kDesignWidth) / static_cast<float>(kDesignHeight);
}

float Camera::PixelsPerUnit() const {
    return kDesignHeight / (2.0f * orthographicSize_);
}

// The camera's own position lands at 0.5, 0.5, the middle of the screen; z becomes the offset from
// the camera.
Vector3 Camera::WorldToScreenPoint(Vector3 world) const {
    Vector3 eye = GetGameObject().Position();
    float halfH = orthographicSize_, halfW = orthographicSize_ * Aspect();
    float nx = (world.x - eye.x) / (2 * halfW) + 0.5f;
    float ny = (world.y - eye.y) / (2 * halfH) + 0.5f;
    return {nx * kDesignWidth, ny * kDesignHeight, world.z - eye.z};
}

Vector3 Camera::ScreenToWorldPoint(Vector3 screen) const {
    Vector3 eye = GetGameObject().Position();
    float halfH = orthographicSize_, halfW = orthographicSize_ * Aspect();
    float nx = screen.x / kDesignWidth - 0.5f;
    float ny = screen.y / kDesignHeight - 0.5f;
    return {eye.x + nx * 2 * halfW, eye.y + ny * 2 * halfH, eye.z + screen.z};
}

Vector2 Camera::WorldToRender(Vector2 world) const {
    Vector3 s = WorldToScreenPoint(Vector3(world));
    return ScreenToRender({s.x, s.y});
}

Rect Camera::VisibleWorldRect() const {
    Vector3 eye = GetGameObject().Position();
    float halfH = orthographicSize_, halfW = orthographicSize_ * Aspect();
    return {eye.x - halfW, eye.y - halfH, 2 * halfW, 2 * halfH};
}

}  // namespace engine
