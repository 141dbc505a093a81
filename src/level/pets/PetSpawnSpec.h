#pragma once
// A new pet and what its client carries it in: the pet itself or its carriable container.
namespace Voredude::Gameplay {
class ICarriableObject;
}

namespace Voredude::Gameplay::Pets {

class Pet;

struct PetSpawnSpec {
    Pets::Pet* Pet = nullptr;
    ICarriableObject* Carriable = nullptr;

    bool operator==(const PetSpawnSpec&) const = default;
};

}  // namespace Voredude::Gameplay::Pets
