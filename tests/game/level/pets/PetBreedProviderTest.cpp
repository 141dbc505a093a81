/*
 * Loads pet breeds and their templates through a PetTestWorld and checks what the provider then
 * hands out. One test uses the world's default data, which includes a faulty breed; the other two
 * point the world at the shipped data directory. The log capture is created ahead of the world, so
 * errors logged while the world is built are caught too. The last test goes on from data to
 * behaviour: it instantiates a pet from each breed's template, checks how it moves, and flies the
 * birds frame by frame until they land.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "BuildPaths.h"
#include "core/navigation/PathFollower.h"
#include "core/navigation/Surface.h"
#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "game/level/pets/PetTestWorld.h"
#include "level/movement/Flying.h"
#include "level/rules/pets/PetPatienceLevel.h"
#include "level/rules/pets/PetSize.h"

namespace {

using namespace PetTests;

// Two breeds and two templates come out of this data. A breed that cannot be resolved is skipped
// with an error and does not stop the others from loading.
TEST(PetBreedProvider, LoadsBreedsAndTemplatesFromTheBundles) {
    engine::LogCapture log;
    PetTestWorld world;
    std::vector<std::string> names;
    for (PetBreed* breed : PetBreedProvider::Breeds()) names.push_back(breed->BreedName());
    // The breed naming a size that does not exist is left out, with the reason.
    EXPECT_EQ(names, (std::vector<std::string>{"Bulky", "Tabby"}));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error,
                             "[PetBreedProvider] Breed 'Broken' names unknown pet size 'Huge'"));

    PetBreed* tabby = PetBreedProvider::GetBreed("Tabby");
    ASSERT_NE(tabby, nullptr);
    ASSERT_NE(tabby->Size(), nullptr);
    EXPECT_FLOAT_EQ(tabby->Size()->BasePatience(), 10);
    EXPECT_FALSE(tabby->IsLarge());
    EXPECT_TRUE(PetBreedProvider::GetBreed("Bulky")->IsLarge());
    ASSERT_EQ(tabby->PatienceLevels().size(), 3u);
    // Levels run from best to worst: index 0 pays 1.5 times the prize, and index 2, the last of
    // the three, is the anxious one.
    EXPECT_TRUE(tabby->PatienceLevels()[2]->IsAnxious());
    EXPECT_FLOAT_EQ(tabby->PatienceLevels()[0]->PrizeMultiplier(), 1.5f);
    ASSERT_NE(tabby->CustomPatienceLevel(), nullptr);
    EXPECT_TRUE(tabby->CustomPatienceLevel()->IsCustom());
    // The pet tests rely on this 2: a Tabby caught at level index 2 comes back to index 0.
    EXPECT_EQ(tabby->PatienceLevelsRestoredAfterContained(), 2);
    EXPECT_EQ(PetBreedProvider::GetBreed("Bulky")->PatienceLevelsRestoredAfterContained(), 1);  // default
    EXPECT_EQ(tabby->GetPetAppearance(0).Id, "tabby_orange");
    // An index without an appearance gives one with an empty Id, not an error; the shipped-breeds
    // test uses that to spot a breed with no looks.
    EXPECT_EQ(tabby->GetPetAppearance(3).Id, "");
    EXPECT_EQ(tabby->DesiredPickUp().Name(), "PlayPen");

    const PetTemplate* petTemplate = PetBreedProvider::GetTemplate(tabby);
    ASSERT_NE(petTemplate, nullptr);
    EXPECT_EQ(petTemplate->Name(), "TabbyPet");
    EXPECT_EQ(PetBreedProvider::LoadedTemplates().size(), 2u);  // the scenery template has no pet
    // Unknown names and a null breed are answered with null, so callers have to check the result.
    EXPECT_EQ(PetBreedProvider::GetBreed("Nope"), nullptr);
    EXPECT_EQ(PetBreedProvider::GetTemplate(nullptr), nullptr);
}

TEST(PetBreedProvider, TheShippedBreedsLoadCompletely) {
    engine::LogCapture log;
    // Goes up two directories from the fixtures: root/tests/fixtures would lead to root/data.
    PetTestWorld world(std::filesystem::path(PETSHOP_FIXTURES_DIR) / ".." / ".." / "data");
    std::vector<std::string> names;
    for (PetBreed* breed : PetBreedProvider::Breeds()) {
        names.push_back(breed->BreedName());
        EXPECT_NE(breed->Type(), nullptr);
        EXPECT_FALSE(breed->PatienceLevels().empty());
        EXPECT_NE(breed->CustomPatienceLevel(), nullptr);
        EXPECT_FALSE(breed->GetPetAppearance(0).Id.empty());
    }
    // The comparison covers order as well as content, so a breed added to the shipped data has to
    // be put in its alphabetical place here.
    EXPECT_EQ(names, (std::vector<std::string>{"Beagle", "Budgie", "Gecko", "GuineaPig", "Hamster", "Iguana",
                                               "Parrot", "Persian", "Retriever", "Tabby"}));
    // Matches on the provider's tag alone, so any error it logs with that tag fails the test,
    // whichever breed it concerns.
    EXPECT_FALSE(log.Contains(engine::LogLevel::Error, "[PetBreedProvider]"));
}

}  // namespace

// Birds carry the flying movement their templates describe, every other pet a walker; a shipped
// bird let go flies its arc and lands where it was sent.
TEST(PetBreedProvider, ShippedBirdsFlyAndOtherPetsWalk) {
    engine::LogCapture log;
    PetTestWorld world(std::filesystem::path(PETSHOP_FIXTURES_DIR) / ".." / ".." / "data");
    for (PetBreed* breed : PetBreedProvider::Breeds()) {
        SCOPED_TRACE(breed->BreedName());
        const PetTemplate* shape = PetBreedProvider::GetTemplate(breed);
        ASSERT_NE(shape, nullptr);
        Pet* pet = shape->Instantiate({0, 0, 0});
        ASSERT_NE(pet, nullptr);
        auto& object = pet->GetGameObject();
        // Decided by the type's asset name, not the breed's, so a new bird breed is covered
        // without a change here.
        const bool bird = breed->TypeAssetName() == "Bird";
        auto* flying = object.GetComponent<Voredude::Gameplay::Flying>();
        // Together the two checks leave a pet with exactly one way to move: flying for a bird, a
        // path follower for the rest.
        EXPECT_EQ(flying != nullptr, bird);
        EXPECT_EQ(object.GetComponent<Voredude::Navigation::PathFollower>() != nullptr, !bird);
        if (flying) {
            // Up in an arc above the straight line, then down onto the target.
            Voredude::Navigation::DefaultSurface floor({-10, 0, 0}, {10, 0, 0});
            ASSERT_TRUE(flying->SetDestination(Voredude::Navigation::PositionInSurface{&floor, {3, 0, 0}}));
            float highest = 0;
            // The frame limit makes a bird that never lands fail the path check below instead of
            // hanging the test.
            for (int frame = 0; frame < 600 && flying->HasPath(); ++frame) {
                world.engine.RunFrame();
                // The peak has to be kept while flying, since the height is back at 0 after
                // landing.
                highest = std::max(highest, object.Position().y);
            }
            EXPECT_FALSE(flying->HasPath());
            EXPECT_NEAR(object.Position().x, 3, 1e-4);
            EXPECT_NEAR(object.Position().y, 0, 1e-4);
            EXPECT_GT(highest, 0.2f);
            EXPECT_EQ(flying->GetSurface(), &floor);
        }
        engine::GameObject::Destroy(&object);
    }
    EXPECT_FALSE(log.Contains(engine::LogLevel::Error, ""));
}
