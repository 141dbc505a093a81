#pragma once
// The source of pet appearances: which look a new pet of a breed gets, and lookups by id.
#include <string>
#include <vector>

#include "level/rules/pets/appearances/PetAppearance.h"

namespace Voredude::Gameplay::Pets {

class PetBreed;
class PetSize;

class IPetAppearanceFactory {
public:
    virtual ~IPetAppearanceFactory() = default;
    virtual PetAppearance GenerateAppearance(const PetBreed& petBreed) = 0;
    virtual int GenerateAppearanceIndex(const PetBreed& petBreed) = 0;
    virtual bool HasUnlockedAppearance(const PetBreed& petBreed) const = 0;
    virtual std::vector<PetBreed*> GetPriorityBreeds() const = 0;
    // An empty appearance (no id) when no breed has the id.
    virtual PetAppearance GetAppearance(const std::string& appearanceId) const = 0;
    // nullptr when no breed has the id.
    virtual PetSize* GetSize(const std::string& appearanceId) const = 0;
};

}  // namespace Voredude::Gameplay::Pets
