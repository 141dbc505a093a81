/*
 * Runs the pet manager in a small test world through a pet's whole stay: creation, ticking,
 * destruction, and the final move to the check-out points. The world owns the manager, the engine
 * and the event manager, and the tests watch the result through the manager's events, its pet list
 * and the containers. Pick-up points are matched to breeds by a class name, so the fixture
 * registers those names before a test runs.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "economy/boosters/BoosterEvents.h"
#include "economy/boosters/InGameBooster.h"
#include "engine/core/Log.h"
#include "game/level/pets/PetTestWorld.h"
#include "level/pets/effects/PatienceEffects.h"
#include "level/rules/pets/states/PetStates.h"

namespace {

using namespace PetTests;
using namespace Voredude::Gameplay::StatusEffects;

class PlayPenStation : public PlayPen {};
// Also a PlayPen, so a match on the base class would wrongly accept it; the registered name has to
// decide.
class OtherPickUp : public PlayPen {};

class PetManagerTest : public ::testing::Test {
protected:
    PetManagerTest() {
        engine::TypeRegistry::Global().Register<PlayPenStation>("PlayPen");
        engine::TypeRegistry::Global().Register<OtherPickUp>("OtherPickUp");
    }
    PetTestWorld world;
};

TEST_F(PetManagerTest, CreatesTicksAndDestroysPets) {
    std::vector<std::string> said;
    world.manager->OnPetCreated().Connect(
        [&](Pet* p) { said.push_back("created " + p->Breed()->BreedName()); });
    world.manager->OnPetDestroyed().Connect(
        [&](Pet* p) { said.push_back("destroyed " + p->Breed()->BreedName()); });

    PetSpawnSpec spec = world.manager->CreatePet({2, 3, 0}, PetBreedProvider::GetBreed("Tabby"), {});
    ASSERT_NE(spec.Pet, nullptr);
    EXPECT_EQ(spec.Carriable, spec.Pet);
    EXPECT_FLOAT_EQ(spec.Pet->GetGameObject().Position().x, 2);
    EXPECT_EQ(spec.Pet->Appearance().Id, "tabby_orange");  // the breed's fallback look
    EXPECT_FALSE(spec.Pet->HasStatusEffect<PatienceDrainingFrozen>());
    EXPECT_FALSE(world.manager->HasPetEscaping());

    world.manager->SetPatienceEnabled(false);
    Pet* frozen = world.Create("Bulky");
    // Draining is switched on by hand, so that the frozen effect is the one thing left to keep the
    // meter full.
    frozen->Patience()->SetDraining(true);
    world.Run(*frozen, 5);
    EXPECT_TRUE(frozen->HasStatusEffect<PatienceDrainingFrozen>());
    EXPECT_TRUE(frozen->Patience()->IsPatienceFull());

    // A waiting pet drains: through the 5 s above and 2 s more.
    world.Run(*spec.Pet, 2);
    EXPECT_NEAR(spec.Pet->Patience()->CurrentPatience(), 3, 1e-4);

    std::vector<Pet*> pets;
    world.manager->GetPets(pets);
    EXPECT_EQ(pets, (std::vector<Pet*>{spec.Pet, frozen}));
    world.manager->DestroyPet(spec);
    pets.clear();
    world.manager->GetPets(pets);
    EXPECT_EQ(pets, (std::vector<Pet*>{frozen}));
    // The events come in the order of the calls, and the pet that is still alive has no destroyed
    // entry.
    EXPECT_EQ(said, (std::vector<std::string>{"created Tabby", "created Bulky", "destroyed Tabby"}));

    // A booster after the pet is gone reaches nobody.
    world.engine.RunFrames(1);
    Voredude::Boosters::PetHappyBooster booster;
    world.events.DispatchEvent(Voredude::Boosters::Events::PetHappyBoosterEvent(&booster));
    EXPECT_EQ(booster.ConfirmationCount(), 0);
}

TEST_F(PetManagerTest, SendsPetsToTheirCheckOutPointAtTheEnd) {
    auto* cleanUp = world.Make<TestContainer>("CleanUp");
    PlayPenStation pen;
    pen.container = cleanUp;
    OtherPickUp other;
    // The wrong point comes first and has no container set, so taking the first entry would not
    // pass.
    world.manager->SetPickUpPoints({&other, &pen});

    Pet* tabby = world.Create("Tabby");
    Pet* withOwner = world.Create("Tabby");
    Pet* bulky = world.Create("Bulky");  // its breed names no pick-up class
    withOwner->AddStatusEffect(std::make_shared<WithOwner>());
    auto* slot = world.Make<TestContainer>("Slot");
    // Tabby starts inside another container, so the teleport has to take it out of there before
    // storing it.
    slot->Store(tabby);

    engine::LogCapture log;
    world.manager->TeleportAllPetsToCheckOut();
    EXPECT_EQ(cleanUp->Object(), tabby);
    EXPECT_EQ(slot->Object(), nullptr);
    EXPECT_EQ(tabby->Container(), cleanUp);
    EXPECT_FALSE(withOwner->IsInContainer());
    EXPECT_FALSE(bulky->IsInContainer());
    // The one error is Bulky's. The pet that is with its owner is passed over without a message.
    EXPECT_EQ(log.Count("Pet checkout station could not be found!"), 1u);
}

}  // namespace
