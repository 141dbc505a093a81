// A client's whole visit and its interruptions, through the real client manager, real pets,
// queues, slots, shop counter and walking on a real floor. The desks are run by the test as
// the receptionist would.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/KVEventManager.h"
#include "engine/core/Log.h"
#include "game/level/rules/clients/ClientTestWorld.h"
#include "level/pets/effects/Markers.h"
#include "level/pets/effects/MovementEffects.h"
#include "level/pets/effects/PatienceEffects.h"
#include "level/rules/clients/ClientPatience.h"
#include "level/rules/events/ClientPetEvents.h"
#include "level/rules/events/LevelEvents.h"

using namespace ClientTests;
using namespace Voredude::Gameplay::Clients::States;
using Voredude::Gameplay::Events::ClientsOverEvent;
using Voredude::Gameplay::Events::PetReadyToLeaveEvent;
using Voredude::Gameplay::Events::ReturnOfTheOwnerEvent;
using Voredude::Gameplay::Events::ServiceFinishedEvent;
using Voredude::Gameplay::Events::ShoppingFinishedEvent;

namespace {

const char* kOneShopper =
    R"([{"SpawnTime": 0, "WillShop": true, "PetBreed": "Tabby", "PetServices": ["shower"]}])";
const char* kOneClient = R"([{"SpawnTime": 0, "PetBreed": "Tabby", "PetServices": ["shower"]}])";
// The level end counts clients, so a single visit is enough to reach ClientsOverEvent.
const char* kOneClientEnd = R"({"Type": "Clients", "Amount": 1})";

// What the level heard, copied out of the shared event objects.
struct Heard {
    // The bus keeps this object's address, so the bus must outlive it. The tests declare Heard
    // after the world that owns the bus, and it is therefore destroyed first.
    explicit Heard(Voredude::KVEventManager& bus) : _bus(bus) {
        bus.AddEventListener<ServiceFinishedEvent>(this, &Heard::Paid);
        bus.AddEventListener<ShoppingFinishedEvent>(this, &Heard::Shopped);
        bus.AddEventListener<ClientsOverEvent>(this, &Heard::Over);
        bus.AddEventListener<ReturnOfTheOwnerEvent>(this, &Heard::Returned);
    }
    // Mirrors the constructor line by line; a listener added there without its removal here would
    // leave the bus calling a dead object.
    ~Heard() {
        _bus.RemoveEventListener<ServiceFinishedEvent>(this, &Heard::Paid);
        _bus.RemoveEventListener<ShoppingFinishedEvent>(this, &Heard::Shopped);
        _bus.RemoveEventListener<ClientsOverEvent>(this, &Heard::Over);
        _bus.RemoveEventListener<ReturnOfTheOwnerEvent>(this, &Heard::Returned);
    }
    // One row for each payment: base cost, heart bonus, smile bonus, booster bonus, then 1 if the
    // client smiled. Tests compare whole rows or pick a column by its index, so the order matters.
    void Paid(ServiceFinishedEvent* e) {
        payments.push_back(
            {e->BaseCost(), e->HeartBonus(), e->SmileBonus(), e->BoosterBonus(), e->DidSmile() ? 1 : 0});
    }
    // One row for each purchase: the total paid, then the coins from the booster.
    void Shopped(ShoppingFinishedEvent* e) { shopping.push_back({e->TotalPaid(), e->BoosterCoins()}); }
    void Over(ClientsOverEvent*) { ++clientsOver; }
    void Returned(ReturnOfTheOwnerEvent* e) { returned.push_back(e->Client()); }

