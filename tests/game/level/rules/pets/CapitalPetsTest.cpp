// Pets that come in an aquarium the client carries.
#include <gtest/gtest.h>

#include "BuildPaths.h"
#include "game/level/pets/PetTestWorld.h"
#include "level/pets/effects/Markers.h"
#include "level/pets/effects/PatienceEffects.h"
#include "level/pets/effects/Shrunk.h"
#include "level/rules/pets/capital/CapitalPetManager.h"
#include "level/rules/pets/capital/PetAquarium.h"

using namespace PetTests;
using Voredude::Gameplay::Pets::Capital::CapitalPetManager;
using Voredude::Gameplay::Pets::Capital::PetAquarium;

TEST(CapitalPets, AnAquariumBreedComesInItsAquariumWhichOnlyItsOwnerTakesAndWhichGoesWithThePet) {
    PetTestWorld world(std::filesystem::path(PETSHOP_FIXTURES_DIR) / "pet-kinds");
    auto* manager = world.Make<CapitalPetManager>("Capital");
    manager->Setup(nullptr, nullptr);
    // A breed in this list gets an aquarium as its carriable, built by the template below. Rex is
    // not in the list, so his spec's carriable is the pet itself.
    manager->SetAquariumPets({PetBreedProvider::GetBreed("Scales")});
    manager->SetAquariumTemplate([&](engine::Vector3 position) {
        auto* object = engine::GameObject::Create("Aquarium", world.engine.Scenes().ActiveScene());
        object->SetPosition(position);
        auto* aquarium = object->AddComponent<PetAquarium>();
        aquarium->SetPetShrinkPercentage(0.4f);
        return aquarium;
    });

    PetSpawnSpec plain = manager->CreatePet({}, PetBreedProvider::GetBreed("Rex"), {});
    EXPECT_EQ(plain.Carriable, plain.Pet);
    PetSpawnSpec spec = manager->CreatePet({}, PetBreedProvider::GetBreed("Scales"), {});
    auto* aquarium = dynamic_cast<PetAquarium*>(spec.Carriable);
    ASSERT_NE(aquarium, nullptr);
    Pet* pet = spec.Pet;
    EXPECT_EQ(aquarium->LocalContainer()->GetPet(), pet);
    EXPECT_TRUE(pet->HasStatusEffect<Voredude::Gameplay::InAquarium>());
    EXPECT_TRUE(pet->HasStatusEffect<Voredude::StatusEffects::Shrunk>());
    // The tick of 2 must leave this reading as it was: while a pet sits in its aquarium its
    // patience stands still.
    const float before = pet->Patience()->CurrentPatience();
    manager->Tick(2);
    EXPECT_FLOAT_EQ(pet->Patience()->CurrentPatience(), before);

    auto* owner = world.Make<TestCarrier>("Owner");
    // The TestOwner component is what tells the owner from the worker here; both are otherwise the
    // same kind of carrier.
    owner->GetGameObject().AddComponent<TestOwner>();
    auto* worker = world.Make<TestCarrier>("Worker");
    std::string block;
    EXPECT_FALSE(aquarium->CanBeTransferred(owner, block));  // not checked out yet
    EXPECT_EQ(block, "Generic");
    pet->AddStatusEffect(std::make_shared<Voredude::Gameplay::StatusEffects::CheckedOut>());
    // With CheckedOut on the pet the carrier decides: the worker is still refused, the owner is
    // let through.
    EXPECT_FALSE(aquarium->CanBeTransferred(worker, block));
    EXPECT_EQ(block, "Generic");
    EXPECT_TRUE(aquarium->CanBeTransferred(owner, block));

    owner->Store(aquarium);
    EXPECT_EQ(aquarium->Container(), owner);
    // The aquarium is in the owner's hands at this point, so destroying by spec has to take it out
    // of its container too. Otherwise the owner would go on pointing at a destroyed object.
    manager->DestroyPet(spec);
    EXPECT_EQ(owner->Object(), nullptr);
}
