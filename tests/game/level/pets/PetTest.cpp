/*
 * Runs pets through their life in a shop: being held and released, losing patience and escaping,
 * answering boosters, having wishes served or missed, taking food, moving and being handed over.
 * Tests create pets by breed name in a PetTestWorld, act on them directly or through events on the
 * world's bus, and let time pass with Run. A Recorder writes bus events and, for pets it follows,
 * their own signals into one list, so the order between the two sources can be checked. Tabby's
 * numbers, such as its three patience levels, come from the loaded breed data.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "economy/boosters/BoosterEvents.h"
#include "economy/boosters/InGameBooster.h"
#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "game/level/pets/PetTestWorld.h"
#include "level/equipment/Item.h"
#include "level/pets/PetWishMissedEvent.h"
#include "level/pets/effects/BoosterHandlers.h"
#include "level/pets/effects/Markers.h"
#include "level/pets/effects/PatienceEffects.h"
#include "level/pets/effects/Satisfied.h"
#include "level/rules/events/ClientPetEvents.h"
#include "level/rules/pets/states/PetStates.h"

namespace {

using namespace PetTests;
using namespace Voredude::Gameplay::Events;
using namespace Voredude::Gameplay::Pets::States;
using namespace Voredude::Gameplay::StatusEffects;

// Everything the pets say on the bus and on their own events, in order.
struct Recorder {
    // Shared by all handlers, so entries stand in the order they arrived. A test clears it when
    // just the later part matters.
    std::vector<std::string> said;
    void Exhausted(PetPatienceExhaustedEvent* e) { said.push_back("exhausted " + Name(e->Pet())); }
    void Anxious(PetAnxiousEvent* e) { said.push_back("anxious " + Name(e->Pet())); }
    void WishMissed(PetWishMissedEvent* e) { said.push_back("wish missed " + Name(e->Pet())); }
    void Finished(StationFinishedEvent* e) { said.push_back("finished " + e->ServiceType()->Name()); }
    static std::string Name(Pet* pet) { return pet ? pet->GetGameObject().Name() : "none"; }

    // The bus is handed this object's address, so the recorder must stay where it was built while
    // events are being sent.
    explicit Recorder(Voredude::IEventManager& events) {
        events.AddEventListener<PetPatienceExhaustedEvent>(this, &Recorder::Exhausted);
        events.AddEventListener<PetAnxiousEvent>(this, &Recorder::Anxious);
        events.AddEventListener<PetWishMissedEvent>(this, &Recorder::WishMissed);
        events.AddEventListener<StationFinishedEvent>(this, &Recorder::Finished);
    }
    // Escapes and catches are signals of the single pet, not bus events. A test that skips this
    // call will not find them in the list.
    void Follow(Pet& pet) {
        pet.OnEscaped.Connect([this](Pet* p) { said.push_back("escaped " + Name(p)); });
        pet.OnContained.Connect([this](Pet* p) { said.push_back("contained " + Name(p)); });
    }
};

// Also true for a state derived from TState, and false when the pet has no state, because the cast
// of a null pointer gives null.
template <typename TState>
bool IsIn(Pet& pet) {
    return dynamic_cast<TState*>(pet.StateMachine().State()) != nullptr;
}

class PetTest : public ::testing::Test {
protected:
    // Must stay above the recorder, whose initializer uses the world's events; members are built
    // in the order they are declared.
    PetTestWorld world;
    Recorder recorder{world.events};
};

TEST_F(PetTest, HolderChangesGiveTheRightStateAndEvents) {
    Pet* pet = world.Create("Tabby");
    ASSERT_NE(pet, nullptr);
    EXPECT_TRUE(IsIn<Waiting>(*pet));
    std::vector<std::pair<IHasObject*, IHasObject*>> changes;
    // Connected before the first Store, so the list holds the whole chain of holders, with null
    // standing for no holder.
    pet->OnContainerChanged.Connect(
        [&](IHasObject* from, IHasObject* to) { changes.emplace_back(from, to); });

    auto* carrier = world.Make<TestCarrier>("Courier");
    auto* slot = world.Make<TestContainer>("Slot");
    carrier->Store(pet);
    EXPECT_TRUE(IsIn<Carried>(*pet));
    EXPECT_EQ(pet->GetGameObject().Parent(), &carrier->GetGameObject());
    // Taking the pet out of the carrier is not reported as a change of its own: the list shows one
    // step from carrier to slot, with no null between.
    carrier->Remove(pet);
    slot->Store(pet);
    EXPECT_TRUE(IsIn<Waiting>(*pet));
    EXPECT_EQ(pet->PreviousContainer(), carrier);
    // Unlike the removal above, this is reported as a change to null, empties the slot as well,
    // and leaves the pet released, not waiting.
    pet->LeaveContainer();
    EXPECT_TRUE(IsIn<Released>(*pet));
    EXPECT_EQ(slot->Object(), nullptr);
    EXPECT_EQ(changes, (std::vector<std::pair<IHasObject*, IHasObject*>>{
                           {nullptr, carrier}, {carrier, slot}, {slot, nullptr}}));

    pet->SetBusy(true);
    EXPECT_TRUE(IsIn<Busy>(*pet));
    EXPECT_FALSE(pet->CanPerformTasksOn());
    pet->SetBusy(false);
    EXPECT_TRUE(pet->CanPerformTasksOn());
    // Called while carried: it gets down first (here, with no floor around, where it is) and
    // walks to its owner.
    Pet* walker = world.Create("Bulky");
    // The carrier is free again, since the first pet was removed from it above.
    carrier->Store(walker);
    walker->Call({nullptr, {1, 2, 0}});
    EXPECT_TRUE(walker->IsReturning());
    EXPECT_FALSE(walker->IsInContainer());
    EXPECT_EQ(walker->GetComponent<TestMover>()->destination.Position.x, 1);
}

TEST_F(PetTest, OutOfPatienceThePetEscapesAndACatchGivesPatienceBack) {
    Pet* pet = world.Create("Tabby");
    recorder.Follow(*pet);
    // The drain alone drives what follows. On its way down the pet reaches the anxious last level
    // before its patience is used up, which is why the anxious entry comes first.
    pet->Patience()->SetDraining(true);
    world.Run(*pet, 30);
    // The level hears the exhausted patience before the escape begins.
    EXPECT_EQ(recorder.said,
              (std::vector<std::string>{"anxious TabbyPet", "exhausted TabbyPet", "escaped TabbyPet"}));
    EXPECT_TRUE(pet->IsEscaping());
    EXPECT_TRUE(pet->HasStatusEffect<Escaped>());
    EXPECT_TRUE(world.manager->HasPetEscaping());

    // Stored straight into a slot it stays escaped and gains nothing.
    auto* slot = world.Make<TestContainer>("Slot");
    slot->Store(pet);
    EXPECT_TRUE(pet->HasStatusEffect<Escaped>());
    EXPECT_EQ(pet->Patience()->CurrentPatienceLevelIndex(), 2);
    // Ends the stay in the slot, so the carrier's Store below is a catch of a free pet.
    slot->Remove(pet);

    recorder.said.clear();
    auto* carrier = world.Make<TestCarrier>("Courier");
    carrier->Store(pet);
    EXPECT_FALSE(pet->HasStatusEffect<Escaped>());
    // Tabby's data restores 2 levels on a catch, so index 2 becomes 0.
    EXPECT_EQ(pet->Patience()->CurrentPatienceLevelIndex(), 0);  // 2 levels back, full
    EXPECT_FLOAT_EQ(pet->Patience()->Ratio(), 1);
    EXPECT_EQ(recorder.said, (std::vector<std::string>{"contained TabbyPet"}));
    EXPECT_TRUE(IsIn<Carried>(*pet));
    EXPECT_FALSE(world.manager->HasPetEscaping());
}

TEST_F(PetTest, TheBackToTheStationBoosterEndsAnEscapeAsACatchDoes) {
    Pet* pet = world.Create("Tabby");
    // The control: it gets the same event without having escaped, so a confirmation from it would
    // make the count 2.
    Pet* calm = world.Create("Tabby");
    calm->GetGameObject().SetName("Calm");
    recorder.Follow(*pet);
    auto* slot = world.Make<TestContainer>("Slot");
    // Storing and then leaving makes the slot the pet's previous holder while it stands empty,
    // which gives the booster a place to return the pet to.
    slot->Store(pet);
    pet->LeaveContainer();
    // Takes effect at once: the pet is already escaping on the next line, with no time run.
    pet->Patience()->DrainAllPatience();
    ASSERT_TRUE(pet->IsEscaping());
    int used = 0;
    pet->GetBackToTheStationHandler()->OnBackToStationBoosterUsed.Connect([&] { ++used; });

    Voredude::Boosters::BackToTheStationBooster booster;
    world.events.DispatchEvent(Voredude::Boosters::Events::BackToTheStationBoosterEvent(&booster));
    EXPECT_EQ(booster.ConfirmationCount(), 1);  // only the escaped pet answers
    EXPECT_EQ(used, 1);
    EXPECT_FALSE(pet->HasStatusEffect<Escaped>());
    EXPECT_TRUE(pet->HasStatusEffect<Satisfied>());
    // Looks at the last entry alone, because the exhaustion and the escape have been recorded
    // before it.
    EXPECT_EQ(recorder.said.back(), "contained TabbyPet");
    EXPECT_EQ(slot->Object(), pet);  // back in its empty slot
    EXPECT_EQ(pet->Patience()->CurrentPatienceLevelIndex(), 0);

    // The same booster is sent again, so its count goes on from 1. It stays there because the pet
    // is no longer escaped.
    world.events.DispatchEvent(Voredude::Boosters::Events::BackToTheStationBoosterEvent(&booster));
    EXPECT_EQ(booster.ConfirmationCount(), 1);
}

TEST_F(PetTest, ThePetHappyBoosterRefillsOnlyPetsThatNeedIt) {
    Pet* pet = world.Create("Tabby");
    // Confirmations add up on the booster object, so each of the three stages uses a fresh one and
    // its count stands for that stage alone.
    Voredude::Boosters::PetHappyBooster full;
    world.events.DispatchEvent(Voredude::Boosters::Events::PetHappyBoosterEvent(&full));
    EXPECT_EQ(full.ConfirmationCount(), 0);

    // Level 1 is below the best, so from here on the pet does need a refill, and only the
    // WithOwner effect holds it back in the next dispatch.
    pet->Patience()->SetCurrentPatienceLevel(1, false);
    pet->AddStatusEffect(std::make_shared<WithOwner>());
    Voredude::Boosters::PetHappyBooster withOwner;
    world.events.DispatchEvent(Voredude::Boosters::Events::PetHappyBoosterEvent(&withOwner));
    EXPECT_EQ(withOwner.ConfirmationCount(), 0);

    // The patience is left as it was, so the change from 0 to 1 confirmations is down to the
    // removed effect.
    pet->RemoveStatusEffect<WithOwner>();
    Voredude::Boosters::PetHappyBooster booster;
    world.events.DispatchEvent(Voredude::Boosters::Events::PetHappyBoosterEvent(&booster));
    EXPECT_EQ(booster.ConfirmationCount(), 1);
    EXPECT_TRUE(pet->Patience()->IsPatienceFull());
    EXPECT_TRUE(pet->HasStatusEffect<Satisfied>());

    // A second Satisfied is dropped by the pet; the first keeps running out.
    pet->AddStatusEffect(std::make_shared<Satisfied>(100.f));
    // Had the 100 second effect replaced the first or been added beside it, the pet would still be
    // satisfied after 3.5 seconds.
    world.Run(*pet, 3.5f);
    EXPECT_FALSE(pet->HasStatusEffect<Satisfied>());
}

TEST_F(PetTest, AWishFulfilledInTimeLeavesNoHandlerForALaterWish) {
    ServiceType first, second, grooming;
    first.Setup("wish_a", "Wish A");
    first.SetIsWishService(true);
    second.Setup("wish_b", "Wish B");
    second.SetIsWishService(true);
    grooming.Setup("grooming", "Grooming");
    // Grooming stands between the two wishes, so the test can see the pet back on its ordinary
    // patience before the second wish overrides it.
    Pet* pet = world.Create("Tabby", {&first, &grooming, &second});
    TestPetServices& services = PetTestWorld::ServicesOf(*pet);
    EXPECT_TRUE(pet->Patience()->IsOverriding());

    // Well inside the wish's time, which the 10.5 second run further down exceeds.
    world.Run(*pet, 4);
    services.HandleServiced(&first, 10);  // in time
    EXPECT_FALSE(pet->Patience()->IsOverriding());
    EXPECT_TRUE(pet->Patience()->IsPatienceFull());
    // Marks the pet's ordinary patience, so the last check can tell that the missed wish left it
    // alone: it is still 1 at the end.
    pet->Patience()->SetCurrentPatienceLevel(1, true);
    services.HandleServiced(&grooming, 10);
    ASSERT_EQ(services.CurrentService(), &second);
    EXPECT_TRUE(pet->Patience()->IsOverriding());

    world.Run(*pet, 10.5f);  // the second wish runs out
    // A handler left over from the first wish would run out here too and add a second skip or a
    // second missed entry.
    EXPECT_EQ(services.skips, 1);
    EXPECT_EQ(services.CurrentService(), nullptr);
    // A served wish is reported as finished. The skipped one shows up as missed, with no finished
    // entry.
    EXPECT_EQ(recorder.said,
              (std::vector<std::string>{"finished wish_a", "finished grooming", "wish missed TabbyPet"}));
    EXPECT_EQ(pet->Patience()->CurrentPatienceLevelIndex(), 1);
}

// A cat wants the food its type likes only while the service it waits for is the one that food
// brings; the food handed over serves it and is eaten, whatever was wanted.
TEST_F(PetTest, APetWantsOnlyTheFoodItsTypeLikesForTheServiceItWaitsFor) {
    auto& registry = engine::TypeRegistry::Global();
    // The registry is global and outlives this test, so the name is looked up first in case it has
    // been registered already.
    if (!registry.Find("Biscuit")) registry.Register<Biscuit>("Biscuit");
    ServiceType wish, other;
    wish.Setup("wish", "Wish");
    wish.SetIsWishService(true);
    other.Setup("grooming", "Grooming");
    Pet* pet = world.Create("Tabby", {&wish, &other});
    TestPetServices& services = PetTestWorld::ServicesOf(*pet);
    ASSERT_EQ(services.CurrentService(), &wish);

    struct Case {
        const char* what;
        FoodItem* item;
        const ServiceType* brings;
        bool wanted;
    };
    auto* biscuit = world.Make<Biscuit>("Biscuit");
    auto* seed = world.Make<Birdseed>("Birdseed");
    auto* otherBiscuit = world.Make<Biscuit>("OtherBiscuit");
    // Each refused case differs from the first in one respect: the seed in its kind of food, the
    // other biscuit in the service it brings.
    const std::vector<Case> cases = {
        {"the liked food for the awaited service", biscuit, &wish, true},
        {"food its type does not like", seed, &wish, false},
        {"the liked food for another service", otherBiscuit, &other, false},
    };
    for (const auto& c : cases) {
        c.item->SetServiceType(c.brings);
        EXPECT_EQ(pet->WantsItem(c.item), c.wanted) << c.what;
    }
    EXPECT_FALSE(pet->WantsItem(nullptr));

    biscuit->SetServiceCost(4);
    // Watches the biscuit's object without relying on the raw pointer, which cannot be asked
    // anything once the food is gone.
    engine::Ref<engine::Object> eaten(&biscuit->GetGameObject());
    pet->GiveItem(biscuit);
    EXPECT_EQ(services.CurrentService(), &other) << "the wish is served";
    EXPECT_FALSE(eaten.IsAlive()) << "the food is eaten";
    // Left on grooming, the biscuit would bring the very service now awaited and the check would
    // say nothing about the served wish.
    otherBiscuit->SetServiceType(&wish);
    EXPECT_FALSE(pet->WantsItem(otherBiscuit)) << "the wish is served already";
}

TEST_F(PetTest, AMissedWishSkipsOnceEvenWhenAnotherWishFollows) {
    ServiceType first, second;
    first.Setup("wish_a", "Wish A");
    first.SetIsWishService(true);
    second.Setup("wish_b", "Wish B");
    second.SetIsWishService(true);
    Pet* pet = world.Create("Tabby", {&first, &second});
    TestPetServices& services = PetTestWorld::ServicesOf(*pet);
    // Passes the first wish's time by half a second. The second wish becomes current during this
    // run, and a single skip shows that it was not swept away with the first.
    world.Run(*pet, 10.5f);
    EXPECT_EQ(services.skips, 1);
    EXPECT_EQ(services.CurrentService(), &second);
    EXPECT_EQ(recorder.said, (std::vector<std::string>{"wish missed TabbyPet"}));
    EXPECT_TRUE(pet->Patience()->IsOverriding());  // the second wish has its own timer
    // Brings the total to 20.5 seconds, enough for the second wish to run out on a timer that
    // began when the first was skipped.
    world.Run(*pet, 10);
    EXPECT_EQ(services.skips, 2);
    EXPECT_EQ(recorder.said.size(), 2u);
}

TEST_F(PetTest, ADestinationAlreadyReachedOrAlreadyHeadedForStartsNoPath) {
    Pet* pet = world.Create("Bulky");
    auto* mover = pet->GetComponent<TestMover>();
    ASSERT_NE(mover, nullptr);
    pet->GetGameObject().SetPosition({1, 1, 0});
    // A gap of 0.005 counts as having arrived, so the mover is not asked for a path.
    pet->SetDestination({nullptr, {1.005f, 1, 0}});  // where it stands
    EXPECT_EQ(mover->paths, 0);
    EXPECT_FALSE(pet->IsMoving());
    pet->SetDestination({nullptr, {4, 1, 0}});
    // Again 0.005 off, this time from the destination already set, so the path under way is kept
    // and the count stays 1.
    pet->SetDestination({nullptr, {4, 1.005f, 0}});  // where it is heading
    EXPECT_EQ(mover->paths, 1);
    EXPECT_TRUE(pet->IsMoving());
    // Two units beyond the old destination, so this one does replace the path.
    pet->SetDestination({nullptr, {6, 1, 0}});
    EXPECT_EQ(mover->paths, 2);
}

TEST_F(PetTest, TransferChecksFollowStateEffectsAndHolderKinds) {
    Pet* pet = world.Create("Tabby");
    auto* worker = world.Make<TestCarrier>("Courier");
    auto* owner = world.Make<TestCarrier>("Client");
    // Both holders are the same carrier class; this component is what makes the second one count
    // as an owner.
    owner->GetGameObject().AddComponent<TestOwner>();
    std::string block;
    EXPECT_TRUE(pet->CanBeTransferred(worker, block));
    EXPECT_TRUE(pet->CanBeTransferred(nullptr, block));

    // A checked-out pet may go to its owner but not to a courier. A refusal writes the reason into
    // the text and a permitted transfer empties it.
    pet->AddStatusEffect(std::make_shared<CheckedOut>());
    EXPECT_FALSE(pet->CanBeTransferred(worker, block));
    EXPECT_EQ(block, "Generic");
    EXPECT_TRUE(pet->CanBeTransferred(owner, block));
    EXPECT_EQ(block, "");
    // Being busy outranks the owner's right: the transfer allowed two lines above is now refused.
    pet->SetBusy(true);
    EXPECT_FALSE(pet->CanBeTransferred(owner, block));

    // A station class the pet's type refuses.
    class ForbiddenStation : public Voredude::Entity {};
    PetType::RegisterEntityKind<ForbiddenStation>("ForbiddenStation");
    auto* slot = world.Make<TestContainer>("Slot");
    // The pet is still busy and checked out, yet a plain slot may take it: here those two
    // conditions held back carriers, not a container. The component added next is therefore the
    // sole cause of the refusal.
    EXPECT_TRUE(pet->CanBeTransferred(slot, block));
    slot->GetGameObject().AddComponent<ForbiddenStation>();
    EXPECT_FALSE(pet->CanBeTransferred(slot, block));
    EXPECT_EQ(block, "Generic");

    // Implements the holder interface without being a carrier or a container. Such a holder raises
    // an error instead of a plain refusal, so a new kind of holder cannot go unnoticed.
    struct Odd : IHasObject {
        ICarriableObject* Object() override { return nullptr; }
        engine::GameObject* AttachPosition() override { return nullptr; }
        void Store(ICarriableObject*) override {}
        ICarriableObject* Remove(ICarriableObject*) override { return nullptr; }
    } odd;
    try {
        pet->CanBeTransferred(&odd, block);
        FAIL() << "no error";
    } catch (const std::logic_error& error) {
        // Checks the wording up to the opening quote and leaves open what is printed after it.
        EXPECT_NE(std::string(error.what()).find("Unimplemented 'IHasObject' type: '"), std::string::npos);
    }
}

}  // namespace