    std::vector<std::vector<int>> payments;
    std::vector<std::vector<int>> shopping;
    std::vector<Client*> returned;
    int clientsOver = 0;

private:
    Voredude::KVEventManager& _bus;
};

// The class names of the states a client went through, repeats folded.
struct StateTrace {
    // Records only changes made after it is attached, so the state the client is in at that moment
    // is missing from the list. A change to no state is written as "none", which marks the end of
    // a visit. The callback holds this object's address, so it must not be moved.
    explicit StateTrace(Client& client) {
        _connection =
            client.StateMachine().OnStateChanged.Connect([this](ClientState*, ClientState* current) {
                const std::string name = current != nullptr ? current->ToString() : "none";
                if (names.empty() || names.back() != name) names.push_back(name);
            });
    }
    std::vector<std::string> names;

private:
    engine::ScopedConnection _connection;
};

// Cuts at the last colon, so "A::B" gives "B"; a name without a colon comes back unchanged.
std::string Short(const std::string& name) {
    auto colon = name.rfind(':');
    return colon == std::string::npos ? name : name.substr(colon + 1);
}

std::vector<std::string> Shorten(const std::vector<std::string>& names) {
    std::vector<std::string> result;
    for (const auto& n : names) result.push_back(Short(n));
    return result;
}

// The cheer may be one of three states, so tests ask for the group and not for a fixed one.
bool IsCheering(Client& c) {
    return c.IsIn<JumpingCheer>() || c.IsIn<DancingCheer>() || c.IsIn<ThumbsUpCheer>();
}

}  // namespace

