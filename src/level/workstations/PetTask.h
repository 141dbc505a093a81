#pragma once
// A task done on the pet lying in a station's pet container. It takes the pet's size effort
// multiplier times the station's base duration, keeps the pet busy while in progress, and
// plays the task-finished sound on completion.
#include "level/workstations/GameplayTask.h"
#include "level/workstations/WorkstationTypes.h"

namespace Voredude::Gameplay::Workstations {

class PetTask : public GameplayTask {
public:
    PetTask(float baseDuration, IPetContainer* petSlot) : _petSlot(petSlot), _baseDuration(baseDuration) {}

    // The pet in the station's container, or nullptr.
    Pet* GetPet() const { return _petSlot ? _petSlot->GetPet() : nullptr; }
    float BaseDuration() const { return _baseDuration; }
    void SetBaseDuration(float baseDuration) { _baseDuration = baseDuration; }

    bool CanPerform() const override;
    float Duration() const override;
    void Begin() override;
    void Complete() override;

protected:
    virtual bool CanPerformPetTask() const = 0;

    IPetContainer* _petSlot;
    float _baseDuration;
    bool _playSoundOnComplete = true;
};

}  // namespace Voredude::Gameplay::Workstations
