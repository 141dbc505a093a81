/*
 * Gates, times and brackets the work done on a pet, asking the container for its pet anew on each
 * call. Begin and Complete switch that pet's busy flag before handing over to GameplayTask, so
 * code run by the base class already sees the new state.
 */
#include "level/workstations/PetTask.h"

#include "core/GameServices.h"
#include "engine/core/Task.h"
#include "ui/framework/audio/IPetShopAudioService.h"
#include "ui/framework/audio/SoundGroupIDs.h"
#include "ui/framework/audio/SoundNames.h"

namespace Voredude::Gameplay::Workstations {

bool PetTask::CanPerform() const {
    Pet* pet = GetPet();
    return pet && pet->CanPerformTasksOn() && CanPerformPetTask();
}

float PetTask::Duration() const {
    const Pet* pet = GetPet();
    // A missing pet or size counts as multiplier 1, so the base duration stands. With a base of
    // 10, a multiplier of 1.5 gives 15.
    const PetSize* size = pet ? pet->Size() : nullptr;
    return (size ? size->EffortMultiplier() : 1.f) * _baseDuration;
}

void PetTask::Begin() {
    if (Pet* pet = GetPet()) pet->SetBusy(true);
    GameplayTask::Begin();
}

void PetTask::Complete() {
    if (Pet* pet = GetPet()) pet->SetBusy(false);
    if (_playSoundOnComplete) {
        // The sound is decoration: without an audio service the task still completes.
        if (auto* audio = ServiceLocator::GameServices::GetService<Audio::IPetShopAudioService>()) {
            ZizivodiVuruv::SoundPlayerProperties properties;
            properties.Additively = true;
            audio
                ->PlayAudio(ZizivodiVuruv::SoundNames::TASK_FINISHED, properties,
                            ZizivodiVuruv::SoundGroupIDs::EFFECTS)
                .Forget();
        }
    }
    GameplayTask::Complete();
}

}  // namespace Voredude::Gameplay::Workstations
