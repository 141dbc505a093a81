#pragma once
// While its animator state is current, picks the idle, walking or running skeleton animation
// from the mover's speed and plays it at the speed the character really moves.
#include <string>
#include <utility>

#include "engine/animation/Animator.h"

namespace engine::animation {
class SkeletonAnimation;
}

namespace Voredude {
class ICanMove;
}

namespace Voredude::Gameplay::View {

struct MovementStateData {
    std::string AnimationName;
    float UnitsPerSecond = 1;
};

class MovementAnimations : public engine::animation::StateMachineBehaviour {
public:
    static constexpr float VelocityTolerance = 0.1f;
    static constexpr float RunVelocityThreshold = 2.0f;

    struct Data {
        std::string IdleAnimationName;
        MovementStateData Walking;
        MovementStateData Running;
        int TrackIndex = 0;
    };

    void Setup(ICanMove* movement, engine::animation::SkeletonAnimation* skeleton, Data data);

    // The animation for a speed and the distance a second it shows at time scale 1.
    virtual std::pair<std::string, float> GetTargetAnimation(float speed) const;

    void OnStateUpdate(engine::animation::Animator& animator, float deltaTime) override;

    const Data& GetData() const { return _data; }
    float MovementAnimationUnitsPerSecond() const { return _movementAnimationUnitsPerSecond; }

protected:
    ICanMove* _movement = nullptr;
    engine::animation::SkeletonAnimation* _skeletonAnimation = nullptr;
    Data _data;
    float _movementAnimationUnitsPerSecond = 0;
};

class WorkerMovementAnimations : public MovementAnimations {};
class ClientMovementAnimations : public MovementAnimations {};
class PetMovementAnimationsBase : public MovementAnimations {};
class HotelClientMovementAnimations : public MovementAnimations {};

}  // namespace Voredude::Gameplay::View
