/*
 * Moves a guest according to its state: Roaming waits and wanders between waypoints, Returning
 * hurries to a given point, and Hiding runs once to the nearest spot. Their waypoints, destination
 * and spots must be set before the state is entered, because Enter uses them at once. Returning
 * and Hiding raise the speed on entry and take the same bonus off on exit. Repeated orders go
 * through HotelPet::SetDestination, which ignores a target already reached or headed for.
 */
#include "idle/hotel/pets/HotelPetStates.h"

#include <limits>

#include "core/navigation/ICanMove.h"
#include "core/utilities/CollectionExtensions.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "idle/hotel/pets/HotelPet.h"

namespace Voredude::Idle::Hotel::Pets {

namespace {
// Ends the search when every waypoint lies where the guest already stands, for example when the
// hotel has just one.
constexpr int kMaxWaypointDraws = 100;
constexpr float kSamePlace = 0.01f;
}  // namespace

void Roaming::ChooseWaypoint() {
    if (_waypoints.empty()) {
        _currentWaypoint = nullptr;
        // The wait is drawn anew even without waypoints, so the next attempt comes after 10 to 25
        // seconds and not on every tick.
        _timeTillNextMove = engine::Random::Default().Range(TimeTillMoveMin, TimeTillMoveMax);
        return;
    }
    const auto own = _pet->GetGameObject().Position();
    Navigation::IGrounded* chosen = nullptr;
    for (int draw = 1; draw <= kMaxWaypointDraws; ++draw) {
        chosen = Utilities::CollectionExtensions::GetRandom(_waypoints);
        if (engine::Vector3::Distance(chosen->GetPositionInSurface().Position, own) > kSamePlace) break;
        if (draw == kMaxWaypointDraws) engine::Log::Error("No valid waypoint could be found");
    }
    _currentWaypoint = chosen;
    HeadForWaypoint();
    _timeTillNextMove = engine::Random::Default().Range(TimeTillMoveMin, TimeTillMoveMax);
}

void Roaming::HeadForWaypoint() {
    // Reset even without a waypoint, so Tick comes back here once per interval. The position is
    // read afresh each time, so a waypoint that has moved is followed.
    _timeSinceLastPathUpdate = 0;
    if (!_currentWaypoint) return;
    // The waypoint's own place (no other guest's standing place is kept free around it).
    _pet->SetDestination(_currentWaypoint->GetPositionInSurface());
}

void Roaming::Tick(float deltaTime) {
    if (!_pet->IsMoving()) {
        // Counts down only while the guest stands still. A wait of 12 seconds drawn at departure
        // is still 12 on arrival, however long the walk took.
        _timeTillNextMove -= deltaTime;
        if (_timeTillNextMove <= 0) ChooseWaypoint();
    }
    _timeSinceLastPathUpdate += deltaTime;
    if (_timeSinceLastPathUpdate >= PathUpdateIntervalSeconds) HeadForWaypoint();
}

void Roaming::HandleInteracted() {
    _pet->RequestCheckout();
}

void Returning::Enter() {
    _timeSinceLastPathUpdate = 0;
    if (auto* movement = _pet->Movement()) {
        // Goes straight to the movement, past the same-place test in HotelPet::SetDestination that
        // the later repeats pass through.
        movement->SetDestination(_destination);
        movement->Speed().AddBonus(SpeedBoost);
    }
}

void Returning::Exit() {
    if (auto* movement = _pet->Movement()) movement->Speed().RemoveBonus(SpeedBoost);
}

void Returning::Tick(float deltaTime) {
    _timeSinceLastPathUpdate += deltaTime;
    if (_timeSinceLastPathUpdate < PathUpdateIntervalSeconds) return;
    _timeSinceLastPathUpdate = 0;
    // Has no effect while the path still leads there; it sets the guest off again if the path
    // ended short of the point.
    _pet->SetDestination(_destination);
}

void Hiding::Enter() {
    // Cleared before the search, so leaving the state after finding no spot doesn't remove a bonus
    // that was never added.
    _boosted = false;
    Navigation::IGrounded* nearest = nullptr;
    float best = std::numeric_limits<float>::max();
    const auto own = _pet->GetGameObject().Position();
    for (auto* spot : _hidingSpots) {
        if (!spot) continue;
        const auto d = spot->GetPositionInSurface().Position - own;
        // Squared distances give the same order without a root: an offset of (3, 0, 4) gives 25
        // and beats (0, 0, 6) with 36.
        const float squared = d.x * d.x + d.y * d.y + d.z * d.z;
        if (squared < best) {
            best = squared;
            nearest = spot;
        }
    }
    if (!nearest) {
        engine::Log::Error(_pet->GetGameObject().Name() + " cannot find any hiding spots");
        _pet->StateMachine().SetState<Idle>();
        return;
    }
    if (auto* movement = _pet->Movement()) {
        movement->Speed().AddBonus(SpeedBoost);
        _boosted = true;
    }
    _pet->SetDestination(nearest->GetPositionInSurface());
}

void Hiding::Exit() {
    if (_boosted)
        if (auto* movement = _pet->Movement()) movement->Speed().RemoveBonus(SpeedBoost);
    _boosted = false;
}

std::vector<std::unique_ptr<HotelPetState>> HotelPetStateFactory::CreateStates(HotelPet& pet) {
    std::vector<std::unique_ptr<HotelPetState>> states;
    states.push_back(std::make_unique<Idle>(pet));
    states.push_back(std::make_unique<Carried>(pet));
    states.push_back(std::make_unique<Roaming>(pet));
    states.push_back(std::make_unique<Returning>(pet));
    states.push_back(std::make_unique<Hiding>(pet));
    return states;
}

}  // namespace Voredude::Idle::Hotel::Pets