// Follows one client from the spawn to its removal. The test plays the desks, the shop task and
// the pet's service by hand and lets the world run in between, so each block relies on the state
// the one before it reached.
TEST(ClientJourney, QueuesChecksInStoresShopsWaitsComesBackPaysCelebratesAndGoesHome) {
    ClientWorld w;
    Heard heard(w.pets.events);
    // Set before the level begins, because the pet is put in its aquarium when the client is
    // created.
    w.factory.inAquarium = true;
    // Touches the pets' patience only: the client's own is still expected to drain further down.
    w.pets.manager->SetPatienceEnabled(false);
    w.Begin(w.Level(kOneShopper, kOneClientEnd));
    w.Step();
    ASSERT_EQ(w.manager->Clients().size(), 1u);
    Client& client = *w.Last();
    Pet* pet = client.Pet();
    // Attached once the client is already walking to the check-in, which is why the expected list
    // starts with CheckingIn.
    StateTrace trace(client);
    auto* aquarium = dynamic_cast<Pets::Capital::PetAquarium*>(client.PetSpec().Carriable);
    ASSERT_NE(aquarium, nullptr);
    EXPECT_TRUE(client.IsCarryingPetContainer());  // picked up at creation without being sent away
    EXPECT_TRUE(client.IsCarryingPet());
    EXPECT_TRUE(client.IsIn<MovingToCheckIn>());

    // It walks to the head of the line, passing the entrance, and begins at once.
    ASSERT_TRUE(w.RunUntil([&] { return client.IsIn<CheckingIn>(); }));
    EXPECT_TRUE(client.EnteredPetShop());
    EXPECT_EQ(w.checkIn->begun, 1);
    EXPECT_TRUE(client.IsInteractable());
    EXPECT_TRUE(client.Patience()->IsDraining());  // until the desk's task starts
    w.checkIn->StartTask();
    EXPECT_FALSE(client.Patience()->IsDraining());
    w.checkIn->FinishTask(w.dropOff);
    EXPECT_TRUE(client.IsIn<DroppingOffPet>());
    EXPECT_TRUE(client.HasStatusEffect<StatusEffects::ClientSpeedBoost>());

    // The pet leaves the aquarium at the drop-off; the aquarium goes to the storage.
    ASSERT_TRUE(w.RunUntil([&] { return w.dropOff->Object() == pet; }));
    // The client still counts the aquarium as its pet's container after the pet has left it; that
    // is how it knows there is a box to put away.
    EXPECT_EQ(client.GetPetContainer(), aquarium);
    ASSERT_TRUE(w.RunUntil([&] { return w.storage->Object() == aquarium; }));
    EXPECT_FALSE(client.IsCarryingPetContainer());

    // Shopping: three coins at the counter, then out through the store exit.
    ASSERT_TRUE(w.RunUntil([&] { return client.IsShopping() && w.shop->HasClient(); }));
    EXPECT_TRUE(client.ShouldShowServiceMeter());
    w.shop->Task()->Begin();
    w.shop->Task()->Perform(2.5f);
    EXPECT_EQ(heard.shopping, (std::vector<std::vector<int>>{{3, 0}}));
    EXPECT_TRUE(client.IsIn<Leaving>());
    ASSERT_TRUE(w.RunUntil([&] { return client.IsIn<Idle>(); }));
    EXPECT_NEAR(client.GetGameObject().Position().x, 0, 0.05);
    // Reaching Idle outside does not remove a client whose pet is still in the shop. It has to
    // stay in the list to be called back, and the level must not count its clients as over yet.
    EXPECT_EQ(w.manager->Clients().size(), 1u);  // waits outside without its pet
    EXPECT_EQ(heard.clientsOver, 0);

    // The pet is served and back in its aquarium, which still stands in the storage.
    pet->TeleportToOriginalContainer();
    // The services were not really performed, so their results are written into the bill here.
    // This has to happen before the check-out task finishes, as the payment is taken from it then.
    ClientTestServices& bill = ClientWorld::Bill(client);
    bill.cost = 25;
    bill.heartBonus = 5;
    bill.nonWish = 1;
    bill.hearts = 1;
    // The event brings the idle owner back to the check-out line; without it the client would go
    // on waiting.
    w.pets.events.DispatchEvent(PetReadyToLeaveEvent(pet));
    ASSERT_TRUE(w.RunUntil([&] { return client.IsCheckingOut(); }));
    w.checkOut->StartTask();
    w.checkOut->FinishTask(1.5f);
    // The smile bonus of 12 is the cost of 25 times 0.5, the part of the 1.5 multiplier above one:
    // 12.5 with the fraction dropped. The heart bonus of 5 is not multiplied.
    EXPECT_EQ(heard.payments, (std::vector<std::vector<int>>{{25, 5, 12, 0, 1}}));
    EXPECT_EQ(w.manager->ServedClients(), 1);
    EXPECT_TRUE(client.HasStatusEffect<StatusEffects::Smiling>());

    // The cheer holds the walk, then the client fetches the aquarium from the storage.
    ASSERT_TRUE(IsCheering(client));
    // The mover is paused and not stopped, so the walk can go on as soon as the cheer is over.
    EXPECT_TRUE(client.Mover()->IsPaused());
    w.Run(1.0f);
    EXPECT_TRUE(IsCheering(client));
    // One second has already passed, so the limit of two more puts the end of the cheer between
    // one and three seconds.
    ASSERT_TRUE(w.RunUntil([&] { return client.IsIn<MovingToPickupSpot>(); }, 2));
    EXPECT_FALSE(client.Mover()->IsPaused());
    // The pet sits in the aquarium and the aquarium in the storage, so the storage is the place to
    // go to.
    EXPECT_EQ(client.GetState<MovingToPickupSpot>()->ChosenContainer(), w.storage);

    ASSERT_TRUE(w.RunUntil([&] { return w.manager->Clients().empty(); }));
    EXPECT_EQ(w.factory.destroyed, 1);
    // Counted once for the whole visit, although the client went outside twice.
    EXPECT_EQ(heard.clientsOver, 1);
    EXPECT_TRUE(w.checkIn->queue->Members().empty());
    EXPECT_TRUE(w.checkOut->queue->Members().empty());
    // Ten states come before the cheer, so it stands at index 10. The size check keeps a trace
    // that broke off early from being read past its end; the comparison below then shows what is
    // missing.
    const std::string cheer = trace.names.size() > 10 ? Short(trace.names[10]) : "";
    EXPECT_TRUE(cheer == "JumpingCheer" || cheer == "DancingCheer" || cheer == "ThumbsUpCheer") << cheer;
    // The pair Leaving and Idle appears twice: first without the pet, when the client waits to be
    // called, then with it, when the visit ends and the state becomes "none".
    EXPECT_EQ(Shorten(trace.names),
              (std::vector<std::string>{"CheckingIn", "DroppingOffPet", "MovingToPetContainerStorage",
                                        "StoringPetContainer", "MovingToShop", "Shopping", "Leaving", "Idle",
                                        "MovingToCheckOut", "CheckingOut", cheer, "MovingToPickupSpot",
                                        "PickingUpPet", "Leaving", "Idle", "none"}));
}

