#pragma once

namespace Voredude::Gameplay::Pets {

class PetBreed;

// Anything that belongs to a pet breed.
class IHasBreed {
public:
    virtual ~IHasBreed() = default;
    virtual PetBreed* Breed() const = 0;
};

}  // namespace Voredude::Gameplay::Pets
