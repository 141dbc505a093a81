/*
 * Counts effort towards a target fixed at Begin and raises a signal at each begin, interruption
 * and completion. Perform ends in the virtual Complete, where derived tasks add their own effects.
 */
#include "level/workstations/GameplayTask.h"

#include <algorithm>

#include "core/TypeName.h"

namespace Voredude::Gameplay::Workstations {

float GameplayTask::ProgressRatio() const {
    const float duration = Duration();
    // A task without duration is done the moment it is begun; never divide by it.
    if (!(duration > 0.f)) return 1.f;
    return _progress / duration;
}

void GameplayTask::Begin() {
    _inProgress = true;
    _target = Duration();
    _progress = 0.f;
    OnBegun.Emit(this);
}

void GameplayTask::Interrupt() {
    _inProgress = false;
    OnInterrupted.Emit(this);
}

void GameplayTask::Perform(float effort) {
    if (!_inProgress) throw TaskNotInitializedException(this);
    // With target 2 and progress 1.5, an effort of 1 gives 2 and completes. A target of 0 or less
    // holds progress at 0 and completes on the first Perform, not in Begin.
    _progress = std::clamp(_progress + effort, 0.f, std::max(_target, 0.f));
    if (_progress >= _target) Complete();
}

void GameplayTask::Complete() {
    // Cleared before the signal, so a listener may begin the task again.
    _inProgress = false;
    OnCompleted.Emit(this);
}

TaskNotInitializedException::TaskNotInitializedException(const GameplayTask* task)
    : std::logic_error("Tried to perform task '" + TypeNameOf(*task) + "' without beginning it first"),
      task_(task) {}

}  // namespace Voredude::Gameplay::Workstations
