#pragma once
// The resident animal of a pet shop once it has been rescued: it wanders between the shop's
// rescue waypoints, rests, runs off to its hiding place when a level begins and comes back when
// the level is over. It walks with the PathFollower of its object.
#include <memory>
#include <vector>

#include "core/Entity.h"
#include "core/IHasStates.h"
#include "engine/core/Signal.h"
#include "idle/rescue/RescuedPetStates.h"

namespace Voredude {
class ICanMove;
class Waypoint;
}  // namespace Voredude

namespace Voredude::Idle::Rescue {

class RescuedPet : public Entity, public IHasStates<States::RescuedPetState> {
public:
    engine::Signal<> OnPetHide;
    engine::Signal<> OnPetUnhide;

    RescuedPet();
    ~RescuedPet() override;

    // Builds the states, keeps the spawn waypoint, takes the waypoints of the registered provider
    // (none when none is registered) and starts Moving.
    void Setup(Waypoint* currentWaypoint);
    void Tick(float deltaTime);
    void MoveToHide();
    void UnHide();
    void Hide();

    // Up to 1,000 random picks for one that is not the current (spawn) waypoint; the current one
    // when every pick hits it (logged).
    Waypoint* GetRandomWaypoint() const;
    Waypoint* GetHidingWaypoint() const;

    ICanMove* Movement() const { return _movement; }
    Waypoint* CurrentWaypoint() const { return _currentWaypoint; }
    const std::vector<Waypoint*>& Waypoints() const { return _waypoints; }
    States::RescuedPetState* State() const { return _stateMachine ? _stateMachine->State() : nullptr; }
    template <typename T>
    T* GetState() const {
        return _stateMachine ? _stateMachine->GetState<T>() : nullptr;
    }
    bool IsHidden() const { return _hidden; }

    Utilities::StateMachine<States::RescuedPetState>& StateMachine() override { return *_stateMachine; }

private:
    std::vector<Waypoint*> _waypoints;
    std::vector<std::unique_ptr<States::RescuedPetState>> _ownedStates;
    std::vector<States::RescuedPetState*> _states;
    std::unique_ptr<Utilities::StateMachine<States::RescuedPetState>> _stateMachine;
    Waypoint* _currentWaypoint = nullptr;
    ICanMove* _movement = nullptr;
    bool _hidden = false;
};

}  // namespace Voredude::Idle::Rescue
