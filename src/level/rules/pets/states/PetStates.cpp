/*
 * Implements the states around release, station occupation, the jump out of a container and the
 * way back to the owner. The jump is a shared step: a state that finds its pet in a container
 * names itself as the jump's target, and Land switches back to it so that its Enter runs again on
 * the ground. DrainingState and Released turn patience draining on in Enter and off in Exit, so
 * the two calls have to stay paired.
 */
#include "level/rules/pets/states/PetStates.h"

#include <algorithm>
#include <limits>
#include <nlohmann/json.hpp>

#include "core/GameServices.h"
#include "core/navigation/ICanMove.h"
#include "core/navigation/INavigationService.h"
#include "core/navigation/Waypoint.h"
#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "level/carrying/IObjectContainer.h"
#include "level/pets/Pet.h"
#include "level/rules/pets/PetBreed.h"
#include "level/rules/pets/PetPatience.h"
#include "level/rules/pets/escapes/IPetEscapeWaypointProvider.h"
#include "level/rules/pets/escapes/PetPositionSolver.h"

namespace Voredude::Gameplay::Pets::States {

using ServiceLocator::GameServices;

namespace {

// Comparing distances needs no square root: an offset of (3, 4, 0) gives 25 instead of 5, and the
// order stays the same.
float SquaredDistance(engine::Vector3 a, engine::Vector3 b) {
    const float dx = a.x - b.x, dy = a.y - b.y, dz = a.z - b.z;
    return dx * dx + dy * dy + dz * dz;
}

}  // namespace

// Sends the pet to a free point near the waypoint, or to the waypoint itself when none is.
void SendNear(Pet& pet, Waypoint& waypoint) {
    const Navigation::PositionInSurface desired = waypoint.GetPositionInSurface();
    Navigation::PositionInSurface target = desired;
    if (auto* solver = pet.GetComponent<PetPositionSolver>()) {
        // The target is set back in case the failed search has written to it.
        if (!solver->TryFindNearestAvailablePosition(desired, target)) target = desired;
    }
    pet.SetDestination(target);
}

void DrainingState::Enter() {
    if (PetPatience* patience = GetPet().Patience()) patience->SetDraining(true);
}

void DrainingState::Exit() {
    if (PetPatience* patience = GetPet().Patience()) patience->SetDraining(false);
}

// OccupyingStation --------------------------------------------------------------------------

void OccupyingStation::Enter() {
    // The pet must already be stored when this state is entered; otherwise the pointer is null and
    // Exit has nothing to release.
    _container = dynamic_cast<IObjectContainer*>(GetPet().Container());
}

void OccupyingStation::Exit() {
    IObjectContainer* container = _container;
    _container = nullptr;
    // The container is left alone when it no longer holds this pet, for instance because the pet
    // was taken out before the state changed.
    if (container != nullptr && container->Object() == &GetPet()) container->Remove(&GetPet());
}

// Released ----------------------------------------------------------------------------------

ICanMove* Released::Movement() const {
    return GetPet().Movement();
}

void Released::Enter() {
    if (PetPatience* patience = GetPet().Patience()) patience->SetDraining(true);
    _waypoint = nullptr;
    _timeSinceRefresh = 0;
    auto* provider = GameServices::GetService<Escape::IPetEscapeWaypointProvider>();
    if (provider == nullptr) {
        engine::Log::Error("No IPetEscapeWaypointProvider registered");
        // The pet stays where it is: with no waypoint Tick does nothing, though patience keeps
        // draining until Exit.
        return;
    }
    // One scratch list for every released pet, refilled on each use.
    static std::vector<Waypoint*> waypoints;
    waypoints.clear();
    provider->GetEscapeWaypoints(waypoints);
    const engine::Vector3 position = GetPet().GetGameObject().Position();
    float best = std::numeric_limits<float>::infinity();
    for (Waypoint* waypoint : waypoints) {
        if (waypoint == nullptr) continue;
        const float distance = SquaredDistance(position, waypoint->GetPositionInSurface().Position);
        // The strict comparison keeps the first of equally near waypoints: squared distances of 9,
        // 4 and 4 select the second entry.
        if (distance < best) {
            best = distance;
            _waypoint = waypoint;
        }
    }
    waypoints.clear();
    MoveToWaypoint();
}

void Released::Exit() {
    if (PetPatience* patience = GetPet().Patience()) patience->SetDraining(false);
    // Without this the pet would keep walking to the waypoint in its next state.
    if (ICanMove* movement = Movement()) movement->Stop();
}

void Released::Tick(float deltaTime) {
    if (_waypoint == nullptr) return;
    _timeSinceRefresh += deltaTime;
    if (_timeSinceRefresh < RefreshIntervalSeconds) return;
    _timeSinceRefresh = 0;
    // The waypoint stays the one chosen in Enter; only the free point near it is searched for
    // again.
    MoveToWaypoint();
}

void Released::MoveToWaypoint() {
    if (_waypoint != nullptr) SendNear(GetPet(), *_waypoint);
}

bool BirdReleased::CanBePickedUp() const {
    ICanMove* movement = Movement();
    // As with an escaping bird, having no path counts as having landed.
    return movement == nullptr || !movement->HasPath();
}

// JumpingToGround ---------------------------------------------------------------------------

float JumpingToGround::JumpDuration() const {
    PetBreed* breed = GetPet().Breed();
    if (breed == nullptr) return DefaultJumpDuration;
    const nlohmann::json& animation = breed->AnimationData();
    if (animation.is_object()) {
        auto found = animation.find("jumpDuration");
        // A zero or negative number is returned unchanged, and Enter then lands the pet at once.
        if (found != animation.end() && found->is_number()) return found->get<float>();
    }
    return DefaultJumpDuration;
}

void JumpingToGround::Enter() {
    _jumping = false;
    Pet& pet = GetPet();
    // Outside a container there is nothing to jump from, so the target state follows directly.
    if (!pet.IsInContainer()) {
        Land();
        return;
    }
    engine::GameObject& object = pet.GetGameObject();
    const engine::Vector3 position = object.Position();
    auto* navigation = GameServices::GetService<Navigation::INavigationService>();
    Navigation::Surface* surface = nullptr;
    engine::Vector3 point{};
    ICanMove* movement = pet.Movement();
    const bool found =
        navigation != nullptr &&
        (movement != nullptr ? navigation->TryGetNearestValidSurface(position, movement->ValidSurfaceTypes(),
                                                                     surface, point, SearchDistance)
                             : navigation->TryGetNearestSurface(position, surface, point, SearchDistance));
    if (!found) {
        engine::Log::Error("No nearby surfaces to jump into");
        // Nobody can pick up a jumping pet: it lands where it stands instead of staying here.
        pet.LeaveContainer();
        // The position was read before leaving the container and is restored here, wherever
        // leaving has put the pet.
        object.SetPosition(position);
        Land();
        return;
    }
    pet.LeaveContainer();
    // Read after leaving the container, so the jump starts from where the pet is now and not from
    // the position used for the search.
    _start = object.Position();
    _target = {surface, point};
    _time = 0;
    _jumping = true;
    // A jump without duration ends within Enter instead of waiting for the first tick.
    if (JumpDuration() <= 0) {
        object.SetPosition(_target.Position);
        _jumping = false;
        Land();
    }
}

void JumpingToGround::Tick(float deltaTime) {
    if (!_jumping) return;
    const float duration = JumpDuration();
    _time += deltaTime;
    engine::GameObject& object = GetPet().GetGameObject();
    if (_time >= duration) {
        object.SetPosition(_target.Position);
        // Cleared before Land, because the state change runs Exit, which would otherwise treat the
        // finished jump as one cut short.
        _jumping = false;
        Land();
        return;
    }
    // With a duration of 0.5 seconds and ticks of 0.2, the pet is at 0.4 and then 0.8 of the way;
    // the third tick reaches 0.6 seconds and lands it exactly on the target.
    object.SetPosition(
        engine::Vector3::Lerp(_start, _target.Position, std::clamp(_time / duration, 0.0f, 1.0f)));
}

void JumpingToGround::Exit() {
    if (!_jumping) return;
    _jumping = false;
    // Cut short on the ground, the pet lands at once; stored meanwhile (a booster, the end of
    // the level), it stays with its new holder.
    if (!GetPet().IsInContainer()) GetPet().GetGameObject().SetPosition(_target.Position);
}

void JumpingToGround::Land() {
    auto& machine = GetPet().StateMachine();
    PetState* next = _nextState;
    // Without a target the pet goes to Waiting; the jump as its own target is refused too, since
    // it could not lead anywhere else.
    if (next == nullptr || next == this) {
        machine.SetState<Waiting>();
        return;
    }
    machine.SetState(next);
}

// ReturningToOwner --------------------------------------------------------------------------

void ReturningToOwner::Enter() {
    Pet& pet = GetPet();
    auto& machine = pet.StateMachine();
    if (pet.IsInContainer()) {
        auto* jump = machine.GetState<JumpingToGround>();
        if (jump != nullptr) {
            // After landing, this Enter runs again with the pet on the ground and starts the walk.
            // Without a jump state the walk is attempted straight from the container.
            jump->SetTargetState(this);
            machine.SetState(jump);
            return;
        }
    }
    ICanMove* movement = pet.Movement();
    // A pet that cannot move or cannot reach the position waits instead of staying in a return
    // that never ends.
    if (movement == nullptr || !movement->SetDestination(_position)) machine.SetState<Waiting>();
}

}  // namespace Voredude::Gameplay::Pets::States
