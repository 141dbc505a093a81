// The reception desks with clients that check in and out: the combined desk through the
// workstation manager, its real queue and real drop-off stations, the pet reception slots, and
// the split check-in and check-out desks.
#include <memory>
#include <string>
#include <vector>

#include "StationTestSupport.h"
#include "core/IHasStatusEffects.h"
#include "core/StatusEffectsComponent.h"
#include "engine/physics2d/Collider2D.h"
#include "level/carrying/Carrier.h"
#include "level/pets/Patience.h"
#include "level/pets/effects/Markers.h"
#include "level/rules/events/InteractionEvents.h"
#include "level/rules/pets/PetBreed.h"
#include "level/stations/containers/ReservableContainer.h"
#include "level/stations/reception/NewReception.h"
#include "level/stations/reception/PetReception.h"
#include "level/stations/resting/RestingStations.h"
#include "level/workstations/WorkstationManager.h"
#include "level/workstations/save/WorkstationSaveData.h"

using namespace stations_test;
using Voredude::Gameplay::Save::WorkstationSaveData;
using Voredude::Gameplay::Workstations::CheckInTask;
using Voredude::Gameplay::Workstations::CheckOutTask;
using Voredude::Gameplay::Workstations::GameplayTask;
using Voredude::Gameplay::Workstations::ICanCheckIn;
using Voredude::Gameplay::Workstations::ICanCheckOut;
using Voredude::Gameplay::Workstations::IDeskClient;
using Voredude::Gameplay::Workstations::IPetDropOff;
using CushionType = Voredude::Gameplay::Workstations::CushionData::CushionType;

