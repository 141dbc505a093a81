#pragma once
// A worker's figure kept in step with its logic: the animator follows the worker's state (the
// character kit's replicator) and the behaviours on its states start animations by name; a
// courier also holds the carrying arms and walks with the carrying walk while it holds anything
// but a large pet. Workers without a figure use the placeholder set.
#include <memory>
#include <string>

#include "engine/animation/Animator.h"
#include "level/workers/WorkerStates.h"
#include "ui/framework/characters/CarrierArmsAnimator.h"
#include "ui/framework/characters/MovementAnimations.h"
#include "ui/framework/characters/StateMachineReplicator.h"

namespace engine::animation {
class SkeletonAnimation;
struct AnimatorControllerData;
}  // namespace engine::animation

namespace Voredude::Gameplay::Workers::View {

struct Tracks {
    static constexpr int Body = 0, Arms = 1;
};

struct PickupAnimationData {
    std::string AnimationName = "full/grab_ground";
    float Duration = 0.667f;
    float PickUpTime = 0.33f;
    float MinRequiredOffsetToTrigger = 0.25f;
};

// The animation names of a kind of worker; data/views/WorkerAnimationData.json holds the shipped
// records by kind ("worker", "courier", "receptionist"; keys are the field names without the
// underscore). Defaults are a new asset's.
class WorkerAnimationData {
public:
    virtual ~WorkerAnimationData() = default;
    // Animation Names
    std::string _confused = "full/busy", _lose = "full/fail", _win = "full/success",
                _walking = "full/fastwalk", _idle = "full/idle", _working = "full/working";
    // Settings
    float _walkingAnimationUnitsPerSecond = 2.6f;

    const std::string& Confused() const { return _confused; }
    const std::string& Lose() const { return _lose; }
    const std::string& Win() const { return _win; }
    const std::string& Walking() const { return _walking; }
    const std::string& Idle() const { return _idle; }
    const std::string& Working() const { return _working; }
    float WalkingAnimationUnitsPerSecond() const { return _walkingAnimationUnitsPerSecond; }

    // The shipped record of a kind ("worker", "courier", "receptionist"); the worker one for others.
    static const WorkerAnimationData& ForKind(const std::string& kind);
    // The animator the worker views run: data/views/WorkerAnimator.json.
    static std::shared_ptr<const engine::animation::AnimatorControllerData> Controller();
};

class CourierAnimationData : public WorkerAnimationData {
public:
    // Courier
    std::string _carrying = "arms/carrying";
    std::string _walkingAndCarrying;
    float _releaseMixDuration = 0.5f;
    PickupAnimationData _pickupFromGroundData;
};

class ReceptionistAnimationData : public WorkerAnimationData {
public:
    // Receptionist
    std::string _waving = "full/wave";
    float _wavingDuration = 1.5f;
};

class IWorkerAnimationBehaviour {
public:
    virtual ~IWorkerAnimationBehaviour() = default;
    virtual void Setup(Worker* worker, engine::animation::SkeletonAnimation* skeleton) = 0;
};

class WorkerAnimationBehaviour : public engine::animation::StateMachineBehaviour,
                                 public IWorkerAnimationBehaviour {
public:
    void Setup(Worker* worker, engine::animation::SkeletonAnimation* skeleton) override;
    Worker* GetWorker() const { return _worker; }
    const WorkerAnimationData* Data() const { return _data; }
    engine::animation::SkeletonAnimation* Skeleton() const { return _skeleton; }

private:
    Worker* _worker = nullptr;
    const WorkerAnimationData* _data = nullptr;
    engine::animation::SkeletonAnimation* _skeleton = nullptr;
};

// {"type": "WorkerAnimationSetter", "animation": name | "data": field, "track": 0, "loop": true,
//  "timeScale": 1}.
class WorkerAnimationSetter : public WorkerAnimationBehaviour {
public:
    std::string _animationName, _dataField;
    int _track = Tracks::Body;
    bool _loop = true;
    float _timeScale = 1;
    void OnStateEnter(engine::animation::Animator& animator) override;
};

// The bend to the ground when the courier picks something up from the floor.
class CourierPickUpAnimation : public WorkerAnimationBehaviour {
public:
    void Setup(Worker* worker, engine::animation::SkeletonAnimation* skeleton) override;
    void OnStateEnter(engine::animation::Animator& animator) override;

private:
    const CourierAnimationData* _courierAnimationData = nullptr;
};

class WorkerMovementSetup : public Gameplay::View::WorkerMovementAnimations,
                            public IWorkerAnimationBehaviour {
public:
    static constexpr int BodyTrackIndex = Tracks::Body;
    void Setup(Worker* worker, engine::animation::SkeletonAnimation* skeleton) override;
    const WorkerAnimationData* AnimationData() const { return _animationData; }

protected:
    Worker* _worker = nullptr;
    const WorkerAnimationData* _animationData = nullptr;
};

// A courier holding anything but a large pet walks with the carrying walk.
class CourierMovementAnimations : public WorkerMovementSetup {
public:
    void Setup(Worker* worker, engine::animation::SkeletonAnimation* skeleton) override;
    std::pair<std::string, float> GetTargetAnimation(float speed) const override;

private:
    IObjectCarrier* _carrier = nullptr;
    const CourierAnimationData* _courierAnimationData = nullptr;
};

class IWorkerAnimations {
public:
    virtual ~IWorkerAnimations() = default;
    virtual void Setup(Worker* worker) = 0;
};

class WorkerAnimations : public Gameplay::View::StateMachineReplicator<WorkerState>,
                         public IWorkerAnimations {
public:
    engine::animation::SkeletonAnimation* _skeleton = nullptr;
    void Setup(Worker* worker) override;
};

class CourierAnimations : public WorkerAnimations {
public:
    Gameplay::Animations::CarrierArmsAnimator* _armsAnimator = nullptr;
    void Setup(Worker* worker) override;
};

class PlaceholderWorkerAnimations : public engine::Behaviour, public IWorkerAnimations {
public:
    void Setup(Worker*) override {}
};

// The animation data of a worker's kind: courier, receptionist or plain worker.
const WorkerAnimationData& AnimationDataOf(const Worker* worker);

// Adds "WorkerAnimationSetter", "CourierPickUpAnimation", "WorkerMovementSetup" and
// "CourierMovementAnimations" to the animator's registry (once).
void RegisterWorkerAnimationBehaviours();

}  // namespace Voredude::Gameplay::Workers::View
