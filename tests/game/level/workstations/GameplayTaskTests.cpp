// Task timing, the pet tasks and their markers, and the desk and locker tasks' conditions.
#include <gtest/gtest.h>

#include "game/level/workstations/RecordingAudio.h"
#include "game/level/workstations/WorkstationTestSupport.h"
#include "level/rules/events/InteractionEvents.h"
#include "level/workstations/DeskTasks.h"
#include "level/workstations/PetTasks.h"

using namespace workstations_test;

namespace {

using Voredude::Gameplay::ICarriableObject;
using Voredude::Gameplay::IEquipment;
using Voredude::Gameplay::IHasObject;
using Voredude::Gameplay::IObjectContainer;

// Drives a task as the performing worker does: every frame, performance times the frame time.
int FramesToComplete(GameplayTask& task, float performance, float frameSeconds, int maxFrames = 1000) {
    // Set by the completion signal and not read from InProgress, so a task that stops without
    // raising OnCompleted runs into the frame limit and is reported as a wrong count.
    bool completed = false;
    engine::ScopedConnection done = task.OnCompleted.Connect([&](GameplayTask*) { completed = true; });
    task.Begin();
    int frames = 0;
    // The limit keeps a task that never finishes from hanging the test run; the caller then gets
    // maxFrames back, which matches none of its expected counts.
    while (!completed && frames < maxFrames) {
        task.Perform(performance * frameSeconds);
        ++frames;
    }
    return frames;
}

// One stub answers for the check-in desk, the check-out desk, the shop and the drop-off point, so
// a test can pass the same object in each role. The public fields are the switches: a test flips
// one and asks the task again whether it can be performed.
struct Station final : ICheckInStation, ICheckOutStation, IShopStation, IPetDropOff {
    bool HasClient() const override { return client; }
    ICanCheckIn* CurrentCheckIn() const override { return checkIn; }
    // Null here means a drop-off point has to reach the check-in task through its constructor or
    // UpdateDropOff.
    IPetDropOff* CurrentDropOff() const override { return nullptr; }
    void BeginCheckIn(ICanCheckIn*) override {}
    void BeginCheckOut(ICanCheckOut*) override {}
    bool IsEmpty() const override { return empty; }
    bool HasAvailableSlot() const override { return freeSlot; }
    Voredude::Gameplay::IReservable* GetContainerForDropOff(ICarriableObject*) override { return nullptr; }
    bool IsPetTypeAllowed(const Voredude::Gameplay::Pets::PetType*) const override { return true; }
    bool client = true, empty = false, freeSlot = true;
    ICanCheckIn* checkIn = nullptr;
};

// A client at the desk whose carried container can be swapped by the test. A null container stands
// for a client that brought nothing to store.
struct Carrying final : ICanCheckIn {
    Voredude::Gameplay::Pets::PetSpawnSpec PetSpec() const override { return {}; }
    ICarriableObject* CarriedPetContainer() const override { return container; }
    void HandleCheckInStarted() override {}
    void HandleCheckInFinished(Voredude::Gameplay::IReservable*) override {}
    ICarriableObject* container = nullptr;
};

// An object to be carried that has an address and little else. The field object must be set before
// transform() is called, since that dereferences it; the conditions checked below get by without
// it.
struct Cage final : ICarriableObject {
    IHasObject* Container() override { return nullptr; }
    bool IsInContainer() override { return false; }
    engine::GameObject& transform() override { return *object; }
    void SetContainer(IHasObject*) override {}
    bool CanBeTransferred(IHasObject*, std::string&) override { return true; }
    Voredude::Gameplay::Pets::Pet* AsPet() override { return nullptr; }
    const Voredude::Gameplay::Pets::PetType* CarriedPetType() override { return nullptr; }
    engine::GameObject* object = nullptr;
};

// Storage whose only decision is canStore. The block type is written on refusal alone, so a
// caller's string stays as it was when the answer is yes.
struct Storage final : IObjectContainer {
    ICarriableObject* Object() override { return nullptr; }
    engine::GameObject* AttachPosition() override { return nullptr; }
    void Store(ICarriableObject*) override {}
    ICarriableObject* Remove(ICarriableObject*) override { return nullptr; }
    ICarriableObject* Get(IHasObject*, std::string&) override { return nullptr; }
    bool CanStore(ICarriableObject*, std::string& blockType) override {
        if (!canStore) blockType = "Generic";
        return canStore;
    }
    bool canStore = true;
};

// Equipment without behaviour of its own: the tests compare its address, in the worker's component
// and in the completion event.
struct Gloves final : IEquipment {
    void ShowView(const Voredude::Gameplay::EquipmentSlotType*, engine::GameObject*) override {}
    void Setup(Voredude::Gameplay::IHasEquipments*) override {}
    void HandleEquipped() override {}
    void HandleUnequipped() override {}
};

// A worker with a real equipment component, so that equipping is checked by its outcome and not by
// a recorded call. Members are built in the order they are declared, so engine has to stay above
// equipment: the initializer of equipment already creates a GameObject and adds a component to it.
struct Wearer final : IHasEquipments {
    // Runs after both members are initialised, so the component exists when it is told its owner.
    Wearer() { equipment->Setup(this); }
    Voredude::Gameplay::EquipmentComponent& GetEquipmentComponent() override { return *equipment; }
    bool Wears(const IEquipment* e) const { return equipment->HasEquipment(e); }
    engine::Engine engine;
    Voredude::Gameplay::EquipmentComponent* equipment =
        engine::GameObject::Create("Worker")->AddComponent<Voredude::Gameplay::EquipmentComponent>();
};

}  // namespace