namespace {

// A client as the desks see it: a queue member with patience and status effects, and its
// checking-in and checking-out states. Like the real client, a state that is told its service
// finished leaves the desk's line.
class TestClient : public Voredude::Entity,
                   public ICanQueue,
                   public IDeskClient,
                   public Voredude::IHasStatusEffects {
public:
    // Every call is forwarded to the client through owner, so the tests read one set of fields
    // whichever state the desk was talking to. The state is a member of the client and lives
    // exactly as long as it does, which is why the desk can be given its plain address.
    struct CheckingIn final : ICanCheckIn {
        // The same pet fills both fields of the spec, so it makes no difference which one the desk
        // reads.
        Pets::PetSpawnSpec PetSpec() const override { return {owner->pet, owner->pet}; }
        ICarriableObject* CarriedPetContainer() const override { return nullptr; }
        void HandleCheckInStarted() override { ++owner->started; }
        // This runs inside the check-in task's Perform, so the desk sees its current client leave
        // in the middle of its own call. The container is noted before the leave, and dropOff can
        // still be read once the desk has let the client go. A client without a desk just records
        // the container.
        void HandleCheckInFinished(IReservable* dropOffContainer) override {
            owner->dropOff = dropOffContainer;
            if (owner->desk != nullptr) owner->desk->Leave(owner);
        }
        TestClient* owner = nullptr;
    };
    struct CheckingOut final : ICanCheckOut {
        Pets::PetSpawnSpec PetSpec() const override { return {owner->pet, owner->pet}; }
        void HandleCheckoutStarted() override { ++owner->started; }
        // Multipliers are appended, not overwritten, so a check-out that paid twice would show as
        // a second element when a test compares the whole list.
        void HandleCheckOutFinished(float multiplier) override {
            owner->paidWith.push_back(multiplier);
            if (owner->desk != nullptr) owner->desk->Leave(owner);
        }
        // Reads the same flag as IsCheckingOut, so the state and the client cannot give the desk
        // different answers. The tests raise the flag by hand.
        bool HasBegunCheckingOut() const override { return owner->checkingOut; }
        TestClient* owner = nullptr;
    };

    // The states use owner without a null check, so both must be linked here, before any test can
    // pass one of them to a desk.
    TestClient() {
        checkingInState.owner = this;
        checkingOutState.owner = this;
    }
    void HandleQueuePositionUpdated(const PositionInQueue& p) override { index = p.Index; }
    // The flag is raised and not lowered again: true means told at least once since the client was
    // made. A client that joins a second time still carries the answer from its first visit.
    void HandleFirstInQueue() override { first = true; }
    bool IsCheckingOut() const override { return checkingOut; }
    Voredude::StatusEffects::StatusEffectsComponent& StatusEffects() override { return effects; }

    // Borrowed, like desk below: the client deletes neither, so the test has to keep the pet alive
    // while the client is in line.
    Pet* pet = nullptr;
    IHasQueue* desk = nullptr;
    bool checkingOut = false, first = false;
    // The index of -1 marks a client that was told no place yet, as the head's index is 0. Both
    // states raise started, so a client that checks in and later checks out ends at 2.
    int index = -1, started = 0;
    IReservable* dropOff = nullptr;
    std::vector<float> paidWith;
    CheckingIn checkingInState;
    CheckingOut checkingOutState;
    Voredude::StatusEffects::StatusEffectsComponent effects{this};
};

// Hears the desk's two signals and remembers what came with them.
struct DeskSignals {
    // The event pointers are kept as void* and are not dereferenced, so both lists can be compared
    // with a list holding nullptr, the value that arrives when a signal carries no event object.
    void Requested(Events::CheckInRequestedEvent* e) { requested.push_back(e); }
    void Finished(Events::CheckInFinishedEvent* e) { finished.push_back(e); }
    std::vector<void*> requested, finished;
};

// Drop-off points are made first and then given to BuildDesk, which fills queue_, desk_, manager_
// and save_. Those are null until then, so Offered must not be called earlier. A test that only
// looks at a pet reception can skip BuildDesk.
class ReceptionDesks : public StationWorld {
protected:
    // A cushion (or terrarium) of three active slots, each taking the given types.
    template <typename TCushion = GenericPetCushion, typename TSlot = GenericPetCushionSlot>
    TCushion* MakeCushion(const std::string& name, std::vector<const Pets::PetType*> types) {
        // One list becomes three equal ones: {cat} turns into {{cat}, {cat}, {cat}}, one for each
        // slot that is active at level 4.
        return MakeCushionOf<TCushion, TSlot>(name, {types, types, types});
    }
    // A cushion whose slot i takes the types slotTypes[i] (three slots are active at level 4).
    template <typename TCushion = GenericPetCushion, typename TSlot = GenericPetCushionSlot>
    TCushion* MakeCushionOf(const std::string& name,
                            std::vector<std::vector<const Pets::PetType*>> slotTypes) {
        // The order matters: the group gets its slots before the cushion is set up, because the
        // active slots are picked from those the group holds at its level.
        auto* object = engine::GameObject::Create(name);
        auto* group = object->AddComponent<GenericPetCushionSlotGroup>();
        for (size_t i = 0; i < slotTypes.size(); ++i) {
            auto* slotObject = engine::GameObject::Create(name + "Slot" + std::to_string(i), object);
            // The slots are children of the cushion's object, so slot 2 lies at x = 2 relative to
            // the cushion, wherever that stands.
            slotObject->SetLocalPosition({static_cast<float>(i), 0, 0});
            auto* slot = slotObject->AddComponent<TSlot>();
            slot->SetAllowedPets(slotTypes[i]);
            group->AddSlot(slot);
        }
        auto* cushion = object->AddComponent<TCushion>();
        cushion->SetCushionType(CushionType::Default);
        cushion->SetDataSet(bundle_.Set("Cushion"));
        cushion->Setup(4);
        return cushion;
    }
    // The container is put on the same object ahead of the reception, and the data set is assigned
    // before Setup, since the level's figures, such as the decay multiplier, come from it.
    PetReception* MakePetReception(int level = 0) {
        auto* object = engine::GameObject::Create("PetReception");
        object->AddComponent<ReceptionPetContainer>();
        auto* reception = object->AddComponent<PetReception>();
        reception->SetDataSet(bundle_.Set("Reception"));
        reception->Setup(level);
        return reception;
    }
    // The combined desk in a level scene, set up by the workstation manager at the saved level.
    void BuildDesk(std::vector<IPetDropOff*> dropOffs, int savedLevel = 1) {
        // Everything is wired before the manager's Setup: the desk gets its data, and the wiring
        // gets the desk, the queue and the drop-off points. The order of dropOffs is kept, and it
        // decides which point wins when several would take a pet.
        queue_ = engine::GameObject::Create("Line")->AddComponent<PetShopQueue>();
        desk_ = engine::GameObject::Create("Desk")->AddComponent<NewClientReception>();
        desk_->SetDataSet(bundle_.Set("Reception"));
        auto* wiring = engine::GameObject::Create("Reception")->AddComponent<NewReception>();
        wiring->SetClientReception(desk_);
        wiring->SetQueue(queue_);
        wiring->SetDropOffPoints(std::move(dropOffs));
        manager_ =
            engine::GameObject::Create("Workstations")->AddComponent<Workstations::WorkstationManager>();
        // The desk reaches the manager by two ways, as a member of a workstation group here and
        // inside the reception wiring on the next line. Both are in place before Setup.
        manager_->SetGroups({Workstations::WorkstationGroup{{desk_}}});
        manager_->SetNewReception(wiring);
        // The save belongs to the fixture, so it outlives this call. Another BuildDesk replaces it
        // together with the manager pointer, and the test that builds several desks disposes of
        // each manager first.
        save_ = std::make_unique<WorkstationSaveData>(
            std::vector<WorkstationSaveData::Data>{{"reception", savedLevel, "pet_shop_001"}});
        manager_->Setup(*save_, "pet_shop_001");
        manager_->Begin();
    }
    // The client knows its desk but is not in line yet; the test must call Join itself. The desk
    // pointer is what the finished callbacks use to leave.
    TestClient* MakeClient(Pet* pet, IHasQueue* desk, const std::string& name = "Client") {
        auto* client = engine::GameObject::Create(name)->AddComponent<TestClient>();
        client->pet = pet;
        client->desk = desk;
        return client;
    }
    // The desk adds to the list it is given, so each call starts with an empty one. The answer is
    // a snapshot: ask again after any change to the line or the slots.
    std::vector<GameplayTask*> Offered() {
        std::vector<GameplayTask*> tasks;
        desk_->GetAvailableTasks(tasks);
        return tasks;
    }
    // Performing with 1 completes the task in a single step, so the client's finished callback has
    // run, and the client has left the line, by the time this returns.
    static void Run(GameplayTask* task) {
        task->Begin();
        task->Perform(1.f);
    }

