#pragma once
// Reads the map's input actions every frame: the pan of a drag (not one that starts over the
// interface), the zoom of a two-finger pinch or of the mouse wheel, and taps. A drag starts
// where its press lands: a pointer that jumps to the press (a touch, a click with no motion
// before it) does not move the map by the jump.
#include <memory>
#include <optional>

#include "core/input/SelectionInput.h"
#include "engine/core/Math.h"
#include "engine/core/Signal.h"
#include "engine/scene/Behaviour.h"

namespace Voredude::Input {
class VoredudeInputActions;
}

namespace Voredude::Idle::Playing {

class IdlePlayerInputs : public engine::Behaviour {
public:
    // A tap at a screen position, raised only while the inputs are enabled.
    engine::Signal<engine::Vector2> OnInteracted;

    void Setup();
    void Dispose();
    void Tick();
    void Enable();
    void Disable();
    void SetPanEnabled(bool enabled);
    void SetPinchEnabled(bool enabled);

    bool IsEnabled() const { return _isEnabled; }
    engine::Vector2 CameraPan() const { return _cameraPan; }
    engine::Vector2 ZoomReferencePoint() const { return _zoomReferencePoint; }
    float Zoom() const { return _zoom; }
    bool IsPinching() const { return _isPinching; }
    bool IsPanning() const { return _isPanning; }
    float PinchDistancePrevious() const { return _pinchDistancePrevious; }
    bool CanPan() const { return !_isPinching && _isPanning; }
    engine::Vector2 InputPosition() const;

protected:
    void OnDestroy() override { Dispose(); }

private:
    // The action set is still the input service's (it goes with the service at the end).
    bool Live() const;
    void HandlePanStarted();
    void HandlePanCancelled();

    Input::VoredudeInputActions* _inputs = nullptr;
    std::unique_ptr<Input::SelectionInput> _selectionInput;
    Input::SelectionInput::Subscription _selection;
    engine::ScopedConnection _panStarted, _panCancelled;
    bool _isEnabled = false;
    engine::Vector2 _cameraPan{};
    engine::Vector2 _zoomReferencePoint{};
    float _zoom = 0;
    bool _isPinching = false;
    bool _isPanning = false;
    // Where the pan's press landed, until the first tick of the pan has measured from it.
    std::optional<engine::Vector2> _panOrigin;
    float _pinchDistancePrevious = 0;
};

}  // namespace Voredude::Idle::Playing
