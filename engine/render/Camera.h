#pragma once
// Orthographic camera (minimal form). The camera sits at its object's position; the orthographic
// size is half the view height in world units. Screen points are pixels of the screen size
// (the 1080x1920 design size unless set), origin top-left, y down; world y points up.
#include <algorithm>
#include <vector>

#include "engine/core/Math.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/GameObject.h"

namespace engine {

class Camera : public Behaviour {
public:
    float OrthographicSize() const { return orthographicSize_; }
    void SetOrthographicSize(float size) { orthographicSize_ = size; }
    // Width over height of the view.
    float Aspect() const { return aspect_; }
    void SetAspect(float aspect) { aspect_ = aspect; }

    // The world point under a screen point, at the camera's depth.
    Vector3 ScreenToWorldPoint(Vector2 screenPixels) const {
        Vector3 eye = GetGameObject().Position();
        float halfHeight = orthographicSize_;
        float halfWidth = orthographicSize_ * aspect_;
        float nx = screenPixels.x / screenSize_.x - 0.5f;  // -0.5 .. 0.5, left to right
        float ny = 0.5f - screenPixels.y / screenSize_.y;  // -0.5 .. 0.5, bottom to top
        return {eye.x + nx * 2 * halfWidth, eye.y + ny * 2 * halfHeight, eye.z};
    }
    Vector2 WorldToScreenPoint(Vector3 world) const {
        Vector3 eye = GetGameObject().Position();
        float halfHeight = orthographicSize_;
        float halfWidth = orthographicSize_ * aspect_;
        float nx = (world.x - eye.x) / (2 * halfWidth);
        float ny = (world.y - eye.y) / (2 * halfHeight);
        return {(nx + 0.5f) * screenSize_.x, (0.5f - ny) * screenSize_.y};
    }
    Vector2 ScreenSize() const { return screenSize_; }
    // Also takes the screen's shape as the aspect.
    void SetScreenSize(Vector2 pixels) {
        screenSize_ = pixels;
        if (pixels.y > 0) aspect_ = pixels.x / pixels.y;
    }

    // The first enabled camera, in the order cameras were enabled; null when there is none.
    static Camera* Main() {
        auto& list = Enabled();
        return list.empty() ? nullptr : list.front();
    }

protected:
    void OnEnable() override { Enabled().push_back(this); }
    void OnDisable() override { Remove(); }
    void OnDestroy() override { Remove(); }

public:
    ~Camera() override { Remove(); }

private:
    static std::vector<Camera*>& Enabled() {
        static std::vector<Camera*> cameras;
        return cameras;
    }
    void Remove() {
        auto& list = Enabled();
        list.erase(std::remove(list.begin(), list.end(), this), list.end());
    }

    float orthographicSize_ = 5;
    Vector2 screenSize_{1080, 1920};
    float aspect_ = 1080.0f / 1920.0f;
};

}  // namespace engine
