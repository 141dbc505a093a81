#pragma once
// Orthographic camera: its position is its scene object's position, its orthographic size is
// half the visible world height, and the aspect is the visible width over height. Screen
// points are pixels of the screen size (the 1080x1920 design size unless set), origin at the
// top left with y down; world y is up.
//
// Stand-in: the renderer's camera replaces this header; only this API may be relied on.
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
    float Aspect() const { return aspectSet_ ? aspect_ : screenSize_.x / screenSize_.y; }
    void SetAspect(float aspect) {
        aspect_ = aspect;
        aspectSet_ = true;
    }

    Vector3 ScreenToWorldPoint(Vector2 screenPixels) const {
        Vector3 origin = GetGameObject().Position();
        float height = 2 * orthographicSize_;
        float width = height * Aspect();
        return {origin.x + (screenPixels.x / screenSize_.x - 0.5f) * width,
                origin.y + (0.5f - screenPixels.y / screenSize_.y) * height, origin.z};
    }
    Vector2 WorldToScreenPoint(Vector3 world) const {
        Vector3 origin = GetGameObject().Position();
        float height = 2 * orthographicSize_;
        float width = height * Aspect();
        return {((world.x - origin.x) / width + 0.5f) * screenSize_.x,
                (0.5f - (world.y - origin.y) / height) * screenSize_.y};
    }
    Vector2 ScreenSize() const { return screenSize_; }
    void SetScreenSize(Vector2 pixels) { screenSize_ = pixels; }

    // The first enabled camera, or null.
    static Camera* Main() {
        auto& cameras = EnabledCameras();
        return cameras.empty() ? nullptr : cameras.front();
    }

protected:
    void OnEnable() override { EnabledCameras().push_back(this); }
    void OnDisable() override {
        auto& cameras = EnabledCameras();
        cameras.erase(std::remove(cameras.begin(), cameras.end(), this), cameras.end());
    }

private:
    static std::vector<Camera*>& EnabledCameras() {
        static std::vector<Camera*> cameras;
        return cameras;
    }

    float orthographicSize_ = 5;
    float aspect_ = 1;
    bool aspectSet_ = false;
    Vector2 screenSize_{1080, 1920};
};

}  // namespace engine
