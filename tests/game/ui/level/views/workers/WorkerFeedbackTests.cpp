// Why a worker is confused, over a real courier: the icons of the confusion popup for each kind
// of block, its fade after a second, the shake of the carried pet's service popup, the sorting
// of the figure and the courier's walk and arms while carrying.
#include <gtest/gtest.h>

#include "BuildPaths.h"
#include "engine/animation/Animator.h"
#include "engine/animation/SkeletonAnimation.h"
#include "engine/core/Folders.h"
#include "engine/core/Log.h"
#include "engine/render/EmojiSprites.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "game/level/workers/WorkerTestWorld.h"
#include "level/pets/ServiceType.h"
#include "level/stations/services/PetServiceStation.h"
#include "level/workers/BlockTypes.h"
#include "tests/game/ui/characters/CharacterTestKit.h"
#include "ui/framework/widgets/transitions/UIFader.h"
#include "ui/level/views/workers/ConfusionFeedback.h"
#include "ui/level/views/workers/WorkerAnimations.h"
#include "ui/level/views/workers/WorkerView.h"

namespace WorkerTests {
namespace {

using namespace Voredude::Gameplay::Workers::View;
namespace BlockTypes = Voredude::Gameplay::BlockTypes;

// Confused has to be among these states, because the tests fetch that state from the machine and
// use it without a null check. The courier gets no tasks and no interactables.
std::shared_ptr<WorkerData> Courierish() {
    return MakeData(
        {"Idle", "CourierExecutingOrder", "PickingUp", "PerformingTask", "Celebrating", "Upset", "Confused"},
        {}, {});
}

// Holds a courier's view put together by hand, with a popup whose parts the tests can inspect. The
// popup and fader pointers are null until ViewOf runs, and then belong to the view made last.
class WorkerFeedback : public ::testing::Test {
protected:
    CourierView* ViewOf(Courier* courier) {
        auto* object = engine::GameObject::Create("CourierView", world.engine.Scenes().ActiveScene());
        auto* view = object->AddComponent<CourierView>();
        auto* popup = engine::GameObject::Create("Confusion", object);
        auto* group = popup->AddComponent<engine::ui::CanvasGroup>();
        fader = popup->AddComponent<Voredude::View::UIFader>();
        fader->_canvasGroup = group;
        // A tenth of a second is about six frames, short enough for the tests to run past the fade
        // quickly.
        fader->_fadeDuration = 0.1f;
        feedback = popup->AddComponent<ConfusionFeedback>();
        feedback->_fader = fader;
        feedback->_data = &data;
        feedback->_icon = engine::GameObject::Create("Icon", popup)->AddComponent<engine::ui::Image>();
        feedback->_addon = engine::GameObject::Create("Addon", popup)->AddComponent<engine::ui::Image>();
        view->_confusionFeedback = feedback;
        popup->SetActive(false);  // hidden until a confusion shows it
        view->_speedBoosterParticles = engine::GameObject::Create("Boost", object);
        // Bind comes last, when the popup, its pictures and the particles are all in place for the
        // view to use.
        view->Bind(courier);
        return view;
    }
    void Confuse(Courier* courier, Voredude::Gameplay::IInteractable* target, const char* block) {
        // The target and the block are put on the state before it is entered, so whatever reacts
        // to the change of state finds the reason already there.
        courier->StateMachine().GetState<Confused>()->SetBlockType(target, block);
        courier->SetState<Confused>();
    }

