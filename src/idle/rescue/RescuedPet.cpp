/*
 * Runs the rescued animal as a state machine whose states call back into the pet for targets,
 * movement and hiding. Setup must come first: until then Tick, MoveToHide and UnHide change no
 * state. A level's start leads through RunningToHide to Waiting, which calls Hide; UnHide brings
 * the pet back to Moving.
 */
#include "idle/rescue/RescuedPet.h"

#include "core/GameServices.h"
#include "core/navigation/ICanMove.h"
#include "core/navigation/PathFollower.h"
#include "core/navigation/Waypoint.h"
#include "core/utilities/CollectionExtensions.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "idle/rescue/IRescuedPetMovementWaypointProvider.h"

namespace Voredude::Idle::Rescue {

using ServiceLocator::GameServices;

namespace {
// Bounds the search: a list holding nothing but the spawn waypoint would otherwise loop forever.
constexpr int kMaxRandomPicks = 1000;
}

RescuedPet::RescuedPet() = default;
RescuedPet::~RescuedPet() = default;

void RescuedPet::Setup(Waypoint* currentWaypoint) {
    _movement = GetComponent<Navigation::PathFollower>();
    _ownedStates.clear();
    _ownedStates.push_back(std::make_unique<States::Moving>(*this));
    _ownedStates.push_back(std::make_unique<States::Idling>(*this));
    _ownedStates.push_back(std::make_unique<States::Waiting>(*this));
    _ownedStates.push_back(std::make_unique<States::RunningToHide>(*this));
    _states.clear();
    for (auto& state : _ownedStates) _states.push_back(state.get());
    _currentWaypoint = currentWaypoint;
    _waypoints.clear();
    if (auto* provider = GameServices::GetService<Movement::IRescuedPetMovementWaypointProvider>())
        provider->GetMovementWayPoints(_waypoints);
    _stateMachine = std::make_unique<Utilities::StateMachine<States::RescuedPetState>>(_states);
    // Comes last because Moving::Enter reads the movement, the waypoints and the state machine set
    // above.
    _stateMachine->SetState<States::Moving>();
}

void RescuedPet::Tick(float deltaTime) {
    if (_stateMachine) _stateMachine->Tick(deltaTime);
}

void RescuedPet::MoveToHide() {
    if (_stateMachine) _stateMachine->SetState<States::RunningToHide>();
}

void RescuedPet::UnHide() {
    // Also right when the pet is still running: leaving RunningToHide takes its speed bonus off
    // again.
    if (_stateMachine) _stateMachine->SetState<States::Moving>();
    _hidden = false;
    OnPetUnhide();
}

void RescuedPet::Hide() {
    _hidden = true;
    OnPetHide();
}

Waypoint* RescuedPet::GetRandomWaypoint() const {
    if (_waypoints.empty()) return _currentWaypoint;
    auto& random = engine::Random::Default();
    for (int pick = 0; pick < kMaxRandomPicks; ++pick) {
        auto* waypoint = Utilities::CollectionExtensions::GetRandom(_waypoints, random);
        // _currentWaypoint is set in Setup alone, so picks avoid the spawn point, while the same
        // target may come up twice running.
        if (waypoint != _currentWaypoint) return waypoint;
    }
    engine::Log::Error("Sanity break on GetRandomWaypoint");
    return _currentWaypoint;
}

Waypoint* RescuedPet::GetHidingWaypoint() const {
    auto* provider = GameServices::GetService<Movement::IRescuedPetMovementWaypointProvider>();
    // A null result makes RunningToHide go straight to Waiting.
    return provider ? provider->HideWaypoint() : nullptr;
}

}  // namespace Voredude::Idle::Rescue
