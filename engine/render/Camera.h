#pragma once
// The orthographic world camera: it looks down the z axis at its object's position and shows
// `OrthographicSize` world units above and below its centre (half the visible height), over the
// design screen's aspect unless told otherwise. Screen points are design pixels, origin at the
// bottom-left, y up.
#include <vector>

#include "engine/core/Math.h"
#include "engine/scene/Behaviour.h"

namespace engine {

class Camera : public Behaviour {
public:
    // The first enabled camera marked main, in the order they were enabled; null if none.
    static Camera* Main();
    // Every enabled camera, in the order they were enabled.
    static const std::vector<Camera*>& AllCameras();

    float OrthographicSize() const { return orthographicSize_; }
    void SetOrthographicSize(float size) { orthographicSize_ = size > kEpsilon ? size : kEpsilon; }
    // Width over height; the design screen's unless set (0 goes back to that).
    float Aspect() const;
    void SetAspect(float aspect) { aspect_ = aspect; }
    Color BackgroundColor() const { return background_; }
    void SetBackgroundColor(Color c) { background_ = c; }
    // Cameras draw in ascending depth.
    int Depth() const { return depth_; }
    void SetDepth(int depth) { depth_ = depth; }
    bool IsMain() const { return main_; }
    void SetMain(bool main) { main_ = main; }

    Vector3 WorldToScreenPoint(Vector3 world) const;
    Vector3 ScreenToWorldPoint(Vector3 screen) const;
    // Render coordinates (y down) of a world point.
    Vector2 WorldToRender(Vector2 world) const;
    // Design pixels per world unit.
    float PixelsPerUnit() const;
    // The world rectangle on screen.
    Rect VisibleWorldRect() const;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    float orthographicSize_ = 5.0f;
    float aspect_ = 0;
    Color background_{0.957f, 0.933f, 0.882f, 1};
    int depth_ = 0;
    bool main_ = true;
};

}  // namespace engine
