// The pet view's model over a real pet: the animation of each track after each logic change,
// sorting and the elevator mark through a worker's ride, the dirty smoke, the popups, and a pet
// taken away in the same frame.
#include <gtest/gtest.h>

#include <cmath>

#include "BuildPaths.h"
#include "core/display/SortingOverrideGroup.h"
#include "core/navigation/Surface.h"
#include "engine/animation/Animator.h"
#include "engine/animation/SkeletonAnimation.h"
#include "engine/render/EmojiSprites.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "game/level/pets/PetTestWorld.h"
#include "game/ui/level/views/ViewAudio.h"
#include "level/pets/effects/Markers.h"
#include "level/pets/effects/PatienceEffects.h"
#include "level/rules/pets/PetPatience.h"
#include "level/rules/pets/PetPatienceLevel.h"
#include "ui/framework/characters/CharacterRig.h"
#include "ui/level/views/pets/PetAnimations.h"
#include "ui/level/views/pets/PetPopups.h"
#include "ui/level/views/pets/PetSoundEffects.h"
#include "ui/level/views/pets/PetView.h"

namespace PetTests {
namespace {

using namespace Voredude::Gameplay::Pets::View;
using Animations::PetAnimationData;
using Animations::Tracks;
namespace SE = Voredude::Gameplay::StatusEffects;

// Puts a real pet and its complete view in a test world. The world is declared before the audio
// because the audio is built on the world's engine.
class PetModelViews : public ::testing::Test {
protected:
    PetModelViews() {
        sounds._idleSoundName = "idle";
        sounds._happySoundName = "happy";
        sounds._sadSoundName = "sad";
        sounds._angrySoundName = "angry";
        canvas = engine::ui::CreateCanvas("Popups", world.engine.Scenes().ActiveScene(), 10);
        shower.Setup("shower", "Shower");
        grooming.Setup("grooming", "Grooming");
    }
    // The assets path is shared by the whole program, so it is emptied here; otherwise the folder
    // set by a test would still be in force for the next one.
    ~PetModelViews() override { engine::Folders::SetStreamingAssetsPath({}); }

    PetView* ViewOf(Pet* pet) {
        // The character pictures are the game's own, not the pet fixtures'.
        engine::Folders::SetStreamingAssetsPath(PETSHOP_SOURCE_DATA_DIR);
        auto* view = PetView::Create(pet, canvas);
        // The view keeps a pointer to the fixture's own sound data, so the names filled in by the
        // constructor are the ones it plays.
        view->_soundData = &sounds;
        return view;
    }
    static std::string Track(PetView* view, int track) {
        auto* entry = view->ModelSkeleton()->GetAnimationState().GetCurrent(track);
        return entry ? entry->AnimationName() : std::string("<none>");
    }

