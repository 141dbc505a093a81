// The interaction handlers in designer order, through a worker's own component.
#include <gtest/gtest.h>

#include "../carrying/TestCarriable.h"
#include "WorkerTestWorld.h"

namespace WorkerTests {
namespace {

using R = WorkerInteractionResult;

// Answers with a fixed result and counts its calls.
class CannedHandler : public WorkerInteractionHandler {
public:
    explicit CannedHandler(R result) : _result(std::move(result)) {}
    // The target is ignored, so the outcome depends on nothing but the order of the handlers and
    // their fixed answers.
    R TryInteract(IInteractable*) override {
        ++calls;
        return _result;
    }
    // Read by the tests through the pointer that AddHandler returns, to see which handlers were
    // reached.
    int calls = 0;

private:
    R _result;
};

// One set of data serves the tests with made-up handlers and those with real ones: the worker can
// perform TestTask and has records for both the test station and the test target.
std::shared_ptr<WorkerData> StationWorker() {
    return MakeData(
        {"Idle", "CourierExecutingOrder", "PickingUp", "PerformingTask", "Celebrating", "Upset", "Confused"},
        {typeid(TestTask)},
        {{InteractableType::Named("TestStation"), 3}, {InteractableType::Named("TestTarget"), 3}});
}

// The braces hold Succeeded, Blocked and the reason. A success counts as blocked too, because both
// end the search through the handlers; a fail has neither flag, so the search goes on.
TEST(WorkerInteractionResult, FactoriesSetTheirFlags) {
    EXPECT_EQ(R::CreateSuccess(), (R{true, true, ""}));
    EXPECT_EQ(R::CreateBlock("StationBusy"), (R{false, true, "StationBusy"}));
    EXPECT_EQ(R::CreateFail("Generic"), (R{false, false, "Generic"}));
    // Two fails with the same flags still differ by their reason. The tables below rely on this to
    // tell a specific fail from the generic one.
    EXPECT_NE(R::CreateFail("Generic"), R::CreateFail("StationDirty"));
}

// Spells out how several answers become one. A success or a block is returned at once; among
// fails, a specific reason replaces what was kept before, and a generic one never replaces a
// specific one. So PetNotReady, StationDirty, Generic gives StationDirty.
TEST(WorkerInteractionComponent, TriesHandlersInOrderAndKeepsTheLaterSpecificFail) {
    struct Case {
        const char* name;
        std::vector<R> answers;
        R expected;
        // The expected number of calls for each handler, in order. A 0 marks a handler behind the
        // one that stopped the search.
        std::vector<int> calls;
    };
    const R generic = R::CreateFail("Generic");
    const Case cases[] = {
        {"a success stops the search",
         {R::CreateSuccess(), R::CreateFail("StationDirty")},
         R::CreateSuccess(),
         {1, 0}},
        {"a block stops the search",
         {generic, R::CreateBlock("StationBusy"), R::CreateSuccess()},
         R::CreateBlock("StationBusy"),
         {1, 1, 0}},
        {"an early specific fail survives later generic ones",
         {R::CreateFail("PetNotReady"), generic, generic},
         R::CreateFail("PetNotReady"),
         {1, 1, 1}},
        {"the later specific fail wins",
         {R::CreateFail("PetNotReady"), R::CreateFail("StationDirty"), generic},
         R::CreateFail("StationDirty"),
         {1, 1, 1}},
        {"nothing specific gives the generic fail", {generic, generic}, generic, {1, 1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WorkerWorld world;
        auto* worker = world.MakeWorker<Worker>(StationWorker());
        auto* component = worker->GetGameObject().AddComponent<WorkerInteractionComponent>();
        std::vector<CannedHandler*> handlers;
        // The order of adding is the order of trying, so the answers in a row read from first to
        // last handler. The component holds the handlers, and the returned pointers are kept to
        // read their counters.
        for (const auto& answer : c.answers) handlers.push_back(component->AddHandler<CannedHandler>(answer));
        world.Wire({worker});
        auto* target = world.Make<TestTarget>("Target");
        EXPECT_EQ(worker->TryInteract(target), c.expected);
        for (size_t i = 0; i < handlers.size(); ++i)
            EXPECT_EQ(handlers[i]->calls, c.calls[i]) << "handler " << i;

        // The counters are not reset, so finding the same numbers after a second attempt proves
        // that the closed target was turned down before any handler was asked.
        target->interactable = false;
        EXPECT_EQ(worker->TryInteract(target), generic) << "a closed target asks no handler";
        for (size_t i = 0; i < handlers.size(); ++i) EXPECT_EQ(handlers[i]->calls, c.calls[i]);
    }
}

// The courier carries a load that the station doesn't take, while the station offers a task. The
// two handlers want different things here, so the one listed first decides what happens.
TEST(WorkerInteractionComponent, ReleaseBeforeTheWorkstationHandlerBlocksWhileCarrying) {
    struct Case {
        std::vector<std::string> handlers;
        bool startsTask;
    };
    // With release first, the attempt to put the load down ends in a block and the task is never
    // considered. With the workstation first, the task begins and the load stays in the courier's
    // hands.
    const Case cases[] = {
        {{"ReleaseInteractionHandler", "WorkstationInteractionHandler"}, false},
        {{"WorkstationInteractionHandler", "ReleaseInteractionHandler"}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.handlers.front());
        WorkerWorld world;
        auto* courier = world.MakeWorker<Courier>(StationWorker());
        auto* component = courier->GetGameObject().AddComponent<WorkerInteractionComponent>();
        std::string unknown;
        // Handlers are given by name here, as data would give them. On failure the output string
        // is printed to help find the name at fault.
        ASSERT_TRUE(component->AddHandlers(c.handlers, unknown)) << unknown;
        world.Wire({courier});
        auto* load = world.Make<CarryTest::TestCarriable>("Load");
        courier->GetCarrier()->Store(load);
        auto* station = world.Make<TestStation>("Station");
        TestTask task;
        station->offered = {&task};

        R result = courier->TryInteract(station);
        EXPECT_EQ(courier->IsPerformingTask(), c.startsTask);
        EXPECT_EQ(result.Succeeded, c.startsTask);
        // True in both rows, since a success carries the blocked flag as well; Succeeded is what
        // tells the two apart.
        EXPECT_TRUE(result.Blocked);
        EXPECT_EQ(courier->CarriedObject(), load) << "nothing stores the load here";
    }
}

// Takes the courier's shipped data and sends it through a full delivery: two orders, a pick-up at
// the first target and a drop at the second.
TEST(WorkerInteractionComponent, ShippedCourierHandlersPickUpAndDeliver) {
    WorkerWorld world;
    auto shipped = LoadWorkerData("CourierData");
    ASSERT_NE(shipped, nullptr);
    auto records = shipped->Interactions();
    records.emplace_back(InteractableType::Named("TestTarget"), 3);
    // Works on a copy, with one more record for the test target, so the loaded data stays as it
    // is. The last argument of Initialize is the order limit, set to 6.
    auto data = std::make_shared<WorkerData>(*shipped);
    data->Initialize(shipped->States(), {}, shipped->AnimationData(), records, 6);
    auto* courier = world.MakeWorker<Courier>(data);
    world.Wire({courier});
    ASSERT_NE(courier->GetComponent<WorkerInteractionComponent>(), nullptr);
    // The test adds no handlers itself, so these four come with the courier's data.
    EXPECT_EQ(courier->GetComponent<WorkerInteractionComponent>()->Handlers().size(), 4u);

    // A raised shelf: the courier takes the object at once.
    auto* from = world.Make<TestTarget>("From", {2, 0, 0});
    auto* fromSlot = from->GetGameObject().AddComponent<ContainerSlot>();
    auto* to = world.Make<TestTarget>("To", {-2, 0, 0});
    auto* toSlot = to->GetGameObject().AddComponent<ContainerSlot>();
    auto* pet = world.Make<CarryTest::TestCarriable>("Pet", {2, 3, 0});
    fromSlot->Store(pet);

    // Both orders are queued before any time passes, so the second has to wait until the first is
    // done.
    courier->GiveOrder(from);
    courier->GiveOrder(to);
    auto& movement = WorkerWorld::MovementOf(*courier);
    // A short run lets the courier take up the next order. The test movement doesn't reach its
    // goal by itself, so Arrive reports the arrival, and the interaction follows from it.
    world.Run(0.05f);
    movement.Arrive();
    EXPECT_EQ(courier->CarriedObject(), pet);
    world.Run(0.05f);
    movement.Arrive();
    EXPECT_EQ(toSlot->Object(), pet);
    EXPECT_FALSE(courier->IsCarryingItem());
    // Delivered with nothing left to do: a step aside towards the middle.
    EXPECT_NEAR(movement.destinations.back().Position.x, -2.f + 0.7f, 1e-5f);
}

}  // namespace
}  // namespace WorkerTests
