// Order admission, renumbering, the controller's automatic orders and following a moving target.
#include <gtest/gtest.h>

#include "WorkerTestWorld.h"

namespace WorkerTests {
namespace {

// A target of a class no interaction record covers.
class StrangerTarget : public engine::Behaviour, public IInteractable {
public:
    engine::GameObject& Transform() override { return GetGameObject(); }
    // Says yes, so a refusal of this target in the admission test cannot come from availability
    // and has to come from its class.
    bool IsInteractable() override { return true; }
    Navigation::Surface* GetSurface() override { return nullptr; }
    Navigation::PositionInSurface GetPositionInSurface() override { return {}; }
};

// Data with the courier's states, TestTask as the one permitted task and at most three orders per
// TestTarget. The limit on the whole queue is MakeData's default of six, so a test can reach both
// limits with few targets.
std::shared_ptr<WorkerData> CourierLike() {
    return MakeData(
        {"Idle", "CourierExecutingOrder", "PickingUp", "PerformingTask", "Celebrating", "Upset", "Confused"},
        {typeid(TestTask)}, {{InteractableType::Named("TestTarget"), 3}});
}

TEST(WorkerOrders, AdmissionBoundsTotalsPerTargetAndClasses) {
    WorkerWorld world;
    auto* courier = world.MakeWorker<Courier>(CourierLike());
    world.Wire({courier});
    std::vector<TestTarget*> targets;
    for (int i = 0; i < 7; ++i) targets.push_back(world.Make<TestTarget>("Target" + std::to_string(i)));
    auto* stranger = world.Make<StrangerTarget>("Stranger");

    auto& orders = courier->Orders();
    EXPECT_FALSE(orders.CanAddOrder(stranger));
    courier->GiveOrder(stranger);
    EXPECT_EQ(orders.Count(), 0);

    for (int i = 0; i < 3; ++i) courier->GiveOrder(targets[0]);
    EXPECT_EQ(orders.CountSimultaneousOrders(targets[0]), 3);
    courier->GiveOrder(targets[0]);
    EXPECT_EQ(orders.Count(), 3) << "a fourth order to one target is refused";

    // Three orders are queued already, so targets 1 to 3 fill the queue to its limit of six.
    // Targets 4 to 6 are then turned away, although none of them is near its own limit of three.
    for (int i = 1; i < 7; ++i) courier->GiveOrder(targets[i]);
    EXPECT_EQ(orders.Count(), 6) << "the seventh order is refused";
}

TEST(WorkerOrders, RemovingRenumbersAndDropsStaleTargets) {
    WorkerWorld world;
    auto* courier = world.MakeWorker<Courier>(CourierLike());
    world.Wire({courier});
    // Orders are kept in the queue while walking: keep the courier from starting one.
    WorkerWorld::MovementOf(*courier).PauseMovement(true);
    auto* a = world.Make<TestTarget>("A");
    auto* b = world.Make<TestTarget>("B");
    auto* c = world.Make<TestTarget>("C");
    for (auto* t : {a, b, c}) courier->GiveOrder(t);
    auto& orders = courier->Orders();

    std::vector<std::pair<int, int>> indexEvents;  // (order position before, new index)
    int changes = 0;
    // Declared after the variables the handlers write to, so the connections are destroyed before
    // those variables.
    std::vector<engine::ScopedConnection> keep;
    // Each handler captures its position by value, so an event pairs the place the order had at
    // the start with the index it gets now.
    for (int i = 0; i < 3; ++i)
        keep.emplace_back(orders.Orders()[static_cast<size_t>(i)]->OnIndexChanged.Connect(
            [&indexEvents, i](int index) { indexEvents.emplace_back(i, index); }));
    keep.emplace_back(
        orders.OnOrdersChanged.Connect([&changes](const WorkerOrders::OrderList&) { ++changes; }));

    // The order at 1 moves to 0 and the one at 2 moves to 1, reported in that order. The removed
    // order reports no index, and the whole removal raises a single list change.
    orders.RemoveOrder(orders.Orders()[0].get());
    EXPECT_EQ(indexEvents, (std::vector<std::pair<int, int>>{{1, 0}, {2, 1}}));
    EXPECT_EQ(changes, 1);

    // Setting the flag raises nothing by itself. The order to b is dropped when GetFirstOrder
    // looks for a usable one, and c has already moved up to index 0 when it is returned.
    b->interactable = false;
    WorkerOrder* first = orders.GetFirstOrder();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->Target(), c);
    EXPECT_EQ(first->Index(), 0);
    EXPECT_EQ(orders.Count(), 1);

