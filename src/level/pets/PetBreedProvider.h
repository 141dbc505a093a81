#pragma once
// The registry of pet breeds and their pet templates, filled from the bundles the first time
// it is used and kept for the whole process.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "level/pets/PetTemplate.h"
#include "level/rules/pets/PetBreed.h"

namespace Voredude::Gameplay::Pets {

class PetBreedProvider {
public:
    PetBreedProvider() = delete;

    static const std::vector<std::string> BreedBundles;
    static const std::vector<std::string> TemplateBundles;

    // Every loaded breed, in name order.
    static std::vector<PetBreed*> Breeds();
    // The breed of that name, or nullptr.
    static PetBreed* GetBreed(const std::string& breedKey);
    // The template stored under the breed's name, or nullptr.
    static const PetTemplate* GetTemplate(const PetBreed* breed);

    static const std::map<std::string, std::shared_ptr<PetBreed>>& LoadedBreeds();
    static const std::map<std::string, PetTemplate>& LoadedTemplates();

    // Forgets everything; the next use loads the bundles again (tests, bundle changes).
    static void Clear();
};

// Registers the data-asset types of the pets ("PetBreed", "PetSize", "PetType",
// "PetPatienceLevel", "ServiceType"), the pet state classes, the pet class "Pet" and the
// template components of this folder. Safe to call more than once.
void RegisterPetTypes();

}  // namespace Voredude::Gameplay::Pets
