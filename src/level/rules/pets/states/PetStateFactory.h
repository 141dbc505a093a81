#pragma once
// Builds a pet's states from the state classes of its type, in the listed order. A class
// name that resolves to no registered state is logged ("Null state @ ...") and skipped.
#include <memory>
#include <vector>

#include "engine/core/TypeRegistry.h"
#include "level/rules/pets/states/PetState.h"

namespace Voredude::Gameplay::Pets::States {

class PetStateFactory {
public:
    static std::vector<std::unique_ptr<PetState>> CreateStates(Pet& pet);
};

// Registers the pet state classes of the level under their class names (constructor: the pet).
void RegisterPetStateTypes(engine::TypeRegistry& registry);

}  // namespace Voredude::Gameplay::Pets::States
