// The worker's views over a real worker: order badges, facing, the task meter and the sounds
// that reach the recording audio device.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/audio/NullAudioBackend.h"
#include "engine/ui/Text.h"
#include "game/level/workers/WorkerTestWorld.h"
#include "game/ui/level/views/ViewAudio.h"
#include "level/workstations/PetTasks.h"
#include "ui/framework/audio/SoundPlayer.h"
#include "ui/level/views/workers/WorkerOrderListView.h"
#include "ui/level/views/workers/WorkerSoundEffects.h"
#include "ui/level/views/workers/WorkerView.h"
#include "ui/level/views/workstations/GameplayTaskFeedbackData.h"

namespace WorkerTests {
namespace {

using namespace Voredude::Gameplay::Workers::View;
using Voredude::Gameplay::Workstations::View::GameplayTaskFeedbackData;

// Worker data shared by the tests below. The task list names both TestTask and SubTestTask, the
// two classes the meter test hands to TryExecuteTask.
std::shared_ptr<WorkerData> CourierLike() {
    return MakeData(
        {"Idle", "CourierExecutingOrder", "PickingUp", "PerformingTask", "Celebrating", "Upset", "Confused"},
        {typeid(TestTask), typeid(SubTestTask)}, {{InteractableType::Named("TestTarget"), 3}});
}

// Labels of every assigned group, by the group's target name.
std::map<std::string, std::vector<std::string>> Badges(const WorkerOrderListView& list) {
    // Keyed by the target's name, so two targets of one test need different names or their labels
    // would merge. A group without badges still gets an entry, with an empty list, so a leftover
    // empty group shows up in the comparison.
    std::map<std::string, std::vector<std::string>> out;
    for (auto* group : list.AssignedGroups()) {
        auto& labels = out[group->Target->Transform().Name()];
        for (auto* badge : group->Orders()) {
            labels.push_back(badge->Label());
            // The label is stored and also drawn; this catches a badge that was renumbered without
            // its text being redrawn.
            EXPECT_EQ(badge->_indexLabel->GetText(), badge->Label());
        }
    }
    return out;
}

// Follows one queue through growing, shrinking and clearing. Badge numbers are positions in the
// whole queue, not counts per target, and removed groups and badges must be reused rather than
// made again.
TEST(WorkerOrderBadges, NumberedByQueuePositionRenumberedAndPooled) {
    WorkerWorld world;
    auto* courier = world.MakeWorker<Courier>(CourierLike());
    auto* list = world.Make<WorkerOrderListView>("OrderList");
    list->Bind(courier);  // before set-up: follows OnSetup
    world.Wire({courier});
    WorkerWorld::MovementOf(*courier).PauseMovement(true);  // keeps the orders queued
    auto* a = world.Make<TestTarget>("A", {1, 2, 0});
    auto* b = world.Make<TestTarget>("B", {4, 0, 0});

    // Two orders for the same target share one group with two badges, so the queue A, A, B gives
    // two groups: A with 1 and 2, B with 3.
    courier->GiveOrder(a);
    courier->GiveOrder(a);
    courier->GiveOrder(b);
    using Labels = std::map<std::string, std::vector<std::string>>;
    EXPECT_EQ(Badges(*list), (Labels{{"A", {"1", "2"}}, {"B", {"3"}}}));
    // Kept as a raw pointer and read again after the group is emptied. That works because an empty
    // group is deactivated and pooled, not destroyed.
    auto* groupA = list->AssignedGroups()[0];
    // The target stands at y = 2 and the group hangs 0.25 above it, hence 2.25; after the move to
    // y = 3 it is 3.25.
    EXPECT_FLOAT_EQ(groupA->GetGameObject().Position().y, 2.25f) << "floats above its target";
    a->GetGameObject().SetPosition({1, 3, 0});
    // No frames run in this test, so the list is ticked by hand to pick up the target's new
    // position.
    list->Tick();
    EXPECT_FLOAT_EQ(groupA->GetGameObject().Position().y, 3.25f) << "follows a moving target";

    // Taking the first order out shifts the others up: A's second order goes from 2 to 1 and B's
    // from 3 to 2. Taking the next one empties A's group and leaves B with 1.
    auto& orders = courier->Orders();
    orders.RemoveOrder(orders.Orders()[0].get());
    EXPECT_EQ(Badges(*list), (Labels{{"A", {"1"}}, {"B", {"2"}}}));
    orders.RemoveOrder(orders.Orders()[0].get());
    EXPECT_EQ(Badges(*list), (Labels{{"B", {"1"}}}));
    EXPECT_EQ(list->PooledGroups(), 1u) << "the empty group went back to the pool";
    EXPECT_FALSE(groupA->GetGameObject().ActiveSelf());

    // The same notification again changes nothing; new orders reuse the pooled pieces.
    orders.RefreshOrders();
    EXPECT_EQ(Badges(*list), (Labels{{"B", {"1"}}}));
    // A is queued behind B this time, so its badge reads 2. The group comes out of the pool, which
    // drops to zero.
    courier->GiveOrder(a);
    EXPECT_EQ(Badges(*list), (Labels{{"A", {"2"}}, {"B", {"1"}}}));
    EXPECT_EQ(list->PooledGroups(), 0u);
    orders.Clear();
    EXPECT_TRUE(list->AssignedGroups().empty());
    // The pool sizes equal the most pieces in use at once: two groups and three badges. Four
    // orders were given in all, so a third group or a fourth badge here would mean that pooled
    // pieces were not reused.
    EXPECT_EQ(list->PooledGroups(), 2u) << "every group ever made is kept";
    EXPECT_EQ(list->PooledBadges(), 3u) << "every badge ever made is kept";
}

// A badge needs a target that still accepts interaction, not just an order in the queue. The list
// checks this when the queue changes, so the test has to cause such a change after switching the
// target off.
TEST(WorkerOrderBadges, TargetThatStoppedAcceptingShowsNoBadge) {
    WorkerWorld world;
    auto* courier = world.MakeWorker<Courier>(CourierLike());
    world.Wire({courier});
    auto* list = world.Make<WorkerOrderListView>("OrderList");
    list->Bind(courier);  // after set-up: follows at once
    WorkerWorld::MovementOf(*courier).PauseMovement(true);
    auto* a = world.Make<TestTarget>("A");
    auto* b = world.Make<TestTarget>("B");
    courier->GiveOrder(a);
    courier->GiveOrder(b);
    ASSERT_EQ(list->AssignedGroups().size(), 2u);

    // The drop-off goes away while still queued; the next change of the queue (any order
    // given) takes its badge down even before the worker drops the order.
    a->interactable = false;
    auto* c = world.Make<TestTarget>("C");
    courier->GiveOrder(c);
    // Looks at which targets have badges and leaves their numbers open, since A's order may or may
    // not still hold a place in the queue.
    auto badges = Badges(*list);
    EXPECT_EQ(badges.count("A"), 0u);
    EXPECT_EQ(badges.count("B"), 1u);
    EXPECT_EQ(badges.count("C"), 1u);
}

class WorkerViews : public ::testing::Test {
protected:
    // Gives TestTask a sound record and SubTestTask none; the meter test relies on that
    // difference.
    void SetUp() override {
        feedback = GameplayTaskFeedbackData::FromJson(
            nlohmann::json::parse(R"({"feedback": [{"task": "TestTask", "sound": "workstation_groom"}]})"));
    }
    engine::NullAudioBackend& Device() { return audio.Device(); }
    size_t Live(const std::string& clip) { return audio.Live(clip); }
    void Frames(int n) { world.engine.RunFrames(n); }

