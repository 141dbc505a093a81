#pragma once
// The tasks of the treatment stations, each done on the pet in the station's container.
#include "level/workstations/PetTask.h"

namespace Voredude::Gameplay::Workstations {

// Each adds its marker to the pet before the completion event; none can be done twice.
class GroomingTask final : public PetTask {
public:
    using PetTask::PetTask;
    void Complete() override;

protected:
    bool CanPerformPetTask() const override;
};

class ShowerTask final : public PetTask {
public:
    using PetTask::PetTask;
    void Complete() override;

protected:
    bool CanPerformPetTask() const override;
};

class EmbellishTask final : public PetTask {
public:
    using PetTask::PetTask;
    void Complete() override;

protected:
    bool CanPerformPetTask() const override;
};

class TreatingTask final : public PetTask {
public:
    using PetTask::PetTask;
    void Complete() override;

protected:
    bool CanPerformPetTask() const override;
};

// Marks the pet as in surgery; the recuperation table heals it afterwards. Plays no sound.
class SurgeryTask final : public PetTask {
public:
    SurgeryTask(float baseDuration, IPetContainer* petSlot);
    void Begin() override;

protected:
    bool CanPerformPetTask() const override;
};

// On completion (after the completion event) the pet loses Recovering and InSurgery and is
// Healed.
class RecuperationTask final : public PetTask {
public:
    using PetTask::PetTask;
    void Begin() override;
    void Complete() override;

protected:
    bool CanPerformPetTask() const override { return true; }
};

}  // namespace Voredude::Gameplay::Workstations
