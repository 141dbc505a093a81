// The shipped pet-shop catalogue and its queries, the unlock rule over the save, the remote
// tuning keys, and the feature switches.
#include <gtest/gtest.h>

#include <set>

#include "IdleTestSupport.h"
#include "core/ModularMechanic.h"
#include "engine/core/Log.h"
#include "game/level/scene/ShippedLevelContent.h"
#include "idle/ModularMechanicService.h"
#include "idle/lives/LivesData.h"
#include "idle/petshop/PetShopData.h"
#include "idle/petshop/PetShopDataSet.h"
#include "idle/petshop/PetShopManager.h"
#include "level/rules/events/LevelEvents.h"
#include "level/workstations/WorkstationDataSet.h"
#include "level/workstations/WorkstationRemoteOverride.h"

namespace {

using Voredude::ModularMechanic;
using Voredude::Idle::ModularMechanicService;
using Voredude::Idle::PetShop::PetShopBundleData;
using Voredude::Idle::PetShop::PetShopData;
using Voredude::Idle::PetShop::PetShopDataSet;
using Voredude::Idle::PetShop::PetShopManager;

// The order of the keys is the shop order that the first, last, next and previous queries go by.
// Each key also serves as the other three texts, so no asset is needed.
std::shared_ptr<PetShopDataSet> ThreeShops() {
    std::vector<std::shared_ptr<PetShopBundleData>> shops;
    for (const char* key : {"pet_shop_001", "pet_shop_002", "pet_shop_003"})
        shops.push_back(std::make_shared<PetShopBundleData>(key, key, key, key));
    return std::make_shared<PetShopDataSet>(shops);
}

// For tests that read shipped assets. The tests on ThreeShops are plain ones and do without this
// loading.
struct Shipped : ::testing::Test {
    void SetUp() override { level_scene_test::LoadShippedLevelContent(); }
    void TearDown() override { level_scene_test::UnloadShippedLevelContent(); }
};

}  // namespace

TEST_F(Shipped, TheCatalogueHoldsBothShopsInTheirOrderWithTheirData) {
    auto catalogue = PetShopDataSet::Load();
    ASSERT_EQ(catalogue->PetShops().size(), 2u);
    EXPECT_EQ(catalogue->DefaultPetShop()->PetShopKeyText(), "pet_shop_001");
    EXPECT_EQ(catalogue->LastPetShop()->PetShopKeyText(), "pet_shop_002");
    for (const auto& entry : catalogue->PetShops()) {
        SCOPED_TRACE(entry->PetShopKeyText());
        auto data = ZizivodiVuruv::AssetBundleSimplified::BundleResources::LoadAllAssets<PetShopData>(
            entry->DataBundleName());
        // Guards the data[0] reads below, and holds each bundle to one shop record.
        ASSERT_EQ(data.size(), 1u);
        data[0]->Resolve(entry->DataBundleName());
        // The catalogue entry and the record in its bundle each carry a key. If they differed,
        // loading one shop would bring another shop's data.
        EXPECT_EQ(data[0]->PetShopKeyText(), entry->PetShopKeyText());
        EXPECT_GT(data[0]->LevelsAmount(), 0);
        EXPECT_FALSE(data[0]->CompletionReward().IsFree());
        EXPECT_FALSE(data[0]->CatalogueData().Items.empty());
        // Strictly greater, since equal bounds would leave a range of no width.
        EXPECT_GT(data[0]->CameraData().WidthMinMax().Max, data[0]->CameraData().WidthMinMax().Min);
    }
    auto lives = Voredude::Idle::Lives::LivesData::Load();
    EXPECT_EQ(lives->MaxLives(), 5);
    EXPECT_GT(lives->MinutesTillLifeGiven(), 0);
    EXPECT_GT(lives->LivesBundleCount(), 0);
}

TEST(PetShopCatalogue, QueriesByKey) {
    auto set = ThreeShops();
    // The index starts at 0 and is -1 for an unknown key. ShopId is a different number:
    // pet_shop_002 has index 1 but id 2.
    EXPECT_EQ(set->GetPetShopIndex("pet_shop_002"), 1);
    EXPECT_EQ(set->GetPetShopIndex("nowhere"), -1);
    EXPECT_EQ(set->ShopId("pet_shop_002"), 2);
    EXPECT_EQ(set->GetNextPetShop("pet_shop_001")->PetShopKeyText(), "pet_shop_002");
    EXPECT_EQ(set->GetNextPetShop("pet_shop_003"), nullptr);
    EXPECT_EQ(set->GetPreviousPetShop("pet_shop_001"), nullptr);
    // An unknown key must be caught before stepping on: its index of -1 plus one would be 0, and
    // the first shop would come back as the next.
    EXPECT_EQ(set->GetNextPetShop("nowhere"), nullptr);
    EXPECT_TRUE(set->IsFirstPetShop("pet_shop_001"));
    EXPECT_TRUE(set->IsLastPetShop("pet_shop_003"));
    // An empty catalogue has no first shop, so the query must answer false and not read an element
    // that is not there.
    EXPECT_FALSE(PetShopDataSet().IsFirstPetShop("pet_shop_001"));
    // The remote key of the second shop's grooming station, upgrade level 2.
    EXPECT_EQ(Voredude::Gameplay::Workstations::WorkstationRemoteOverride::Key(set->ShopId("pet_shop_002"),
                                                                               "grooming", 2),
              "Shop_002_Grooming_002");
}