    // Slots are handed plain pointers to these types, so the fixture keeps the owners for the
    // whole test body. The two are separate objects, and a slot for one refuses the other.
    std::shared_ptr<Pets::PetType> cat = StationPet::MakeType(), bird = StationPet::MakeType();
    PetShopQueue* queue_ = nullptr;
    NewClientReception* desk_ = nullptr;
    Workstations::WorkstationManager* manager_ = nullptr;
    std::unique_ptr<WorkstationSaveData> save_;
};

}  // namespace

// Follows one client through a whole visit and checks after each step who holds the slot, which
// tasks are offered and which signals were sent.
TEST_F(ReceptionDesks, AClientChecksInAndOutAtTheDeskTheManagerHandsOut) {
    auto* cushion = MakeCushion("Cushion", {cat.get()});
    BuildDesk({cushion});
    EXPECT_EQ(manager_->CheckIn(), desk_);
    EXPECT_EQ(manager_->CheckOut(), desk_);
    EXPECT_EQ(desk_->Queue(), queue_);
    DeskSignals signals;
    bus_.Bus().AddEventListener<Events::CheckInRequestedEvent>(&signals, &DeskSignals::Requested);
    bus_.Bus().AddEventListener<Events::CheckInFinishedEvent>(&signals, &DeskSignals::Finished);

    StationPet pet({}, "Cat", cat);
    // The wanted class has to be set before BeginCheckIn, because the drop-off point is already
    // chosen when that call returns.
    pet->Breed()->SetDesiredDropOff(engine::TypeRef("GenericPetCushion"));
    auto* client = MakeClient(pet.get(), desk_);
    desk_->Join(client);
    EXPECT_TRUE(client->first);
    EXPECT_TRUE(Offered().empty());  // nobody is being served yet

    desk_->BeginCheckIn(&client->checkingInState);
    EXPECT_EQ(desk_->CurrentDropOff(), cushion);
    EXPECT_EQ(desk_->CurrentCheckIn(), &client->checkingInState);
    EXPECT_EQ(signals.requested, (std::vector<void*>{nullptr}));  // a signal without an event object
    ASSERT_EQ(Offered(), (std::vector<GameplayTask*>{desk_->CheckInTask()}));

    // Beginning the task only reserves a slot and tells the client that it started. The finished
    // signal and the handover of the container wait for Perform.
    desk_->CheckInTask()->Begin();
    EXPECT_EQ(client->started, 1);
    IReservable* slot = desk_->CheckInSlot();
    // All three slots are free and take cats, so the first one is expected. The cast gives the
    // slot's address as an IReservable, the form in which the desk reports it.
    ASSERT_EQ(slot, static_cast<IReservable*>(cushion->SlotGroup()->ActiveSlots()[0]));
    EXPECT_TRUE(slot->HasReservation());
    EXPECT_TRUE(signals.finished.empty());
    desk_->CheckInTask()->Perform(1.f);
    EXPECT_EQ(client->dropOff, slot);
    EXPECT_EQ(signals.finished, (std::vector<void*>{nullptr}));
    EXPECT_FALSE(desk_->HasClient());  // the client left for the cushion
    EXPECT_TRUE(queue_->Members().empty());
    EXPECT_TRUE(slot->HasReservation());  // now the cushion's, until the pet is stored

    // Back for its pet: the check-out pays with the desk's smile multiplier at level 1.
    client->checkingOut = true;
    // The same client object is used again, so its counter goes on from 1 and the check-out brings
    // it to 2.
    desk_->Join(client);
    desk_->BeginCheckOut(&client->checkingOutState);
    ASSERT_EQ(Offered(), (std::vector<GameplayTask*>{desk_->CheckOutTask()}));
    Run(desk_->CheckOutTask());
    EXPECT_EQ(client->started, 2);
    // The floats are compared exactly, which works because 1.25 has an exact binary form. The
    // figure depends on the saved level, which BuildDesk sets to 1 unless told otherwise.
    EXPECT_EQ(client->paidWith, (std::vector<float>{1.25f}));
    EXPECT_FALSE(desk_->HasClient());
    // Still the one request from the check-in: a check-out does not raise that signal.
    EXPECT_EQ(signals.requested.size(), 1u);
    // The listener is a local of this test, so it has to come off the bus before it goes out of
    // scope, or the bus would be left with a dangling pointer.
    bus_.Bus().RemoveEventListener<Events::CheckInRequestedEvent>(&signals, &DeskSignals::Requested);
    bus_.Bus().RemoveEventListener<Events::CheckInFinishedEvent>(&signals, &DeskSignals::Finished);
}