    // A courier with its view, sound effects and task meter, the way a level scene holds them.
    CourierView* MakeCourierView(Courier* courier) {
        // The meter is a child of the view's object, so destroying that object takes the meter
        // along. The feedback data and the meter are set before Bind, so the view is complete when
        // it starts following the courier.
        auto* object = engine::GameObject::Create("CourierView", world.engine.Scenes().ActiveScene());
        auto* sounds = object->AddComponent<CourierSoundEffects>();
        sounds->_taskFeedbackData = &feedback;
        auto* view = object->AddComponent<CourierView>();
        view->_taskView = engine::GameObject::Create("Meter", object)->AddComponent<TaskProgressView>();
        view->Bind(courier);
        return view;
    }

    // Must stay declared before the audio member, which is built from this world's engine and has
    // to be destroyed before it.
    WorkerWorld world;
    viewtest::ViewAudio audio{world.engine, {"workstation_groom", "courier_grab", "courier_release"}};
    GameplayTaskFeedbackData feedback;
};

// The meter and the work sound are separate: any task in the table shows the meter, while the
// sound also needs a feedback record for that exact class.
TEST_F(WorkerViews, TaskMeterAndWorkSoundFollowTheTaskState) {
    auto* courier = world.MakeWorker<Courier>(CourierLike());
    world.Wire({courier});
    auto* view = MakeCourierView(courier);
    struct Step {
        const char* name;
        Voredude::Gameplay::Workstations::GameplayTask* task;  // null: back to idle
        size_t expectLiveWorkSounds;
        bool expectMeter;
    };
    TestTask task;
    // Two seconds, so that the one-second run at the end of the test lands on half progress.
    task.duration = 2.f;
    SubTestTask subclassTask;  // no record of its own: the match is on the exact class
    // The steps share one courier and run in order, each starting from the state the one before
    // left. The idle steps therefore check the end of the task just above them.
    const Step steps[] = {
        {"a task with a sound plays it and shows the meter", &task, 1, true},
        {"back to idle fades it out and hides the meter", nullptr, 0, false},
        {"a subclass of a task with a sound plays none", &subclassTask, 0, true},
        {"its end stops nothing and hides the meter", nullptr, 0, false},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.name);
        if (step.task)
            ASSERT_TRUE(courier->TryExecuteTask(step.task));
        else
            courier->SetState<Idle>();
        Frames(30);  // past the 0.2 s fade
        EXPECT_EQ(Live("groom"), step.expectLiveWorkSounds);
        EXPECT_EQ(view->_taskView->IsShown(), step.expectMeter);
    }
    // The table ended in idle, so the task starts afresh: 1 s of 2 s is 0.5. The tolerance leaves
    // room for the extra frame run before reading the meter.
    ASSERT_TRUE(courier->TryExecuteTask(&task));
    world.Run(1.f);
    Frames(1);
    EXPECT_NEAR(view->_taskView->Progress(), 0.5f, 0.05f) << "progress over the task's duration";
}

TEST_F(WorkerViews, GrabAndReleaseUseEachCouriersPitchRange) {
    auto* first = world.MakeWorker<Courier>(CourierLike());
    auto* second = world.MakeWorker<Courier>(CourierLike());
    world.Wire({first, second});
    auto* firstView = MakeCourierView(first);
    auto* secondView = MakeCourierView(second);
    // Equal ends make the pitch range a single value, so the played pitch can be compared exactly,
    // and the two values tell the couriers apart.
    firstView->GetComponent<CourierSoundEffects>()->_pitchMinMax = {0.5f, 0.5f};
    secondView->GetComponent<CourierSoundEffects>()->_pitchMinMax = {1.5f, 1.5f};
    auto* parcel = world.Make<TestTarget>("Parcel");
    (void)parcel;

    firstView->GetComponent<CourierSoundEffects>()->PlayPickupSound();
    secondView->GetComponent<CourierSoundEffects>()->PlayReleaseSound();
    Frames(2);
    std::vector<std::pair<std::string, float>> played;
    for (auto& r : Device().Played()) played.emplace_back(r.clip, r.pitch);
    // Stops the test here if a sound is missing, because the checks below index both entries. They
    // also rely on the sounds being recorded in the order of the calls.
    ASSERT_EQ(played.size(), 2u);
    EXPECT_NE(played[0].first.find("grab"), std::string::npos);
    EXPECT_FLOAT_EQ(played[0].second, 0.5f);
    EXPECT_NE(played[1].first.find("release"), std::string::npos);
    EXPECT_FLOAT_EQ(played[1].second, 1.5f);
}

// Destroying the view must cut its sound at once instead of fading it, including a sound that was
// requested but has not reached the device yet.
TEST_F(WorkerViews, ViewDestroyedWithItsWorkerStopsItsSoundAtOnce) {
    struct Case {
        const char* name;
        bool destroyBeforeTheSoundArrives;
    };
    for (const Case c : {Case{"sound already playing", false}, Case{"sound still starting", true}}) {
        SCOPED_TRACE(c.name);
        auto* courier = world.MakeWorker<Courier>(CourierLike());
        world.Wire({courier});
        auto* view = MakeCourierView(courier);
        TestTask task;
        ASSERT_TRUE(courier->TryExecuteTask(&task));
        // In the second case no frame runs between starting the task and destroying the view, so
        // the sound is still on its way. In the first case the sound is confirmed live, otherwise
        // the final zero would prove nothing.
        if (!c.destroyBeforeTheSoundArrives) {
            Frames(2);
            ASSERT_EQ(Live("groom"), 1u);
        }
        // Worker and view go in the same frame.
        world.manager->Dispose();
        world.manager = nullptr;
        engine::GameObject::Destroy(&courier->GetGameObject());
        engine::GameObject::Destroy(&view->GetGameObject());
        // Several frames, so that a sound arriving late would have time to show up.
        Frames(3);
        EXPECT_EQ(Live("groom"), 0u) << "no fade or late start outlives the worker";
        Device().Clear();
    }
}

// The work sound's player is pooled: once it has been stopped by someone else and handed to
// another sound, the view neither reports it nor fades that other sound out.
TEST_F(WorkerViews, AWorkSoundPlayerReusedForAnotherSoundIsNoLongerTheViews) {
    auto* courier = world.MakeWorker<Courier>(CourierLike());
    world.Wire({courier});
    auto* view = MakeCourierView(courier);
    auto* sounds = view->GetComponent<CourierSoundEffects>();
    TestTask task;
    ASSERT_TRUE(courier->TryExecuteTask(&task));
    Frames(2);
    auto* player = sounds->TaskSoundPlayer();
    ASSERT_NE(player, nullptr);
    player->Stop();  // back in the pool
    // Started right after the stop, so the pool can hand out the very player that was just
    // returned.
    sounds->PlayPickupSound();
    Frames(2);
    EXPECT_EQ(sounds->TaskSoundPlayer(), nullptr) << "the pool may hand the player to any sound";
    courier->SetState<Idle>();  // stops the work sound: nothing of its own plays any more
    EXPECT_FALSE(player->IsFading()) << "the view fades no sound that is not its own";
}

// A walker whose velocity the test sets.
class SteeredMovement : public TestMovement {
public:
    engine::Vector3 Velocity() const override { return velocity; }
    engine::Vector3 velocity{};
};

// Built by hand instead of through MakeWorker because the courier needs the steered movement
// component on its object.
TEST_F(WorkerViews, FacesTheWalkingDirectionOnlyWhileWalkingAPath) {
    auto* object = engine::GameObject::Create("Worker", world.engine.Scenes().ActiveScene());
    auto& movement = *object->AddComponent<SteeredMovement>();
    object->AddComponent<Carrier>();
    auto* courier = object->AddComponent<Courier>();
    courier->SetData(CourierLike());
    world.Wire({courier});
    auto* view = MakeCourierView(courier);
    struct Step {
        const char* name;
        engine::Vector3 velocity;
        bool path;
        bool expectRight;
    };
    // Order matters: the second step turns the view right, and the last two then push left. A view
    // that ignored the speed threshold or the missing path would turn and fail.
    const Step steps[] = {
        {"walking left", {-1, 0, 0}, true, false},
        {"walking right", {1, 0, 0}, true, true},
        {"nearly still keeps the facing", {-0.005f, 0, 0}, true, true},
        {"no path keeps the facing", {-1, 0, 0}, false, true},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.name);
        movement.velocity = step.velocity;
        movement.hasPath = step.path;
        Frames(1);
        EXPECT_EQ(view->FacingRight(), step.expectRight);
    }
}

}  // namespace
}  // namespace WorkerTests