// Patience is 90 seconds in all. After 80 seconds at the desk the client must still be there, and
// within the next 15 it must give up, so the limit is checked from both sides.
TEST(ClientJourney, OutOfPatienceAtTheCheckInLeavesWithItsPetAndIsMissed) {
    ClientWorld w;
    Heard heard(w.pets.events);
    w.Begin(w.Level(kOneClient, kOneClientEnd));
    w.Step();
    Client& client = *w.Last();
    ASSERT_TRUE(w.RunUntil([&] { return client.IsIn<CheckingIn>(); }));
    // Nobody comes to the desk: three levels of 30 s.
    w.Run(80);
    EXPECT_TRUE(client.IsIn<CheckingIn>());
    ASSERT_TRUE(w.RunUntil([&] { return client.IsLeavingImpatiently(); }, 15));
    EXPECT_TRUE(client.HasStatusEffect<StatusEffects::Angry>());
    EXPECT_TRUE(client.IsGoingAway());
    // The client must leave the line and free the desk as it gives up, or those behind it would
    // wait for somebody who has gone.
    EXPECT_TRUE(w.checkIn->queue->Members().empty());
    EXPECT_EQ(w.checkIn->client, nullptr);
    // The missed client is kept by its index in the spawn list, here 0 for the only entry.
    EXPECT_EQ(w.manager->ClientProvider()->MissedClientSpawnIndices(), (std::vector<int>{0}));
    // The event comes while the client is still walking out, before the manager's list is empty.
    EXPECT_EQ(heard.clientsOver, 1);  // the only client goes home and nobody else will come
    ASSERT_TRUE(w.RunUntil([&] { return w.manager->Clients().empty(); }));
    EXPECT_TRUE(heard.payments.empty());
}

// Here the pet is already in the shop when patience ends, so the client cannot simply walk out: it
// collects the pet first and pays nothing.
TEST(ClientJourney, OutOfPatienceAtTheCheckOutFetchesItsPetFirst) {
    ClientWorld w;
    Heard heard(w.pets.events);
    w.pets.manager->SetPatienceEnabled(false);
    w.Begin(w.Level(kOneClient, kOneClientEnd));
    w.Step();
    Client& client = *w.Last();
    Pet* pet = client.Pet();
    ASSERT_TRUE(w.RunUntil([&] { return client.IsIn<CheckingIn>(); }));
    w.checkIn->StartTask();
    w.checkIn->FinishTask(w.dropOff);
    // Without wanting to shop it leaves to the store exit right after the drop-off.
    ASSERT_TRUE(w.RunUntil([&] { return client.IsIn<Leaving>(); }));
    ASSERT_TRUE(w.RunUntil([&] { return client.IsIn<Idle>(); }));
    // Stands in for the pet's service: the pet moves from the drop-off to the play pen before the
    // owner is called, so the pick-up place differs from where the owner left it.
    w.dropOff->Remove(pet);
    w.playPen->Store(pet);
    w.pets.events.DispatchEvent(PetReadyToLeaveEvent(pet));
    ASSERT_TRUE(w.RunUntil([&] { return client.IsCheckingOut(); }));
    EXPECT_TRUE(client.GetState<CheckingOut>()->HasBegunCheckingOut());
    // The 100 seconds leave room for the full 90 of patience, since nobody starts the check-out
    // task.
    ASSERT_TRUE(w.RunUntil([&] { return client.IsLeavingImpatiently(); }, 100));
    EXPECT_TRUE(client.IsIn<MovingToPickupSpot>());
    // The place is taken from where the pet is now, not from the slot used at the drop-off.
    EXPECT_EQ(client.GetState<MovingToPickupSpot>()->ChosenContainer(), w.playPen);
    ASSERT_TRUE(w.RunUntil([&] { return client.IsCarryingPet(); }));
    EXPECT_TRUE(client.IsIn<Leaving>());
    ASSERT_TRUE(w.RunUntil([&] { return w.manager->Clients().empty(); }));
    EXPECT_TRUE(heard.payments.empty());
    // A client that was checked in but left without paying counts as missed too.
    EXPECT_EQ(w.manager->MissedClientSpawnIndices(), (std::vector<int>{0}));
}

