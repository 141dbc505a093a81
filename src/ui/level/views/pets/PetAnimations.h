#pragma once
// A pet model's four tracks kept in step with the logic pet: the animator follows the pet's
// logic state (the character kit's replicator) and the behaviours on its states set the body and
// special animations for that state; the head follows patience, services and satisfaction
// (PetHeadAnimations); the accessory track shows while the pet is embellished.
#include <string>
#include <vector>

#include "engine/animation/Animator.h"
#include "engine/core/Math.h"
#include "engine/core/Random.h"
#include "engine/core/Signal.h"
#include "engine/scene/Behaviour.h"
#include "level/rules/pets/states/PetState.h"
#include "ui/framework/characters/MovementAnimations.h"
#include "ui/framework/characters/StateMachineReplicator.h"
#include "ui/level/views/pets/PetHeadAnimations.h"

namespace engine::animation {
class SkeletonAnimation;
class TrackEntry;
struct AnimatorControllerData;
}  // namespace engine::animation
namespace Voredude::Gameplay::Pets {
class PetPatience;
}

namespace Voredude::Gameplay::Pets::View {

class IPetAnimations {
public:
    virtual ~IPetAnimations() = default;
    virtual void Setup(Pet* pet, engine::animation::SkeletonAnimation* skeleton,
                       Animations::PetHeadAnimations* headAnimations) = 0;
};

}  // namespace Voredude::Gameplay::Pets::View

namespace Voredude::Gameplay::Pets::View::Animations {

class IPetAnimationBehaviour {
public:
    virtual ~IPetAnimationBehaviour() = default;
    virtual void Setup(Pet* pet, engine::animation::SkeletonAnimation* skeleton) = 0;
    // Once a frame, after the animations have run.
    virtual void LateStep() = 0;
};

class PetStateMachineAnimator : public Gameplay::View::StateMachineReplicator<States::PetState>,
                                public IPetAnimations {
public:
    void Setup(Pet* pet, engine::animation::SkeletonAnimation* skeleton,
               PetHeadAnimations* headAnimations) override;
    void Dispose();
    const std::vector<IPetAnimationBehaviour*>& Behaviours() const { return _behaviours; }

    // The animator the pet views run: data/views/PetAnimator.json.
    static std::shared_ptr<const engine::animation::AnimatorControllerData> Controller();

protected:
    void LateUpdate(float deltaTime) override;
    void OnDestroy() override { Dispose(); }

private:
    std::vector<IPetAnimationBehaviour*> _behaviours;
    engine::animation::SkeletonAnimation* _skeleton = nullptr;
    PetHeadAnimations* _headAnimations = nullptr;
    Pet* _pet = nullptr;
    engine::ScopedConnection _added, _removed;
};

// For a pet without animations.
class PlaceholderPetAnimations : public engine::Behaviour, public IPetAnimations {
public:
    void Setup(Pet*, engine::animation::SkeletonAnimation*, PetHeadAnimations*) override {}
};

class PetAnimationBehaviour : public engine::animation::StateMachineBehaviour, public IPetAnimationBehaviour {
public:
    void Setup(Pet* pet, engine::animation::SkeletonAnimation* skeleton) final;
    void LateStep() final {
        if (_active) LateStepBody();
    }
    void OnStateEnter(engine::animation::Animator& animator) override;
    void OnStateExit(engine::animation::Animator& animator) override;

    engine::animation::SkeletonAnimation* Skeleton() const { return _skeleton; }
    Pet* GetPet() const { return _pet; }
    const PetAnimationData* AnimationData() const { return _animationData; }
    bool Active() const { return _active; }

protected:
    virtual void OnSetup() {}
    virtual void LateStepBody() {}
    virtual void Enter() {}
    virtual void Exit() {}
    // The skeleton is there and set up.
    bool Ready() const;

private:
    engine::animation::SkeletonAnimation* _skeleton = nullptr;
    Pet* _pet = nullptr;
    const PetAnimationData* _animationData = nullptr;
    bool _active = false;
};

// {"type": "PetAnimationSetter", "animation": name, "track": 1}; "data": a field of the animation
// data ("bodyCarried") in place of the name.
class PetAnimationSetter : public PetAnimationBehaviour {
public:
    std::string _animationName;
    std::string _dataField;
    int _track = Tracks::Body;
    // Left to LargePetCarried for a large pet ("smallOnly": true).
    bool _smallOnly = false;

protected:
    void Enter() override;
};

// Sitting while worked on; the surgery pose in surgery.
class BusyState : public PetAnimationBehaviour {
protected:
    void Enter() override;
};

// Sitting (or lying in a cushion) with a decorator now and then on the special track.
class WaitingState : public PetAnimationBehaviour {
public:
    const std::string& MainAnimation() const { return _mainAnimation; }
    const std::string& DecoratorAnimation() const { return _decoratorAnimation; }
    float SecondsToNextDecorator() const { return _timeToNextDecorator; }
    // The special track still plays the decorator this state started.
    bool DecoratorPlaying() const;
    void OnStateUpdate(engine::animation::Animator& animator, float deltaTime) override;

protected:
    void OnSetup() override;
    void Enter() override;
    void Exit() override;

private:
    void DrawInterval();
    void ClearDecorator();

    // By id: another animation on the special track may replace (and free) the decorator's
    // entry before it completes.
    uint64_t _decoratorEntryId = 0;
    PetPatience* _patience = nullptr;
    std::string _mainAnimation, _decoratorAnimation;
    float _timeToNextDecorator = 0;
    engine::ScopedConnection _decoratorComplete;
};

// Idle, walk or run on the body track from the movement's speed.
class PetMovementAnimationsBase : public Gameplay::View::MovementAnimations, public IPetAnimationBehaviour {
public:
    static constexpr int BodyTrackIndex = Tracks::Body;
    void Setup(Pet* pet, engine::animation::SkeletonAnimation* skeleton) override;
    void LateStep() final {
        if (_active) LateStepBody();
    }
    void OnStateEnter(engine::animation::Animator& animator) override;
    void OnStateExit(engine::animation::Animator&) override { _active = false; }
    std::pair<std::string, float> GetTargetAnimation(float speed) const override;

protected:
    virtual ICanMove* GetMovementComponent();
    virtual void LateStepBody() {}

    Pet* _parent = nullptr;
    const PetBreed* _breed = nullptr;
    engine::animation::SkeletonAnimation* _skeleton = nullptr;
    bool _active = false;
};

class PetMovementAnimations : public PetMovementAnimationsBase {};

// A large pet carried by a worker: walks with the carrier and sits at its side, turned with it.
class LargePetCarried : public PetMovementAnimationsBase {
public:
    engine::Vector3 _positionOffset{0.45f, 0.1f, 0};

    // Only a large pet is carried this way; a smaller one keeps its carried pose.
    void OnStateEnter(engine::animation::Animator& animator) override;
    void OnStateUpdate(engine::animation::Animator& animator, float deltaTime) override;

protected:
    ICanMove* GetMovementComponent() override;
    void LateStepBody() override;
};

// A pet picture that only idles (the pet cards of the map): body, head and special at creation.
class PetIdleAnimations : public engine::Behaviour {
public:
    engine::animation::SkeletonAnimation* _skeleton = nullptr;
    std::string _bodyAnimation, _headAnimation, _specialAnimation;

protected:
    void Start() override;
};

// Adds the pet behaviours ("PetAnimationSetter", "BusyState", "WaitingState",
// "PetMovementAnimations", "LargePetCarried") to the animator's registry (once).
void RegisterPetAnimationBehaviours();

}  // namespace Voredude::Gameplay::Pets::View::Animations