// Two arrivals wait behind a client that is checking out. The test shows that a change further
// back does not disturb the service at the head, and that the next service needs its own Begin
// call.
TEST_F(ReceptionDesks, OnlyTheCheckOutIsOfferedWhileTheHeadOfTheLineChecksOut) {
    auto* cushion = MakeCushion("Cushion", {cat.get()});
    BuildDesk({cushion});
    StationPet petA({}, "CatA", cat), petB({}, "CatB", cat), petC({}, "CatC", cat);
    for (auto* p : {&petA, &petB, &petC})
        (*p)->Breed()->SetDesiredDropOff(engine::TypeRef("GenericPetCushion"));
    auto* leaving = MakeClient(petA.get(), desk_, "Leaving");
    auto* arriving = MakeClient(petB.get(), desk_, "Arriving");
    auto* impatient = MakeClient(petC.get(), desk_, "Impatient");
    // Raised before the join, so the desk gets the right answer from the client however early it
    // asks.
    leaving->checkingOut = true;
    for (auto* c : {leaving, arriving, impatient}) desk_->Join(c);
    desk_->BeginCheckOut(&leaving->checkingOutState);

    std::vector<GameplayTask*> all;
    // The full list is checked as well as the available one: the check-in task is absent
    // altogether here, not merely impossible at the moment.
    desk_->GetAllTasks(all);
    EXPECT_EQ(all, (std::vector<GameplayTask*>{desk_->CheckOutTask()}));
    EXPECT_EQ(Offered(), (std::vector<GameplayTask*>{desk_->CheckOutTask()}));
    // A client further back that gives up leaves the check-out under way alone.
    desk_->Leave(impatient);
    // Leave ends a service only when the client that goes is the one being served. Here the last
    // in line goes, so the state under way must stay the same object.
    EXPECT_EQ(desk_->CurrentCheckOut(), &leaving->checkingOutState);
    EXPECT_EQ(Offered(), (std::vector<GameplayTask*>{desk_->CheckOutTask()}));

    // The paying client leaves from within its finished callback, which moves the next one to the
    // head. Being first is not enough for a task: nothing is offered until BeginCheckIn names the
    // state to serve.
    Run(desk_->CheckOutTask());
    EXPECT_EQ(leaving->paidWith.size(), 1u);
    EXPECT_TRUE(arriving->first);  // the line moved up
    EXPECT_TRUE(Offered().empty());
    desk_->BeginCheckIn(&arriving->checkingInState);
    EXPECT_EQ(Offered(), (std::vector<GameplayTask*>{desk_->CheckInTask()}));
}

