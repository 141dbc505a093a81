#pragma once
// One pet shop's camera limits and speeds (plus the camera's own default). Loaded from
// designer JSON (format in docs/navigation.md); every field is optional and defaults as below.
#include <filesystem>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>

#include "core/camera/EaseCurve.h"
#include "core/navigation/NavigationTypes.h"
#include "engine/core/Math.h"

namespace Voredude::Cameras {

using Voredude::Utilities::MinMax;

class CameraDataLoadError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class PetShopCameraData {
public:
    PetShopCameraData() = default;

    // Transitions
    const EaseCurve& MoveTransitionEase() const { return _moveTransitionEase; }
    const EaseCurve& ZoomTransitionEase() const { return _zoomTransitionEase; }
    float TransitionDuration() const { return _transitionDuration; }
    // Movement
    MinMax XMinMax() const { return _xMinMax; }
    MinMax YMinMax() const { return _yMinMax; }
    // Pan factor at a zoom ratio: full pan speed at the widest view, shrinking towards
    // (smallest / largest width) of it as the view closes in; in hundredths.
    float GetPanSpeed(float zoomRatio) const;
    // Zoom
    float ZoomSpeed() const { return _zoomSpeed / 100; }
    MinMax WidthMinMax() const { return _widthMinMax; }
    float StartWidth() const { return _startWidth; }

    // `source` names the file in error messages.
    static PetShopCameraData FromJson(const nlohmann::json& document, const std::string& source);
    static PetShopCameraData LoadFile(const std::filesystem::path& file);

private:
    EaseCurve _moveTransitionEase = EaseCurve::EaseInOut(0, 0, 1, 1);
    EaseCurve _zoomTransitionEase = EaseCurve::EaseInOut(0, 0, 1, 1);
    float _transitionDuration = 0.5f;
    float _panSpeed = 1;
    MinMax _xMinMax{-15, 15};
    MinMax _yMinMax{-5, 15};
    float _zoomSpeed = 1;
    MinMax _widthMinMax{1.9f, 40};
    float _startWidth = 0;
};

}  // namespace Voredude::Cameras
