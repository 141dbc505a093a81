/*
 * Drives two sliding doors from the elevator's list of nearby movers. Start subscribes to list
 * changes, creates the doors, finds the connection between the inside and outside surfaces, and
 * only then starts the polling loop that uses them. The loop decides on opening and closing from
 * the movers' paths, while an emptied list closes the doors directly through the signal.
 */
#include "level/elevators/ElevatorView.h"

#include "core/navigation/Surface.h"
#include "core/navigation/Waypoint.h"
#include "engine/core/Task.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/TweenExtensions.h"

namespace Voredude::Gameplay {

ElevatorView::Door::Door(engine::GameObject* transform, bool isRight, float animationDuration)
    : _transform(transform), _isRight(isRight), _animationDuration(animationDuration) {
    if (!_transform) return;
    _startX = _transform->LocalPosition().x;
    if (auto* sprite = _transform->GetComponent<engine::SpriteRenderer>()) _offsetX = sprite->Bounds().width;
}

void ElevatorView::Door::Open() {
    State = DoorState::Opening;
    // The target is computed from the resting position, not the current one, so interrupted slides
    // do not drift. With a start of 3 and a width of 2, the right door opens to 5 and the left
    // door to 1.
    Slide(_isRight ? _startX + _offsetX : _startX - _offsetX, DoorState::Opened);
}

void ElevatorView::Door::Close() {
    State = DoorState::Closing;
    Slide(_startX, DoorState::Closed);
}

void ElevatorView::Door::Slide(float x, DoorState whenDone) {
    // Ends a slide still under way, as when the doors reopen while closing; otherwise two tweens
    // would move the same door and the older one could set a stale state.
    _moveTween.Kill();
    // Without a transform there is nothing to animate, so the state jumps straight to its final
    // value.
    if (!_transform) {
        State = whenDone;
        return;
    }
    _moveTween = engine::tween::MoveLocalX(_transform, x, _animationDuration);
    _moveTween.SetEase(engine::tween::Ease::Linear).OnComplete([this, whenDone] { State = whenDone; });
}

void ElevatorView::Start() {
    if (_settings.Elevator) {
        _elevatorConnection = _settings.Elevator->OnNearbyObjectsChanged.Connect(
            [this](const std::vector<Elevator::NearbyObject>& nearby) {
                HandleNearbyObjectsChanged(nearby);
            });
    }
    _leftDoor = std::make_unique<Door>(_settings.LeftDoorTransform, false, _settings.AnimationDuration);
    _rightDoor = std::make_unique<Door>(_settings.RightDoorTransform, true, _settings.AnimationDuration);
    if (_settings.InternalWaypoint && _settings.ExternalWaypoint) {
        Navigation::Surface* inside = _settings.InternalWaypoint->GetSurface();
        Navigation::Surface* outside = _settings.ExternalWaypoint->GetSurface();
        if (inside) {
            for (const Navigation::Connection& connection : inside->Connections()) {
                // The first inside connection that also touches the outside surface is copied; if
                // none matches, _connection keeps its default value.
                if (connection.HasSurface(outside)) {
                    _connection = connection;
                    break;
                }
            }
        }
    }
    StartTask([this] { return DoorLoop(); }).Forget();
}

engine::Task<> ElevatorView::DoorLoop() {
    // Bound to the view: the loop ends when the view is destroyed.
    while (true) {
        UpdateDoors();
        co_await engine::Delay(UpdateIntervalMs);
    }
}

void ElevatorView::UpdateDoors() {
    if (!_settings.Elevator) return;
    // Runs before the list is read, so the loops below do not call into movers that have been
    // destroyed.
    _settings.Elevator->ForgetDestroyed();
    const auto& nearby = _settings.Elevator->NearbyObjects();
    if (nearby.empty()) return;
    for (const Elevator::NearbyObject& mover : nearby) {
        float time = 0;
        // With the default limit of 2 seconds, a mover 1.9 seconds away opens the doors, while one
        // exactly 2 seconds away does not. One such mover is enough, and it takes precedence over
        // closing.
        if (mover.Movement && mover.Movement->TryGetTimeToReachConnection(_connection, time) &&
            time < _settings.TimeToReachElevator) {
            OpenDoors();
            return;
        }
    }
    Navigation::Surface* inside =
        _settings.InternalWaypoint ? _settings.InternalWaypoint->GetSurface() : nullptr;
    for (const Elevator::NearbyObject& mover : nearby) {
        if (mover.Movement && mover.Movement->PathHasSurface(inside)) return;  // someone is crossing
    }
    CloseDoors();
}

void ElevatorView::HandleNearbyObjectsChanged(const std::vector<Elevator::NearbyObject>& nearby) {
    if (nearby.empty()) CloseDoors();
}

void ElevatorView::OpenDoors() {
    // Both doors are created together in Start, so checking the left one covers both, and calls
    // before Start do nothing.
    if (!_leftDoor) return;
    // Closing is not excluded here, so doors on their way shut can turn round for a late mover.
    if (_leftDoor->State == DoorState::Opening || _leftDoor->State == DoorState::Opened) return;
    _leftDoor->Open();
    _rightDoor->Open();
}

void ElevatorView::CloseDoors() {
    if (!_leftDoor) return;
    if (_leftDoor->State != DoorState::Opening && _leftDoor->State != DoorState::Opened) return;
    _leftDoor->Close();
    _rightDoor->Close();
}

}  // namespace Voredude::Gameplay