TEST(PetShopCatalogue, AShopUnlocksWhenTheOneBeforeIsCompleted) {
    idle_test::IdleHarness idle;
    // The manager is given just the catalogue and finds progress through the registered save
    // service, so the harness has to exist first.
    PetShopManager shops(ThreeShops());
    // The first shop has none before it and is open on a fresh save. A key outside the catalogue
    // counts as locked.
    EXPECT_TRUE(shops.IsPetShopUnlocked("pet_shop_001"));
    EXPECT_FALSE(shops.IsPetShopUnlocked("pet_shop_002"));
    EXPECT_FALSE(shops.IsPetShopUnlocked("nowhere"));
    EXPECT_EQ(shops.GetLastUnlockedPetShop(), "pet_shop_001");
    // The result is dropped: the call is made for its effect on the save, ahead of
    // SetLevelsCompleted for the same key.
    idle.Shops().GetData("pet_shop_001");
    idle.Shops().SetLevelsCompleted("pet_shop_001", 12, 0, true);
    EXPECT_TRUE(shops.IsPetShopUnlocked("pet_shop_002"));
    EXPECT_EQ(shops.GetLastUnlockedPetShop(), "pet_shop_002");
    // With the last shop completed too, there is none left to unlock, so the answer must stop at
    // pet_shop_003.
    for (const char* key : {"pet_shop_002", "pet_shop_003"}) {
        idle.Shops().GetData(key);
        idle.Shops().SetLevelsCompleted(key, 12, 0, true);
    }
    EXPECT_EQ(shops.GetLastUnlockedPetShop(), "pet_shop_003");
}

// Remote tuning is outside input: an upgrade value for a station id without a remote class is
// skipped with a log line, and the other stations still get theirs.
TEST(PetShopCatalogue, AnUnknownStationInTheRemoteUpgradesIsSkipped) {
    using Voredude::Gameplay::Workstations::WorkstationDataSet;
    using Voredude::Gameplay::Workstations::WorkstationRemoteOverride;
    // Each call makes a new data object, so a value applied to one station cannot show up in the
    // other.
    auto level = [] {
        auto data = std::make_shared<Voredude::Gameplay::Workstations::WorkstationData>();
        return std::vector<std::shared_ptr<Voredude::Gameplay::Workstations::WorkstationData>>{data};
    };
    WorkstationDataSet unknown("hot_tub", level());
    WorkstationDataSet grooming("grooming", level());
    engine::LogCapture log;
    // Stands in for the remote values. It answers for hot_tub as well, so that station is skipped
    // for its unknown id and not for want of a value.
    int applied = WorkstationRemoteOverride::Apply(
        [](const std::string& key) {
            return key.find("Hot_tub") != std::string::npos || key.find("Grooming") != std::string::npos
                       ? std::string(R"({"DeliveryTime": 42})")
                       : std::string();
        },
        1, {&unknown, &grooming});
    EXPECT_TRUE(log.Contains("Unexpected station Id: hot_tub"));
    // Two stations were passed and one took its value. The unknown one comes first in the list, so
    // giving up at it would leave grooming without its 42.
    EXPECT_EQ(applied, 1);
    EXPECT_EQ(grooming.Datas()[0]->DeliveryTimeSeconds(), 42);
}

