/*
 * Puts gear on couriers and checks what follows: which views appear under which slots, what takes
 * the gear off again, and how a biscuit behaves once it is carried and let go. The fixture builds
 * one courier with a wearer, a carrier and an equipment component, plus a single pair of gloves
 * that a test may pass on to a second courier. Equipping goes through the equipment component,
 * while the later removal on a cat is set off by storing something in the carrier. Where child
 * counts are checked, a frame is run first.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

#include "core/Entity.h"
#include "engine/core/Engine.h"
#include "engine/scene/GameObject.h"
#include "game/level/carrying/TestCarriable.h"
#include "level/carrying/Carrier.h"
#include "level/carrying/ContainerSlot.h"
#include "level/equipment/EquipmentComponent.h"
#include "level/equipment/Item.h"
#include "level/equipment/ReptileGloves.h"
#include "level/rules/pets/PetType.h"

using namespace Voredude::Gameplay;
using CarryTest::MakeCarriable;

namespace {

// A courier as the equipment sees it: a wearer with a carrier and two hands.
class TestWearer : public Voredude::Entity, public IHasEquipments {
public:
    // Looks the component up at the time of the call and dereferences it, so the equipment
    // component has to be on the same object by then. SetUp adds it after the wearer.
    EquipmentComponent& GetEquipmentComponent() override { return *GetComponent<EquipmentComponent>(); }
};

// Default-built slot and pet types are enough here, because the tests hand them over by address
// and set nothing else on them.
class EquipmentTest : public ::testing::Test {
protected:
    void SetUp() override {
        courier = engine::GameObject::Create("Courier");
        wearer = courier->AddComponent<TestWearer>();
        carrier = courier->AddComponent<Carrier>();
        equipment = courier->AddComponent<EquipmentComponent>();
        leftHand = engine::GameObject::Create("LeftHand", courier);
        rightHand = engine::GameObject::Create("RightHand", courier);
        // Two slots share the type hand, so the gloves' one hand entry gives two views. The head
        // slot has no entry in the gloves and gets none.
        equipment->SetEquipmentSlots({{&hand, leftHand}, {&hand, rightHand}, {&head, courier}});
        // Gives the component its wearer. Without this step Equip throws, as the Bare object shows
        // further down.
        equipment->Setup(wearer);
        gloves.SetReptileType(&reptile);
        // Called for a matching slot with that slot's object as parent; the object it returns
        // becomes the view.
        gloves.SetEquipmentSlots({{&hand, [](engine::GameObject* parent) {
                                       return engine::GameObject::Create("Glove", parent);
                                   }}});
    }

    // Declared first, so it is built before the gloves and the slot types and destroyed after
    // them.
    engine::Engine engine;
    EquipmentSlotType hand, head;
    Pets::PetType reptile, cat;
    ReptileGloves gloves;
    engine::GameObject* courier = nullptr;
    engine::GameObject* leftHand = nullptr;
    engine::GameObject* rightHand = nullptr;
    TestWearer* wearer = nullptr;
    Carrier* carrier = nullptr;
    EquipmentComponent* equipment = nullptr;
};

}  // namespace

TEST_F(EquipmentTest, GlovesShowInEachHandAndComeOffOnANonReptile) {
    int added = 0;
    // Adds 1 for these gloves and 0 for other gear, so a total of 1 means a single event although
    // two views appear.
    equipment->OnEquipmentAdded += [&](IEquipment* e) { added += e == &gloves; };
    equipment->Equip(&gloves);
    EXPECT_EQ(added, 1);
    ASSERT_EQ(gloves.Views().size(), 2u);
    EXPECT_EQ(gloves.Views()[0]->Parent(), leftHand);
    EXPECT_EQ(gloves.Views()[1]->Parent(), rightHand);
    EXPECT_TRUE(equipment->HasEquipment<ReptileGloves>());
    EXPECT_TRUE(equipment->HasEquipment(&gloves));

    struct Case {
        const char* name;
        const Pets::PetType* type;  // null: not a pet
        bool keepsGloves;
    };
    // The cat has to come last: the gloves go on once, before the loop, and nothing puts them back
    // after the cat.
    const Case cases[] = {
        {"a reptile", &reptile, true}, {"a cage or an item", nullptr, true}, {"a cat", &cat, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto* thing = MakeCarriable("Thing");
        thing->petType = c.type;
        carrier->Store(thing);
        EXPECT_EQ(equipment->HasEquipment(&gloves), c.keepsGloves);
        // Empties the carrier for the next case. Letting the cat go does not bring the gloves
        // back, as the empty view list below shows.
        carrier->Release();
    }
    engine.RunFrame();
    EXPECT_TRUE(gloves.Views().empty());
    EXPECT_EQ(leftHand->ChildCount(), 0u);
    EXPECT_EQ(rightHand->ChildCount(), 0u);

    // Off, the gloves no longer listen to the carrier.
    carrier->Store(MakeCarriable("Later"));
    EXPECT_FALSE(equipment->HasEquipment<ReptileGloves>());
}

TEST_F(EquipmentTest, SharedGlovesSurviveAWearerDestroyedWhileWearingThem) {
    equipment->Equip(&gloves);
    // The gloves are still on at this point; no UnEquip comes first, so the destroyed wearer alone
    // must clear their views.
    engine::GameObject::Destroy(courier);
    engine.RunFrame();
    EXPECT_TRUE(gloves.Views().empty());

    // The same asset on the next courier shows and hides its own views only.
    auto* next = engine::GameObject::Create("NextCourier");
    auto* nextWearer = next->AddComponent<TestWearer>();
    next->AddComponent<Carrier>();
    auto* nextEquipment = next->AddComponent<EquipmentComponent>();
    nextEquipment->SetEquipmentSlots({{&hand, next}});
    nextEquipment->Setup(nextWearer);
    nextEquipment->Equip(&gloves);
    // One hand slot gives one view. A view left over from the first courier would raise the count.
    EXPECT_EQ(gloves.Views().size(), 1u);
    nextEquipment->UnEquip(&gloves);
    engine.RunFrame();
    EXPECT_EQ(next->ChildCount(), 0u);
}

// One pair of gloves is on one courier at a time: a second courier putting them on takes them
// off the first (views and all), and it is the second whose gloves come off on a non-reptile.
TEST_F(EquipmentTest, SharedGlovesPutOnBySecondCourierComeOffTheFirst) {
    auto* other = engine::GameObject::Create("OtherCourier");
    auto* otherWearer = other->AddComponent<TestWearer>();
    auto* otherCarrier = other->AddComponent<Carrier>();
    auto* otherEquipment = other->AddComponent<EquipmentComponent>();
    // One slot against the first courier's two, so the view count shows whose gloves they are: 2
    // on the first, 1 on this one.
    otherEquipment->SetEquipmentSlots({{&hand, other}});
    otherEquipment->Setup(otherWearer);

    equipment->Equip(&gloves);
    otherEquipment->Equip(&gloves);
    EXPECT_FALSE(equipment->HasEquipment<ReptileGloves>());
    EXPECT_TRUE(otherEquipment->HasEquipment<ReptileGloves>());
    ASSERT_EQ(gloves.Views().size(), 1u);
    EXPECT_EQ(gloves.Views()[0]->Parent(), other);
    engine.RunFrame();
    EXPECT_EQ(leftHand->ChildCount(), 0u);

    auto* cat1 = MakeCarriable("Cat");
    cat1->petType = &cat;
    otherCarrier->Store(cat1);
    EXPECT_FALSE(otherEquipment->HasEquipment<ReptileGloves>());
    engine.RunFrame();
    EXPECT_EQ(other->ChildCount(), 0u);
}

TEST_F(EquipmentTest, UnEquipAllAndEquipWithoutWearer) {
    // Given no slots, so UnEquipAll has to clear gear with views and gear without them.
    Equipment hat;
    equipment->Equip(&gloves);
    equipment->Equip(&hat);
    equipment->UnEquipAll();
    EXPECT_TRUE(equipment->Equipments().empty());

    auto* bare = engine::GameObject::Create("Bare")->AddComponent<EquipmentComponent>();
    try {
        bare->Equip(&gloves);
        // FAIL returns from the test after recording the failure, so the handler below sees just
        // what Equip throws.
        FAIL() << "equipping without a wearer must throw";
    } catch (const std::logic_error& e) {
        EXPECT_EQ(std::string(e.what()), "Cannot equip 'ReptileGloves' on 'Bare', because subject is null!");
    }
    // The throw leaves no half-equipped entry behind.
    EXPECT_TRUE(bare->Equipments().empty());
}

TEST_F(EquipmentTest, BiscuitSitsAtItsOffsetAndIsDestroyedWhenLetGo) {
    auto* biscuit = engine::GameObject::Create("Biscuit")->AddComponent<Biscuit>();
    // Starts out filled, so the check below proves that an allowed transfer clears the text.
    std::string blockType = "stale";
    EXPECT_TRUE(biscuit->CanBeTransferred(carrier, blockType));
    EXPECT_EQ(blockType, "");
    EXPECT_FALSE(biscuit->IsInContainer());
    auto* attach = engine::GameObject::Create("Attach", courier);
    // Away from the origin on purpose: the offset checked below is relative to this object, so it
    // stays -0.1 and 0.3 wherever the object stands.
    attach->SetLocalPosition({2, 1, 0});
    carrier->SetAttachPosition(attach);
    carrier->Store(biscuit);
    EXPECT_EQ(biscuit->GetGameObject().Parent(), attach);
    EXPECT_NEAR(biscuit->GetGameObject().LocalPosition().x, -0.1f, 1e-6f);
    EXPECT_NEAR(biscuit->GetGameObject().LocalPosition().y, 0.3f, 1e-6f);
    biscuit->SetServiceCost(7);
    EXPECT_EQ(static_cast<IPaid*>(biscuit)->ServiceCost(), 7);

    // No frame runs between this and the checks, so the biscuit is marked destroyed and detached
    // from its parent within the call itself.
    carrier->Release();
    EXPECT_TRUE(biscuit->GetGameObject().IsDestroyed());
    EXPECT_EQ(biscuit->GetGameObject().Parent(), nullptr);
}