    orders.Clear();
    orders.Clear();
    // The four changes are one for the removal, one for dropping the order to b and one for each
    // of the two clears.
    EXPECT_EQ(changes, 4) << "a clear raises once, also on an empty queue";
}

TEST(WorkerOrders, CancellingTheLastOrder) {
    struct Case {
        const char* name;
        bool walking;
        bool performing;
        bool expectStopped;
    };
    const Case cases[] = {
        {"the only order while walking stops the courier", true, false, true},
        {"the only order while performing lets the task go on", false, true, false},
        {"an empty queue while idle does nothing", false, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WorkerWorld world;
        auto* courier = world.MakeWorker<Courier>(CourierLike());
        world.Wire({courier});
        auto& movement = WorkerWorld::MovementOf(*courier);
        TestTask task;
        auto* target = world.Make<TestTarget>("Target", {2, 0, 0});
        if (c.performing) {
            ASSERT_TRUE(courier->TryExecuteTask(&task));
            courier->GiveOrder(target);
            movement.PauseMovement(true);  // keeps the order queued
        }
        if (c.walking) {
            courier->GiveOrder(target);
            // One tick is enough for the idle courier to take the order from the queue and start
            // walking.
            world.Run(0.05f);
            ASSERT_NE(dynamic_cast<ExecutingOrder*>(courier->CurrentState()), nullptr);
        }
        // The setup may already have stopped the walker, so only the difference made by the cancel
        // counts.
        const int stopsBefore = movement.stops;
        courier->CancelLastOrder();
        EXPECT_EQ(movement.stops > stopsBefore, c.expectStopped);
        EXPECT_EQ(courier->Orders().Count(), 0);
        EXPECT_EQ(courier->IsPerformingTask(), c.performing);
        // No tick runs after the cancel, so a courier that was walking has to be idle again by the
        // time the call returns.
        EXPECT_EQ(courier->IsIdle(), !c.performing);
    }
}

TEST(WorkerController, GivesOneAutomaticOrderToTheFirstStationWithAPerformableTask) {
    WorkerWorld world;
    // The record names only TestStation, yet the order to an OtherStation is admitted below, so a
    // record also covers derived classes. The permitted tasks, in contrast, are matched by exact
    // type.
    auto data = MakeData({"Idle", "ExecutingOrder", "PerformingTask", "Celebrating", "Upset", "Confused"},
                         {typeid(TestTask)}, {{InteractableType::Named("TestStation"), 3}});
    auto* worker = world.MakeWorker<Worker>(data);
    auto* first = world.Make<TestStation>("First");
    auto* second = world.Make<OtherStation>("Second");
    SubTestTask notAllowed;
    TestTask allowed;
    first->offered = {&notAllowed};
    second->offered = {&allowed};
    TestStations stations;
    stations.stations = {first, second};
    auto* controller = world.Make<WorkerController>("Controller");
    // TestStation comes first here and in the service's list, so an order to the second station is
    // not just a matter of list position.
    controller->Configure(worker, &stations, {typeid(TestStation), typeid(OtherStation)});
    world.Wire({worker}, {controller});
    // An idle worker with paused movement keeps its orders queued where they can be seen.
    WorkerWorld::MovementOf(*worker).PauseMovement(true);

    // Eight ticks pass without an order. Two more bring the time to 0.5 seconds, and by then
    // exactly one order must exist.
    world.Run(0.4f);
    EXPECT_EQ(worker->Orders().Count(), 0) << "not before the interval";
    world.Run(0.1f);
    ASSERT_EQ(worker->Orders().Count(), 1);
    EXPECT_EQ(worker->Orders().Orders()[0]->Target(), static_cast<IInteractable*>(second))
        << "a station offering only a subclass of an allowed task falls through";

    worker->Orders().Clear();
    world.manager->SetPauseOrders(true);
    // Twice the time that produced the first order, so a controller that ignored the pause would
    // have filled the queue again.
    world.Run(1.f);
    EXPECT_EQ(worker->Orders().Count(), 0) << "paused controllers give nothing";

    world.manager->SetPauseOrders(false);
    // With the pause lifted, only the lack of a permitted task can hold the order back: the first
    // station still offers its subclass task and the second now offers nothing.
    second->offered.clear();
    world.Run(1.f);
    EXPECT_EQ(worker->Orders().Count(), 0) << "no station with a task: no order";
}

TEST(ExecutingOrder, FollowsAMovingTargetWithinATenthOfASecond) {
    WorkerWorld world;
    auto* courier = world.MakeWorker<Courier>(CourierLike());
    world.Wire({courier});
    auto& movement = WorkerWorld::MovementOf(*courier);
    auto* target = world.Make<TestTarget>("Target", {3, 0, 0});
    courier->GiveOrder(target);
    world.Run(0.05f);
    // The walker adds an entry for each destination it is given, so the size tells how often the
    // route was set. This first entry comes from starting the order.
    ASSERT_EQ(movement.destinations.size(), 1u);

    target->GetGameObject().SetPosition({3.000001f, 0, 0});
    world.Run(0.2f);
    EXPECT_EQ(movement.destinations.size(), 1u) << "a move below 1e-5 is the same point";

    target->GetGameObject().SetPosition({4, 0, 0});
    world.Run(0.1f);
    ASSERT_EQ(movement.destinations.size(), 2u);
    EXPECT_FLOAT_EQ(movement.destinations.back().Position.x, 4.f);

    // Clearing the flag by hand leaves the order running on a walker without a path. With a path,
    // the move to 5 would have added a third destination.
    movement.hasPath = false;
    target->GetGameObject().SetPosition({5, 0, 0});
    world.Run(0.3f);
    EXPECT_EQ(movement.destinations.size(), 2u) << "no refresh without a path";
}

}  // namespace
}  // namespace WorkerTests
