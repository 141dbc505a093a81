/*
 * Creates a pet's state objects by class name from the global type registry, and registers the
 * level's state classes under those names. RegisterPetStateTypes has to have run on the global
 * registry before CreateStates, since a name not yet registered gives no state. The caller owns
 * the returned states, but each keeps a reference to the pet, which must outlive them.
 */
#include "level/rules/pets/states/PetStateFactory.h"

#include <string>

#include "engine/core/Log.h"
#include "level/pets/Pet.h"
#include "level/rules/pets/PetBreed.h"
#include "level/rules/pets/PetType.h"
#include "level/rules/pets/states/PetStates.h"

namespace Voredude::Gameplay::Pets::States {

std::vector<std::unique_ptr<PetState>> PetStateFactory::CreateStates(Pet& pet) {
    std::vector<std::unique_ptr<PetState>> states;
    PetBreed* breed = pet.Breed();
    // The pet needs its breed before this call; a missing breed or type gives an empty list
    // without a log entry.
    PetType* type = breed != nullptr ? breed->Type() : nullptr;
    if (type == nullptr) return states;
    const auto& references = type->States();
    states.reserve(references.size());
    for (size_t index = 0; index < references.size(); ++index) {
        std::unique_ptr<PetState> state =
            engine::TypeRegistry::Global().Create<PetState, Pet&>(references[index].Name(), pet);
        if (state == nullptr) {
            engine::Log::Error("Null state @ " + std::to_string(index) + " for '" +
                               pet.GetGameObject().Name() + "' of breed '" +
                               (breed != nullptr ? breed->BreedName() : std::string("NULL")) + "'");
            // Skipping closes the gap: if the second of three names fails, the third state ends up
            // at index 1. The logged index refers to the type's list, not to the result.
            continue;
        }
        states.push_back(std::move(state));
    }
    return states;
}

// The base class and constructor argument given here must match those CreateStates asks for. A new
// state class needs an entry before a pet type can list it.
void RegisterPetStateTypes(engine::TypeRegistry& registry) {
    registry.Register<Waiting, PetState, Pet&>("Waiting");
    registry.Register<Busy, PetState, Pet&>("Busy");
    registry.Register<Carried, PetState, Pet&>("Carried");
    registry.Register<Released, PetState, Pet&>("Released");
    registry.Register<JumpingToGround, PetState, Pet&>("JumpingToGround");
    registry.Register<ReturningToOwner, PetState, Pet&>("ReturningToOwner");
    registry.Register<OccupyingStation, PetState, Pet&>("OccupyingStation");
    registry.Register<BirdReleased, PetState, Pet&>("BirdReleased");
    registry.Register<Escaping, PetState, Pet&>("Escaping");
    registry.Register<CatEscaping, PetState, Pet&>("CatEscaping");
    registry.Register<ReptileEscaping, PetState, Pet&>("ReptileEscaping");
    registry.Register<BirdEscaping, PetState, Pet&>("BirdEscaping");
    registry.Register<DogEscaping, PetState, Pet&>("DogEscaping");
    registry.Register<RodentEscaping, PetState, Pet&>("RodentEscaping");
    registry.Register<Hiding, PetState, Pet&>("Hiding");
}

}  // namespace Voredude::Gameplay::Pets::States