TEST(GameplayTaskTiming, DurationOverPerformanceAndNeverMoreThanFullProgress) {
    struct Case {
        float effortMultiplier, baseDuration, performance, frameSeconds;
        // The work needed is effortMultiplier * baseDuration and a frame adds performance *
        // frameSeconds, so the count is their quotient rounded up. The second case needs 6 and
        // gets 0.7 a frame: 8.57, hence 9 frames. The last needs 4 and gets 0.5 a frame, hence 8.
        int frames;
    };
    // Base 4 on a size of 1.5 at performance 2: 3 seconds of frames, progress exactly 6.
    for (const Case& c : {Case{1.5f, 4.f, 2.f, 0.25f, 12}, Case{1.5f, 4.f, 2.f, 0.35f, 9},
                          Case{1.f, 3.f, 1.f, 0.5f, 6}, Case{2.f, 2.f, 0.5f, 1.f, 8}}) {
        TestPet pet(c.effortMultiplier);
        TestPetContainer slot;
        // The slot holds a plain pointer, so the pet is declared first and outlives both the slot
        // and the task.
        slot.pet = pet.get();
        GroomingTask task(c.baseDuration, &slot);
        EXPECT_EQ(FramesToComplete(task, c.performance, c.frameSeconds), c.frames);
        EXPECT_FLOAT_EQ(task.Progress(), c.effortMultiplier * c.baseDuration);
        // Compared exactly on purpose. In the second case nine frames add up to about 6.3, and
        // only cutting progress to the duration gives precisely 6.
        EXPECT_EQ(task.Progress(), c.effortMultiplier * c.baseDuration);
        EXPECT_FLOAT_EQ(task.Remaining(), 0.f);
        EXPECT_FALSE(task.InProgress());
        EXPECT_TRUE(pet.Has<Groomed>());
        // Completing has to release the pet that Begin marked as busy, or it would stay
        // unavailable to other work.
        EXPECT_FALSE(pet.Busy());
    }
}

