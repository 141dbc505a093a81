/*
 * Gives pets of the listed breeds an aquarium on top of what the base manager makes. The base
 * class creates the pet, the template makes an aquarium where the pet stands, and the pet is
 * stored in it and remembers it as its original container. The returned spec carries the aquarium,
 * which is how destruction finds it again.
 */
#include "level/rules/pets/capital/CapitalPetManager.h"

#include <algorithm>

#include "engine/scene/GameObject.h"
#include "level/pets/Pet.h"
#include "level/rules/pets/capital/PetAquarium.h"

namespace Voredude::Gameplay::Pets::Capital {

PetSpawnSpec CapitalPetManager::CreatePetInternal(engine::Vector3 position, PetBreed* breed,
                                                  const Services::ServiceCollection& services) {
    PetSpawnSpec spec = PetManager::CreatePetInternal(position, breed, services);
    const bool inAquarium =
        std::find(_aquariumPets.begin(), _aquariumPets.end(), breed) != _aquariumPets.end();
    // An unlisted breed, an unset template or a pet that was not made gets the base result
    // unchanged.
    if (!inAquarium || !_aquariumTemplate || spec.Pet == nullptr) return spec;
    PetAquarium* aquarium = _aquariumTemplate(spec.Pet->GetGameObject().Position());
    if (aquarium == nullptr) return spec;
    aquarium->Setup(spec.Pet);
    spec.Pet->SetOriginalContainer(aquarium);
    return PetSpawnSpec{spec.Pet, aquarium};
}

void CapitalPetManager::DestroyPet(PetSpawnSpec spec) {
    PetManager::DestroyPet(spec);
    auto* aquarium = dynamic_cast<PetAquarium*>(spec.Carriable);
    if (aquarium == nullptr || aquarium->IsDestroyed()) return;
    // Dispose comes before Destroy so that the holder is told to let go while the aquarium still
    // exists.
    aquarium->Dispose();
    engine::GameObject::Destroy(&aquarium->GetGameObject());
}

bool CapitalPetManager::ShouldTeleportPetToCheckOut(Pet* pet) {
    if (!PetManager::ShouldTeleportPetToCheckOut(pet)) return false;
    auto* aquarium = dynamic_cast<PetAquarium*>(pet->OriginalContainer());
    // Teleporting is held back only while the pet is really in its aquarium's slot; once it is
    // elsewhere, the base answer stands.
    return aquarium == nullptr || aquarium->LocalContainer() == nullptr ||
           aquarium->LocalContainer()->GetPet() != pet;
}

}  // namespace Voredude::Gameplay::Pets::Capital
