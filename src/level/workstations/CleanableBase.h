#pragma once
// The cleanable part of a station's object and its cleaning task. The five kinds differ only
// in the class of the task they make, so worker data can allow each kind of cleaning apart.
#include <memory>
#include <vector>

#include "engine/scene/Behaviour.h"
#include "level/workstations/GameplayTask.h"
#include "level/workstations/ICleanable.h"
#include "level/workstations/IHasTasks.h"

namespace Voredude::Gameplay::Workstations {

class CleaningTaskBase;

class CleanableBase : public engine::Behaviour, public IHasTasks, public ICleanable {
public:
    ~CleanableBase() override;

    // Appends the cleaning task; the owner gives a cleaning duration before asking.
    void GetAllTasks(std::vector<GameplayTask*>& tasks) override;
    engine::Signal<bool>& OnDirtyChanged() override { return _onDirtyChanged; }
    bool IsDirty() const override { return _isDirty; }
    // Sets the task's duration, making the task on the first call.
    void SetCleaningDuration(float cleaningDuration) override;
    // Raises OnDirtyChanged only when the value changes.
    void SetDirty(bool isDirty) override;
    void SetCanClean(bool canClean) override { _canClean = canClean; }
    bool CanClean() const { return _canClean; }
    // The cleaning task, or nullptr before the first SetCleaningDuration.
    CleaningTaskBase* CleaningTask() const { return _cleaningTask.get(); }

protected:
    virtual std::unique_ptr<CleaningTaskBase> GetNewCleaningTask(float cleaningDuration) = 0;

private:
    engine::Signal<bool> _onDirtyChanged;
    std::unique_ptr<CleaningTaskBase> _cleaningTask;
    bool _isDirty = false;
    bool _canClean = true;
};

class CleaningTaskBase : public GameplayTask {
public:
    CleaningTaskBase(float duration, CleanableBase* cleanable) : _cleanable(cleanable), _duration(duration) {}

    // The part is dirty and may be cleaned now.
    bool CanPerform() const override;
    float Duration() const override { return _duration; }
    void SetDuration(float duration) { _duration = duration; }
    // A part cleaned meanwhile in another way completes the task at once.
    void Perform(float effort) override;
    // Cleans the part (raising OnDirtyChanged(false) when it was dirty), then completes.
    void Complete() override;

protected:
    CleanableBase* _cleanable;
    float _duration;
};

// Completing it also dispatches CleaningTaskCompletedEvent, after the completion event.
class CleaningTask final : public CleaningTaskBase {
public:
    using CleaningTaskBase::CleaningTaskBase;
    void Complete() override;
};
class EstheticsCleaningTask final : public CleaningTaskBase {
public:
    using CleaningTaskBase::CleaningTaskBase;
};
class GroomingCleaningTask final : public CleaningTaskBase {
public:
    using CleaningTaskBase::CleaningTaskBase;
};
class ShowerCleaningTask final : public CleaningTaskBase {
public:
    using CleaningTaskBase::CleaningTaskBase;
};
class SterilizingTask final : public CleaningTaskBase {
public:
    using CleaningTaskBase::CleaningTaskBase;
};

template <typename TTask>
class CleanableOf : public CleanableBase {
protected:
    std::unique_ptr<CleaningTaskBase> GetNewCleaningTask(float cleaningDuration) override {
        return std::make_unique<TTask>(cleaningDuration, this);
    }
};

class Cleanable final : public CleanableOf<CleaningTask> {};
class CleanableEsthetics final : public CleanableOf<EstheticsCleaningTask> {};
class CleanableGrooming final : public CleanableOf<GroomingCleaningTask> {};
class CleanableShower final : public CleanableOf<ShowerCleaningTask> {};
class Sterilizable final : public CleanableOf<SterilizingTask> {};

}  // namespace Voredude::Gameplay::Workstations
