// The kinds of worker: the receptionist at its desk, the courier's surfaces and loads, and the
// manager's lookups and homecoming.
#include <gtest/gtest.h>

#include "../carrying/TestCarriable.h"
#include "WorkerTestWorld.h"
#include "level/equipment/Item.h"
#include "level/pets/IHasPatience.h"
#include "level/pets/effects/PatienceEffects.h"
#include "level/workstations/DeskTasks.h"
#include "level/workstations/StationInterfaces.h"

namespace WorkerTests {
namespace {

// A desk that checks clients in and out and has a drop-off point that may be full.
class TestDesk : public TestStation,
                 public Workstations::ICheckInStation,
                 public Workstations::ICheckOutStation,
                 public Workstations::IPetDropOff {
public:
    bool HasClient() const override { return client; }
    Workstations::ICanCheckIn* CurrentCheckIn() const override { return nullptr; }
    // The desk is its own drop-off point. The method is const but has to return a pointer that can
    // be changed, hence the cast.
    Workstations::IPetDropOff* CurrentDropOff() const override { return const_cast<TestDesk*>(this); }
    void BeginCheckIn(Workstations::ICanCheckIn*) override {}
    void BeginCheckOut(Workstations::ICanCheckOut*) override {}
    bool HasAvailableSlot() const override { return freeSlot; }
    Voredude::Gameplay::IReservable* GetContainerForDropOff(Voredude::Gameplay::ICarriableObject*) override {
        return nullptr;
    }
    bool IsPetTypeAllowed(const Voredude::Gameplay::Pets::PetType*) const override { return true; }
    // The two switches the test flips: whether a client is waiting, and whether the drop-off has
    // room. Both start true, so the desk refuses nothing until a test says so.
    bool client = true;
    bool freeSlot = true;
};

// Keeps the shipped states, animation data and order limit, but sets the tasks to the check-out
// and the plain test task, and adds a record for the test station. Returns null if the data can't
// be loaded, which the caller has to check.
std::shared_ptr<WorkerData> ReceptionistForTests() {
    auto shipped = LoadWorkerData("ReceptionistData");
    if (!shipped) return nullptr;
    auto records = shipped->Interactions();
    records.emplace_back(InteractableType::Named("TestStation"), 3);
    auto data = std::make_shared<WorkerData>(*shipped);
    data->Initialize(shipped->States(), {typeid(Workstations::CheckOutTask), typeid(TestTask)},
                     shipped->AnimationData(), records, shipped->MaxOrders());
    return data;
}

// First compares what follows a finished check-out with what follows another task, then checks the
// reasons the receptionist gives when the desk has no task to offer.
TEST(Receptionist, WavesAfterACheckOutAndReportsAFullDropOff) {
    WorkerWorld world;
    auto data = ReceptionistForTests();
    ASSERT_NE(data, nullptr);
    auto* receptionist = world.MakeWorker<Receptionist>(data, {1, 0, 0});
    world.Wire({receptionist});
    auto* desk = world.Make<TestDesk>("Desk");
    Workstations::CheckOutTask checkOut(desk);
    TestTask other;

    desk->offered = {&checkOut};
    ASSERT_TRUE(receptionist->TryInteract(desk).Succeeded);
    // The run of 1.05 s is long enough to finish the task. The same time is used for the other
    // task below, so the difference in the state afterwards comes from the kind of task alone.
    world.Run(1.05f);
    EXPECT_NE(dynamic_cast<Waving*>(receptionist->CurrentState()), nullptr);
    // The duration comes from the worker's data, with 0.05 s on top so that the end of the wave is
    // surely passed.
    world.Run(*data->AnimationData().WavingDuration + 0.05f);
    EXPECT_TRUE(receptionist->IsIdle());

    desk->offered = {&other};
    ASSERT_TRUE(receptionist->TryInteract(desk).Succeeded);
    world.Run(1.05f);
    EXPECT_TRUE(receptionist->IsIdle()) << "any other task goes straight back to idle";

    // With no task on offer the interaction has to fail, and the reason depends on the desk. A
    // waiting client and a full drop-off give the specific reason.
    desk->offered.clear();
    desk->freeSlot = false;
    EXPECT_EQ(receptionist->TryInteract(desk), WorkerInteractionResult::CreateFail("PetDropOffFull"));
    // The drop-off is still full, but with no client waiting that is no longer worth reporting, so
    // the generic reason comes back.
    desk->client = false;
    EXPECT_EQ(receptionist->TryInteract(desk), WorkerInteractionResult::CreateFail("Generic"));
}

// A pet-like carriable with status effects and a patience the check-out effect can pause.
class EffectCarriable : public CarryTest::TestCarriable, public IHasStatusEffects, public IHasPatience {
public:
    // The effects component is given its owner, so that an effect added to it can act on this
    // object.
    EffectCarriable() : _effects(this) {}
    Voredude::StatusEffects::StatusEffectsComponent& StatusEffects() override { return _effects; }
    engine::Signal<bool>& OnPatienceDrainingChanged() override { return _draining; }
    engine::Signal<>& OnOutOfPatience() override { return _out; }
    Stat& PatienceDecay() override { return _decay; }
    float BasePatience() const override { return 10.f; }
    bool ShouldDrain() const override { return false; }
    // The patience calls do nothing and the signals are never sent. They are there to satisfy the
    // interface that an effect may call.
    void SetDrainingPaused(bool) override {}
    void SetDraining(bool) override {}

private:
    Voredude::StatusEffects::StatusEffectsComponent _effects;
    engine::Signal<bool> _draining;
    engine::Signal<> _out;
    // A real stat that starts at 1 and is kept between 0 and 100, in case an effect changes it.
    Stat _decay{1.f, Utilities::MinMax(0.f, 100.f)};
};

// Two ways for a courier's interaction to come to nothing: an object it may not pick up, and one
// it carries that nobody takes. The first is a fail, the second a block.
TEST(Courier, LoadsThatCannotBeTakenOrPlaced) {
    WorkerWorld world;
    auto shipped = LoadWorkerData("CourierData");
    ASSERT_NE(shipped, nullptr);
    auto records = shipped->Interactions();
    records.emplace_back(InteractableType::Named("TestTarget"), 3);
    // The shipped data is copied before the record for the test target is added, so the courier
    // keeps its own states and animations and can also approach the targets made here.
    auto data = std::make_shared<WorkerData>(*shipped);
    data->Initialize(shipped->States(), {}, shipped->AnimationData(), records, 6);
    auto* courier = world.MakeWorker<Courier>(data);
    world.Wire({courier});

    // A checked-out pet stays where it is.
    auto* shelf = world.Make<TestTarget>("Shelf");
    auto* slot = shelf->GetGameObject().AddComponent<ContainerSlot>();
    auto* pet = world.Make<EffectCarriable>("Pet", {0, 3, 0});
    slot->Store(pet);
    pet->StatusEffects().Add(std::make_shared<Voredude::Gameplay::StatusEffects::CheckedOut>());
    // Makes sure that the effect is really on the pet. Otherwise the refusal below could have some
    // other cause and the test would prove nothing.
    ASSERT_TRUE(pet->StatusEffects().HasEffect<Voredude::Gameplay::StatusEffects::CheckedOut>());
    EXPECT_EQ(courier->TryInteract(shelf), WorkerInteractionResult::CreateFail("Generic"));
    // The refusal has to leave the pet in its slot, not merely keep it out of the courier's hands.
    EXPECT_EQ(slot->Object(), pet);

    // A food item nobody wants is dropped (and destroys itself) with a block.
    auto* item = world.Make<Item>("Biscuit");
    courier->GetCarrier()->Store(item);
    // The wall has no container slot, so there is nowhere to put the item.
    auto* wall = world.Make<TestTarget>("Wall");
    // A block and not a fail: the item has been dropped, so the interaction did have an effect and
    // no further handler should act on the same order.
    EXPECT_EQ(courier->TryInteract(wall), WorkerInteractionResult::CreateBlock("Generic"));
    EXPECT_FALSE(courier->IsCarryingItem());
}

// A surface affects the courier in two separate ways. Its sorting layer decides whether a load may
// be released there, and whether it can be walked on decides if the courier is paused.
TEST(Courier, SurfacesDecideWhereItMayReleaseAndWhereItWaits) {
    WorkerWorld world;
    auto shipped = LoadWorkerData("CourierData");
    ASSERT_NE(shipped, nullptr);
    auto records = shipped->Interactions();
    records.emplace_back(InteractableType::Named("TestTarget"), 3);
    auto data = std::make_shared<WorkerData>(*shipped);
    data->Initialize(shipped->States(), {}, shipped->AnimationData(), records, 6);
    auto* courier = world.MakeWorker<Courier>(data);
    world.Wire({courier});
    auto& movement = WorkerWorld::MovementOf(*courier);
    // Collects each reported change in order, so the test can check both the values and that
    // nothing is reported when nothing changes.
    std::vector<bool> changes;
    auto listen =
        courier->OnCanReleaseChanged.Connect([&changes](bool canRelease) { changes.push_back(canRelease); });

    Navigation::DefaultSurface floorA, floorB;
    Navigation::ElevatorSurface lift;
    // The lift differs from the floors in both respects, so entering it forbids releasing and
    // pauses the courier at the same time.
    lift.SetSortingLayer("Elevator");
    lift.SetCanWalk(false);
    movement.EnterSurface(&floorA);
    movement.EnterSurface(&floorB);
    EXPECT_TRUE(changes.empty()) << "between two default-layer surfaces nothing changes";
    auto* target = world.Make<TestTarget>("Target", {5, 0, 0});
    courier->GiveOrder(target);
    // Gives the courier time to set out, so that the lift interrupts an order already under way
    // and not one still waiting.
    world.Run(0.05f);
    ASSERT_NE(dynamic_cast<ExecutingOrder*>(courier->CurrentState()), nullptr);
    movement.EnterSurface(&lift);
    EXPECT_TRUE(courier->IsIdle()) << "a paused courier abandons the order it walked to";
    world.Run(0.5f);
    EXPECT_TRUE(courier->IsIdle()) << "and starts none while paused";
    // A single entry after more than half a second on the lift: the signal is sent on the change
    // and not repeated.
    EXPECT_EQ(changes, std::vector<bool>{false});
    EXPECT_TRUE(movement.paused) << "a surface that cannot be walked pauses the courier";
    EXPECT_TRUE(courier->OrdersPaused());
    // Back on a default floor the courier may release again, which adds the second entry.
    movement.EnterSurface(&floorA);
    EXPECT_EQ(changes, (std::vector<bool>{false, true}));
}

// Covers finding workers through the service locator, by type and by template, and sending them
// back to where they started.
TEST(WorkerManager, FindsWorkersAndWalksThemHome) {
    WorkerWorld world;
    // The starting position matters: x = 4 is the place this worker is expected to walk back to at
    // the end.
    auto* worker = world.MakeWorker<Worker>(LoadWorkerData("ReceptionistData"), {4, 0, 0});
    auto* courier = world.MakeWorker<Courier>(LoadWorkerData("CourierData"), {-1, 0, 0});
    world.Wire({worker, courier});

    auto* provider = ServiceLocator::GameServices::GetService<IWorkerProvider>();
    ASSERT_EQ(provider, world.manager);
    EXPECT_EQ(provider->GetWorker(typeid(Worker)), worker);
    EXPECT_EQ(provider->GetWorker(typeid(Courier)), courier);
    EXPECT_EQ(provider->GetWorker<Worker>(), worker);
    EXPECT_EQ(provider->GetWorker<Courier>(), courier);
    EXPECT_EQ(world.manager->Courier(), courier);

    // The worker is moved away and paused first, because going home has to lift the pause as well.
    // A worker that stayed paused would have a destination but never walk to it.
    worker->GetGameObject().SetPosition({9, 0, 0});
    WorkerWorld::MovementOf(*worker).PauseMovement(true);
    world.manager->MoveWorkersToDefaultPositions();
    EXPECT_FALSE(WorkerWorld::MovementOf(*worker).paused);
    ASSERT_FALSE(WorkerWorld::MovementOf(*worker).destinations.empty());
    EXPECT_FLOAT_EQ(WorkerWorld::MovementOf(*worker).destinations.back().Position.x, 4.f);

    // Disposing the manager also withdraws it from the service locator, so a later lookup finds
    // null and not a manager that has been shut down.
    world.manager->Dispose();
    world.manager = nullptr;
    EXPECT_EQ(ServiceLocator::GameServices::GetService<IWorkerProvider>(), nullptr);
}

// The scene may destroy a worker before its manager (a scene torn down object by object): the
// manager goes on with the workers still there and never calls the one that is gone.
TEST(WorkerManager, AWorkerDestroyedBeforeItsManagerIsNoLongerCalled) {
    WorkerWorld world;
    auto* worker = world.MakeWorker<Worker>(LoadWorkerData("ReceptionistData"), {4, 0, 0});
    auto* courier = world.MakeWorker<Courier>(LoadWorkerData("CourierData"), {-1, 0, 0});
    world.Wire({worker, courier});
    // The courier goes while the manager still knows it. The calls that follow each go through the
    // manager's workers and must pass over the missing one.
    engine::GameObject::Destroy(&courier->GetGameObject());
    world.engine.RunFrames(1);
    world.Run(0.5f);
    world.manager->HandleWin();
    world.manager->MoveWorkersToDefaultPositions();
    std::vector<Worker*> workers;
    world.manager->GetWorkers(workers);
    EXPECT_EQ(workers, std::vector<Worker*>{worker});
    // The lookups for the courier's type now give null, so callers have to expect that a worker
    // they found earlier may be gone.
    EXPECT_EQ(world.manager->Courier(), nullptr);
    EXPECT_EQ(world.manager->GetWorker<Courier>(), nullptr);
    // Shutting down goes through the workers as well, so it is part of the check and not just
    // tidying up.
    world.manager->Stop();
    world.manager->Dispose();
    world.manager = nullptr;
}

}  // namespace
}  // namespace WorkerTests