TEST(GameplayTaskTiming, AnInterruptedTaskRestartsFromZeroWithTheDurationReadAnew) {
    TestPet pet(1.f);
    TestPetContainer slot;
    slot.pet = pet.get();
    ShowerTask task(4.f, &slot);
    int interrupted = 0;
    engine::ScopedConnection c = task.OnInterrupted.Connect([&](GameplayTask*) { ++interrupted; });
    task.Begin();
    EXPECT_TRUE(pet.Busy());
    task.Perform(2.f);
    EXPECT_FLOAT_EQ(task.ProgressRatio(), 0.5f);
    // Interrupting puts the task back into the state before Begin: the event fires once, progress
    // is left standing, and Perform throws until the task is begun again.
    task.Interrupt();
    EXPECT_EQ(interrupted, 1);
    EXPECT_FALSE(task.InProgress());
    EXPECT_FLOAT_EQ(task.Progress(), 2.f);  // kept until the next begin
    EXPECT_THROW(task.Perform(1.f), TaskNotInitializedException);

    task.SetBaseDuration(6.f);  // the station's level changed meanwhile
    task.Begin();
    EXPECT_FLOAT_EQ(task.Progress(), 0.f);
    // Effort 1 times the new base of 6. The old base of 4 would show here if the duration were
    // fixed at construction.
    EXPECT_FLOAT_EQ(task.Remaining(), 6.f);
    task.Perform(-3.f);  // never below 0
    EXPECT_FLOAT_EQ(task.Progress(), 0.f);
    // Starts from 0 because the negative step was cut off. Had -3 been kept, 5 and 1 would only
    // lead to 3 of 6 and the task would still be running below.
    task.Perform(5.f);
    EXPECT_TRUE(task.InProgress());
    // Brings progress to exactly 6: reaching the duration completes the task, it need not be
    // exceeded.
    task.Perform(1.f);
    EXPECT_FALSE(task.InProgress());
    // Caught by hand because both the message and the task pointer carried by the exception are
    // checked, which EXPECT_THROW cannot do.
    try {
        task.Perform(1.f);
        FAIL() << "a completed task was performed";
    } catch (const TaskNotInitializedException& e) {
        EXPECT_STREQ(e.what(), "Tried to perform task 'ShowerTask' without beginning it first");
        EXPECT_EQ(e.Task(), &task);
    }
}

TEST(GameplayTaskTiming, ATaskWithoutDurationReportsFullProgressInsteadOfDividingByZero) {
    TestPetContainer empty;
    TreatingTask task(0.f, &empty);
    EXPECT_FLOAT_EQ(task.ProgressRatio(), 1.f);
    // Begin goes ahead although the container holds no pet; asking CanPerform first is up to the
    // caller.
    task.Begin();
    // Even a step of zero completes the task, since progress 0 already equals the duration 0.
    task.Perform(0.f);
    EXPECT_FALSE(task.InProgress());
}

TEST(PetTasks, EachKindNeedsAWorkablePetWithoutItsMarkerAndAddsIt) {
    // Declared first, so the service is registered before any task completes and stays registered
    // until the tasks are gone.
    RecordingAudio audio;
    TestPet pet;
    TestPetContainer slot;
    // All six tasks share one container and so one pet, whose markers pile up as the test goes on.
    // The order of the steps below therefore matters.
    GroomingTask grooming(1.f, &slot);
    ShowerTask shower(1.f, &slot);
    EmbellishTask embellish(1.f, &slot);
    TreatingTask treating(1.f, &slot);
    SurgeryTask surgery(1.f, &slot);
    RecuperationTask recuperation(1.f, &slot);
    for (GameplayTask* task :
         std::vector<GameplayTask*>{&grooming, &shower, &embellish, &treating, &surgery, &recuperation}) {
        EXPECT_FALSE(task->CanPerform());  // no pet in the container
    }
    slot.pet = pet.get();
    pet.SetWorkable(false);
    EXPECT_FALSE(grooming.CanPerform());
    pet.SetWorkable(true);

    struct Case {
        PetTask* task;
        // A callable, because the marker is a template argument of Has and cannot be stored as a
        // value in the table.
        std::function<bool()> marked;
    };
    for (const Case& c : {Case{&grooming, [&] { return pet.Has<Groomed>(); }},
                          Case{&shower, [&] { return pet.Has<Showered>(); }},
                          Case{&embellish, [&] { return pet.Has<Embellished>(); }},
                          Case{&treating, [&] { return pet.Has<Treated>(); }}}) {
        EXPECT_TRUE(c.task->CanPerform());
        bool markedAtCompletion = false;
        engine::ScopedConnection seen =
            c.task->OnCompleted.Connect([&](GameplayTask*) { markedAtCompletion = c.marked(); });
        c.task->Begin();
        c.task->Perform(1.f);
        EXPECT_TRUE(markedAtCompletion);  // added before the completion event
        // The marker just added is what now blocks the task, as pet and container are unchanged.
        EXPECT_FALSE(c.task->CanPerform());
    }

    surgery.Begin();
    EXPECT_TRUE(pet.Has<InSurgery>());
    surgery.Perform(1.f);
    recuperation.Begin();
    EXPECT_TRUE(pet.Has<Recovering>());
    // Starts as true so that the false expected below also proves the handler ran.
    bool healedAtCompletion = true;
    engine::ScopedConnection seen =
        recuperation.OnCompleted.Connect([&](GameplayTask*) { healedAtCompletion = pet.Has<Healed>(); });
    recuperation.Perform(1.f);
    EXPECT_FALSE(healedAtCompletion);  // completion handlers see the pet before it is healed
    EXPECT_TRUE(pet.Has<Healed>());
    EXPECT_FALSE(pet.Has<Recovering>());
    EXPECT_FALSE(pet.Has<InSurgery>());
    EXPECT_FALSE(surgery.CanPerform());  // a healed pet needs no surgery

    // Every pet task but surgery plays the task-finished sound, added to the effects.
    const RecordingAudio::Played finished{"task_finished", "Effects", true};
    // Five requests: grooming, shower, embellish, treating and recuperation. Comparing the whole
    // list also catches an extra sound or one with another group.
    EXPECT_EQ(audio.played, std::vector<RecordingAudio::Played>(5, finished));
}

