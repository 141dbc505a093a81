#pragma once
// Chooses the final services of a new pet for the running level.
#include <vector>

#include "level/rules/pets/services/ServiceCollection.h"

namespace Voredude::Gameplay::Pets {

class PetBreed;

class IServiceFactory {
public:
    struct GeneratedPet {
        PetBreed* Breed = nullptr;
        std::vector<const ServiceType*> Services;
    };

    virtual ~IServiceFactory() = default;
    // Throws when the services cannot be chosen (no pet is made then).
    virtual GeneratedPet GeneratePet(PetBreed* breed, const Services::ServiceCollection& collection) = 0;
};

}  // namespace Voredude::Gameplay::Pets
