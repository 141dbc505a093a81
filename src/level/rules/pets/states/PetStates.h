#pragma once
// The pet states the pet entity switches to. Each says what may be done with the pet while
// it is current, switches its patience draining and moves it where needed.
#include <vector>

#include "core/navigation/PositionInSurface.h"
#include "level/rules/pets/states/PetState.h"

namespace Voredude {
class ICanMove;
class Waypoint;
}  // namespace Voredude

namespace Voredude::Gameplay {
class IObjectContainer;
}

namespace Voredude::Gameplay::Pets {
class PetPatience;
class PetPositionSolver;
}  // namespace Voredude::Gameplay::Pets

namespace Voredude::Gameplay::Pets::States {

// Patience drains while the state is current.
class DrainingState : public PetState {
public:
    using PetState::PetState;
    void Enter() override;
    void Exit() override;
};

class Waiting : public DrainingState {
public:
    using DrainingState::DrainingState;
    bool CanBePickedUp() const override { return true; }
    bool IsInteractable() const override { return false; }
    bool CanBeWorkedOn() const override { return true; }
};

class Busy : public PetState {
public:
    using PetState::PetState;
    bool CanBePickedUp() const override { return false; }
    bool IsInteractable() const override { return false; }
    bool CanBeWorkedOn() const override { return false; }
};

class Carried : public DrainingState {
public:
    using DrainingState::DrainingState;
    bool CanBePickedUp() const override { return false; }
    bool IsInteractable() const override { return false; }
    bool CanBeWorkedOn() const override { return false; }
};

// A dog settled on a free station during its escape.
class OccupyingStation : public PetState {
public:
    using PetState::PetState;
    bool CanBePickedUp() const override { return true; }
    bool IsInteractable() const override { return false; }
    bool CanBeWorkedOn() const override { return false; }
    void Enter() override;
    // Leaves the occupied station.
    void Exit() override;
    IObjectContainer* OccupiedContainer() const { return _container; }

private:
    IObjectContainer* _container = nullptr;
};

// Let go without a holder: walks to the nearest escape waypoint, re-targeting every second.
class Released : public PetState {
public:
    static constexpr float RefreshIntervalSeconds = 1.0f;
    using PetState::PetState;
    bool CanBePickedUp() const override { return true; }
    bool IsInteractable() const override { return true; }
    bool CanBeWorkedOn() const override { return false; }
    void Enter() override;
    void Exit() override;
    void Tick(float deltaTime) override;
    Waypoint* CurrentWaypoint() const { return _waypoint; }

protected:
    ICanMove* Movement() const;

private:
    void MoveToWaypoint();

    Waypoint* _waypoint = nullptr;
    float _timeSinceRefresh = 0;
};

// A bird flies to its waypoint and cannot be caught in flight.
class BirdReleased : public Released {
public:
    using Released::Released;
    bool CanBePickedUp() const override;
};

// Jumps out of whatever holds the pet onto the nearest walkable surface, then enters the
// target state. With no surface in reach the pet lands where it stands, so it is never left
// in this state.
class JumpingToGround : public PetState {
public:
    static constexpr float SearchDistance = 10.0f;
    static constexpr float DefaultJumpDuration = 0.5f;
    using PetState::PetState;
    bool CanBePickedUp() const override { return false; }
    bool IsInteractable() const override { return false; }
    bool CanBeWorkedOn() const override { return false; }
    void Enter() override;
    // A jump cut short puts the pet on its landing point at once.
    void Exit() override;
    void Tick(float deltaTime) override;
    // The state entered once the jump is over (Waiting when none is set).
    void SetTargetState(PetState* nextState) { _nextState = nextState; }
    PetState* NextState() const { return _nextState; }
    bool IsJumping() const { return _jumping; }

protected:
    PetState* _nextState = nullptr;

private:
    void Land();
    float JumpDuration() const;

    bool _jumping = false;
    float _time = 0;
    engine::Vector3 _start{};
    Navigation::PositionInSurface _target;
};

class ReturningToOwner : public PetState {
public:
    using PetState::PetState;
    bool CanBePickedUp() const override { return false; }
    bool IsInteractable() const override { return false; }
    bool CanBeWorkedOn() const override { return false; }
    void Enter() override;
    // The owner's meeting point, set before the state becomes current.
    void SetPosition(const Navigation::PositionInSurface& position) { _position = position; }
    const Navigation::PositionInSurface& Position() const { return _position; }

protected:
    Navigation::PositionInSurface _position;
};

}  // namespace Voredude::Gameplay::Pets::States

#include "level/rules/pets/states/EscapeStates.h"
