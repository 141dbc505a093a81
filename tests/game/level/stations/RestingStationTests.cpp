/*
 * Checks how cushions, terrariums and play pens choose, admit and release pets. The stations are
 * built from game objects in code: slots go into a group, the station on the same object is set up
 * at a level, and the active slots follow from its data. Pets are then stored and taken out
 * directly on the slots, without a desk. After each step the tests look at what the pet carries
 * away from it, such as its patience drain, status effects and scale, and at the signals the
 * station sends.
 */
#include <memory>
#include <string>
#include <vector>

#include "StationTestSupport.h"
#include "level/carrying/InvalidObjectStoredException.h"
#include "level/pets/effects/PatienceEffects.h"
#include "level/rules/events/ClientPetEvents.h"
#include "level/stations/resting/RestingStations.h"

using namespace stations_test;
using CushionType = Voredude::Gameplay::Workstations::CushionData::CushionType;

namespace {

class RestingStations : public StationWorld {
protected:
    // A cushion of that kind with four designer slots one unit apart; slot i takes types[i].
    template <typename TCushion = GenericPetCushion, typename TSlot = GenericPetCushionSlot>
    TCushion* MakeCushion(CushionType type, int level, std::vector<std::vector<const Pets::PetType*>> types) {
        auto* object = engine::GameObject::Create("Cushion");
        auto* group = object->AddComponent<GenericPetCushionSlotGroup>();
        for (size_t i = 0; i < types.size(); ++i) {
            auto* slotObject = engine::GameObject::Create("Slot" + std::to_string(i), object);
            slotObject->SetLocalPosition({static_cast<float>(i), 0, 0});
            auto* slot = slotObject->AddComponent<TSlot>();
            slot->SetAllowedPets(types[i]);
            group->AddSlot(slot);
        }
        auto* cushion = object->AddComponent<TCushion>();
        cushion->SetCushionType(type);
        cushion->SetDataSet(bundle_.Set("Cushion"));
        // Setup comes last, as it needs the slots, the cushion type and the data set to work out
        // how many slots are active.
        cushion->Setup(level);
        return cushion;
    }
    std::shared_ptr<Pets::PetType> cat = StationPet::MakeType(), bird = StationPet::MakeType();
};

// Turns the yes or no and its reason into one string, so a test can compare either with a single
// check. The reason is read only after a refusal.
std::string Refusal(IObjectContainer& container, ICarriableObject* object) {
    std::string reason;
    return container.CanStore(object, reason) ? "allowed" : reason;
}

}  // namespace

// Levels count from 0, so level 2 reads the third figure, 2, and level 4 the fifth, 3. Four slots
// are built and at most three become active, so every case also has slots that must be switched
// off.
TEST_F(RestingStations, ACushionsActiveSlotsFollowItsTypeData) {
    struct Case {
        CushionType type;
        int level;
        size_t active;
    };
    // Default slots by level: 1, 1, 2, 2, 3; rodents 1; birds have no entry.
    for (const Case& c :
         {Case{CushionType::Default, 0, 1}, Case{CushionType::Default, 2, 2},
          Case{CushionType::Default, 4, 3}, Case{CushionType::Rodent, 4, 1}, Case{CushionType::Bird, 4, 0}}) {
        auto* cushion = MakeCushion(c.type, c.level, {{cat.get()}, {cat.get()}, {cat.get()}, {bird.get()}});
        const auto& slots = cushion->SlotGroup()->Slots();
        EXPECT_EQ(cushion->SlotGroup()->ActiveSlots().size(), c.active) << c.level;
        for (size_t i = 0; i < slots.size(); ++i)
            EXPECT_EQ(slots[i]->GetGameObject().ActiveSelf(), i < c.active) << c.level << " slot " << i;
        EXPECT_EQ(cushion->HasAvailableSlot(), c.active > 0);
        // Only active slots count for the allowed types. The bird cushion has three slots for
        // cats, but none is active, so it refuses cats as well.
        EXPECT_TRUE(cushion->IsPetTypeAllowed(cat.get()) == (c.active > 0));
        EXPECT_FALSE(cushion->IsInteractable());
    }
}

