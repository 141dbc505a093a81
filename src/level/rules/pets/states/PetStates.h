#pragma once
// The pet states the pet entity switches to or tests for. Each says what may be done with the
// pet while it is current; their per-frame behaviour (draining switches, walking, jumping,
// escaping) is added with the state logic.
#include "core/navigation/PositionInSurface.h"
#include "level/rules/pets/states/PetState.h"

namespace Voredude::Gameplay::Pets::States {

class Waiting : public PetState {
public:
    using PetState::PetState;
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

class Carried : public PetState {
public:
    using PetState::PetState;
    bool CanBePickedUp() const override { return false; }
    bool IsInteractable() const override { return false; }
    bool CanBeWorkedOn() const override { return false; }
};

class Released : public PetState {
public:
    using PetState::PetState;
    bool CanBePickedUp() const override { return true; }
    bool IsInteractable() const override { return true; }
    bool CanBeWorkedOn() const override { return false; }
};

class JumpingToGround : public PetState {
public:
    using PetState::PetState;
    bool CanBePickedUp() const override { return false; }
    bool IsInteractable() const override { return false; }
    bool CanBeWorkedOn() const override { return false; }
    // The state entered once the jump is over.
    void SetTargetState(PetState* nextState) { _nextState = nextState; }
    PetState* NextState() const { return _nextState; }

protected:
    PetState* _nextState = nullptr;
};

class ReturningToOwner : public PetState {
public:
    using PetState::PetState;
    bool CanBePickedUp() const override { return false; }
    bool IsInteractable() const override { return false; }
    bool CanBeWorkedOn() const override { return false; }
    // The owner's meeting point, set before the state becomes current.
    void SetPosition(const Navigation::PositionInSurface& position) { _position = position; }
    const Navigation::PositionInSurface& Position() const { return _position; }

protected:
    Navigation::PositionInSurface _position;
};

// Base of every pet kind's escape: the pet runs between escape waypoints until caught or
// until its patience comes back.
class Escaping : public PetState {
public:
    using PetState::PetState;
    bool CanBePickedUp() const override { return true; }
    bool IsInteractable() const override { return true; }
    bool CanBeWorkedOn() const override { return false; }
    virtual void MoveToNextWaypoint() {}
};

}  // namespace Voredude::Gameplay::Pets::States