// The two passes differ only in whether the pet is contained again after 10 seconds. Nothing may
// happen by 19.5 seconds, and the uncaught pet must have brought its owner back by 20.5, so the
// tolerance ends between those two times.
TEST(ClientJourney, TheOwnerComesBackForAnEscapedPetOnlyAfterTheTolerance) {
    for (bool caughtInTime : {true, false}) {
        SCOPED_TRACE(caughtInTime ? "caught in time" : "not caught");
        ClientWorld w;
        Heard heard(w.pets.events);
        w.pets.manager->SetPatienceEnabled(false);
        w.Begin(w.Level(kOneClient, kOneClientEnd));
        w.Step();
        Client& client = *w.Last();
        Pet* pet = client.Pet();
        ASSERT_TRUE(w.RunUntil([&] { return client.IsIn<CheckingIn>(); }));
        w.checkIn->StartTask();
        w.checkIn->FinishTask(w.dropOff);
        ASSERT_TRUE(w.RunUntil([&] { return client.IsIn<Idle>() && !client.IsCarryingPet(); }));

        pet->OnEscaped.Emit(pet);
        w.Run(10);
        // Containing the pet must cancel the wait for good, not merely put it off; the checks past
        // the 20 second mark show that.
        if (caughtInTime) pet->OnContained.Emit(pet);
        w.Run(9.5f);
        EXPECT_TRUE(heard.returned.empty());
        w.Run(1.0f);
        if (caughtInTime) {
            EXPECT_TRUE(heard.returned.empty());
            EXPECT_TRUE(client.IsIn<Idle>());
            // The rest is about a returning owner, which this pass does not have.
            continue;
        }
        ASSERT_EQ(heard.returned, (std::vector<Client*>{&client}));
        EXPECT_TRUE(client.IsReturning());
        EXPECT_TRUE(client.HasStatusEffect<StatusEffects::Angry>());
        // SendClientAway leaves a returning client to its return.
        w.manager->ControllerOf(&client)->SendClientAway();
        // Being sent away must not replace the return, or the owner would walk off without dealing
        // with the escaped pet.
        EXPECT_TRUE(client.IsReturning());
    }
}

// Three clients arrive together. Patience drains while a client stands in line, pauses while it
// walks to a nearer place, and drains again once it stands there. Service begins only at the head,
// whatever the place of the others.
TEST(ClientJourney, AClientQueuedThirdDrainsStopsWhileSteppingForwardAndBeginsOnlyWhenFirst) {
    ClientWorld w;
    w.pets.manager->SetPatienceEnabled(false);
    w.Begin(w.Level(R"([{"SpawnTime": 0, "PetBreed": "Tabby", "PetServices": ["shower"]},
                        {"SpawnTime": 0, "PetBreed": "Tabby", "PetServices": ["shower"]},
                        {"SpawnTime": 0, "PetBreed": "Tabby", "PetServices": ["shower"]}])",
                    R"({"Type": "Clients", "Amount": 3})"));
    ASSERT_TRUE(w.RunUntil([&] { return w.manager->Clients().size() == 3; }, 5));
    Client& first = *w.manager->Clients()[0];
    Client& second = *w.manager->Clients()[1];
    Client& third = *w.manager->Clients()[2];
    ASSERT_TRUE(w.RunUntil([&] { return third.IsIn<CheckingIn>(); }));
    // Places count from 0, so the third client has index 2.
    EXPECT_EQ(third.CurrentPositionInQueue().Index, 2);
    EXPECT_TRUE(third.Patience()->IsDraining());
    EXPECT_FALSE(third.GetState<CheckingIn>()->HasBegunService());
    const float before = third.Patience()->CurrentPatience();
    w.Run(1);
    EXPECT_LT(third.Patience()->CurrentPatience(), before);
    // All three may be in CheckingIn, but only the one at the head has begun at the desk.
    EXPECT_EQ(w.checkIn->begun, 1);

    w.checkIn->StartTask();
    w.checkIn->FinishTask(w.dropOff);  // the first leaves the line, the others step forward
    EXPECT_TRUE(first.IsIn<DroppingOffPet>());
    // The next client begins inside the call that finishes the first; no frame is run in between.
    EXPECT_EQ(w.checkIn->begun, 2);  // the second is first now
    EXPECT_EQ(third.CurrentPositionInQueue().Index, 1);
    // The third client has moved up to index 1 and is on its way there, so it is not charged for
    // the walk.
    EXPECT_FALSE(third.Patience()->IsDraining());
    EXPECT_TRUE(third.HasPath());
    ASSERT_TRUE(w.RunUntil([&] { return !third.HasPath(); }, 5));
    EXPECT_TRUE(third.Patience()->IsDraining());
    // Standing still again is not enough to begin: it is second in line now, with index 1, and
    // service needs index 0.
    EXPECT_FALSE(third.GetState<CheckingIn>()->HasBegunService());

    w.Step();
    w.checkIn->StartTask();
    // The first slot has already been given to the first client, so the second one needs its own.
    auto* secondSlot = w.Slot("SecondDropOff", 21);
    w.checkIn->FinishTask(secondSlot);
    EXPECT_TRUE(second.IsIn<DroppingOffPet>());
    EXPECT_TRUE(third.GetState<CheckingIn>()->HasBegunService());
    EXPECT_EQ(w.checkIn->begun, 3);
}