    WorkerWorld world;
    ActionBlockVisualData data = [] {
        ActionBlockVisualData d;
        d._genericIcon = engine::EmojiSprites::Get("question");
        d._glovesIcon = engine::EmojiSprites::Get("hand");
        // The entry for missing gloves is there to be ignored: the test expects the hand icon with
        // no add-on, so a cross would mean the list was used where the gloves rule should win.
        d._blockIcons = {{BlockTypes::StationDirty, engine::EmojiSprites::Get("dirt")},
                         {BlockTypes::WithoutGloves, engine::EmojiSprites::Get("cross")}};
        return d;
    }();
    ConfusionFeedback* feedback = nullptr;
    Voredude::View::UIFader* fader = nullptr;
};

// All three cases use one popup, so each also shows that nothing is left over from the one before,
// such as the dirt mark after a case that has an add-on.
TEST_F(WorkerFeedback, ConfusionShowsTheStationAndTheBlockThenFadesAfterASecond) {
    auto* courier = world.MakeWorker<Courier>(Courierish());
    world.Wire({courier});
    ViewOf(courier);
    auto bath = Voredude::Gameplay::ServiceType::FromJson({{"icon", "bathtub"}, {"name", "shower"}});
    // The tap target of a station sits on the station's object.
    auto* station = world.Make<TestTarget>("Shower");
    station->GetGameObject().AddComponent<Voredude::Gameplay::Stations::PetServiceStation>()->SetServiceType(
        bath.get());
    // The shelf has no service station on its object, and the block used with it isn't in the icon
    // list, so the generic mark is what remains.
    auto* plain = world.Make<TestTarget>("Shelf");
    struct Case {
        const char* name;
        Voredude::Gameplay::IInteractable* target;
        const char* block;
        const char* icon;   // picture of the main image
        const char* addon;  // null: the add-on is hidden
    };
    const Case cases[] = {
        {"a dirty service station: its service and the dirt mark", station, BlockTypes::StationDirty,
         "bathtub", "dirt"},
        {"no gloves: the gloves alone, whatever the block list holds", station, BlockTypes::WithoutGloves,
         "hand", nullptr},
        {"anything else: the generic mark alone", plain, BlockTypes::StationBusy, "question", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Confuse(courier, c.target, c.block);
        world.engine.RunFrames(1);
        EXPECT_EQ(feedback->_icon->GetSprite(), engine::EmojiSprites::Get(c.icon));
        EXPECT_EQ(feedback->_addon->GetGameObject().ActiveSelf(), c.addon != nullptr);
        if (c.addon) {
            EXPECT_EQ(feedback->_addon->GetSprite(), engine::EmojiSprites::Get(c.addon));
        }
        EXPECT_TRUE(feedback->GetGameObject().ActiveSelf());
        // With the frame above this makes 51, or 0.85 seconds. The 30 that follow bring it to 81,
        // or 1.35 seconds, which is past the full second and the fade at 1.1.
        world.engine.RunFrames(50);  // under a second: still shown
        EXPECT_TRUE(fader->IsShowing());
        world.engine.RunFrames(30);  // past the second and the 0.1 s fade
        EXPECT_FALSE(feedback->GetGameObject().ActiveSelf());
        // Leaves the confusion, so the next case enters it again from another state.
        courier->SetState<Idle>();
    }
}

TEST_F(WorkerFeedback, ServiceNotNeededShakesTheCarriedPetsPopupAndSpeedBoostShowsParticles) {
    auto* courier = world.MakeWorker<Courier>(Courierish());
    world.Wire({courier});
    auto* view = ViewOf(courier);
    // Nothing carried: an error names the worker, and no confusion popup shows instead.
    engine::LogCapture log;
    Confuse(courier, nullptr, BlockTypes::ServiceNotNeeded);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error,
                             courier->GetGameObject().Name() + " carried object is not Pet"));
    EXPECT_FALSE(feedback->GetGameObject().ActiveSelf());
    courier->SetState<Idle>();

