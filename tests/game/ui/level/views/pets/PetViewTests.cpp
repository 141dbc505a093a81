// The pet's grunts over a real pet: patience sounds, the angry repeat and its end.
#include <gtest/gtest.h>

#include "BuildPaths.h"
#include "engine/animation/SkeletonAnimation.h"
#include "game/level/pets/PetTestWorld.h"
#include "game/ui/level/views/ViewAudio.h"
#include "level/pets/effects/PatienceEffects.h"
#include "level/pets/effects/Satisfied.h"
#include "level/rules/pets/PetPatience.h"
#include "ui/framework/characters/CharacterRig.h"
#include "ui/level/views/pets/PetHeadAnimations.h"
#include "ui/level/views/pets/PetSoundEffects.h"
#include "ui/level/views/pets/PetView.h"

namespace PetTests {
namespace {

using namespace Voredude::Gameplay::Pets::View;

// Builds the view by hand with its sound parts alone, so the grunts can be counted without a model
// or popups.
class PetViews : public ::testing::Test {
protected:
    PetViews() {
        sounds._idleSoundName = "idle";
        sounds._happySoundName = "happy";
        sounds._sadSoundName = "sad";
        sounds._angrySoundName = "angry";
    }
    // A pet with its view, the way the pet's template holds them.
    PetView* ViewOf(Pet* pet) {
        // The view sits under the pet's object, so destroying the pet takes the view and its
        // sounds with it.
        auto* object = engine::GameObject::Create("PetView", &pet->GetGameObject());
        auto* effects = object->AddComponent<PetSoundEffects>();
        auto* view = object->AddComponent<PetView>();
        // The sound fields are filled before Bind, so they are in place when the view starts to
        // follow the pet.
        view->_soundEffects = effects;
        view->_soundData = &sounds;
        view->Bind(pet);
        return view;
    }

