#pragma once
// Where the client manager gets its clients' pets from and gives them back.
#include "engine/core/Math.h"
#include "engine/core/Signal.h"
#include "level/pets/PetSpawnSpec.h"
#include "level/rules/pets/services/ServiceCollection.h"

namespace Voredude::Gameplay::Pets {

class PetBreed;

class IPetFactory {
public:
    virtual ~IPetFactory() = default;
    // After a pet was created / before its object is destroyed.
    virtual engine::Signal<Pet*>& OnPetCreated() = 0;
    virtual engine::Signal<Pet*>& OnPetDestroyed() = 0;
    // A new pet of the breed at the scene position, wanting (a level's choice of) the services.
    virtual PetSpawnSpec CreatePet(engine::Vector3 position, PetBreed* breed,
                                   const Services::ServiceCollection& services) = 0;
    virtual void DestroyPet(PetSpawnSpec spec) = 0;
};

// What the objective manager asks of the level's pets.
class IPetProvider {
public:
    virtual ~IPetProvider() = default;
    // Any live pet is escaping (hiding included).
    virtual bool HasPetEscaping() = 0;
};

}  // namespace Voredude::Gameplay::Pets
