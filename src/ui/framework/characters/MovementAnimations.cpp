/*
 * Matches a looping skeleton animation to a mover's speed. On each state update the speed picks a
 * name and a rate, the track changes only if the name differs, and the time scale is set from
 * speed and rate.
 */
#include "ui/framework/characters/MovementAnimations.h"

#include "core/navigation/ICanMove.h"
#include "engine/animation/SkeletonAnimation.h"

namespace Voredude::Gameplay::View {

void MovementAnimations::Setup(ICanMove* movement, engine::animation::SkeletonAnimation* skeleton,
                               Data data) {
    _movement = movement;
    _skeletonAnimation = skeleton;
    _data = std::move(data);
}

std::pair<std::string, float> MovementAnimations::GetTargetAnimation(float speed) const {
    // Both limits belong to the slower side: 0.1 is still idle and 2.0 still walks, while 2.1
    // runs.
    if (speed <= VelocityTolerance) return {_data.IdleAnimationName, 0.0f};
    if (speed <= RunVelocityThreshold) return {_data.Walking.AnimationName, _data.Walking.UnitsPerSecond};
    return {_data.Running.AnimationName, _data.Running.UnitsPerSecond};
}

void MovementAnimations::OnStateUpdate(engine::animation::Animator& /*animator*/, float /*deltaTime*/) {
    // Until Setup has supplied a mover and an initialized skeleton, updates do nothing.
    if (!_movement || !_skeletonAnimation || !_skeletonAnimation->IsInitialized()) return;
    float speed = _movement->Velocity().Magnitude();
    auto [name, unitsPerSecond] = GetTargetAnimation(speed);
    _movementAnimationUnitsPerSecond = unitsPerSecond;
    auto& state = _skeletonAnimation->GetAnimationState();
    auto* current = state.GetCurrent(_data.TrackIndex);
    // Setting the same animation on every update would restart it each time. At speed 3 with a
    // rate of 2 and a multiplier of 1, the time scale below becomes 1.5.
    if (current == nullptr || current->AnimationName() != name)
        current = state.SetAnimation(_data.TrackIndex, name, true);
    // Idle keeps whatever time scale the last movement left; a zero rate cannot set one.
    if (current != nullptr && speed > VelocityTolerance && unitsPerSecond > 0)
        current->SetTimeScale(speed / unitsPerSecond * _movement->Speed().Multiplier());
}

}  // namespace Voredude::Gameplay::View