    PetTestWorld world;
    viewtest::ViewAudio audio{world.engine, {"idle", "happy", "sad", "angry"}};
    PetSoundData sounds;
};

TEST_F(PetViews, PatienceLevelsGruntSadThenAngry) {
    Pet* pet = world.Create("Tabby");
    ViewOf(pet);
    auto* patience = pet->Patience();
    struct Step {
        int level;
        const char* expectSound;  // null: none
    };
    // Going back to level 0 is part of the check: patience that recovers makes no sound.
    for (const Step step : {Step{1, "sad"}, Step{2, "angry"}, Step{0, nullptr}}) {
        SCOPED_TRACE(step.level);
        // Emptied for each step, so the count below is for this level alone and one grunt too many
        // fails as surely as a missing one.
        audio.Device().Clear();
        patience->SetCurrentPatienceLevel(step.level, false);
        world.engine.RunFrames(2);
        ASSERT_EQ(audio.Device().Played().size(), step.expectSound ? 1u : 0u);
        if (step.expectSound) {
            // The clip is searched for the name instead of being compared with it, so it may
            // contain more than the bare name.
            EXPECT_NE(audio.Device().Played()[0].clip.find(step.expectSound), std::string::npos);
        }
    }
}

TEST_F(PetViews, AngryRepeatsWhileOutOfPatienceUntilCheckedOutOrGone) {
    struct Case {
        const char* name;
        bool checkOut;    // the pet is checked out after the first grunt
        bool destroyPet;  // the pet and its view go in the same frame
    };
    // Each case makes a new pet in the same world, so no case may leave a pet that is still
    // grunting to be counted in the next.
    for (const Case c : {Case{"stays angry", false, false}, Case{"checked out", true, false},
                         Case{"taken away", false, true}}) {
        SCOPED_TRACE(c.name);
        Pet* pet = world.Create("Tabby");
        auto* view = ViewOf(pet);
        auto* effects = view->_soundEffects;
        auto* patience = pet->Patience();
        patience->SetCurrentPatienceLevel(patience->FinalPatienceLevel(), true);
        // The level is already at its last before the sounds are cleared, so both grunts counted
        // below come from patience running out.
        audio.Device().Clear();
        patience->DrainAllPatience();
        world.engine.RunFrames(2);
        // The last level's grunt and the repeat's first one come at once.
        const size_t first = audio.Played("angry");
        ASSERT_EQ(first, 2u);
        ASSERT_TRUE(effects->AngryLoopRunning());
        if (c.checkOut)
            pet->AddStatusEffect(std::make_shared<Voredude::Gameplay::StatusEffects::CheckedOut>());
        if (c.destroyPet) engine::GameObject::Destroy(&pet->GetGameObject());
        world.engine.RunFrames(450);  // 7.5 s: past two waits of at most 3.5 s
        const size_t more = audio.Played("angry") - first;
        if (c.checkOut || c.destroyPet) {
            EXPECT_EQ(more, 0u);
            // Once the pet is destroyed the sound component is gone too, so its pointer must not
            // be used; silence is all that can be checked then.
            if (!c.destroyPet) {
                EXPECT_FALSE(effects->AngryLoopRunning());
            }
        } else {
            // Waits differ in length, so the exact number isn't fixed. Two of the longest end at
            // 7.0 seconds, inside the 7.5 that were run, which leaves room to ask for one more.
            EXPECT_GE(more, 1u);
            EXPECT_TRUE(effects->AngryLoopRunning());
            // This pet would go on grunting, so it is removed, and two frames are run to let that
            // finish before the next case starts.
            engine::GameObject::Destroy(&pet->GetGameObject());
            world.engine.RunFrames(2);
        }
    }
}

TEST_F(PetViews, HeadShowsSatisfactionOverServiceOverPatience) {
    using namespace Voredude::Gameplay::Pets::View::Animations;
    ServiceType grooming, bath;
    grooming.Setup("grooming", "Grooming");
    bath.Setup("bath", "Bath");
    Pet* pet = world.Create("Tabby", {&grooming, &bath});
    // The character pictures are the game's own, not the pet fixtures'.
    const auto fixtures = engine::Folders::StreamingAssetsPath();
    // The path is changed just while the rig is loaded and then put back, so the rest of the test
    // works with the pet fixtures again.
    engine::Folders::SetStreamingAssetsPath(PETSHOP_SOURCE_DATA_DIR);
    auto rig = Voredude::Gameplay::View::CharacterRig::Create("pet", {}, &pet->GetGameObject(), "Model");
    engine::Folders::SetStreamingAssetsPath(fixtures);
    ASSERT_NE(rig.Skeleton, nullptr);
    PetAnimationData data;
    data._headIdle = "idle";
    data._headHappy = "happy";
    data._headStressed = "upset";
    // Bath has no entry, so once grooming is skipped the head has no service animation to show and
    // falls through to patience.
    data._serviceAnimations = {{"grooming", "dirty"}};
    auto* head = rig.Root->AddComponent<PetHeadAnimations>();
    head->Setup(pet, rig.Skeleton, data);
    auto* patience = pet->Patience();
    std::shared_ptr<Voredude::Gameplay::StatusEffects::Satisfied> satisfied;

    struct Step {
        const char* name;
        std::function<void()> act;
        const char* expect;
    };
    // The steps add up. The patience level stays at its last from the second step on, hidden first
    // by the service and then by satisfaction, and it shows as "upset" when the bath comes up.
    // Being checked out then turns that into "idle".
    const Step steps[] = {
        {"a service with an animation shows it", [] {}, "dirty"},
        {"last patience level: the service still wins",
         [&] {
             patience->SetCurrentPatienceLevel(patience->FinalPatienceLevel(), false);
             patience->HandlePatienceLevelChanged();
         },
         "dirty"},
        {"satisfied wins over everything",
         [&] {
             satisfied = std::make_shared<Voredude::Gameplay::StatusEffects::Satisfied>(100.f);
             pet->AddStatusEffect(satisfied);
         },
         "happy"},
        {"satisfaction over: back to the service", [&] { pet->RemoveStatusEffect(satisfied.get()); },
         "dirty"},
        {"a service without an animation: stressed by patience",
         [&] { PetTestWorld::ServicesOf(*pet).SkipService(); }, "upset"},
        {"checked out at the last level is not stressed",
         [&] {
             pet->AddStatusEffect(std::make_shared<Voredude::Gameplay::StatusEffects::CheckedOut>());
             patience->HandlePatienceLevelChanged();
         },
         "idle"},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.name);
        step.act();
        // The choice is checked before a frame is run and the track after it, so a failure tells a
        // wrong choice from one that never reached the skeleton.
        EXPECT_EQ(head->WantedAnimation(), step.expect);
        world.engine.RunFrames(1);
        auto* current = rig.Skeleton->GetAnimationState().GetCurrent(Tracks::Head);
        ASSERT_NE(current, nullptr);
        EXPECT_EQ(current->AnimationName(), step.expect) << "the head track plays it";
    }
}

}  // namespace
}  // namespace PetTests