TEST(ClientJourney, AtTheReceptionDeskTheDesksTasksCheckInAndCheckOut) {
    ClientWorld w;
    Heard heard(w.pets.events);
    w.pets.manager->SetPatienceEnabled(false);
    Pets::PetBreed* tabby = Pets::PetBreedProvider::GetBreed("Tabby");
    tabby->SetDesiredDropOff(engine::TypeRef("GenericPetCushion"));
    auto* desk = w.UseReceptionDesk(tabby->Type());
    w.Begin(w.Level(kOneClient, kOneClientEnd));
    w.Step();
    Client& client = *w.Last();
    Pet* pet = client.Pet();
    ASSERT_TRUE(w.RunUntil([&] { return client.IsIn<CheckingIn>(); }));
    // The desk holds the client's own state object, so the work done on its task ends that very
    // check-in.
    ASSERT_EQ(desk->CurrentCheckIn(), client.GetState<CheckingIn>());
    desk->CheckInTask()->Begin();
    // Starting the task stops the drain at once; the client loses no patience while it is being
    // served.
    EXPECT_FALSE(client.Patience()->IsDraining());
    desk->CheckInTask()->Perform(1.f);
    ASSERT_TRUE(client.IsIn<DroppingOffPet>());
    EXPECT_FALSE(desk->HasClient());
    EXPECT_TRUE(desk->Queue()->Members().empty());
    // Both conditions are needed: the pet must have a container, and the client must have let go
    // of it.
    ASSERT_TRUE(w.RunUntil([&] { return pet->Container() != nullptr && !client.IsCarryingPet(); }));
    ASSERT_TRUE(w.RunUntil([&] { return client.IsIn<Idle>(); }));

    // Served, the pet waits in the play pen; the owner queues at the same desk.
    dynamic_cast<IHasObject*>(pet->Container())->Remove(pet);
    w.playPen->Store(pet);
    w.pets.events.DispatchEvent(PetReadyToLeaveEvent(pet));
    // The client can be in its check-out state before the desk has taken it on, and the task below
    // needs the desk to have done so.
    ASSERT_TRUE(w.RunUntil([&] { return client.IsCheckingOut() && desk->CurrentCheckOut() != nullptr; }));
    EXPECT_TRUE(client.IsCheckingOut());
    ClientTestServices& bill = ClientWorld::Bill(client);
    bill.cost = 10;
    desk->CheckOutTask()->Begin();
    desk->CheckOutTask()->Perform(1.f);
    ASSERT_EQ(heard.payments.size(), 1u);
    EXPECT_EQ(heard.payments[0][0], 10);
    // The expected bonus is worked out from the desk's own data, so it holds for other
    // multipliers: with 1.5 and a cost of 10 it would be 5.
    EXPECT_EQ(heard.payments[0][2],
              static_cast<int>(std::floor((desk->Data()->SmilePayMultiplier() - 1) * 10)));  // smiled
    ASSERT_TRUE(w.RunUntil([&] { return w.manager->Clients().empty(); }));
    EXPECT_TRUE(desk->Queue()->Members().empty());
}

