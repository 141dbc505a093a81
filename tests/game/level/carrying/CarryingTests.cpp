/*
 * Checks how a carriable object moves between the things that can hold it: single slots, groups of
 * slots and a carrier. An object is normally taken with Get and handed on with Store, and it names
 * its old holder until the next one stores it. A pending pick-up covers the time between the two
 * and puts the object back if it is not completed. The fixture writes the change events of its
 * slots and carriers into one shared trace, so the tests can check their order as well as the
 * final state. Reservations, refusals with a block type and holders or objects destroyed midway
 * make up the other cases.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/GameServices.h"
#include "core/navigation/INavigationService.h"
#include "core/navigation/NavigationSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/GameObject.h"
#include "game/core/navigation/NavigationTestNetwork.h"
#include "game/level/carrying/TestCarriable.h"
#include "level/carrying/Carrier.h"
#include "level/carrying/ContainerSlot.h"
#include "level/carrying/InvalidObjectStoredException.h"
#include "level/carrying/ObjectContainerGroup.h"
#include "level/carrying/PendingPickUp.h"
#include "level/carrying/PetCleanupContainerGroup.h"

using namespace Voredude::Gameplay;
using CarryTest::MakeCarriable;
using CarryTest::TestCarriable;

namespace {

class CarryingTest : public ::testing::Test {
protected:
    // The slot reports its changes to the trace under the name given here, as in "Slot Pet->none".
    // The name is captured by value because the handler outlives this call.
    ContainerSlot* MakeSlot(const std::string& name) {
        auto* slot = engine::GameObject::Create(name)->AddComponent<ContainerSlot>();
        slot->Setup({});
        slot->OnObjectChanged() += [this, name](ICarriableObject* previous, ICarriableObject* current) {
            trace.push_back(name + " " + Text(previous) + "->" + Text(current));
        };
        return slot;
    }
    // Carrier changes go into the same trace as the slots' changes, so one comparison shows which
    // side reported first.
    Carrier* MakeCarrier() {
        auto* carrier = engine::GameObject::Create("Courier")->AddComponent<Carrier>();
        carrier->OnCarriedObjectChanged() += [this](ICarriableObject* previous, ICarriableObject* current) {
            trace.push_back("carrier " + Text(previous) + "->" + Text(current));
        };
        return carrier;
    }
    // A null object is written as "none", so a store reads "none->Pet" and a release "Pet->none".
    static std::string Text(ICarriableObject* object) { return object ? object->transform().Name() : "none"; }

    // Game objects are created and destroyed through this engine, and a destroyed object is gone
    // for its holders after the next frame. Tests that destroy something therefore run a frame
    // before they check.
    engine::Engine engine;
    engine::LogCapture log;
    std::vector<std::string> trace;
};

}  // namespace

TEST_F(CarryingTest, SlotReservationCases) {
    struct Case {
        const char* name;
        bool holding;
        int reservedFor;  // -1 none, 0 = A, 1 = B
        int candidate;    // 0 = A, 1 = B
        bool accepted;
    };
    const Case cases[] = {
        {"empty, unreserved", false, -1, 0, true},
        {"reserved for A takes A", false, 0, 0, true},
        {"reserved for A refuses B", false, 0, 1, false},
        {"holding refuses", true, -1, 1, false},
        {"holding refuses even the reserved one", true, 0, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto* slot = MakeSlot("Slot");
        TestCarriable* pets[] = {MakeCarriable("A"), MakeCarriable("B")};
        // The slot holds a third object, so neither candidate is the one inside. Storing has to
        // come before reserving: Store clears the reservation, and the last row needs both at
        // once.
        if (c.holding) slot->Store(MakeCarriable("C"));
        if (c.reservedFor >= 0) slot->Reserve(pets[c.reservedFor]);
        // Starts with a leftover text to show that CanStore writes the block type each time:
        // emptied when the object is accepted, "Generic" when it is refused.
        std::string blockType = "stale";
        EXPECT_EQ(slot->CanStore(pets[c.candidate], blockType), c.accepted);
        EXPECT_EQ(blockType, c.accepted ? "" : "Generic");
    }

    // Storing clears the reservation; Get keeps one made afterwards.
    auto* slot = MakeSlot("Slot");
    auto* a = MakeCarriable("A");
    slot->Reserve(a);
    slot->Store(a);
    EXPECT_FALSE(slot->HasReservation());
    EXPECT_EQ(a->Container(), slot);
    EXPECT_EQ(a->transform().Parent(), nullptr);  // the test carriable does not re-parent itself
    // A slot can be reserved while it still holds something. Get then empties it and leaves the
    // promise in place, unlike Store, which uses it up.
    slot->Reserve(a);
    std::string blockType;
    auto* carrier = MakeCarrier();
    EXPECT_EQ(slot->Get(carrier, blockType), a);
    EXPECT_TRUE(slot->HasReservation());
    EXPECT_FALSE(slot->HasObject());
}

TEST_F(CarryingTest, GetRefusedByTheObjectLeavesItInPlace) {
    auto* slot = MakeSlot("Slot");
    auto* pet = MakeCarriable("Pet");
    // The object itself can refuse to be taken, and its own reason comes back as the block type
    // instead of "Generic".
    pet->refusal = "PetNotReady";
    slot->Store(pet);
    trace.clear();
    std::string blockType;
    EXPECT_EQ(slot->Get(MakeCarrier(), blockType), nullptr);
    EXPECT_EQ(blockType, "PetNotReady");
    EXPECT_EQ(slot->Object(), pet);
    // A refused Get raises no change event, so listeners do not see a move that did not happen.
    EXPECT_TRUE(trace.empty());

    auto* empty = MakeSlot("Empty");
    EXPECT_EQ(empty->Get(MakeCarrier(), blockType), nullptr);
    EXPECT_EQ(blockType, "Generic");

    // Removing an object the slot does not hold gives null and logs an error. Get on an empty slot
    // also gives null, but reports through the block type.
    EXPECT_EQ(empty->Remove(pet), nullptr);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "The desired object could not be found."));
}

TEST_F(CarryingTest, HandOverFromSlotToCarrierRaisesEventsInOrder) {
    auto* slot = MakeSlot("Slot");
    auto* carrier = MakeCarrier();
    auto* pet = MakeCarriable("Pet");
    slot->Store(pet);
    trace.clear();

    // Get raises the slot's change while the object is still in it.
    slot->OnObjectChanged() += [&](ICarriableObject*, ICarriableObject*) {
        trace.push_back(std::string("still in slot=") + (slot->Object() == pet ? "yes" : "no"));
    };
    std::string blockType;
    ICarriableObject* taken = slot->Get(carrier, blockType);
    ASSERT_EQ(taken, pet);
    EXPECT_EQ(pet->Container(), slot);  // names its old holder until stored again
    carrier->Store(taken);
    // The slot reports on Get and the carrier on Store. Between the two calls the object is in
    // neither of them, though its container still names the slot.
    EXPECT_EQ(trace, (std::vector<std::string>{"Slot Pet->none", "still in slot=yes", "carrier none->Pet"}));
    EXPECT_EQ(pet->Container(), carrier);

    // A second store while carrying is ignored.
    carrier->Store(MakeCarriable("Other"));
    EXPECT_EQ(carrier->Object(), pet);

    // Releasing raises the change before letting the object go.
    trace.clear();
    // Release clears the object's container, while Remove leaves the old one named for the next
    // holder to replace.
    carrier->Release();
    EXPECT_EQ(trace, (std::vector<std::string>{"carrier Pet->none"}));
    EXPECT_EQ(pet->Container(), nullptr);
}

TEST_F(CarryingTest, CarrierRemoveOfWhatItDoesNotHoldChangesNothing) {
    auto* carrier = MakeCarrier();
    // Carrying nothing and asked for nothing: an empty change, as designed.
    EXPECT_EQ(carrier->Remove(nullptr), nullptr);
    EXPECT_EQ(trace, (std::vector<std::string>{"carrier none->none"}));

    auto* held = MakeCarriable("Held");
    auto* stranger = MakeCarriable("Stranger");
    carrier->Store(held);
    trace.clear();
    // Tries an object the carrier does not hold, then null. Null counts as a wrong object while
    // something is carried, so it must not empty the carrier. The casts give both list elements
    // the same type.
    for (ICarriableObject* wrong :
         {static_cast<ICarriableObject*>(stranger), static_cast<ICarriableObject*>(nullptr)}) {
        EXPECT_EQ(carrier->Remove(wrong), nullptr);
        EXPECT_EQ(carrier->Object(), held);
    }
    EXPECT_TRUE(trace.empty());
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "does not carry"));

    EXPECT_EQ(carrier->Remove(held), held);
    EXPECT_EQ(trace, (std::vector<std::string>{"carrier Held->none"}));
    EXPECT_EQ(held->Container(), carrier);  // the next holder resets it
}

// Each row begins a pick-up and ends it in one of four ways. Unless it is completed, the pet must
// be back in its slot and the slot's reservation must be what it was before.
TEST_F(CarryingTest, PendingPickUpIsPutBackWhenInterrupted) {
    enum class End { Complete, Cancel, CarrierDestroyed, RecordDropped };
    struct Case {
        const char* name;
        int reservedBefore;  // -1 none, 0 for the pet itself, 1 for another object
        End end;
    };
    const Case cases[] = {
        {"completed", -1, End::Complete},
        {"stopped", -1, End::Cancel},
        {"stopped, own reservation kept", 0, End::Cancel},
        {"stopped, reservation for another kept", 1, End::Cancel},
        {"carrier destroyed", -1, End::CarrierDestroyed},
        {"record dropped at level end", -1, End::RecordDropped},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto* slot = MakeSlot("Slot");
        auto* carrier = MakeCarrier();
        auto* pet = MakeCarriable("Pet");
        auto* other = MakeCarriable("Other");
        slot->Store(pet);
        // The reservation is made after the pet is stored, since storing would clear it. In the
        // row for another object the slot holds the pet while it is promised to someone else.
        if (c.reservedBefore >= 0) slot->Reserve(c.reservedBefore == 0 ? pet : other);
        // Held by pointer so that one of the cases can destroy the record in the middle of the
        // pick-up.
        auto pickUp = std::make_unique<PendingPickUp>();
        std::string blockType;
        // Begin takes the pet out of the slot but does not yet give it to the carrier; Complete
        // does that.
        ASSERT_TRUE(pickUp->Begin(*slot, *carrier, blockType));

        // While bending down nothing else can be stored in the emptied slot.
        EXPECT_FALSE(slot->HasObject());
        // The slot is empty and still refuses, even in the rows without a reservation. If it took
        // another object now, the pet would have no place to return to.
        EXPECT_FALSE(slot->CanStore(MakeCarriable("Intruder"), blockType));
        EXPECT_EQ(blockType, "Generic");

        switch (c.end) {
            case End::Complete:
                pickUp->Complete();
                EXPECT_EQ(carrier->Object(), pet);
                EXPECT_EQ(pet->Container(), carrier);
                EXPECT_FALSE(slot->HasReservation());
                // Continues the outer loop and so skips the checks after the switch, which hold
                // for a pet that was put back.
                continue;
            case End::Cancel:
                pickUp->Cancel();
                break;
            case End::CarrierDestroyed:
                engine::GameObject::Destroy(&carrier->GetGameObject());
                // The carrier is gone after this frame. Complete is then called anyway, as by a
                // caller that has not noticed, and has to put the pet back instead of handing it
                // over.
                engine.RunFrame();
                pickUp->Complete();
                break;
            case End::RecordDropped:
                // Destroying the record without Complete or Cancel works like a cancel, so a
                // dropped record does not lose the pet.
                pickUp.reset();
                break;
        }
        EXPECT_EQ(slot->Object(), pet);
        EXPECT_EQ(pet->Container(), slot);
        // The reservation is back to none, the pet or the other object. In the last case the pet
        // returned to a slot promised to someone else, which an ordinary CanStore would refuse.
        EXPECT_EQ(slot->ReservedObject(),
                  c.reservedBefore < 0
                      ? nullptr
                      : (c.reservedBefore == 0 ? static_cast<ICarriableObject*>(pet) : other));
    }
}

TEST_F(CarryingTest, CarrierPickUpGoesBackOnReleaseOrDestruction) {
    enum class End { Complete, Release, Destroyed };
    for (End end : {End::Complete, End::Release, End::Destroyed}) {
        SCOPED_TRACE(static_cast<int>(end));
        auto* slot = MakeSlot("Slot");
        auto* carrier = MakeCarrier();
        auto* pet = MakeCarriable("Pet");
        slot->Store(pet);
        std::string blockType;
        // The same pick-up, now with the carrier owning the record: the pet is its pending object
        // and does not count as carried until CompletePickUp.
        ASSERT_TRUE(carrier->BeginPickUp(*slot, blockType));
        EXPECT_EQ(carrier->PendingObject(), pet);
        EXPECT_FALSE(carrier->IsCarryingObject());
        switch (end) {
            case End::Complete:
                carrier->CompletePickUp();
                EXPECT_EQ(carrier->Object(), pet);
                EXPECT_FALSE(carrier->HasPendingPickUp());
                continue;
            case End::Release:
                // Nothing is carried yet, so Release here ends the pending pick-up, and the pet
                // goes back to its slot instead of being left without a holder.
                carrier->Release();  // the workers drop their loads at the end of a level
                break;
            case End::Destroyed:
                engine::GameObject::Destroy(&carrier->GetGameObject());
                // A destroyed carrier takes its record with it, and that too returns the pet.
                engine.RunFrame();
                break;
        }
        EXPECT_EQ(slot->Object(), pet);
        EXPECT_EQ(pet->Container(), slot);
        EXPECT_FALSE(slot->HasReservation());
    }
}

TEST_F(CarryingTest, PendingPickUpRefusesWhenTheCarrierIsFull) {
    auto* slot = MakeSlot("Slot");
    auto* carrier = MakeCarrier();
    carrier->Store(MakeCarriable("Held"));
    auto* pet = MakeCarriable("Pet");
    slot->Store(pet);
    PendingPickUp pickUp;
    std::string blockType;
    // The full carrier is noticed before the slot is emptied, so a refused Begin leaves the pet
    // where it was and needs no Cancel.
    EXPECT_FALSE(pickUp.Begin(*slot, *carrier, blockType));
    EXPECT_EQ(blockType, "Generic");
    EXPECT_EQ(slot->Object(), pet);
}

TEST_F(CarryingTest, DestroyedCarrierLetsItsObjectGo) {
    auto* carrier = MakeCarrier();
    auto* cage = MakeCarriable("Cage");
    carrier->Store(cage);
    engine::GameObject::Destroy(&carrier->GetGameObject());
    engine.RunFrame();
    // The cage outlives its carrier and must not go on naming it as its container.
    EXPECT_EQ(cage->Container(), nullptr);
}

TEST_F(CarryingTest, GroupStoresInFirstFreeSlotAndNeverGives) {
    auto* group = engine::GameObject::Create("Group")->AddComponent<ObjectContainerGroup>();
    auto* first = MakeSlot("First");
    auto* second = MakeSlot("Second");
    group->AddSlot(first);
    group->AddSlot(second);
    int added = 0, removed = 0;
    // These events are for pets. The test carriables are not pets, so both counters must still be
    // 0 after the stores and the removal.
    group->OnAdded += [&](Pets::Pet*) { ++added; };
    group->OnRemoved += [&](Pets::Pet*) { ++removed; };

    auto* a = MakeCarriable("A");
    auto* b = MakeCarriable("B");
    auto* c = MakeCarriable("C");
    first->Reserve(c);
    std::string blockType;
    // The group can take A because one of its slots can: the first is promised to C, the second is
    // free.
    EXPECT_TRUE(group->CanStore(a, blockType));
    group->Store(a);
    EXPECT_EQ(second->Object(), a);  // the first slot is promised to C
    // C goes into the slot reserved for it. After that both slots are full and the group refuses
    // B.
    group->Store(c);
    EXPECT_EQ(first->Object(), c);
    EXPECT_FALSE(group->CanStore(b, blockType));
    EXPECT_EQ(blockType, "Generic");
    group->Store(b);  // no room: nothing happens
    EXPECT_EQ(b->Container(), nullptr);

    // The group holds two objects here and still gives none out, nor does it name one as its
    // object; taking something back goes through Remove with the object itself.
    EXPECT_EQ(group->Get(MakeCarrier(), blockType), nullptr);
    EXPECT_EQ(blockType, "Generic");
    EXPECT_EQ(group->Object(), nullptr);

    EXPECT_EQ(group->Remove(a), a);
    EXPECT_EQ(group->Remove(b), nullptr);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "The object could not be found in container."));
    EXPECT_EQ(added, 0);  // none of them is a pet
    EXPECT_EQ(removed, 0);

    try {
        // Null is a caller's mistake and throws, unlike a full group, which ignores the store. The
        // message names the game object and the component, to tell groups apart.
        group->Store(nullptr);
        FAIL() << "storing nothing must throw";
    } catch (const InvalidObjectStoredException& e) {
        EXPECT_STREQ(e.what(), "Tried to store object 'NULL' in container 'Group (ObjectContainerGroup)'");
    }
}

TEST_F(CarryingTest, CleanupGroupLaysOutSlotsAtStart) {
    auto* navObject = engine::GameObject::Create("Navigation");
    // A flat surface from x = -5 to 5 at height 0. The slots, which reach from -1.6 to 1.6, all
    // lie above it, so each can find its surface.
    navObject->AddComponent<Voredude::Navigation::NavigationSystem>(
        NavigationTest::MakeSurfaces({{{-5, 0}, {5, 0}}}));
    struct Case {
        bool reverse;
        std::vector<float> xs;
        std::vector<int> orders;
    };
    // Slot i sits at i x 0.8, to the left when reversed: the third is at 1.6 or -1.6. The sorting
    // order runs down from 2 in a normal row and up from 0 in a reversed one, so the slot furthest
    // to the right has order 0 in the normal row and also in the reversed one.
    for (const Case& c :
         {Case{false, {0, 0.8f, 1.6f}, {2, 1, 0}}, Case{true, {0, -0.8f, -1.6f}, {0, 1, 2}}}) {
        SCOPED_TRACE(c.reverse ? "reversed" : "normal");
        auto* root = engine::GameObject::Create("Slots");
        auto* group = engine::GameObject::Create("Cleanup")->AddComponent<PetCleanupContainerGroup>();
        // Must come before the frame below: the slots are made when the group starts, from the
        // count, spacing, direction, parent and sorting layer given here.
        group->Configure({3, 0.8f, c.reverse, root, "Pets"});
        engine.RunFrame();  // the group starts
        ASSERT_EQ(group->Slots().size(), 3u);
        for (size_t i = 0; i < 3; ++i) {
            ContainerSlot* slot = group->Slots()[i];
            engine::GameObject& object = slot->GetGameObject();
            EXPECT_EQ(object.Name(), "Slot_00" + std::to_string(i));
            EXPECT_EQ(object.Parent(), root);
            // Compared with a tolerance, since multiples of 0.8f are not exact.
            EXPECT_NEAR(object.LocalPosition().x, c.xs[i], 1e-5f);
            auto* sorting = object.GetComponent<engine::SortingGroup>();
            ASSERT_NE(sorting, nullptr);
            EXPECT_EQ(sorting->SortingLayerName(), "Pets");
            EXPECT_EQ(sorting->SortingOrder(), c.orders[i]);
            EXPECT_NE(slot->GetSurface(), nullptr);
            // Each slot attaches what it holds to its own object, so the layout above also places
            // the cages.
            EXPECT_EQ(slot->AttachPosition(), &object);
        }
        auto* cage = MakeCarriable("Cage");
        group->Store(cage);
        // The row is filled from the first slot on, whichever way it runs.
        EXPECT_EQ(group->Slots()[0]->Object(), cage);
    }
    EXPECT_FALSE(log.Contains("No valid position has been found on the surface."));
}

TEST_F(CarryingTest, CleanupGroupLogsMissingSurfaceAndFullRow) {
    auto* root = engine::GameObject::Create("Slots");
    root->SetPosition({0, 50, 0});  // far from any surface
    auto* group = engine::GameObject::Create("Cleanup")->AddComponent<PetCleanupContainerGroup>();
    group->Configure({1, 1, false, root, ""});
    engine.RunFrame();
    // The slot is made even though no surface was found for it. It has none to report, but it
    // still takes an object.
    ASSERT_EQ(group->Slots().size(), 1u);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "No valid position has been found on the surface."));
    EXPECT_EQ(group->Slots()[0]->GetSurface(), nullptr);
    group->Store(MakeCarriable("A"));
    auto* b = MakeCarriable("B");
    // The one slot holds A, so B is turned down with an error in the log and stays without a
    // container. The plain group ignores such a store as well.
    group->Store(b);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "A valid slot was not found."));
    EXPECT_EQ(b->Container(), nullptr);
}

TEST_F(CarryingTest, DestroyedObjectsNoLongerFillTheirHolders) {
    auto* carrier = MakeCarrier();
    auto* slot = MakeSlot("Slot");
    auto* carried = MakeCarriable("Carried");
    auto* stored = MakeCarriable("Stored");
    auto* promised = MakeCarriable("Promised");
    carrier->Store(carried);
    slot->Store(stored);
    auto* reservedSlot = MakeSlot("Reserved");
    reservedSlot->Reserve(promised);
    // Covers the three ways an object can be known to a holder: carried, stored and merely
    // promised. After the frame none of them may count any longer, or the holder would be blocked
    // by something that no longer exists.
    for (auto* object : {carried, stored, promised}) engine::GameObject::Destroy(&object->GetGameObject());
    engine.RunFrame();
    EXPECT_FALSE(carrier->IsCarryingObject());
    EXPECT_EQ(carrier->Object(), nullptr);
    carrier->Release();  // nothing to let go, nothing touched
    EXPECT_FALSE(slot->HasObject());
    EXPECT_FALSE(reservedSlot->HasReservation());
    std::string blockType;
    // The promise ended with its object, so the slot is open to others again.
    EXPECT_TRUE(reservedSlot->CanStore(MakeCarriable("Next"), blockType));
}
