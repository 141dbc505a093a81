/*
 * Moves the pet between walking, resting and hiding, each state choosing the next through the
 * pet's state machine. Moving and Idling alternate by themselves; RunningToHide leads to Waiting,
 * which has no way out of its own and lasts until the pet is told to unhide.
 */
#include "idle/rescue/RescuedPetStates.h"

#include "core/navigation/ICanMove.h"
#include "core/navigation/Waypoint.h"
#include "engine/core/Random.h"
#include "idle/rescue/RescuedPet.h"

namespace Voredude::Idle::Rescue::States {

void Moving::Enter() {
    auto* movement = _pet.Movement();
    auto* target = _pet.GetRandomWaypoint();
    if (!movement || !target) {
        // Nowhere to go: rest and try again.
        _pet.StateMachine().SetState<Idling>();
        return;
    }
    // Connected before SetDestination so that a path finishing during that call is still heard.
    _pathFinished = movement->OnPathFinished().Connect([this] { _pet.StateMachine().SetState<Idling>(); });
    if (!movement->SetDestination(*static_cast<Navigation::IGrounded*>(target)))
        _pet.StateMachine().SetState<Idling>();
}

void Moving::Exit() {
    // Otherwise a later path's end would still send the pet to Idling from another state.
    _pathFinished.Disconnect();
}

void Idling::Enter() {
    _restTime = engine::Random::Default().Range(MinRestSeconds, MaxRestSeconds);
}

void Idling::Tick(float deltaTime) {
    _restTime -= deltaTime;
    if (_restTime < 0) _pet.StateMachine().SetState<Moving>();
}

void Waiting::Enter() {
    _pet.Hide();
}

void RunningToHide::Enter() {
    auto* movement = _pet.Movement();
    auto* hide = _pet.GetHidingWaypoint();
    if (!movement || !hide) {
        _pet.StateMachine().SetState<Waiting>();
        return;
    }
    // Ends the walk in progress before the run to the hiding place is set up.
    movement->Stop();
    movement->Speed().AddBonus(SpeedBonus);
    // Exit takes the bonus off only if it was added; the early return above adds none.
    _boosted = true;
    _pathFinished = movement->OnPathFinished().Connect([this] { _pet.StateMachine().SetState<Waiting>(); });
    if (!movement->SetDestination(*static_cast<Navigation::IGrounded*>(hide)))
        _pet.StateMachine().SetState<Waiting>();
}

void RunningToHide::Exit() {
    _pathFinished.Disconnect();
    if (_boosted) {
        if (auto* movement = _pet.Movement()) movement->Speed().RemoveBonus(SpeedBonus);
        _boosted = false;
    }
}

}  // namespace Voredude::Idle::Rescue::States