// One line serves both ways. A check-in at the head that waits for a slot held by a pet whose
// owner waits behind it to check out would close a circle: nobody is ever served again. The
// check-out goes first then; with a slot free, the line keeps its order.
TEST(ClientJourney, AtTheReceptionDeskACheckOutIsNotHeldBehindACheckInWithNoSlot) {
    // With one slot the first pet fills it, so the second client cannot be checked in until the
    // first has paid and left. With two slots there is room, and the check-in at the head goes
    // first.
    const struct {
        int slots;
        bool checkOutFirst;
    } cases[] = {{1, true}, {2, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.slots) + " slot(s)");
        ClientWorld w;
        Heard heard(w.pets.events);
        w.pets.manager->SetPatienceEnabled(false);
        Pets::PetBreed* tabby = Pets::PetBreedProvider::GetBreed("Tabby");
        tabby->SetDesiredDropOff(engine::TypeRef("GenericPetCushion"));
        auto* desk = w.UseReceptionDesk(tabby->Type(), c.slots);
        w.Begin(w.Level(R"([{"SpawnTime": 0, "PetBreed": "Tabby", "PetServices": ["shower"]},
                            {"SpawnTime": 0, "PetBreed": "Tabby", "PetServices": ["shower"]}])",
                        R"({"Type": "Clients", "Amount": 2})"));
        // The receptionist does whatever the desk offers, one task at a time, as a worker would.
        Workstations::GameplayTask* working = nullptr;
        // One call is one frame of a worker's time. A new task is asked for only when the last one
        // is no longer in progress, so work once begun is not dropped for another that turns up.
        // With nothing on offer the world still moves on by a frame.
        auto serve = [&] {
            if (working == nullptr || !working->InProgress()) {
                std::vector<Workstations::GameplayTask*> tasks;
                desk->GetAvailableTasks(tasks);
                working = tasks.empty() ? nullptr : tasks.front();
                if (working != nullptr) working->Begin();
            }
            if (working != nullptr) working->Perform(ClientWorld::Frame);
            w.Step();
        };
        // Turns the seconds into a number of frames and tests the condition before each of them.
        // The last test after the loop counts a condition that came true on the final frame.
        auto serveUntil = [&](auto pred, float seconds) {
            for (int i = 0, n = static_cast<int>(seconds / ClientWorld::Frame); i < n && !pred(); ++i)
                serve();
            return pred();
        };
        w.Step();
        Client& first = *w.Last();
        // The receptionist stops here. The waits that follow only run the world, so the second
        // client stays at the head unserved until the first owner has lined up behind it.
        ASSERT_TRUE(serveUntil([&] { return first.IsIn<DroppingOffPet>(); }, 30));
        ASSERT_EQ(w.manager->Clients().size(), 2u);
        // Taken from the back of the list, as the first client is still in it.
        Client& second = *w.manager->Clients().back();
        ASSERT_TRUE(w.RunUntil([&] {
            return first.IsIn<Idle>() && first.Pet()->Container() != nullptr &&
                   desk->CurrentCheckIn() == second.GetState<CheckingIn>();
        }));

        // Served, the first pet waits in its slot for its owner, who lines up behind the second.
        w.pets.events.DispatchEvent(PetReadyToLeaveEvent(first.Pet()));
        ASSERT_TRUE(w.RunUntil([&] { return first.IsCheckingOut(); }));
        // The second client is checking in ahead of the first, who is checking out: this is the
        // order that could block itself.
        ASSERT_EQ(desk->Queue()->Members().size(), 2u);

        // The order is noted while it happens, since at the end both are served and it can no
        // longer be told. It is set if a payment is heard while the second client is still
        // checking in, and then stays set.
        bool paidFirst = false;
        const bool bothServed = serveUntil(
            [&] {
                if (second.IsIn<CheckingIn>() && !heard.payments.empty()) paidFirst = true;
                // The pet gets its container only when it is really put down, so being carried to
                // the slot does not count as served.
                const bool petInSlot = second.Pet()->Container() != nullptr && !second.IsCarryingPet();
                return petInSlot && !heard.payments.empty();
            },
            60);
        ASSERT_TRUE(bothServed);
        EXPECT_EQ(paidFirst, c.checkOutFirst);
        // Only the first client has checked out; the second has just dropped its pet off and must
        // not have paid.
        EXPECT_EQ(heard.payments.size(), 1u);
    }
}