TEST_F(ReceptionDesks, APetGoesToTheFirstPointOfItsClassThatTakesItsType) {
    auto* petReception = MakePetReception();
    auto* birdCushion = MakeCushion("BirdCushion", {bird.get()});
    auto* terrarium = MakeCushion<Terrarium, TerrariumSlot>("Terrarium", {cat.get()});
    auto* catCushion = MakeCushion("CatCushion", {cat.get()});
    BuildDesk({petReception, birdCushion, terrarium, catCushion});
    // Two conditions must hold, the class and the pet's type. For a bird that wants a Terrarium
    // the one point of that class takes cats only, so the result is null. The pet reception
    // matches its own class but allows no pet type, so a cat that wants it gets null too.
    struct Case {
        const char* desired;
        bool isBird;
        IPetDropOff* expected;
    };
    for (const Case& c :
         {Case{"GenericPetCushion", false, terrarium},  // derived, and skips the bird cushion
          Case{"GenericPetCushion", true, birdCushion}, Case{"Terrarium", false, terrarium},
          Case{"Terrarium", true, nullptr}, Case{"PetReception", false, nullptr}, Case{"", false, nullptr}}) {
        StationPet pet({}, "Pet", c.isBird ? bird : cat);
        pet->Breed()->SetDesiredDropOff(engine::TypeRef(c.desired));
        auto* client = MakeClient(pet.get(), desk_);
        desk_->Join(client);
        desk_->BeginCheckIn(&client->checkingInState);
        EXPECT_EQ(desk_->CurrentDropOff(), c.expected) << c.desired << (c.isBird ? " bird" : " cat");
        EXPECT_EQ(desk_->CheckInTask()->DropOff(), c.expected);
        // Without a point the check-in waits: its task cannot be done.
        EXPECT_EQ(Offered().size(), c.expected != nullptr ? 1u : 0u) << c.desired;
        // Without this the client would stay at the head and the next round's client would queue
        // behind it. The pet also dies at the end of the round, so the desk must have let go of
        // its client by then.
        desk_->Leave(client);
    }
}

