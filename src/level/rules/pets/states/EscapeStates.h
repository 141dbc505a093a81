#pragma once
// The escape of a pet at the end of its patience: it runs between the scene's escape
// waypoints until a worker catches it or its patience comes back. Each pet kind escapes in
// its own way.
#include <vector>

#include "engine/core/Signal.h"
#include "level/rules/pets/states/PetState.h"

namespace Voredude {
class ICanMove;
class Waypoint;
}  // namespace Voredude

namespace Voredude::Gameplay {
class IHasObject;
class IObjectContainer;
}  // namespace Voredude::Gameplay

namespace Voredude::Gameplay::Pets::States {

class Escaping : public PetState {
public:
    static constexpr float PathRefreshIntervalSeconds = 1.0f;
    using PetState::PetState;
    bool CanBePickedUp() const override { return true; }
    bool IsInteractable() const override { return true; }
    bool CanBeWorkedOn() const override { return false; }
    void Enter() override;
    void Tick(float deltaTime) override;
    virtual void MoveToNextWaypoint();

    Waypoint* CurrentWaypoint() const { return _currentWaypoint; }
    const std::vector<Waypoint*>& EscapeWaypoints() const { return _escapeWaypoints; }

protected:
    // Hands over to the jump when the pet is held; true when it did.
    bool JumpOutFirst();
    void UpdateMovement(float deltaTime);
    ICanMove* Movement() const;

    std::vector<Waypoint*> _escapeWaypoints;
    std::vector<Waypoint*> _tempEscapeWaypoints;
    Waypoint* _currentWaypoint = nullptr;
    float _timeSinceLastWaypointUpdate = 0;
    float _timeSinceLastPathUpdate = 0;
};

class CatEscaping : public Escaping {
public:
    using Escaping::Escaping;
};

// Catching a reptile needs gloves (the reptile pet decides).
class ReptileEscaping : public Escaping {
public:
    using Escaping::Escaping;
};

// A bird cannot be caught while it flies.
class BirdEscaping : public Escaping {
public:
    using Escaping::Escaping;
    bool CanBePickedUp() const override;
};

// Walks to a free spot (a station's pet container or a hiding spot) and settles there; the
// walk's end is heard through the movement, only while the state is current.
class SettlingEscaping : public Escaping {
public:
    using Escaping::Escaping;
    void Enter() override;
    void Exit() override;
    void Tick(float deltaTime) override;
    void MoveToNextWaypoint() override;
    bool IsHeadingForSpot() const { return _movingToSpot; }

protected:
    // Fills the candidates; an empty list settles nowhere.
    virtual void FindCandidates(std::vector<IHasObject*>& candidates) = 0;
    // Enters the state that follows settling in the container.
    virtual void Settle() = 0;
    virtual const char* BeginLog() const = 0;

private:
    bool TrySettle();
    void HandlePathFinished();

    IObjectContainer* _container = nullptr;
    bool _movingToSpot = false;
    engine::ScopedConnection _pathFinished;
};

// May settle on a free nearby station.
class DogEscaping : public SettlingEscaping {
public:
    using SettlingEscaping::SettlingEscaping;

protected:
    void FindCandidates(std::vector<IHasObject*>& candidates) override;
    void Settle() override;
    const char* BeginLog() const override { return "Begin occupying "; }
};

// May hide in a free nearby hiding spot.
class RodentEscaping : public SettlingEscaping {
public:
    using SettlingEscaping::SettlingEscaping;

protected:
    void FindCandidates(std::vector<IHasObject*>& candidates) override;
    void Settle() override;
    const char* BeginLog() const override { return "Begin hiding "; }
};

// Hidden in a spot for the breed's escape time, then running again. The time counts only
// while the state is current: a pet taken out of hiding (caught) never runs off again.
class Hiding : public Escaping {
public:
    using Escaping::Escaping;
    bool IsInteractable() const override { return false; }
    void Enter() override;
    void Tick(float deltaTime) override;
    float TimeLeft() const { return _timeToEscape - _elapsed; }

private:
    float _timeToEscape = 0;
    float _elapsed = 0;
};

}  // namespace Voredude::Gameplay::Pets::States