namespace {

// The harness is declared before the service, so the save and the bus are there for Setup and
// outlive it. One switch needs 3 levels in pet_shop_001, the other 0 in pet_shop_002, which lets a
// test tell a wrong shop from a wrong threshold.
struct Switches {
    idle_test::IdleHarness idle;
    ModularMechanicService service;
    std::shared_ptr<ModularMechanic> shop = std::make_shared<ModularMechanic>("shop", "pet_shop_001", 3);
    std::shared_ptr<ModularMechanic> other = std::make_shared<ModularMechanic>("birdseed", "pet_shop_002", 0);
    explicit Switches(std::vector<Voredude::RemoteConfig::ModularMechanicRemoteData> remote = {}) {
        auto setup = service.Setup();
        service.SetData({shop, other}, std::move(remote));
        // Has to follow SetData, as the states are worked out from the mechanics and thresholds
        // handed over there.
        service.ValidateEachMechanicState();
    }
    // The levels are the shop's new total, not an addition. The save is changed before the event
    // goes out, because the service reads the progress while handling it.
    void Complete(const std::string& key, int levels) {
        idle.Shops().GetData(key);
        idle.Shops().SetLevelsCompleted(key, levels, 0, false);
        // Worked out again once a level's end transition is over.
        idle.Bus().DispatchEvent(Voredude::Gameplay::Events::LevelEndTransitionFinishedEvent(key));
    }
};

}  // namespace

TEST(FeatureSwitches, OnOnceTheirShopsProgressReachesTheThreshold) {
    Switches s;
    EXPECT_TRUE(s.other->IsEnabled()) << "a threshold of 0 is on from the start";
    // The threshold is inclusive: 2 levels are too few for 3, and 3 are enough.
    s.Complete("pet_shop_001", 2);
    EXPECT_FALSE(s.service.GetMechanicState("shop"));
    s.Complete("pet_shop_002", 9);
    EXPECT_FALSE(s.service.GetMechanicState("shop")) << "another shop's progress does not count";
    s.Complete("pet_shop_001", 3);
    EXPECT_TRUE(s.service.GetMechanicState("shop"));
    // A tutorial's toggle lasts until the next evaluation.
    s.service.ToggleMechanic("shop", false);
    EXPECT_FALSE(s.shop->IsEnabled());
    // The total stays at 3, so it is the event alone that brings the new evaluation and undoes the
    // toggle.
    s.Complete("pet_shop_001", 3);
    EXPECT_TRUE(s.shop->IsEnabled());
}

TEST(FeatureSwitches, RemoteThresholdsMoveOnlyTheirOwnKey) {
    // The remote 5 replaces the built-in 3 of "shop". "survey" matches neither mechanic here and
    // must change nothing, and "birdseed", without a remote entry, keeps its 0.
    Switches s({{"shop", 5}, {"survey", 1}});
    EXPECT_EQ(s.service.ThresholdOf(*s.shop), 5);
    EXPECT_EQ(s.service.ThresholdOf(*s.other), 0);
    // 4 levels would pass the built-in threshold of 3, so staying off shows that the remote 5 is
    // in force.
    s.Complete("pet_shop_001", 4);
    EXPECT_FALSE(s.shop->IsEnabled());
    s.Complete("pet_shop_001", 5);
    EXPECT_TRUE(s.shop->IsEnabled());
}

TEST(FeatureSwitches, AnUnknownKeyIsLoggedAndOff) {
    Switches s;
    engine::LogCapture log;
    EXPECT_FALSE(s.service.GetMechanicState("rocket"));
    ModularMechanic* found = nullptr;
    EXPECT_FALSE(s.service.TryGetMechanicData("rocket", found));
    EXPECT_EQ(found, nullptr);
    // The state query, the data query and this toggle each log the unknown key once, which makes
    // the count 3.
    s.service.ToggleMechanic("rocket", true);
    EXPECT_EQ(log.Count("Can't find corresponding item, make sure the mechanicKey is correct"), 3u);
    // The failed toggle must not spill over: the switches keep the states from the first
    // evaluation, 0 levels being enough for one and too few for the other.
    EXPECT_TRUE(s.other->IsEnabled());
    EXPECT_FALSE(s.shop->IsEnabled());
}

TEST_F(Shipped, EveryShippedSwitchNamesAShopOfTheCatalogue) {
    // Registered ahead of the load, which has to create objects of this type.
    ModularMechanic::RegisterAssetType();
    auto switches = ZizivodiVuruv::AssetBundleSimplified::BundleResources::LoadAllAssets<ModularMechanic>(
        "modular-mechanic");
    auto catalogue = PetShopDataSet::Load();
    std::set<std::string> keys;
    for (const auto& mechanic : switches) {
        // A shop missing from the catalogue gives -1 and fails, as no progress there could ever
        // turn the switch on.
        EXPECT_GE(catalogue->GetPetShopIndex(mechanic->PetShopKey()), 0) << mechanic->MechanicKey();
        // insert reports false in second when the key is already in the set. Switches are looked
        // up by key, so a duplicate would make that lookup ambiguous.
        EXPECT_TRUE(keys.insert(mechanic->MechanicKey()).second) << "twice: " << mechanic->MechanicKey();
    }
    for (const char* key : {"survey", "exit_level_button"}) EXPECT_TRUE(keys.count(key)) << key;
}
