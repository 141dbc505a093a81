/*
 * Turns the raw input actions into a pan, a zoom and taps for the map. Pan start and end arrive as
 * callbacks that only record state, and Tick turns that state into this frame's values. Because
 * the actions belong to the input service, which can go first, they are used after Setup only once
 * the service is known to hold the same ones.
 */
#include "idle/playing/IdlePlayerInputs.h"

#include "core/GameServices.h"
#include "core/input/IInputService.h"
#include "core/input/VoredudeInputActions.h"
#include "core/utilities/EventSystemExtensions.h"
#include "engine/ui/EventSystem.h"

namespace Voredude::Idle::Playing {

using ServiceLocator::GameServices;

void IdlePlayerInputs::Setup() {
    auto* service = GameServices::GetService<Input::IInputService>();
    // Without the service nothing is connected, and the methods that check Live do nothing.
    if (!service) return;
    _inputs = &service->InputActions();
    auto idle = _inputs->Idle();
    auto shared = _inputs->Shared();
    idle.Enable();
    _panStarted = idle.Pan().Started.Connect([this](const auto&) { HandlePanStarted(); });
    _panCancelled = idle.Pan().Canceled.Connect([this](const auto&) { HandlePanCancelled(); });
    // Both lists run from first to sixth, so a press and its position share an index; keep the
    // order when changing either.
    _selectionInput = std::make_unique<Input::SelectionInput>(
        std::vector<engine::input::InputAction*>{&idle.Interact(), &idle.InteractSecond(),
                                                 &idle.InteractThird(), &idle.InteractFourth(),
                                                 &idle.InteractFifth(), &idle.InteractSixth()},
        std::vector<engine::input::InputAction*>{
            &shared.SelectPosition(), &shared.SelectPositionSecond(), &shared.SelectPositionThird(),
            &shared.SelectPositionFourth(), &shared.SelectPositionFifth(), &shared.SelectPositionSixth()});
    _selection = _selectionInput->AddOnSelected([this](engine::Vector2 position) {
        // The flag is checked for each tap because Disable leaves this subscription in place.
        if (_isEnabled) OnInteracted.Emit(position);
    });
    _zoom = 0;
    Enable();
}

void IdlePlayerInputs::Dispose() {
    _selection.Remove();
    if (_selectionInput) _selectionInput->Dispose();
    _selectionInput.reset();
    // At the end of the game the input service may already be gone with its actions.
    auto* service = GameServices::GetService<Input::IInputService>();
    // Only the address is compared before the actions are used, since the stored pointer may
    // outlive what it points to.
    if (_inputs && service && &service->InputActions() == _inputs) _inputs->Idle().Disable();
    _panStarted = engine::ScopedConnection();
    _panCancelled = engine::ScopedConnection();
    _inputs = nullptr;
    _isEnabled = false;
}

void IdlePlayerInputs::Enable() {
    _isEnabled = true;
    if (Live()) _inputs->Idle().Enable();
}

void IdlePlayerInputs::Disable() {
    _isEnabled = false;
    _isPanning = false;
    // A drag cut off here does not go on when the inputs are enabled again: it takes a new press.
    _panOrigin.reset();
    if (Live()) _inputs->Idle().Disable();
}

bool IdlePlayerInputs::Live() const {
    auto* service = GameServices::GetService<Input::IInputService>();
    return _inputs && service && &service->InputActions() == _inputs;
}

void IdlePlayerInputs::SetPanEnabled(bool enabled) {
    if (!Live()) return;
    auto& pan = _inputs->Idle().Pan();
    if (enabled)
        pan.Enable();
    else {
        pan.Disable();
        // Turning the pan off in the middle of a drag ends that drag at once.
        _isPanning = false;
    }
}

void IdlePlayerInputs::SetPinchEnabled(bool enabled) {
    if (!Live()) return;
    auto& pinch = _inputs->Idle().Pinch();
    if (enabled)
        pinch.Enable();
    else
        pinch.Disable();
}

engine::Vector2 IdlePlayerInputs::InputPosition() const {
    if (!Live()) return {};
    return _inputs->Shared().SelectPosition().ReadValue<engine::Vector2>();
}

void IdlePlayerInputs::HandlePanStarted() {
    // A drag that starts on the interface (a button, a panel) never moves the map.
    const engine::Vector2 position = InputPosition();
    _isPanning = !Utilities::EventSystemExtensions::IsOverUI(engine::ui::EventSystem::Current(), position);
    // The frame's pointer delta also holds the way the pointer came to the press.
    _panOrigin = position;
}

void IdlePlayerInputs::HandlePanCancelled() {
    _isPanning = false;
    _panOrigin.reset();
}

void IdlePlayerInputs::Tick() {
    if (!Live()) return;
    auto idle = _inputs->Idle();
    // 1. The pan of this frame: at its start, only what the pointer moved since the press.
    if (!CanPan())
        _cameraPan = {};
    else if (_panOrigin)
        _cameraPan = InputPosition() - *_panOrigin;
    else
        _cameraPan = idle.PanDelta().ReadValue<engine::Vector2>();
    // The origin serves a single frame. A press at (100, 100) with the pointer now at (104, 100)
    // pans by (4, 0); later frames read the pointer delta.
    _panOrigin.reset();
    // 2. The pinch: its first frame only measures the fingers.
    const bool wasPinching = _isPinching;
    _isPinching = idle.Pinch().Phase() == engine::input::InputActionPhase::Performed;
    const auto a = idle.PinchA().ReadValue<engine::Vector2>();
    const auto b = idle.PinchB().ReadValue<engine::Vector2>();
    const float distance = engine::Vector2::Distance(a, b);
    if (wasPinching && _isPinching) {
        _zoomReferencePoint = (a + b) * 0.5f;
        // The zoom is the change in finger distance: from 200 to 212 gives 12, and fingers closing
        // give a negative value.
        _zoom = distance - _pinchDistancePrevious;
    } else {
        _zoom = 0;
    }
    // Stored after it was used, so the next frame measures against this one. A pinch's first frame
    // therefore sets the base for its second.
    _pinchDistancePrevious = distance;
    // 3. The mouse wheel, when no pinch runs.
    if (!_isPinching) {
        // Replaces the 0 set above. On a pinch's first frame this is skipped, so the wheel adds
        // nothing there.
        _zoom = idle.CursorZoom().ReadValue<float>();
        _zoomReferencePoint = idle.CursorZoomPosition().ReadValue<engine::Vector2>();
    }
}

}  // namespace Voredude::Idle::Playing
