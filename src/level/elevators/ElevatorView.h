#pragma once
// Slides a door elevator's two doors open shortly before a mover reaches it and closes them
// when nobody is crossing. It moves nobody: walkers walk through the elevator surface.
#include <cstdint>
#include <memory>
#include <vector>

#include "core/navigation/Connection.h"
#include "engine/core/Signal.h"
#include "engine/core/TaskFwd.h"
#include "engine/scene/Behaviour.h"
#include "engine/tween/Tween.h"
#include "level/elevators/Elevator.h"

namespace Voredude {
class Waypoint;
}

namespace Voredude::Gameplay {

class ElevatorView : public engine::Behaviour {
public:
    enum class DoorState : int32_t { Closed = 0, Closing = 1, Opening = 2, Opened = 3 };

    class Door {
    public:
        // The slide width is the door sprite's bounds width (zero without a sprite).
        Door(engine::GameObject* transform, bool isRight, float animationDuration);
        ~Door() { _moveTween.Kill(); }
        Door(const Door&) = delete;
        Door& operator=(const Door&) = delete;
        // A designer setting when the door has no sprite to measure.
        void SetOffsetX(float offset) { _offsetX = offset; }
        void Open();
        void Close();
        DoorState State = DoorState::Closed;

    private:
        void Slide(float x, DoorState whenDone);
        engine::GameObject* _transform;
        engine::tween::ValueTween<float> _moveTween;
        float _startX = 0;
        float _offsetX = 0;
        bool _isRight;
        float _animationDuration;
    };

    static constexpr int32_t UpdateIntervalMs = 200;

    struct Settings {
        Gameplay::Elevator* Elevator = nullptr;
        engine::GameObject* LeftDoorTransform = nullptr;
        engine::GameObject* RightDoorTransform = nullptr;
        Voredude::Waypoint* InternalWaypoint = nullptr;
        Voredude::Waypoint* ExternalWaypoint = nullptr;
        float AnimationDuration = 0.2f;
        float TimeToReachElevator = 2;
    };
    void Configure(Settings settings) { _settings = settings; }

    DoorState DoorsState() const { return _leftDoor ? _leftDoor->State : DoorState::Closed; }
    const Navigation::Connection& GetConnection() const { return _connection; }
    void OpenDoors();
    void CloseDoors();
    // One door update: open for a mover about to arrive, close when nobody is crossing.
    void UpdateDoors();

protected:
    void Start() override;

private:
    engine::Task<> DoorLoop();
    void HandleNearbyObjectsChanged(const std::vector<Elevator::NearbyObject>& nearby);

    Settings _settings;
    std::unique_ptr<Door> _leftDoor;
    std::unique_ptr<Door> _rightDoor;
    Navigation::Connection _connection;
    engine::ScopedConnection _elevatorConnection;
};

}  // namespace Voredude::Gameplay
