#pragma once
// The view of a station that services pets: the service effect while a task runs, the
// sparkles of a station cleaned again, the two station boosters, and the task handlers the
// per-station views attach to their stations' tasks. Also the fading meter of a running task.
#include <functional>
#include <vector>

#include "engine/scene/Behaviour.h"
#include "ui/level/views/workstations/WorkstationView.h"

namespace engine {
class SpriteRenderer;
}
namespace Voredude::View {
class Fader;
}
namespace Voredude::Gameplay::Stations {
class PetServiceStation;
}
namespace Voredude::Gameplay::Workstations {
class GameplayTask;
class ICleanable;
}  // namespace Voredude::Gameplay::Workstations

namespace Voredude::Gameplay::Workstations::View {

class EmojiParticles;

// A bar over a station: shown and hidden through its fader (or by switching its object), its
// fill sprite stretched from the left by the progress.
class TaskProgressMeter : public engine::Behaviour {
public:
    // Designer fields.
    ::Voredude::View::Fader* _fader = nullptr;
    engine::SpriteRenderer* _fill = nullptr;
    float _fillWidth = 1.f;  // world units at progress 1

    void Show();
    void Hide();
    void SetProgress(float progress);
    float FillAmount() const { return _fillAmount; }
    bool IsShown() const { return _shown; }

private:
    float _fillAmount = 0;
    bool _shown = false;
};

class ServiceWorkstationView : public WorkstationView {
public:
    ServiceWorkstationView();

    // Designer fields (each optional here; a missing one is skipped).
    EmojiParticles* _workstationServiceParticle = nullptr;
    EmojiParticles* _cleanStationBoosterParticles = nullptr;
    EmojiParticles* _workstationMaintenanceBoosterParticles = nullptr;
    EmojiParticles* _cleanedParticles = nullptr;
    EmojiParticles* _serviceFinishedParticles = nullptr;
    int _cleanStationBoosterAnimationMs;

    EmojiParticles* WorkstationServiceParticle() const { return _workstationServiceParticle; }
    void SetWorkstationServiceParticle(EmojiParticles* particles) { _workstationServiceParticle = particles; }
    EmojiParticles* CleanStationBoosterParticles() const { return _cleanStationBoosterParticles; }
    EmojiParticles* WorkstationMaintenanceBoosterParticles() const {
        return _workstationMaintenanceBoosterParticles;
    }
    Stations::PetServiceStation* PetServiceStation() const { return _petPetServiceStation; }
    void SetPetServiceStation(Stations::PetServiceStation* station) { _petPetServiceStation = station; }
    bool IsMaintenanceBoosterActive() const { return isMaintenanceBoosterActive; }

    void Setup() override;
    void Dispose() override;
    virtual void HandleStopped();
    virtual void HandleTaskBegun(GameplayTask* task);
    virtual void HandleTaskEnded(GameplayTask* task);
    virtual void HandleTaskInterrupted(GameplayTask* task);

    std::vector<GameplayTask*> TaskList;
    bool playVFXOnTaskFinished = true;

protected:
    // Attaches the handlers given (an empty one is left out) to every task of TaskList that
    // is a TTask (subclasses too). A handler runs only while the view and its station live.
    template <typename TTask>
    void HookTasks(TaskHandler begun, TaskHandler ended, TaskHandler interrupted) {
        for (auto* task : TaskList)
            if (dynamic_cast<TTask*>(task) != nullptr) HookTask(task, begun, ended, interrupted);
    }
    // The station's own tasks into TaskList.
    void FillTaskList();
    void StopView() override;

    bool isMaintenanceBoosterActive = false;

private:
    void HandleDirtyChanged(bool isDirty);
    void HandleCleanStationBooster();
    void HandleMaintenanceBooster();

    ICleanable* _cleanable = nullptr;
    Stations::PetServiceStation* _petPetServiceStation = nullptr;
};

}  // namespace Voredude::Gameplay::Workstations::View