TEST_F(RestingStations, CushionSlotsAndTheirNeighboursTakeOnlyTheTypesTheyAllow) {
    // Slot 0 takes cats only, slots 1 and 2 birds, all three active.
    auto* cushion =
        MakeCushion(CushionType::Default, 4, {{cat.get()}, {bird.get()}, {bird.get(), cat.get()}});
    const auto& active = cushion->SlotGroup()->ActiveSlots();
    ASSERT_EQ(active.size(), 3u);
    StationPet birdA({}, "BirdA", bird), birdB({}, "BirdB", bird), catA({}, "CatA", cat),
        catB({}, "CatB", cat);
    const float calm = catA.Decay();

    EXPECT_EQ(Refusal(*active[0], birdA.get()), "Generic");  // even with bird neighbours free
    EXPECT_EQ(cushion->GetContainerForDropOff(birdA.get()), static_cast<IReservable*>(active[1]));
    // Storing directly in slot 1 fills it, so the next bird offered to the same slot has to be
    // passed on.
    active[1]->Store(birdA.get());
    // Slot 1 is full: the bird goes to the nearest neighbour that takes birds.
    EXPECT_EQ(Refusal(*active[1], birdB.get()), "allowed");
    // Slots 0 and 2 are both one unit from slot 1. Slot 0 takes cats only, so the bird ends up in
    // slot 2, although the call was made on slot 1.
    active[1]->Store(birdB.get());
    EXPECT_EQ(active[2]->Object(), birdB.get());
    EXPECT_EQ(active[0]->Object(), nullptr);

    active[0]->Store(catA.get());
    EXPECT_FLOAT_EQ(catA.Decay(), calm * 0.4f);  // the cushion's multiplier at level 4
    // Every slot is taken now; nobody has room for another cat.
    EXPECT_EQ(Refusal(*active[0], catB.get()), "Generic");
    EXPECT_FALSE(cushion->HasAvailableSlot());
    // Slot 2 would take a cat by type but already holds a bird, so there is nowhere to pass this
    // one on to. Store throws in that case, so callers need to ask CanStore first.
    EXPECT_THROW(active[0]->Store(catB.get()), InvalidObjectStoredException);

    // A worker tapping an empty slot collects a neighbour's pet, which leaves its effect behind.
    auto* hands = MakeHands();
    std::string reason;
    ASSERT_EQ(active[0]->Get(hands, reason), catA.get());
    hands->Store(catA.get());
    EXPECT_FLOAT_EQ(catA.Decay(), calm);
    EXPECT_FALSE(catA->HasStatusEffect<Voredude::Gameplay::StatusEffects::InCushion>());
}

TEST_F(RestingStations, TheTerrariumShrinksItsPetAndRestoresIt) {
    auto* terrarium = MakeCushion<Terrarium, TerrariumSlot>(CushionType::Default, 0, {{cat.get()}});
    // Set after Setup and before the first Store, as the pet is scaled when it goes in. At 0.5 a
    // pet of scale 1 shrinks to 0.5.
    terrarium->SetPetShrinkPercentage(0.5f);
    int interactions = 0;
    engine::ScopedConnection c = terrarium->OnInteraction.Connect([&] { ++interactions; });
    StationPet pet({}, "Gecko", cat);
    auto& petObject = pet->GetGameObject();
    // A copy, not a reference, so it still holds the original scale after the pet has shrunk.
    const auto scale = petObject.LocalScale();
    auto* slot = terrarium->SlotGroup()->ActiveSlots().at(0);
    slot->Store(pet.get());
    EXPECT_FLOAT_EQ(petObject.LocalScale().x, scale.x * 0.5f);
    EXPECT_TRUE(pet->HasStatusEffect<Voredude::StatusEffects::InTerrarium>());
    EXPECT_FALSE(pet->HasStatusEffect<Voredude::Gameplay::StatusEffects::InCushion>());
    EXPECT_EQ(slot->Remove(pet.get()), pet.get());
    EXPECT_FLOAT_EQ(petObject.LocalScale().x, scale.x);
    EXPECT_FALSE(pet->HasStatusEffect<Voredude::StatusEffects::InTerrarium>());
    // One for the store and one for the removal.
    EXPECT_EQ(interactions, 2);
}

TEST_F(RestingStations, APlayPenTakesOnlyServedPetsAndAnnouncesEachOnce) {
    auto* object = engine::GameObject::Create("PlayPen");
    auto* group = object->AddComponent<ObjectContainerGroup>();
    auto* slot = engine::GameObject::Create("Spot", object)->AddComponent<PlayPenPetSlot>();
    slot->SetAllowedPets({cat.get()});
    group->AddSlot(slot);
    auto* pen = object->AddComponent<PlayPen>();
    pen->SetDataSet(bundle_.Set("PlayPen"));
    pen->Setup(0);
    struct Listener {
        void On(Events::PetReadyToLeaveEvent* e) { ready.push_back(e->Pet()); }
        std::vector<Pets::Pet*> ready;
    } listener;
    bus_.Bus().AddEventListener<Events::PetReadyToLeaveEvent>(&listener, &Listener::On);
    int interactions = 0;
    engine::ScopedConnection c = pen->OnInteract.Connect([&] { ++interactions; });

    // The requested grooming is still open, which makes this pet unready. The pet with an empty
    // list counts as served.
    StationPet waiting({services_.grooming.get()}, "Waiting", cat);
    StationPet served({}, "Served", cat);
    StationPet wrongKind({}, "Parrot", bird);
    // The group gives only the general refusal; asking the slot itself brings out the precise
    // reason.
    EXPECT_EQ(Refusal(*group, waiting.get()), "Generic");
    EXPECT_EQ(Refusal(*slot, waiting.get()), "PetNotReady");
    EXPECT_EQ(Refusal(*slot, wrongKind.get()), "Generic");
    EXPECT_EQ(Refusal(*slot, served.get()), "allowed");
    pen->PickUpContainer()->Store(served.get());
    EXPECT_EQ(listener.ready, std::vector<Pets::Pet*>{served.get()});
    EXPECT_TRUE(served->HasStatusEffect<Voredude::Gameplay::StatusEffects::CheckedOut>());
    EXPECT_EQ(interactions, 1);
    pen->PickUpContainer()->Remove(served.get());
    EXPECT_EQ(interactions, 2);
    // Taking the pet out counts as an interaction but does not announce it a second time.
    EXPECT_EQ(listener.ready.size(), 1u);
    // The listener is a local, so it is taken off the bus before it is destroyed.
    bus_.Bus().RemoveEventListener<Events::PetReadyToLeaveEvent>(&listener, &Listener::On);
}