TEST(DeskTasks, CheckInCheckOutShopAndEquippingConditions) {
    Station station;
    Storage storage;
    Carrying client;
    Cage cage;
    CheckInTask checkIn(&station, nullptr, &storage);
    EXPECT_FALSE(checkIn.CanPerform());  // no drop-off point
    // The station doubles as its own drop-off point here.
    checkIn.UpdateDropOff(&station);
    EXPECT_TRUE(checkIn.CanPerform());
    // Until now there was no current check-in and the task could be performed; from here the
    // client's container is also put to the storage.
    station.checkIn = &client;
    client.container = &cage;
    storage.canStore = false;
    EXPECT_FALSE(checkIn.CanPerform());  // the client's cage does not fit, despite a free slot
    storage.canStore = true;
    EXPECT_TRUE(checkIn.CanPerform());
    // The storage still accepts the cage, so this shows that the free slot is a condition of its
    // own.
    station.freeSlot = false;
    EXPECT_FALSE(checkIn.CanPerform());
    station.freeSlot = true;
    EXPECT_FLOAT_EQ(checkIn.Duration(), 1.f);

    CheckOutTask checkOut(&station);
    ShopTask shop(&station, 2.5f);
    EXPECT_TRUE(checkOut.CanPerform());
    EXPECT_TRUE(shop.CanPerform());
    EXPECT_FLOAT_EQ(shop.Duration(), 2.5f);
    // The client is still present, so the empty shelf alone stops the shop task.
    station.empty = true;
    EXPECT_FALSE(shop.CanPerform());
    station.client = false;
    EXPECT_FALSE(checkOut.CanPerform());
    EXPECT_FALSE(checkIn.CanPerform());

    ScopedEventBus bus;
    // Keeps the equipment of each event, with null for a null event, so the list shows both how
    // often and for what the event came.
    struct Listener {
        void On(Voredude::Gameplay::Events::EquippingTaskCompletedEvent* e) {
            equipment.push_back(e ? e->Equipment() : nullptr);
        }
        std::vector<IEquipment*> equipment;
    } listener;
    bus.Bus().AddEventListener<Voredude::Gameplay::Events::EquippingTaskCompletedEvent>(&listener,
                                                                                        &Listener::On);
    Gloves gloves;
    Wearer worker;
    EquippingTask equipping(1.5f, &gloves);
    EXPECT_FALSE(equipping.CanPerform());  // nobody asked
    // The owner is set per use: completion clears it, so it has to be set again before the task
    // can run another time.
    equipping.SetHasEquipments(&worker);
    EXPECT_TRUE(equipping.CanPerform());
    bool equippedAtCompletion = false;
    engine::ScopedConnection c =
        equipping.OnCompleted.Connect([&](GameplayTask*) { equippedAtCompletion = worker.Wears(&gloves); });
    equipping.Begin();
    equipping.Perform(1.5f);
    EXPECT_TRUE(equippedAtCompletion);
    EXPECT_EQ(listener.equipment, std::vector<IEquipment*>{&gloves});
    EXPECT_FALSE(equipping.CanPerform());  // the owner is forgotten
    // The bus was given the listener's address and outlives it, being declared earlier, so the
    // listener must be taken off before the scope ends.
    bus.Bus().RemoveEventListener<Voredude::Gameplay::Events::EquippingTaskCompletedEvent>(&listener,
                                                                                           &Listener::On);
}