TEST_F(ReceptionDesks, ACheckInWaitsWhileTheFreeSlotsOfItsPointTakeOtherTypes) {
    auto* cushion = MakeCushionOf("Cushion", {{cat.get()}, {bird.get()}, {bird.get()}});
    BuildDesk({cushion});
    StationPet resting({}, "Resting", cat), arriving({}, "Arriving", cat);
    arriving->Breed()->SetDesiredDropOff(engine::TypeRef("GenericPetCushion"));
    auto* catSlot = cushion->SlotGroup()->ActiveSlots()[0];
    // Stored straight into slot 0 without going through the desk, which fills the one slot that
    // takes cats and leaves the two bird slots free.
    catSlot->Store(resting.get());
    auto* client = MakeClient(arriving.get(), desk_);
    desk_->Join(client);
    desk_->BeginCheckIn(&client->checkingInState);
    ASSERT_EQ(desk_->CurrentDropOff(), cushion);
    EXPECT_TRUE(cushion->HasAvailableSlot());  // the bird slots are free
    // A free slot somewhere in the cushion does not make the check-in possible; what counts is a
    // free slot for this pet's type.
    EXPECT_TRUE(Offered().empty());
    // Freeing the slot is enough to bring the task back. There is no second BeginCheckIn, so the
    // desk judges availability anew at each query.
    catSlot->Remove(resting.get());
    ASSERT_EQ(Offered(), (std::vector<GameplayTask*>{desk_->CheckInTask()}));
    Run(desk_->CheckInTask());
    EXPECT_EQ(client->dropOff, static_cast<IReservable*>(catSlot));
}

TEST_F(ReceptionDesks, ACheckInCutShortLeavesTheContainerUnreserved) {
    enum class Cut { LevelEnds, ClientLeaves, None };
    // Each round takes a check-in as far as its reservation and then ends it differently.
    // LevelEnds does nothing before the Stop below, ClientLeaves takes the client out first, and
    // None completes the check-in, after which the reservation is no longer the desk's to undo.
    for (Cut cut : {Cut::LevelEnds, Cut::ClientLeaves, Cut::None}) {
        auto* cushion = MakeCushion("Cushion", {cat.get()});
        BuildDesk({cushion});
        StationPet pet({}, "Cat", cat);
        pet->Breed()->SetDesiredDropOff(engine::TypeRef("GenericPetCushion"));
        auto* client = MakeClient(pet.get(), desk_);
        desk_->Join(client);
        desk_->BeginCheckIn(&client->checkingInState);
        desk_->CheckInTask()->Begin();
        IReservable* slot = desk_->CheckInSlot();
        ASSERT_NE(slot, nullptr);
        ASSERT_TRUE(slot->HasReservation());
        if (cut == Cut::None) desk_->CheckInTask()->Perform(1.f);
        if (cut == Cut::ClientLeaves) desk_->Leave(client);
        manager_->Stop();  // the level ends
        // True for None alone: the finished check-in has passed the reservation on, and Stop must
        // not take it back. In the other two rounds the slot has to be free again. The desk itself
        // forgets slot, client and line in all three.
        EXPECT_EQ(slot->HasReservation(), cut == Cut::None) << static_cast<int>(cut);
        EXPECT_EQ(desk_->CheckInSlot(), nullptr);
        EXPECT_FALSE(desk_->HasClient());
        EXPECT_TRUE(queue_->Members().empty());
        // Ends this round's manager before the next BuildDesk overwrites the pointer to it and the
        // save it was set up with.
        manager_->Dispose();
    }
}

