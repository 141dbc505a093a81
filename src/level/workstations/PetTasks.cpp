/*
 * Ties the treatment tasks to status effects on the pet: a task's marker both records the work and
 * blocks repeating it. Surgery spans two tasks, since SurgeryTask marks the pet at its start and
 * RecuperationTask clears that marker and heals at its end.
 */
#include "level/workstations/PetTasks.h"

#include <memory>

#include "core/StatusEffectsComponent.h"

namespace Voredude::Gameplay::Workstations {

namespace {

template <typename TEffect>
bool Has(const Pet* pet) {
    // A missing pet counts as not having the effect; PetTask::CanPerform has already turned that
    // case down before asking.
    return pet && const_cast<Pet*>(pet)->StatusEffects().HasEffect<TEffect>();
}

template <typename TEffect>
void Add(Pet* pet) {
    if (pet) pet->StatusEffects().Add(std::make_shared<TEffect>());
}

}  // namespace

bool GroomingTask::CanPerformPetTask() const {
    return !Has<Groomed>(GetPet());
}
void GroomingTask::Complete() {
    Add<Groomed>(GetPet());
    PetTask::Complete();
}

bool ShowerTask::CanPerformPetTask() const {
    return !Has<Showered>(GetPet());
}
void ShowerTask::Complete() {
    Add<Showered>(GetPet());
    PetTask::Complete();
}

bool EmbellishTask::CanPerformPetTask() const {
    return !Has<Embellished>(GetPet());
}
void EmbellishTask::Complete() {
    Add<Embellished>(GetPet());
    PetTask::Complete();
}

bool TreatingTask::CanPerformPetTask() const {
    return !Has<Treated>(GetPet());
}
void TreatingTask::Complete() {
    Add<Treated>(GetPet());
    PetTask::Complete();
}

SurgeryTask::SurgeryTask(float baseDuration, IPetContainer* petSlot) : PetTask(baseDuration, petSlot) {
    _playSoundOnComplete = false;
}

bool SurgeryTask::CanPerformPetTask() const {
    return !Has<Healed>(GetPet());
}
void SurgeryTask::Begin() {
    PetTask::Begin();
    // No Complete here removes this marker, so it outlasts the surgery until
    // RecuperationTask::Complete.
    Add<InSurgery>(GetPet());
}

void RecuperationTask::Begin() {
    PetTask::Begin();
    Add<Recovering>(GetPet());
}

void RecuperationTask::Complete() {
    // Completion handlers still see the pet before it is healed.
    Pet* pet = GetPet();
    // The pointer fetched above is the one healed, whatever the container holds after this call.
    PetTask::Complete();
    if (!pet) return;
    pet->StatusEffects().Remove<Recovering>();
    pet->StatusEffects().Remove<InSurgery>();
    Add<Healed>(pet);
}

}  // namespace Voredude::Gameplay::Workstations
