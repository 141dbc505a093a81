#pragma once
// The view beside a worker: faces its walking direction, shows a progress meter and plays the
// looping work sound while it performs a task, and (for couriers) plays the grab and release
// sounds. Every subscription ends with the view, so a worker that outlives its view never calls
// into it, and a view whose worker goes away stops its sound at once.
#include <string>
#include <vector>

#include "engine/core/Signal.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Object.h"

namespace Voredude {
class ICanMove;
}
namespace Voredude::Gameplay::Workstations {
class GameplayTask;
}
namespace Voredude::Gameplay::Workstations::View {
class TaskProgressMeter;
}
namespace engine::animation {
class SkeletonAnimation;
}
namespace engine {
class GameObject;
namespace ui {
class Canvas;
}
}  // namespace engine
namespace Voredude::Navigation {
class Surface;
}
namespace Voredude::Utilities::Sorting {
class SortingOverrideGroup;
}

namespace Voredude::Gameplay {
class IInteractable;
}
namespace Voredude::Gameplay::Workers {
class Worker;
class WorkerState;
class Courier;
}  // namespace Voredude::Gameplay::Workers

namespace Voredude::Gameplay::Workers::View {

class WorkerSoundEffects;
class CourierSoundEffects;
class ConfusionFeedback;
class IWorkerAnimations;

// Progress of the task under way, over the worker's head.
class TaskProgressView : public engine::Behaviour {
public:
    // Designer field: the bar it fills.
    Workstations::View::TaskProgressMeter* _progressMeter = nullptr;

    void Show(Workstations::GameplayTask* task);
    void Hide();
    bool IsShown() const { return _currentTask != nullptr && !_isHiding; }
    float Progress() const { return _progress; }

protected:
    void Update(float) override;

private:
    Workstations::GameplayTask* _currentTask = nullptr;
    bool _isHiding = true;
    float _progress = 0;
};

class WorkerView : public engine::Behaviour {
public:
    static constexpr float FacingVelocityTolerance = 0.01f;

    // Designer fields.
    TaskProgressView* _taskView = nullptr;
    Worker* _worker = nullptr;
    engine::animation::SkeletonAnimation* _animations = nullptr;
    ConfusionFeedback* _confusionFeedback = nullptr;
    Utilities::Sorting::SortingOverrideGroup* _sorting = nullptr;
    // The animation set, set up with the worker.
    IWorkerAnimations* _animationSet = nullptr;

    // One call from a worker to its whole view (the view kind follows the worker's: courier,
    // receptionist or plain): the "worker" figure with the given skins as a child of the
    // worker's object, its animator, animation set, sorting and sounds, and, given a screen
    // canvas, the confusion popup over the worker. Follows the worker at once when it is set up.
    static WorkerView* Create(Worker* worker, const std::vector<std::string>& skins,
                              engine::ui::Canvas* popupCanvas = nullptr);

    // Follows the worker: at once when it is set up, else on its OnSetup.
    void Bind(Worker* worker);

    WorkerSoundEffects* SoundEffects() const { return _soundEffects; }
    Workers::Worker* GetWorker() const { return _worker; }
    bool FacingRight() const { return _facingRight; }
    void SetFacingDirection(bool facingRight);

protected:
    virtual void HandleWorkerSetup();
    virtual void HandlePathFinished() {}
    void Update(float deltaTime) override;
    void OnDestroy() override;

    ICanMove* Movement = nullptr;
    WorkerSoundEffects* _soundEffects = nullptr;

private:
    void HandleStateChanged(WorkerState* previous, WorkerState* current);
    void HandleConfusion(IInteractable* orderTarget, const std::string& blockType);
    void HandleSurfaceChanged(Navigation::Surface* previous, Navigation::Surface* current);
    void Stop();

    // The worker may be destroyed before this view in the same frame.
    engine::Ref<engine::Object> _workerLife;
    bool _facingRight = true;
    bool _stopped = false;
    bool _setUp = false;
    engine::ScopedConnection _setupSubscription;
    engine::ScopedConnection _stateSubscription;
    engine::ScopedConnection _pathSubscription;
    engine::ScopedConnection _surfaceSubscription;
    // The popup made by Create, on a canvas that may go first.
    engine::Ref<engine::Object> _popupLife;
};

class CourierView : public WorkerView {
public:
    // Designer field: shown while the speed booster runs.
    engine::GameObject* _speedBoosterParticles = nullptr;

protected:
    void HandleWorkerSetup() override;
    void OnDestroy() override;

private:
    Courier* _courier = nullptr;
    CourierSoundEffects* _courierSoundEffects = nullptr;
    engine::ScopedConnection _carriedSubscription, _boosterSubscription;
};

// The desk worker: the speed booster, and turned toward the queue it serves when it arrives.
class ReceptionistView : public WorkerView {
public:
    engine::GameObject* _speedBoosterParticles = nullptr;

protected:
    void HandleWorkerSetup() override;
    void HandlePathFinished() override;
    void OnDestroy() override;

private:
    engine::ScopedConnection _boosterSubscription;
    bool _receptionistSetUp = false;
};

}  // namespace Voredude::Gameplay::Workers::View