TEST_F(ReceptionDesks, APetReceptionMarksItsPetCheckedInAndSlowsItsPatience) {
    auto* reception = MakePetReception(1);  // decay multiplier 0.9
    StationPet pet({}, "Cat", cat);
    // Measured before anything is stored, so the later checks are relative to it: a drain of 10
    // would become 9 in the slot and 10 again outside.
    const float calm = pet.Decay();
    EXPECT_TRUE(reception->HasAvailableSlot());
    // The slot is free and yet no type is allowed, which keeps a desk from choosing this point by
    // pet type.
    EXPECT_FALSE(reception->IsPetTypeAllowed(cat.get()));
    ASSERT_NE(reception->Container(), nullptr);
    EXPECT_EQ(reception->GetContainerForDropOff(pet.get()), reception->Container());
    // A reservation alone makes the slot unavailable, though nothing is stored yet. It does not
    // shut out the pet it was made for, which is stored a few lines below.
    reception->Container()->Reserve(pet.get());
    EXPECT_FALSE(reception->HasAvailableSlot());

    // Container returns an interface, and the test needs the concrete container to store and
    // remove pets. The cast yields null for any other kind, hence the assertion before its use.
    auto* slot = dynamic_cast<ReceptionPetContainer*>(reception->Container());
    ASSERT_NE(slot, nullptr);
    slot->Store(pet.get());
    EXPECT_TRUE(pet->HasStatusEffect<StatusEffects::CheckedIn>());
    EXPECT_FLOAT_EQ(pet.Decay(), calm * 0.9f);
    slot->Remove(pet.get());
    // The two effects of storing end differently: the slower drain stops on removal, while the
    // checked-in mark stays.
    EXPECT_FLOAT_EQ(pet.Decay(), calm);
    EXPECT_TRUE(pet->HasStatusEffect<StatusEffects::CheckedIn>());  // a checked-in pet stays so

    // Taken out by a worker (a container's Get, then the carrier), the pet drains as before too.
    slot->Store(pet.get());
    ASSERT_FLOAT_EQ(pet.Decay(), calm * 0.9f);
    auto* hands = engine::GameObject::Create("Hands")->AddComponent<Voredude::Gameplay::Carrier>();
    std::string blockType;
    ASSERT_EQ(slot->Get(hands, blockType), pet.get()) << blockType;
    hands->Store(pet.get());
    EXPECT_EQ(slot->Object(), nullptr);
    EXPECT_FLOAT_EQ(pet.Decay(), calm);
}

// The switch is tested on both roads to a level: an upgrade that reaches it, and a setup that
// starts above it.
TEST_F(ReceptionDesks, TheMetropolisReceptionSwitchesToItsLevelledColliderFromItsLevel) {
    // The two shapes differ in each of their four numbers, so whichever component is compared
    // tells them apart.
    const engine::Vector2 designerOffset{0.5f, 0.25f}, designerSize{2, 1}, leveledOffset{1, 0},
        leveledSize{3, 2};
    // The collider has its designer shape before the reception is set up, so a Setup below the
    // switching level has something to leave untouched.
    auto make = [&](int level) {
        auto* object = engine::GameObject::Create("PetReception");
        object->AddComponent<ReceptionPetContainer>();
        auto* collider = object->AddComponent<engine::BoxCollider2D>();
        collider->SetOffset(designerOffset);
        collider->SetSize(designerSize);
        auto* reception = object->AddComponent<PetReceptionMetropolis>();
        reception->SetOffsetOnLevel(1);
        reception->SetLeveledCollider(leveledOffset, leveledSize);
        reception->SetDataSet(bundle_.Set("Reception"));
        reception->Setup(level);
        return std::pair{reception, collider};
    };
    auto [reception, collider] = make(0);
    EXPECT_EQ(collider->Offset().x, designerOffset.x);
    EXPECT_EQ(collider->Size().x, designerSize.x);
    // The level given to SetOffsetOnLevel is itself included: at 0 the designer shape stays, at 1
    // the levelled one applies.
    reception->UpdateLevel(1);
    EXPECT_EQ(collider->Offset().x, leveledOffset.x);
    EXPECT_EQ(collider->Offset().y, leveledOffset.y);
    EXPECT_EQ(collider->Size().y, leveledSize.y);

    auto [upgraded, upgradedCollider] = make(2);  // set up above the level
    (void)upgraded;
    EXPECT_EQ(upgradedCollider->Size().x, leveledSize.x);
}