// The client wants to shop in all three cases. It goes only when the switch is on and there is a
// counter; with either missing it leaves right after the drop-off.
TEST(ClientJourney, AShopperGoesShoppingOnlyWithTheSwitchOnAndACounter) {
    const struct {
        bool switchOn;
        bool withShop;
        bool shops;
    } cases[] = {{true, true, true}, {false, true, false}, {true, false, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.switchOn ? "switch on" : "switch off") +
                     (c.withShop ? ", counter" : ", none"));
        ClientWorld w;
        w.pets.manager->SetPatienceEnabled(false);
        w.shopSwitch.SetIsEnabled(c.switchOn);
        // Sets the manager up again before the level begins, with the same desks and storage but a
        // null shop.
        if (!c.withShop) w.manager->Setup(&w.factory, w.checkOut, w.checkIn, w.storage, nullptr);
        w.Begin(w.Level(kOneShopper, kOneClientEnd));
        w.Step();
        Client& client = *w.Last();
        ASSERT_TRUE(w.RunUntil([&] { return client.IsIn<CheckingIn>(); }));
        w.checkIn->StartTask();
        w.checkIn->FinishTask(w.dropOff);
        ASSERT_TRUE(w.RunUntil([&] { return !client.IsIn<DroppingOffPet>(); }));
        // The two checks are opposites, so the client must be in exactly one of these states and
        // cannot get stuck between them.
        EXPECT_EQ(client.IsIn<MovingToShop>(), c.shops);
        EXPECT_EQ(client.IsIn<Leaving>(), !c.shops);
        EXPECT_EQ(w.manager->ControllerOf(&client)->WantsToGoShopping(), c.shops);
    }
}

// The patience a client lost in line is given back when its next service begins, by the client
// itself: no view is made here, as none may exist (a client off the screen, a run without
// views), and the shopping still starts with the whole patience.
TEST(ClientJourney, ANewServiceGivesTheClientItsWholePatienceWithoutAnyView) {
    ClientWorld w;
    w.Begin(w.Level(kOneShopper, kOneClientEnd));
    w.Step();
    Client& client = *w.Last();
    ASSERT_TRUE(w.RunUntil([&] { return client.IsIn<CheckingIn>(); }));
    w.Run(5);
    // Makes sure that some patience was really lost; otherwise the full value found later would
    // prove nothing.
    ASSERT_LT(client.Patience()->Ratio(), 1.f);
    // Seen as the shopping begins, before its own line drains it again.
    float ratioAtShopping = -1;
    auto seen = client.StateMachine().OnStateChanged.Connect([&](ClientState*, ClientState* current) {
        if (current && current->ToString() == "Shopping") ratioAtShopping = client.Patience()->Ratio();
    });
    w.checkIn->StartTask();
    w.checkIn->FinishTask(w.dropOff);
    ASSERT_TRUE(w.RunUntil([&] { return ratioAtShopping >= 0; }));
    EXPECT_FLOAT_EQ(ratioAtShopping, 1.f);
}

// A box the storage cannot take stays in its client's arms, and the client is not told it was
// stored (it would leave and later wait for a pet whose box is nowhere).
TEST(ClientJourney, ABoxTheStorageRefusesStaysWithItsClientWhoIsNotToldItWasStored) {
    ClientWorld w;
    w.factory.inAquarium = true;
    w.pets.manager->SetPatienceEnabled(false);
    w.Begin(w.Level(kOneShopper, kOneClientEnd));
    w.Step();
    Client& client = *w.Last();
    // Counts the signal itself, because the client's state alone would not show a false report
    // that the box was stored.
    int stored = 0;
    client.OnPetContainerStored.Connect([&] { ++stored; });
    auto* other = engine::GameObject::Create("OtherBox")->AddComponent<Pets::Capital::PetAquarium>();
    w.storage->Store(other);
    // Opened before the client reaches the storage, so that the refusal is caught when it is
    // logged.
    engine::LogCapture log;
    ASSERT_TRUE(w.RunUntil([&] { return client.IsIn<CheckingIn>(); }));
    w.checkIn->StartTask();
    w.checkIn->FinishTask(w.dropOff);
    ASSERT_TRUE(w.RunUntil([&] { return client.IsIn<StoringPetContainer>(); }));
    // Gives the client three seconds in which a wrong report or a second attempt that succeeds
    // would show.
    w.Run(3);
    EXPECT_EQ(stored, 0);
    EXPECT_TRUE(client.IsCarryingPetContainer());
    // The box that was there first must stay; the refused one may not push it out.
    EXPECT_EQ(w.storage->Object(), other);
    EXPECT_TRUE(log.Contains("refused the pet container"));
}
