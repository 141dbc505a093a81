/*
 * Keeps the list of the level's live pets and takes each from creation to destruction. CreatePet
 * wraps CreatePetInternal, and a pet joins the list and is announced only once it is completely
 * set up; DestroyPet takes it off the list before anything else. Ticking and the move to check-out
 * walk a copy, because pet code may change the list meanwhile. Both factories are optional:
 * without them a pet wants the services as listed and gets its breed's first appearance.
 */
#include "level/rules/pets/PetManager.h"

#include <algorithm>
#include <memory>
#include <stdexcept>

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "level/carrying/IObjectContainer.h"
#include "level/pets/Pet.h"
#include "level/pets/PetBreedProvider.h"
#include "level/pets/effects/PatienceEffects.h"
#include "level/rules/pets/PetBreed.h"
#include "level/rules/pets/appearances/IPetAppearanceFactory.h"

namespace Voredude::Gameplay::Pets {

using StatusEffects::CheckedOut;
using StatusEffects::PatienceDrainingFrozen;
using StatusEffects::WithOwner;

void PetManager::Setup(IServiceFactory* serviceFactory, IPetAppearanceFactory* appearanceFactory) {
    _serviceFactory = serviceFactory;
    _appearanceFactory = appearanceFactory;
}

void PetManager::Tick(float deltaTime) {
    // A pet destroyed during the tick leaves the list; the copy keeps the walk valid.
    const std::vector<PetSpawnSpec> specs = _petSpecs;
    for (const PetSpawnSpec& spec : specs) {
        // With pets A, B and C, if A's tick destroys B, then B is skipped and C still ticks. A pet
        // created during the walk is first ticked in the next one.
        if (std::find(_petSpecs.begin(), _petSpecs.end(), spec) == _petSpecs.end()) continue;
        spec.Pet->Tick(deltaTime);
    }
}

PetSpawnSpec PetManager::CreatePet(engine::Vector3 position, PetBreed* breed,
                                   const Services::ServiceCollection& services) {
    PetSpawnSpec spec;
    try {
        spec = CreatePetInternal(position, breed, services);
    } catch (const std::exception& error) {
        // The caller loses only this client; the log says which services could not be met.
        engine::Log::Error("No pet made for breed '" +
                           (breed != nullptr ? breed->BreedName() : std::string("NULL")) +
                           "': " + error.what());
        // Passing the error on also skips the lines below, so a failed pet is neither listed nor
        // announced.
        throw;
    }
    // Listed before the signal, so a listener that calls GetPets already finds the new pet.
    _petSpecs.push_back(spec);
    _onPetCreated.Emit(spec.Pet);
    return spec;
}

PetSpawnSpec PetManager::CreatePetInternal(engine::Vector3 position, PetBreed* breed,
                                           const Services::ServiceCollection& services) {
    if (breed == nullptr) throw std::invalid_argument("A pet cannot be created without a breed");
    IServiceFactory::GeneratedPet generated;
    if (_serviceFactory != nullptr) {
        generated = _serviceFactory->GeneratePet(breed, services);
    } else {
        // Without the level's service choice the pet wants the services as listed.
        generated = {breed, services.Services()};
    }
    // The service choice may return a different breed; null keeps the requested one. Appearance,
    // template and the pet itself must all use this result, or they would not match.
    PetBreed* finalBreed = generated.Breed != nullptr ? generated.Breed : breed;

    PetAppearance appearance = _appearanceFactory != nullptr
                                   ? _appearanceFactory->GenerateAppearance(*finalBreed)
                                   : finalBreed->GetPetAppearance(0);

    const PetTemplate* petTemplate = PetBreedProvider::GetTemplate(finalBreed);
    // Checked before anything is instantiated, so this failure leaves no object behind in the
    // scene.
    if (petTemplate == nullptr) {
        throw std::runtime_error("No pet template for breed '" + finalBreed->BreedName() + "'");
    }
    Pet* pet = petTemplate->Instantiate(position);
    pet->SetBreed(finalBreed);
    try {
        pet->Setup(generated.Services, appearance);
    } catch (...) {
        // The object already exists but is not in the list, so DestroyPet would ignore it; it has
        // to be removed here before the error goes on.
        engine::GameObject::Destroy(&pet->GetGameObject());
        throw;
    }
    // Pets made while patience is switched off start frozen, as they were not there to be frozen
    // at the switch.
    if (!_isPatienceEnabled) pet->AddStatusEffect(std::make_shared<PatienceDrainingFrozen>());
    return PetSpawnSpec{pet, pet};
}

void PetManager::DestroyPet(PetSpawnSpec spec) {
    auto found = std::find(_petSpecs.begin(), _petSpecs.end(), spec);
    // A second call for the same pet ends here, so it is disposed and announced only once.
    if (found == _petSpecs.end() || spec.Pet == nullptr) return;
    // Taken off the list first, so a nested DestroyPet from Dispose or a listener returns early.
    // The object goes last because listeners still receive the pet.
    _petSpecs.erase(found);
    spec.Pet->Dispose();
    _onPetDestroyed.Emit(spec.Pet);
    engine::GameObject::Destroy(&spec.Pet->GetGameObject());
}

// False for an empty list. While this is true, the objective manager makes no second-chance offer.
bool PetManager::HasPetEscaping() {
    return std::any_of(_petSpecs.begin(), _petSpecs.end(), [](const PetSpawnSpec& spec) {
        return spec.Pet != nullptr && spec.Pet->IsEscaping();
    });
}

// Appends to the result without clearing it, so callers that reuse a vector must empty it
// themselves.
void PetManager::GetPets(std::vector<Pet*>& result) const {
    for (const PetSpawnSpec& spec : _petSpecs) result.push_back(spec.Pet);
}

void PetManager::TeleportAllPetsToCheckOut() {
    const std::vector<PetSpawnSpec> specs = _petSpecs;
    for (const PetSpawnSpec& spec : specs) {
        PetBreed* breed = spec.Pet != nullptr ? spec.Pet->Breed() : nullptr;
        IPetPickUp* point = nullptr;
        if (breed != nullptr) {
            for (IPetPickUp* candidate : _pickUpPoints) {
                // The first matching station in list order wins, so with two of the same class
                // every pet of the breed goes to the earlier one.
                if (candidate != nullptr && breed->DesiredPickUp().IsClassOf(*candidate)) {
                    point = candidate;
                    break;
                }
            }
        }
        if (point == nullptr) {
            engine::Log::Error("Pet checkout station could not be found!");
            // A pet without a station stays where it is, and the rest are still moved.
            continue;
        }
        TeleportPetToCheckOut(spec, point);
    }
}

void PetManager::TeleportPetToCheckOut(const PetSpawnSpec& spec, IPetPickUp* pickUp) {
    Pet* pet = spec.Pet;
    if (pet == nullptr || !ShouldTeleportPetToCheckOut(pet)) return;
    // The pet leaves its present container before either route puts it in another.
    pet->LeaveContainer();
    if (!pet->HasContainerAssociated()) {
        // A pet with no container of its own goes to the station's clean-up container, if there is
        // one, and does not get the CheckedOut effect here.
        if (IObjectContainer* cleanUp = pickUp->CleanUpContainer()) cleanUp->Store(pet);
        return;
    }
    pet->TeleportToOriginalContainer();
    pet->AddStatusEffect(std::make_shared<CheckedOut>());
}

// Pets already with their owner or on their way back are left alone.
bool PetManager::ShouldTeleportPetToCheckOut(Pet* pet) {
    return !pet->HasStatusEffect<WithOwner>() && !pet->IsReturning();
}

// Compares the exact name, case included. The first match wins, null entries are skipped, and an
// unknown key gives null.
PetBreed* PetExtensions::GetBreed(const std::vector<PetBreed*>& breeds, const std::string& breedKey) {
    for (PetBreed* breed : breeds) {
        if (breed != nullptr && breed->BreedName() == breedKey) return breed;
    }
    return nullptr;
}

}  // namespace Voredude::Gameplay::Pets
