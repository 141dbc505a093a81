#pragma once
// The pet manager of a shop where some breeds arrive in an aquarium the client carries.
#include <functional>
#include <vector>

#include "level/rules/pets/PetManager.h"

namespace Voredude::Gameplay::Pets::Capital {

class PetAquarium;

class CapitalPetManager : public PetManager {
public:
    // Makes one aquarium object at a position (the scene's aquarium template).
    using AquariumTemplate = std::function<PetAquarium*(engine::Vector3 position)>;

    // Scene data.
    void SetAquariumPets(std::vector<PetBreed*> breeds) { _aquariumPets = std::move(breeds); }
    void SetAquariumTemplate(AquariumTemplate aquariumTemplate) {
        _aquariumTemplate = std::move(aquariumTemplate);
    }

    // The plain destruction; an aquarium that still exists goes too (out of whoever holds it).
    void DestroyPet(PetSpawnSpec spec) override;

protected:
    PetSpawnSpec CreatePetInternal(engine::Vector3 position, PetBreed* breed,
                                   const Services::ServiceCollection& services) override;
    // A pet inside its aquarium stays there.
    bool ShouldTeleportPetToCheckOut(Pet* pet) override;

private:
    std::vector<PetBreed*> _aquariumPets;
    AquariumTemplate _aquariumTemplate;
};

}  // namespace Voredude::Gameplay::Pets::Capital
