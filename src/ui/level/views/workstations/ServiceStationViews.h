#pragma once
// The views of the pet service stations, each hooked to its station kind's tasks: the clinic
// and the grooming table show the service effect; the esthetics table adds its work loop; the
// shower picks the effect of the pet's breed and turns to drying at half time; the surgery
// plays its sound, then shows the recovery with a meter (the capital's surgery also draws its
// curtains while it operates).
#include <vector>

#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"
#include "ui/level/views/workstations/ServiceWorkstationView.h"
#include "ui/level/views/workstations/StationSounds.h"

namespace Voredude::Gameplay {
class SurgeryStationSoundEffects;
namespace Pets {
class PetBreed;
}
namespace Stations {
class ShowerStation;
class RecuperationTable;
}  // namespace Stations
}  // namespace Voredude::Gameplay
namespace Voredude::Gameplay::Workstations {
class ShowerTask;
}

namespace Voredude::Gameplay::Workstations::View {

class ShowerStationSoundEffects;

class ClinicView : public ServiceWorkstationView {
public:
    void Setup() override;
};

class GroomingView : public ServiceWorkstationView {
public:
    void Setup() override;
};

class EstheticsView : public ServiceWorkstationView {
public:
    EstheticsView();
    void Setup() override;
    bool IsWorkSoundPlaying() const { return _taskAudio.IsPlaying(); }

protected:
    void StopView() override;

private:
    KeptSound _taskAudio;
};

struct BreedParticles {
    const Pets::PetBreed* _breed = nullptr;
    EmojiParticles* _serviceParticles = nullptr;
};

class ShowerStationView : public ServiceWorkstationView {
public:
    // Designer fields.
    std::vector<BreedParticles> _breedServiceParticles;
    EmojiParticles* _defaultServiceParticles = nullptr;
    EmojiParticles* _dryingParticles = nullptr;

    void Setup() override;
    void Dispose() override;
    bool IsDrying() const { return _isDrying; }

protected:
    void UpdateView(float deltaTime) override;
    void StopView() override;

private:
    void HandleShowerBegun(GameplayTask* task);
    void HandleShowerEnded(GameplayTask* task);
    void HandleShowerInterrupted(GameplayTask* task);
    EmojiParticles* ParticlesFor(const Pets::PetBreed* breed) const;

    ShowerStationSoundEffects* _soundEffects = nullptr;
    Stations::ShowerStation* _showerStation = nullptr;
    ShowerTask* _showerTask = nullptr;
    bool _isDrying = false;
};

class SurgeryStationView : public ServiceWorkstationView {
public:
    // Designer fields.
    TaskProgressMeter* _taskMeter = nullptr;
    EmojiParticles* _recuperationParticles = nullptr;

    void Setup() override;
    void Dispose() override;
    virtual void HandleSurgeryTaskBegun(GameplayTask* task);
    virtual void HandleSurgeryTaskInterrupted(GameplayTask* task);
    virtual void HandleSurgeryTaskEnded(GameplayTask* task);
    // The running surgery or recovery, or none.
    GameplayTask* CurrentTask() const { return _currentTask; }
    // The surgery under way (it stays until its own end, also once the recovery is current).
    GameplayTask* RunningSurgery() const { return _surgeryTask; }

protected:
    void UpdateView(float deltaTime) override;
    void StopView() override;

private:
    void HandleRecuperationBegun(GameplayTask* task);
    void HandleRecuperationInterrupted(GameplayTask* task);
    void HandleRecuperationEnded(GameplayTask* task);

    Stations::RecuperationTable* _recuperation = nullptr;
    GameplayTask* _currentTask = nullptr;
    GameplayTask* _surgeryTask = nullptr;
    SurgeryStationSoundEffects* _soundEffects = nullptr;
};

// The curtains close over the table while a surgery runs and open again after it. They
// remember whether they are open, so a second opening (the level's stop after an interrupted
// surgery) leaves them where they rest.
class SurgeryStationCapitalView : public SurgeryStationView {
public:
    SurgeryStationCapitalView();

    // Designer fields.
    engine::GameObject* _curtainTransform = nullptr;
    engine::tween::Ease _curtainEase;
    float _animationDuration;

    void Setup() override;
    void HandleSurgeryTaskBegun(GameplayTask* task) override;
    void HandleSurgeryTaskInterrupted(GameplayTask* task) override;
    void HandleSurgeryTaskEnded(GameplayTask* task) override;
    void HandleStopped() override;
    bool CurtainsClosed() const { return _closed; }

protected:
    void StopView() override;

private:
    void MoveCurtains(bool close);

    bool _closed = false;
    bool _restTaken = false;
    float _restY = 0;
    engine::tween::Tween _curtainTween;
};

}  // namespace Voredude::Gameplay::Workstations::View
