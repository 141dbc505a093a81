#pragma once
// A unit of work at a workstation, measured in effort: one unit is one second of a worker
// whose performance is 1. A station makes its tasks once and keeps them; each task is begun,
// performed every frame, and completed or interrupted many times.
#include <functional>
#include <stdexcept>
#include <string>

#include "engine/core/Signal.h"

namespace Voredude::Gameplay::Workstations {

class GameplayTask {
public:
    using Handler = std::function<void(GameplayTask*)>;

    virtual ~GameplayTask() = default;

    engine::Signal<GameplayTask*> OnBegun;
    engine::Signal<GameplayTask*> OnCompleted;
    engine::Signal<GameplayTask*> OnInterrupted;

    // The effort done so far, between 0 and the target read at Begin.
    float Progress() const { return _progress; }
    float Remaining() const { return _target - _progress; }
    // Progress over the current Duration (read anew); 1 for a task without duration.
    float ProgressRatio() const;
    bool InProgress() const { return _inProgress; }

    virtual bool CanPerform() const = 0;
    // Effort needed, in units of one second at performance 1.
    virtual float Duration() const = 0;
    // Starts from 0 with the target set to the current Duration.
    virtual void Begin();
    // Stops without completing; progress and target stay until the next Begin.
    virtual void Interrupt();
    // Adds effort, clamped to [0, target]; completes once the target is reached. Throws
    // TaskNotInitializedException when the task is not in progress.
    virtual void Perform(float effort);
    virtual void Complete();

private:
    float _target = 0.f;
    float _progress = 0.f;
    bool _inProgress = false;
};

class TaskNotInitializedException : public std::logic_error {
public:
    explicit TaskNotInitializedException(const GameplayTask* task);
    const GameplayTask* Task() const { return task_; }

private:
    const GameplayTask* task_;
};

}  // namespace Voredude::Gameplay::Workstations