    PetTestWorld world;
    viewtest::ViewAudio audio{world.engine, {"idle", "happy", "sad", "angry"}};
    PetSoundData sounds;
    Voredude::Gameplay::ServiceType shower, grooming;
    engine::ui::Canvas* canvas = nullptr;
};

// The steps build on each other: every one starts from the state the one before left, so they
// can't be reordered or run alone. Surgery, for example, is entered from a pet that was already
// sitting.
TEST_F(PetModelViews, TracksFollowLogicStatesAndEffects) {
    Pet* pet = world.Create("Tabby", {&grooming});
    auto* view = ViewOf(pet);
    ASSERT_NE(view->Model(), nullptr);
    ASSERT_NE(view->ModelSkeleton(), nullptr);
    const auto& data = PetAnimationData::Default();
    auto* carrier = world.Make<TestCarrier>("Worker");
    // Kept outside the steps because one step adds the effect and the next has to remove that same
    // object by its pointer.
    std::shared_ptr<SE::InSurgery> surgery;
    struct Step {
        const char* name;
        std::function<void()> act;
        int track;
        std::string expect;
    };
    const Step steps[] = {
        {"carried by a worker", [&] { carrier->Store(pet); }, Tracks::Body, data._bodyCarried},
        {"worked on: sitting",
         [&] {
             carrier->Release();
             pet->SetBusy(true);
         },
         Tracks::Body, data._bodySitting},
        {"in surgery: the surgery pose on the special track",
         [&] {
             pet->SetBusy(false);
             surgery = std::make_shared<SE::InSurgery>();
             pet->AddStatusEffect(surgery);
             pet->SetBusy(true);
         },
         Tracks::Special, data._specialSurgery},
        {"out of surgery: sitting, the special track blends out",
         [&] { pet->RemoveStatusEffect(surgery.get()); }, Tracks::Body, data._bodySitting},
        {"embellished: the accessory shows",
         [&] { pet->AddStatusEffect(std::make_shared<SE::Embellished>()); }, Tracks::Accessory,
         data._accessory},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.name);
        step.act();
        world.engine.RunFrames(2);
        EXPECT_EQ(Track(view, step.track), step.expect);
    }
    // The step that ended surgery looked at the body track alone, so the special track is checked
    // here, once the later frames have given it time to blend out.
    EXPECT_NE(Track(view, Tracks::Special), data._specialSurgery);
}

// Follows the extra animation that a waiting pet plays from time to time on the special track:
// that it starts, that it recovers after being cut short, and that it is cleared when waiting
// ends.
TEST_F(PetModelViews, CheckedOutWaitingPetPlaysDecoratorsUntilItsLastPatienceLevel) {
    Pet* pet = world.Create("Tabby", {&grooming});
    auto* view = ViewOf(pet);
    const auto& data = PetAnimationData::Default();
    pet->AddStatusEffect(std::make_shared<SE::CheckedOut>());
    pet->SetBusy(true);
    pet->SetBusy(false);  // waiting again, now checked out
    world.engine.RunFrames(1);
    auto waiting = view->ModelSkeleton()
                       ->GetComponent<engine::animation::Animator>()
                       ->GetBehaviours<Animations::WaitingState>();
    ASSERT_FALSE(waiting.empty());
    Animations::WaitingState* current = nullptr;
    // The animator can hold several waiting behaviours, one for each state that carries one, so
    // the one that is active now has to be picked out.
    for (auto* w : waiting)
        if (w->Active()) current = w;
    ASSERT_NE(current, nullptr) << "the waiting state is current";
    EXPECT_EQ(current->DecoratorAnimation(), data._specialPlaypen);
    // The wait before a decorator isn't fixed here, so the test runs until one starts, for at most
    // 660 frames, which is 11 seconds at 60 frames a second.
    ASSERT_TRUE(world.engine.RunUntil([&] { return current->DecoratorPlaying(); }, 11 * 60));
    EXPECT_EQ(Track(view, Tracks::Special), data._specialPlaypen);
    // Another animation taking the special track mid-decorator: the decorator's end never comes,
    // yet the next decorator still plays in its turn.
    auto& animation = view->ModelSkeleton()->GetAnimationState();
    // This replaces the decorator's entry on the track while it is still playing. The waiting
    // state has to notice that its animation is gone instead of waiting for an end that never
    // arrives.
    animation.SetAnimation(Tracks::Special, data._specialSurgery, false);
    world.engine.RunFrames(2);
    EXPECT_FALSE(current->DecoratorPlaying());
    // The surgery pose is taken off with no blend time, leaving the track free for the next
    // decorator.
    animation.SetEmptyAnimation(Tracks::Special, 0);
    ASSERT_TRUE(world.engine.RunUntil([&] { return current->DecoratorPlaying(); }, 11 * 60))
        << "no decorator after one was cut short";
    // Leaving mid-decorator clears the special track.
    pet->SetBusy(true);
    world.engine.RunFrames(1);
    EXPECT_FALSE(current->DecoratorPlaying());
    EXPECT_EQ(Track(view, Tracks::Special), "<empty>");
}

// The pet has no mover of its own in this test: it learns about surfaces from whoever carries it.
// The event gives the surface being left first and the one being entered second.
TEST_F(PetModelViews, CarriedAcrossAnElevatorMarksThePetAndSortsWithTheWorker) {
    Pet* pet = world.Create("Tabby", {&grooming});
    auto* view = ViewOf(pet);
    world.engine.RunFrames(1);
    auto* worker = world.Make<TestCarrier>("Worker");
    auto* walker = worker->GetGameObject().AddComponent<TestMover>();
    Voredude::Navigation::DefaultSurface floor;
    Voredude::Navigation::ElevatorSurface lift;
    lift.SetSortingLayer("Elevator");
    worker->Store(pet);
    world.engine.RunFrames(1);

    walker->OnSurfaceChanged().Emit(&floor, &lift);
    EXPECT_TRUE(pet->HasStatusEffect<SE::UsingElevator>());
    auto* sorting = view->Model()->GetComponent<Voredude::Utilities::Sorting::SortingOverrideGroup>();
    ASSERT_NE(sorting, nullptr);
    EXPECT_EQ(sorting->LayerOverride(), "Elevator");
    // Forty frames are two thirds of a second, time enough for a popup that was going to appear to
    // have done so.
    world.engine.RunFrames(40);
    EXPECT_FALSE(view->_popupRoot->ActiveSelf()) << "no meter off the default surfaces";
    walker->OnSurfaceChanged().Emit(&lift, &floor);
    EXPECT_FALSE(pet->HasStatusEffect<SE::UsingElevator>());

    // Put down in a slot, it no longer follows the worker's surfaces.
    auto* slot = world.Make<TestContainer>("Slot");
    worker->Release();
    slot->Store(pet);
    // The same worker enters the lift again, now with empty hands. If the pet were still listening
    // to its former carrier, the elevator mark would come back.
    walker->OnSurfaceChanged().Emit(&floor, &lift);
    EXPECT_FALSE(pet->HasStatusEffect<SE::UsingElevator>());
}

// The shower is listed first, so it is the pet's current service when the view is made, and the
// smoke depends on that order.
TEST_F(PetModelViews, DirtySmokeFromShowerServiceUntilShoweredAndServicePopup) {
    Pet* pet = world.Create("Tabby", {&shower, &grooming});
    auto* view = ViewOf(pet);
    world.engine.RunFrames(1);
    ASSERT_NE(view->GetDirtySmoke(), nullptr);
    EXPECT_TRUE(view->GetDirtySmoke()->GetGameObject().ActiveSelf()) << "the shower is the current service";
    // No frame is run before the next check: the smoke has to go out as the effect is added, not
    // at a later update.
    pet->AddStatusEffect(std::make_shared<SE::Showered>());
    EXPECT_FALSE(view->GetDirtySmoke()->GetGameObject().ActiveSelf());

    auto* popup = view->GetServiceView();
    ASSERT_NE(popup, nullptr);
    // Hidden popups keep their icon up to date for when they show.
    ASSERT_FALSE(view->_popupRoot->ActiveSelf());
    // With two services, the first skip moves from the shower to grooming and the second leaves
    // none, at which point the icon changes to the play pen.
    PetTestWorld::ServicesOf(*pet).SkipService();
    EXPECT_EQ(popup->_icon->GetSprite(), engine::EmojiSprites::Get(grooming.Icon()));
    PetTestWorld::ServicesOf(*pet).SkipService();
    EXPECT_EQ(popup->_icon->GetSprite(), popup->_data->PlayPenIcon()) << "every service done";
    popup->ShakeIcon();
    EXPECT_TRUE(popup->Shaking());
}

// The side is taken from the way the worker's figure is flipped, not from any movement. The worker
// stands at x = 2 and the pet 0.45 to one side, giving 2.45 on the right and 1.55 on the left.
TEST_F(PetModelViews, LargePetWalksBesideItsCarrierOnTheSideItFaces) {
    Pet* pet = world.Create("Bulky", {&grooming});
    auto* view = ViewOf(pet);
    auto* worker = world.Make<TestCarrier>("Worker");
    worker->GetGameObject().SetPosition({2, 0, 0});
    engine::Folders::SetStreamingAssetsPath(PETSHOP_SOURCE_DATA_DIR);
    auto figure =
        Voredude::Gameplay::View::CharacterRig::Create("worker", {"person"}, &worker->GetGameObject());
    ASSERT_NE(figure.Skeleton, nullptr);
    worker->Store(pet);
    const auto& data = PetAnimationData::Default();
    struct Case {
        const char* name;
        bool workerFacesRight;  // the people pictures face left: mirrored is facing right
        float expectX;
        bool expectPetFacesRight;
    };
    // The pet is stored once, before the loop, so the second case checks that it changes sides
    // while it is being led.
    for (const Case c : {Case{"facing right: on its right, facing right", true, 2.45f, true},
                         Case{"turned half round: on its left, facing left", false, 1.55f, false}}) {
        SCOPED_TRACE(c.name);
        figure.Skeleton->SetFlipX(c.workerFacesRight);
        world.engine.RunFrames(2);
        EXPECT_NEAR(pet->GetGameObject().Position().x, c.expectX, 1e-4);
        EXPECT_EQ(view->ModelSkeleton()->FlipX(), c.expectPetFacesRight);
        EXPECT_NE(Track(view, Tracks::Body), data._bodyCarried) << "a large pet is not held in the arms";
    }
}

TEST_F(PetModelViews, MeterColoursFollowThePatienceLevelAndTheWishesOwnPatience) {
    Pet* pet = world.Create("Tabby", {&grooming});
    auto* view = ViewOf(pet);
    auto* meter = view->_patienceMeter;
    ASSERT_NE(meter, nullptr);
    const auto& look = *meter->_data;
    // The first check below uses the set at index 1, so there must be at least two.
    ASSERT_GE(look._colorSets.size(), 2u);
    auto* patience = pet->Patience();
    auto fill = [&] { return meter->_fill->GetColor(); };
    // Adds up the differences in red, green and blue and allows for rounding; alpha isn't
    // compared.
    auto same = [](engine::Color a, engine::Color b) {
        return std::fabs(a.r - b.r) + std::fabs(a.g - b.g) + std::fabs(a.b - b.b) < 1e-4f;
    };
    patience->SetCurrentPatienceLevel(1, true);
    // The handler is called directly so the meter takes its new colour at once, without running a
    // frame.
    patience->HandlePatienceLevelChanged();
    EXPECT_TRUE(same(fill(), look.GetColorSet(1).Foreground));
    // A level past the sets there are keeps the last set.
    patience->SetCurrentPatienceLevel(patience->FinalPatienceLevel(), true);
    patience->HandlePatienceLevelChanged();
    EXPECT_TRUE(same(fill(), look.GetColorSet(patience->FinalPatienceLevel()).Foreground));
    // A wish's own patience shows the custom set.
    Voredude::Gameplay::Pets::PetPatienceLevel wish;
    wish.SetIsCustom(true);
    // Unlike the level changes above, this needs no call to the handler: setting the custom level
    // is enough to recolour the meter.
    patience->SetCustomPatienceLevel(&wish);
    EXPECT_TRUE(same(fill(), look.GetCustomColorSet().Foreground));
}

TEST_F(PetModelViews, PetTakenAwayStopsEverythingInTheSameFrame) {
    Pet* pet = world.Create("Tabby", {&grooming});
    auto* view = ViewOf(pet);
    world.engine.RunFrames(1);
    // Starts a shake so that an animation is in progress on the popup when the pet is destroyed.
    view->GetServiceView()->ShakeIcon();
    // The popup will be destroyed during the test, so it is held through a reference that can be
    // asked whether its object still exists; a plain pointer could not tell.
    auto popups = engine::Ref<engine::Object>(view->_popupRoot);
    auto* patience = pet->Patience();
    patience->SetCurrentPatienceLevel(patience->FinalPatienceLevel(), true);
    // Cleared after the level is set, so a grunt caused by reaching that level is not counted
    // below.
    audio.Device().Clear();
    engine::GameObject::Destroy(&pet->GetGameObject());
    // Patience runs out after the pet was destroyed but before the next frame. This is the moment
    // when a view that was still listening would start its angry repeat.
    patience->DrainAllPatience();
    // Four seconds at 60 frames a second, longer than the 3.5 seconds at most between two angry
    // grunts, so a repeat still running would be heard.
    world.engine.RunFrames(240);
    EXPECT_EQ(audio.Played("angry"), 0u) << "no grunt for a pet that is gone";
    EXPECT_FALSE(popups.IsAlive()) << "its popups go with it";
}

}  // namespace
}  // namespace PetTests
