/*
 * Each handler ties one pet to one booster event, from construction until Dispose or destruction.
 * An event first passes guards that decide whether the booster can help this pet; a handler that
 * returns there neither confirms the booster nor emits its signal. Past the guards, patience is
 * restored, the pet is marked Satisfied, and the booster is confirmed before the signal goes out.
 */
#include "level/pets/effects/BoosterHandlers.h"

#include <memory>

#include "core/GameServices.h"
#include "core/IEventManager.h"
#include "economy/boosters/InGameBooster.h"
#include "level/pets/Pet.h"
#include "level/pets/effects/Markers.h"
#include "level/pets/effects/PatienceEffects.h"
#include "level/pets/effects/Satisfied.h"
#include "level/rules/pets/PetBreed.h"
#include "level/rules/pets/PetPatience.h"
#include "level/rules/pets/states/PetStates.h"

namespace Voredude::Gameplay::StatusEffects {

namespace {

// How long a pet stays satisfied after a booster.
constexpr float SatisfiedSeconds = 3.0f;

// May return null, so subscribing and unsubscribing are both skipped when there is no event
// manager.
IEventManager* Events() {
    return ServiceLocator::GameServices::GetService<IEventManager>();
}

}  // namespace

BackToTheStationHandler::BackToTheStationHandler(Pets::Pet& pet) : _pet(&pet) {
    if (auto* events = Events()) {
        events->AddEventListener<Boosters::Events::BackToTheStationBoosterEvent>(
            this, &BackToTheStationHandler::HandleBackToTheStationBooster);
    }
}

BackToTheStationHandler::~BackToTheStationHandler() {
    Dispose();
}

// A null _pet means already disposed, which lets the destructor follow an explicit Dispose without
// unsubscribing twice.
void BackToTheStationHandler::Dispose() {
    if (_pet == nullptr) return;
    if (auto* events = Events()) {
        events->RemoveEventListener<Boosters::Events::BackToTheStationBoosterEvent>(
            this, &BackToTheStationHandler::HandleBackToTheStationBooster);
    }
    _pet = nullptr;
}

void BackToTheStationHandler::HandleBackToTheStationBooster(
    Boosters::Events::BackToTheStationBoosterEvent* event) {
    // The local copy keeps the pet reachable for the steps after the signals, even if a listener
    // calls Dispose and clears _pet.
    Pets::Pet* pet = _pet;
    if (pet == nullptr || !pet->HasStatusEffect<Escaped>()) return;
    // Without a patience meter or a breed only the restoring is skipped; the pet is still brought
    // back.
    if (auto* patience = pet->Patience(); patience != nullptr && pet->Breed() != nullptr) {
        patience->Restore(pet->Breed()->PatienceLevelsRestoredAfterContained());
    }
    pet->AddStatusEffect(std::make_shared<Satisfied>(SatisfiedSeconds));
    // Escaped goes before any signal is emitted, so listeners already see a pet that is no longer
    // marked as escaped.
    pet->RemoveStatusEffect<Escaped>();
    if (event != nullptr && event->InGameBooster() != nullptr) event->InGameBooster()->Confirm();
    OnBackToStationBoosterUsed.Emit();
    // The escape is over: the owner waiting outside must hear it as it hears a catch.
    pet->OnContained.Emit(pet);
    // The old container takes the pet back only if it is still empty and is not an IObjectCarrier;
    // otherwise the pet falls through to the release below.
    IHasObject* previous = pet->PreviousContainer();
    if (previous != nullptr && previous->Object() == nullptr &&
        dynamic_cast<IObjectCarrier*>(previous) == nullptr) {
        previous->Store(pet);
    }
    // With no station to go back to (a rodent hiding in a spot, the slot taken meanwhile) the
    // escape still ends for good: the pet comes out where it is and waits to be picked up,
    // rather than running off again when its hiding time is up.
    if (pet->IsEscaping()) {
        // The pet leaves its hiding container before the state changes, so it is not Released
        // while still stored.
        if (pet->IsInContainer()) pet->LeaveContainer();
        pet->StateMachine().SetState<Pets::States::Released>();
    }
}

PetHappyHandler::PetHappyHandler(Pets::Pet& pet) : _pet(&pet) {
    if (auto* events = Events()) {
        events->AddEventListener<Boosters::Events::PetHappyBoosterEvent>(this,
                                                                         &PetHappyHandler::HandlePetHappy);
    }
}

PetHappyHandler::~PetHappyHandler() {
    Dispose();
}

void PetHappyHandler::Dispose() {
    if (_pet == nullptr) return;
    if (auto* events = Events()) {
        events->RemoveEventListener<Boosters::Events::PetHappyBoosterEvent>(this,
                                                                            &PetHappyHandler::HandlePetHappy);
    }
    _pet = nullptr;
}

void PetHappyHandler::HandlePetHappy(Boosters::Events::PetHappyBoosterEvent* event) {
    Pets::Pet* pet = _pet;
    if (pet == nullptr) return;
    // A pet that is with its owner, escaped or checked out gets nothing from this booster.
    if (pet->HasStatusEffect<WithOwner>() || pet->HasStatusEffect<Escaped>() ||
        pet->HasStatusEffect<CheckedOut>()) {
        return;
    }
    // A pet in the middle of its jump to the ground is left alone too.
    if (dynamic_cast<Pets::States::JumpingToGround*>(pet->StateMachine().State()) != nullptr) return;
    Pets::PetPatience* patience = pet->Patience();
    if (patience == nullptr) return;
    // Patience is already full only at level index 0 with ratio 1, and then the booster is not
    // spent on this pet. Index 1 with ratio 1 still goes on, since a whole level can be regained.
    if (patience->CurrentPatienceLevelIndex() == 0 && patience->Ratio() == 1) return;
    patience->RestoreAllLevels();
    pet->AddStatusEffect(std::make_shared<Satisfied>(SatisfiedSeconds));
    if (event != nullptr && event->InGameBooster() != nullptr) event->InGameBooster()->Confirm();
    OnPetHappyBoosterUsed.Emit();
}

}  // namespace Voredude::Gameplay::StatusEffects
