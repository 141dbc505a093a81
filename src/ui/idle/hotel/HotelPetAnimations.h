#pragma once
// A hotel guest's animated model kept in step with its logic: the animator follows the guest's
// state (data/views/HotelPetAnimator.json) and the behaviours on its states play the idle and
// carried poses, walk and run while it roams, hurries or goes into hiding, and keep a large
// guest walking beside the client who carries it.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "idle/hotel/pets/HotelPetStates.h"
#include "ui/framework/characters/MovementAnimations.h"
#include "ui/framework/characters/StateMachineReplicator.h"

namespace engine::animation {
class SkeletonAnimation;
struct AnimatorControllerData;
}  // namespace engine::animation
namespace Voredude::Idle::Hotel::Pets {
class HotelPet;
}

namespace Voredude::Idle::Hotel::View {

using Pets::HotelPet;
using Pets::HotelPetState;

class IHotelPetAnimationState {
public:
    virtual ~IHotelPetAnimationState() = default;
    virtual void Setup(HotelPet* pet, engine::animation::SkeletonAnimation* skeleton) = 0;
    // Once a frame, after every update.
    virtual void LateTick() = 0;
};

class HotelPetAnimations : public Gameplay::View::StateMachineReplicator<HotelPetState> {
public:
    void Setup(HotelPet* hotelPet, engine::animation::SkeletonAnimation* skeleton);
    const std::vector<IHotelPetAnimationState*>& Behaviours() const { return _behaviours; }

    // The animator the guests' models run.
    static std::shared_ptr<const engine::animation::AnimatorControllerData> Controller();

protected:
    // Bound by Setup, not by the replicator's own start.
    void Start() override {}
    void LateUpdate(float deltaTime) override;

private:
    engine::animation::SkeletonAnimation* _skeleton = nullptr;
    std::vector<IHotelPetAnimationState*> _behaviours;
};

// {"type": "HotelPetAnimationSetter", "animation": "idle", "track": 1}: plays the animation,
// looping, when its state is entered.
class HotelPetAnimationSetter : public engine::animation::StateMachineBehaviour,
                                public IHotelPetAnimationState {
public:
    std::string _animationName;
    int _track = 1;

    void Setup(HotelPet* pet, engine::animation::SkeletonAnimation* skeleton) override;
    void LateTick() override {}
    void OnStateEnter(engine::animation::Animator& animator) override;

private:
    HotelPet* _pet = nullptr;
    engine::animation::SkeletonAnimation* _skeleton = nullptr;
};

// Idle, walk or run on the body track from the guest's own speed, at its breed's paces.
class HotelPetMovementAnimations : public Gameplay::View::MovementAnimations, public IHotelPetAnimationState {
public:
    void Setup(HotelPet* pet, engine::animation::SkeletonAnimation* skeleton) override;
    void LateTick() override {
        if (_active) LateTickBody();
    }
    void OnStateEnter(engine::animation::Animator& animator) override;
    void OnStateExit(engine::animation::Animator&) override { _active = false; }

protected:
    virtual ICanMove* MovementToFollow();
    virtual void LateTickBody() {}

    HotelPet* _pet = nullptr;
    engine::animation::SkeletonAnimation* _skeleton = nullptr;
    bool _active = false;
};

// A large guest is too big for arms: it walks beside its carrier, at the carrier's pace, on the
// side the carrier faces. A smaller one keeps its carried pose.
class LargeHotelPetCarried : public HotelPetMovementAnimations {
public:
    engine::Vector3 _positionOffset{0.45f, 0.05f, 0};

    void OnStateEnter(engine::animation::Animator& animator) override;
    void OnStateUpdate(engine::animation::Animator& animator, float deltaTime) override;

protected:
    ICanMove* MovementToFollow() override;
    void LateTickBody() override;
};

// Adds "HotelPetAnimationSetter", "HotelPetMovementAnimations" and "LargeHotelPetCarried" to the
// animator's registry (once).
void RegisterHotelPetAnimationBehaviours();

}  // namespace Voredude::Idle::Hotel::View
