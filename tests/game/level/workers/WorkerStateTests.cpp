// The worker states: pick-ups, reactions at a level's end, confusion, stepping aside,
// booster bonuses, and switches made from inside a state.
#include <gtest/gtest.h>

#include <cmath>

#include "../carrying/TestCarriable.h"
#include "WorkerTestWorld.h"
#include "core/StatusEffectsComponent.h"
#include "economy/boosters/BoosterEvents.h"

namespace WorkerTests {
namespace {

// Returns null when the bundle or the asset cannot be loaded; LoadWorkerData has recorded a test
// failure by then.
std::shared_ptr<WorkerData> Shipped(const std::string& name) {
    return LoadWorkerData(name);
}

// The shipped courier, also ordered to test targets and test stations.
std::shared_ptr<WorkerData> CourierForTests() {
    // Works on a copy, so the loaded asset stays as it was. The states, durations and order limit
    // are the shipped ones, TestTask replaces the shipped tasks, and the record for TestTarget is
    // added to the shipped records.
    auto shipped = Shipped("CourierData");
    if (!shipped) return nullptr;
    auto records = shipped->Interactions();
    records.emplace_back(InteractableType::Named("TestTarget"), 3);
    auto tasks = std::vector<std::type_index>{typeid(TestTask)};
    // Copying first carries over values for which Initialize takes no argument, such as the offset
    // distance.
    auto data = std::make_shared<WorkerData>(*shipped);
    data->Initialize(shipped->States(), tasks, shipped->AnimationData(), records, shipped->MaxOrders());
    return data;
}

TEST(WorkerData, ShippedKindsListTheStatesTheirWorkNeeds) {
    struct Case {
        const char* asset;
        std::vector<std::string> needed;
    };
    const Case cases[] = {
        {"CourierData",
         {"Idle", "CourierExecutingOrder", "PickingUp", "PerformingTask", "Celebrating", "Upset",
          "Confused"}},
        {"ReceptionistData",
         {"Idle", "ExecutingOrder", "ReceptionistPerformingTask", "Celebrating", "Upset", "Confused",
          "Waving"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.asset);
        auto data = Shipped(c.asset);
        ASSERT_NE(data, nullptr);
        // Compares the whole list, so an extra state or a changed order in the asset fails just
        // like a missing state.
        EXPECT_EQ(data->States(), c.needed);
        EXPECT_EQ(data->MaxOrders(), 6);
        EXPECT_FLOAT_EQ(data->OffsetDistance(), 0.7f);
        EXPECT_GT(data->AnimationData().WinDuration, 0.f);
    }
    // These two parts of the animation data are optional. Each belongs to a state that only one of
    // the two kinds lists: PickingUp for the courier and Waving for the receptionist.
    EXPECT_TRUE(Shipped("CourierData")->AnimationData().PickUp.has_value());
    EXPECT_TRUE(Shipped("ReceptionistData")->AnimationData().WavingDuration.has_value());
}

// Each document has one fault. The error must carry both the name given to FromJson and the
// offending word, so that a broken asset can be found from the message alone.
TEST(WorkerData, BadDocumentsNameWhatIsWrong) {
    struct Case {
        const char* json;
        const char* mentions;
    };
    const Case cases[] = {
        {R"({"states": ["Idle", "Dancing"]})", "Dancing"},
        {R"({"states": ["Idle"], "availableTasks": ["NoSuchTask"]})", "NoSuchTask"},
        {R"({"states": ["Idle"], "interactions": [{"type": "Nothing"}]})", "Nothing"},
        {R"({"states": ["Idle"], "animation": {"winDuration": -1}})", "winDuration"},
    };
    for (const auto& c : cases) {
        try {
            WorkerData::FromJson(nlohmann::json::parse(c.json), "Broken");
            // Records the failure and goes on, so the remaining documents are still tried.
            ADD_FAILURE() << c.json << " was accepted";
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find("Broken"), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find(c.mentions), std::string::npos) << e.what();
        }
    }
}

TEST(PickingUp, FromTheFloorTheObjectArrivesAfterThePickUpTimeAndAStopPutsItBack) {
    for (bool stopDuringBend : {false, true}) {
        SCOPED_TRACE(stopDuringBend ? "stopped during the bend" : "bend completed");
        WorkerWorld world;
        auto data = CourierForTests();
        ASSERT_NE(data, nullptr);
        auto* courier = world.MakeWorker<Courier>(data);
        world.Wire({courier});
        auto* spot = world.Make<TestTarget>("Spot", {1, 0, 0});
        // The slot sits on the ordered object itself while the pet is an object of its own, so the
        // courier gets to the pet through the slot of its target.
        auto* slot = spot->GetGameObject().AddComponent<ContainerSlot>();
        slot->Setup({nullptr, {1, 0, 0}});
        auto* pet = world.Make<CarryTest::TestCarriable>("Pet", {1, 0, 0});
        slot->Store(pet);

        courier->GiveOrder(spot);
        world.Run(0.05f);
        // The walker reports its arrival inside this call, so the courier is already bending down
        // when the next line looks at its state.
        WorkerWorld::MovementOf(*courier).Arrive();
        auto* state = dynamic_cast<PickingUp*>(courier->CurrentState());
        ASSERT_NE(state, nullptr);
        EXPECT_TRUE(state->IsPickingUpFromGround());
        const auto& pickUp = *data->AnimationData().PickUp;
        EXPECT_FALSE(courier->IsCarryingItem());

        if (stopDuringBend) {
            // Half the pick-up time is still before the hand-over, so the stop has to leave the
            // pet in its slot and not in the courier's hands.
            world.Run(pickUp.PickUpTime / 2);
            courier->Stop();
            EXPECT_EQ(slot->Object(), pet) << "the object is back where it came from";
            // The link has two ends, and both must be intact: the slot holds the pet and the pet
            // names the slot as its container.
            EXPECT_EQ(pet->Container(), slot);
            EXPECT_FALSE(courier->IsCarryingItem());
            continue;
        }
        // Run works in whole ticks of 0.05 seconds, so one more tick makes sure that the moment of
        // the hand-over has passed.
        world.Run(pickUp.PickUpTime + 0.05f);
        EXPECT_EQ(courier->CarriedObject(), pet);
        EXPECT_EQ(slot->Object(), nullptr);
        // The time since the bend began now exceeds the full duration, so the animation is over
        // and the courier must be free again.
        world.Run(pickUp.Duration);
        EXPECT_TRUE(courier->IsIdle());
    }
}

// A pet lying loose on the floor is promised to the courier that bends down for it: a second
// courier arriving meanwhile is refused rather than both holding it, and a pet destroyed during
// the bend-down is simply not picked up (nothing reads the freed pet).
TEST(PickingUp, ALooseObjectIsPromisedToTheCourierBendingDownForIt) {
    for (bool destroyed : {false, true}) {
        SCOPED_TRACE(destroyed ? "destroyed during the bend" : "left alone");
        WorkerWorld world;
        auto data = CourierForTests();
        ASSERT_NE(data, nullptr);
        auto* first = world.MakeWorker<Courier>(data);
        auto* second = world.MakeWorker<Courier>(data);
        world.Wire({first, second});
        auto* target = world.Make<TestTarget>("Pet", {1, 0, 0});
        // The pet is a component of the ordered object and lies in no slot, so there is no
        // container that could show it as taken.
        auto* pet = target->GetGameObject().AddComponent<CarryTest::TestCarriable>();
        first->GiveOrder(target);
        second->GiveOrder(target);
        world.Run(0.05f);
        WorkerWorld::MovementOf(*first).Arrive();
        ASSERT_NE(dynamic_cast<PickingUp*>(first->CurrentState()), nullptr);
        // The first courier is still bending and carries nothing yet. A check for a present holder
        // would let the second one through, so only the promise can turn it away.
        WorkerWorld::MovementOf(*second).Arrive();
        EXPECT_EQ(dynamic_cast<PickingUp*>(second->CurrentState()), nullptr) << "it is promised to the first";
        const auto& pickUp = *data->AnimationData().PickUp;
        if (destroyed) {
            engine::GameObject::Destroy(&target->GetGameObject());
            // Runs an engine frame before the workers tick on, so the bend-down continues with its
            // object already gone.
            world.engine.RunFrames(1);
            world.Run(pickUp.Duration + 0.1f);
            EXPECT_FALSE(first->IsCarryingItem());
            EXPECT_TRUE(first->IsIdle());
            continue;
        }
        world.Run(pickUp.PickUpTime + 0.05f);
        EXPECT_EQ(first->CarriedObject(), pet);
        EXPECT_FALSE(second->IsCarryingItem());
        // Would be two if the pet had been handed to both couriers.
        EXPECT_EQ(pet->holders.size(), 1u);
        world.Run(pickUp.Duration);
        // Once it is carried, the promise is over: the first courier may put it down again.
        first->GetComponent<Carrier>()->Release();
        // After the release the pet is neither carried nor promised. A promise left behind would
        // keep couriers from picking it up again.
        EXPECT_FALSE(PendingPickUp::IsPromised(pet));
    }
}

TEST(LevelEnd, WinCelebratesLossUpsetsWithMovementPausedUntilTheReactionEnds) {
    struct Case {
        bool won;
        bool celebrating;
    };
    for (const auto& c : {Case{true, true}, Case{false, false}}) {
        SCOPED_TRACE(c.won ? "won" : "lost");
        WorkerWorld world;
        auto data = CourierForTests();
        ASSERT_NE(data, nullptr);
        auto* courier = world.MakeWorker<Courier>(data);
        world.Wire({courier});
        auto& movement = WorkerWorld::MovementOf(*courier);
        if (c.won)
            world.manager->HandleWin();
        else
            world.manager->HandleDefeat();
        // No tick has run since the level ended, so the switch to the reaction happens inside the
        // manager's call.
        EXPECT_EQ(dynamic_cast<Celebrating*>(courier->CurrentState()) != nullptr, c.celebrating);
        EXPECT_EQ(dynamic_cast<Upset*>(courier->CurrentState()) != nullptr, !c.celebrating);
        EXPECT_TRUE(movement.paused);
        EXPECT_TRUE(courier->OrdersPaused());

        auto* target = world.Make<TestTarget>("Target", {2, 0, 0});
        // The order is given while orders are paused: it is taken into the queue but must not
        // start yet.
        courier->GiveOrder(target);
        const float length = c.won ? data->AnimationData().WinDuration : data->AnimationData().LoseDuration;
        // Stops two ticks short of the end of the reaction. The 0.3 seconds that follow pass that
        // end and leave the idle courier time to start the queued order.
        world.Run(length - 0.1f);
        EXPECT_TRUE(movement.destinations.empty()) << "no order starts during the reaction";
        world.Run(0.3f);
        EXPECT_FALSE(movement.paused);
        EXPECT_EQ(movement.destinations.size(), 1u) << "the queued order starts after it";
    }
}

TEST(Confused, AFailedOrderClearsTheQueueAndSendsOneBlockedEvent) {
    WorkerWorld world;
    auto data = CourierForTests();
    ASSERT_NE(data, nullptr);
    auto* courier = world.MakeWorker<Courier>(data);
    world.Wire({courier});
    int failures = 0;
    auto failed = courier->OnInteractionFailed.Connect([&failures] { ++failures; });
    // A plain target: no handler can do anything with it.
    std::vector<TestTarget*> targets;
    for (int i = 0; i < 4; ++i) targets.push_back(world.Make<TestTarget>("Target" + std::to_string(i)));
    for (auto* t : targets) courier->GiveOrder(t);
    world.Run(0.05f);
    // Arriving is what makes the order fail: the courier tries to interact, finds nothing to do
    // and is confused before this call returns.
    WorkerWorld::MovementOf(*courier).Arrive();

    auto* confused = dynamic_cast<Confused*>(courier->CurrentState());
    ASSERT_NE(confused, nullptr);
    // The state keeps the failed target for itself, so it is still known after the queue has been
    // emptied.
    EXPECT_EQ(confused->OrderTarget, targets[0]);
    EXPECT_EQ(confused->OrderBlockType, "Generic");
    // Four orders were given and only the first was tried. The other three are dropped with it and
    // do not fail one after another, which would raise the counts below to four.
    EXPECT_EQ(courier->Orders().Count(), 0);
    EXPECT_EQ(WorkerWorld::blocked, 1);
    EXPECT_EQ(failures, 1);
    world.Run(data->AnimationData().ConfusionDuration + 0.05f);
    EXPECT_TRUE(courier->IsIdle());
    // Waiting out the confusion must not send a second event.
    EXPECT_EQ(WorkerWorld::blocked, 1);
}

TEST(Courier, StepsAsideTowardsTheMiddle) {
    struct Case {
        float x;
        float expected;
    };
    // The step is the offset of 0.7 towards x = 0: from -3 it leads right to -2.3, from 3 left to
    // 2.3. At exactly 0 neither side is nearer the middle, and the step goes left to -0.7.
    for (const auto& c : {Case{-3, -2.3f}, Case{3, 2.3f}, Case{0, -0.7f}}) {
        SCOPED_TRACE(c.x);
        WorkerWorld world;
        auto* courier = world.MakeWorker<Courier>(CourierForTests(), {c.x, 0, 0});
        world.Wire({courier});
        courier->MoveOffset();
        auto& movement = WorkerWorld::MovementOf(*courier);
        ASSERT_EQ(movement.destinations.size(), 1u);
        EXPECT_NEAR(movement.destinations.back().Position.x, c.expected, 1e-5f);
    }
}

TEST(Boosters, EveryBonusALevelAddsLeavesAtItsEnd) {
    WorkerWorld world;
    auto* courier = world.MakeWorker<Courier>(CourierForTests());
    auto* receptionist = world.MakeWorker<Receptionist>(Shipped("ReceptionistData"));
    world.Wire({courier, receptionist});
    auto& speed = WorkerWorld::MovementOf(*courier).speed;
    // Sent twice to show that bonuses add up: 1 + 2 * 0.5 gives a performance of 2, and 1 + 2 *
    // 0.25 gives a speed of 1.5. Multiplying them would give 2.25 and 1.5625.
    for (int i = 0; i < 2; ++i) {
        world.events.DispatchEvent(Voredude::Boosters::Events::WorkstationMaintenanceBoosterEvent(0.5f));
        world.events.DispatchEvent(Voredude::Boosters::Events::CourierSpeedBoosterEvent(0.25f));
    }
    EXPECT_FLOAT_EQ(courier->Performance().Value(), 2.f);
    EXPECT_FLOAT_EQ(speed.Value(), 1.5f);

    std::vector<bool> active;
    // Connected only after the boosters were applied, so the list holds just what the end of the
    // level reports.
    auto listen = courier->OnSpeedBoosterActive.Connect([&active](bool on) { active.push_back(on); });
    world.manager->HandleWin();
    EXPECT_FLOAT_EQ(courier->Performance().Value(), 1.f);
    EXPECT_FLOAT_EQ(receptionist->Performance().Value(), 1.f);
    EXPECT_FLOAT_EQ(speed.Value(), 1.f);
    EXPECT_FLOAT_EQ(WorkerWorld::MovementOf(*receptionist).speed.Value(), 1.f);
    // Two speed bonuses are taken off, but listeners are told only once that the booster is over.
    EXPECT_EQ(active, std::vector<bool>{false});
}

// Reports its exits and ticks, and switches away from inside its own exit or tick.
class SwitchingState : public WorkerState {
public:
    using WorkerState::WorkerState;
    void Enter() override { ++enters; }
    // Counts before it switches, so the count is already right when the nested SetState runs.
    void Exit() override {
        ++exits;
        if (switchOnExit) _worker.SetState<Confused>();
    }
    void Tick(float) override {
        ++ticks;
        // The switch is the last statement, so this state touches none of its members after the
        // worker has left it.
        _worker.SetState<Idle>();
    }
    // Static because the test has no instance to ask: the worker is given only the state's name
    // and type. The counts outlive a world and must be reset for each run.
    static inline int enters = 0, exits = 0, ticks = 0;
    static inline bool switchOnExit = false;
};

TEST(WorkerStates, ASwitchFromInsideAStateRunsEachExitOnceAndNeverTicksTheLeftState) {
    // Ties the name used in the data's state list to this class and to a constructor taking the
    // worker. It has to happen before a worker is given data with that name.
    engine::TypeRegistry::Global().Register<SwitchingState, WorkerState, Worker&>("SwitchingState");
    for (bool onExit : {false, true}) {
        SCOPED_TRACE(onExit ? "switch from exit" : "switch from tick");
        WorkerWorld world;
        auto data = MakeData({"Idle", "SwitchingState", "Confused", "Celebrating"}, {}, {});
        auto* worker = world.MakeWorker<Worker>(data);
        world.Wire({worker});
        SwitchingState::enters = SwitchingState::exits = SwitchingState::ticks = 0;
        SwitchingState::switchOnExit = onExit;
        worker->SetState<SwitchingState>();
        if (onExit) {
            // Leaving for Celebrating runs Exit, which asks for Confused while the first switch is
            // still under way. The inner request decides the final state, and Exit must not run a
            // second time for it.
            worker->SetState<Celebrating>();
            EXPECT_EQ(SwitchingState::exits, 1);
            EXPECT_NE(dynamic_cast<Confused*>(worker->CurrentState()), nullptr)
                << "the switch asked for during the exit comes last";
        } else {
            // Four ticks: the first one switches to Idle and the other three must go to Idle, so
            // the tick count stays at one.
            world.Run(0.2f);
            EXPECT_EQ(SwitchingState::ticks, 1);
            EXPECT_EQ(SwitchingState::exits, 1);
            EXPECT_TRUE(worker->IsIdle());
        }
        EXPECT_EQ(SwitchingState::enters, 1);
    }
}

}  // namespace
}  // namespace WorkerTests