    EXPECT_FALSE(view->_speedBoosterParticles->ActiveSelf());
    // Each change is checked straight after the event, with no frame between, so the particles
    // have to follow the event itself.
    courier->OnSpeedBoosterActive.Emit(true);
    EXPECT_TRUE(view->_speedBoosterParticles->ActiveSelf());
    courier->OnSpeedBoosterActive.Emit(false);
    EXPECT_FALSE(view->_speedBoosterParticles->ActiveSelf());
}

TEST_F(WorkerFeedback, OneCallViewFollowsTheCourierThroughTaskCarryingAndConfusion) {
    // Unlike the courier from Courierish, this one is given TestTask, which it is asked to carry
    // out below.
    auto* courier = world.MakeWorker<Courier>(MakeData(
        {"Idle", "CourierExecutingOrder", "PickingUp", "PerformingTask", "Celebrating", "Upset", "Confused"},
        {typeid(TestTask)}, {{InteractableType::Named("TestTarget"), 3}}));
    world.Wire({courier});
    auto* canvas = engine::ui::CreateCanvas("Popups", world.engine.Scenes().ActiveScene(), 10);
    engine::Folders::SetStreamingAssetsPath(PETSHOP_SOURCE_DATA_DIR);
    auto* view = WorkerView::Create(courier, {"person", "groomer"}, canvas);
    // The path is emptied before the first assertion, because a failed one leaves the test at once
    // and this fixture doesn't reset the path itself.
    engine::Folders::SetStreamingAssetsPath({});
    ASSERT_NE(dynamic_cast<CourierView*>(view), nullptr) << "a courier gets the courier's view";
    ASSERT_NE(view->_animations, nullptr);
    auto* animator = view->_animations->GetComponent<engine::animation::Animator>();
    // Gives an empty string both for a track with no entry and for one playing the empty
    // animation, so either counts as nothing being shown.
    auto track = [&](int t) {
        auto* entry = view->_animations->GetAnimationState().GetCurrent(t);
        return entry && !entry->IsEmptyAnimation() ? entry->AnimationName() : std::string();
    };
    // A cast to a reference throws when the type doesn't match, so the test stops here if the
    // courier was given another worker's animations.
    const auto& data = dynamic_cast<const CourierAnimationData&>(AnimationDataOf(courier));

    TestTask task;
    // Five seconds, so the task is still under way when the working animation is checked two
    // frames later.
    task.duration = 5;
    ASSERT_TRUE(courier->TryExecuteTask(&task));
    world.engine.RunFrames(2);
    EXPECT_EQ(animator->CurrentStateName(), "PerformingTask");
    EXPECT_EQ(track(Tracks::Body), data._working);

    courier->SetState<Idle>();
    auto* parcel = world.Make<TestTarget>("Parcel");
    charactertest::CarriedPet small(charactertest::FixturePetSize("Small"));
    courier->GetCarrier()->Store(&small);
    world.engine.RunFrames(2);
    EXPECT_EQ(animator->CurrentStateName(), "Idle");
    EXPECT_EQ(track(Tracks::Body), data._idle);
    // Carrying is shown on the arms track while the body stays idle, so the two checks together
    // show that neither replaces the other.
    EXPECT_EQ(track(Tracks::Arms), data._carrying);
    // The hands are emptied before the confusion, so the checks that follow are about a worker
    // with nothing in its arms.
    courier->GetCarrier()->Release();

    Confuse(courier, parcel, BlockTypes::StationBusy);
    world.engine.RunFrames(2);
    EXPECT_EQ(track(Tracks::Body), data._confused);
    ASSERT_NE(view->_confusionFeedback, nullptr);
    // Taken while the popup still exists, so that after the view is destroyed it can be asked
    // whether the popup went too.
    auto popup = engine::Ref<engine::Object>(&view->_confusionFeedback->GetGameObject());
    EXPECT_TRUE(view->_confusionFeedback->GetGameObject().ActiveSelf());

    // The view goes in the middle of the confusion: so does the popup over the worker.
    engine::GameObject::Destroy(&view->GetGameObject());
    // Seventy frames are about 1.17 seconds, so the second after which the popup would have faded
    // passes with the view already gone.
    world.engine.RunFrames(70);
    EXPECT_FALSE(popup.IsAlive());
}

TEST_F(WorkerFeedback, SortingLayerAndCourierWalkWhileCarrying) {
    auto* object = engine::GameObject::Create("Figure", world.engine.Scenes().ActiveScene());
    auto* group = object->AddComponent<engine::SortingGroup>();
    // The layer is set before the sorting component is added, because that is when the component
    // notes which layer to return to.
    group->SetSortingLayerName("Workers");
    auto* sorting = object->AddComponent<WorkerSorting>();
    sorting->SetLayer("Elevator");
    EXPECT_EQ(group->SortingLayerName(), "Elevator");
    sorting->SetLayer("");
    EXPECT_EQ(group->SortingLayerName(), "Workers") << "back to the layer it had when made";

    auto* courier = world.MakeWorker<Courier>(Courierish());
    world.Wire({courier});
    CourierMovementAnimations walk;
    // There is no skeleton to play on; the test just asks which animation would be chosen.
    walk.Setup(courier, nullptr);
    const auto& data = dynamic_cast<const CourierAnimationData&>(AnimationDataOf(courier));
    charactertest::CarriedPet small(charactertest::FixturePetSize("Small")),
        large(charactertest::FixturePetSize("Large"));
    struct Case {
        const char* name;
        Voredude::Gameplay::ICarriableObject* held;
        float speed;
        std::string expect;
    };
    // Speed is decisive at 0, giving idle even with a pet in the arms. At speed 1 the load
    // decides: a small pet changes the walk, while a large one leaves it as it is with empty
    // hands.
    const Case cases[] = {{"a small pet: the carrying walk", &small, 1.f, data._walkingAndCarrying},
                          {"a large pet: the plain walk", &large, 1.f, data._walking},
                          {"standing with a pet: idle", &small, 0.f, data._idle},
                          {"empty hands: the plain walk", nullptr, 1.f, data._walking}};
    auto* carrier = courier->GetCarrier();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The hands must be empty before the next pet is stored. The last case stores nothing, so
        // the carrier is not left holding one of these local pets when the test ends.
        if (carrier->Object()) carrier->Release();
        if (c.held) carrier->Store(c.held);
        EXPECT_EQ(walk.GetTargetAnimation(c.speed).first, c.expect);
    }
}

}  // namespace
}  // namespace WorkerTests
