/*
 * Keeps a part's dirty flag and its cleaning task in step: finishing the task cleans the part, and
 * a part cleaned by other means finishes a task in progress at its next Perform. Effort enters
 * through Perform, leads to Complete, and from there to SetDirty and the completion signal.
 */
#include "level/workstations/CleanableBase.h"

#include "core/GameServices.h"
#include "core/IEventManager.h"
#include "level/rules/events/InteractionEvents.h"

namespace Voredude::Gameplay::Workstations {

CleanableBase::~CleanableBase() = default;

void CleanableBase::GetAllTasks(std::vector<GameplayTask*>& tasks) {
    if (_cleaningTask) tasks.push_back(_cleaningTask.get());
}

// An existing task is updated in place, so pointers handed out by GetAllTasks stay valid; a task
// in progress keeps the target read at its Begin.
void CleanableBase::SetCleaningDuration(float cleaningDuration) {
    if (_cleaningTask) {
        _cleaningTask->SetDuration(cleaningDuration);
    } else {
        _cleaningTask = GetNewCleaningTask(cleaningDuration);
    }
}

void CleanableBase::SetDirty(bool isDirty) {
    if (isDirty == _isDirty) return;
    _isDirty = isDirty;
    _onDirtyChanged.Emit(isDirty);
}

bool CleaningTaskBase::CanPerform() const {
    return _cleanable->IsDirty() && _cleanable->CanClean();
}

void CleaningTaskBase::Perform(float effort) {
    if (_cleanable->IsDirty()) {
        GameplayTask::Perform(effort);
    } else if (InProgress()) {
        Complete();
    } else {
        GameplayTask::Perform(effort);  // not begun: the misuse is reported as for any task
    }
}

void CleaningTaskBase::Complete() {
    // Cleaned before the base raises OnCompleted, so that its listeners find the part clean.
    if (_cleanable->IsDirty()) _cleanable->SetDirty(false);
    GameplayTask::Complete();
}

void CleaningTask::Complete() {
    CleaningTaskBase::Complete();
    if (auto* bus = ServiceLocator::GameServices::GetService<IEventManager>()) {
        bus->DispatchEvent<Events::CleaningTaskCompletedEvent>();
    }
}

}  // namespace Voredude::Gameplay::Workstations
