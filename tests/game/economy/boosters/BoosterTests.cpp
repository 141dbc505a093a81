// The boosters: units and fragments, using pre-game and in-game boosters, the booster manager
// of a level's begin with its feature switch, and the table BoosterDao.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/ModularMechanic.h"
#include "economy/boosters/BoosterEvents.h"
#include "economy/boosters/BoosterLibrary.h"
#include "economy/boosters/BoosterManager.h"
#include "economy/boosters/InGameBooster.h"
#include "economy/boosters/PreGameBooster.h"
#include "engine/core/Log.h"
#include "game/economy/EconomyTestSupport.h"
#include "game/persistence/save/SaveTestSupport.h"
#include "persistence/save/SaveConflictResolver.h"
#include "persistence/save/SaveService.h"
#include "services/storage/StorageService.h"

using namespace economy_test;
using namespace Voredude::Boosters;
using Voredude::Boosters::Save::BoosterDao;
using Voredude::Boosters::Save::BoosterDataSerializer;
using Voredude::Boosters::Save::BoosterSaveData;

namespace {

// What the level's objects do on the in-game events: each that acted confirms the booster.
class Targets {
public:
    explicit Targets(KVEventManager& bus) : bus_(bus) {
        bus_.AddEventListener<Events::CleanStationBoosterEvent>(this, &Targets::Clean);
    }
    ~Targets() { bus_.RemoveEventListener<Events::CleanStationBoosterEvent>(this, &Targets::Clean); }
    void Clean(Events::CleanStationBoosterEvent* e) {
        ++heard;
        for (int i = 0; i < dirtyStations; ++i) e->InGameBooster()->Confirm();
        dirtyStations = 0;
    }
    int dirtyStations = 0;
    int heard = 0;

private:
    KVEventManager& bus_;
};

// The pre-game effects, in the order they arrive.
class Effects {
public:
    explicit Effects(KVEventManager& bus) : bus_(bus) {
        bus_.AddEventListener<Events::CourierSpeedBoosterEvent>(this, &Effects::Speed);
        bus_.AddEventListener<Events::DoubleProfitBoosterEvent>(this, &Effects::Profit);
        bus_.AddEventListener<Events::WorkstationMaintenanceBoosterEvent>(this, &Effects::Maintenance);
    }
    ~Effects() {
        bus_.RemoveEventListener<Events::CourierSpeedBoosterEvent>(this, &Effects::Speed);
        bus_.RemoveEventListener<Events::DoubleProfitBoosterEvent>(this, &Effects::Profit);
        bus_.RemoveEventListener<Events::WorkstationMaintenanceBoosterEvent>(this, &Effects::Maintenance);
    }
    void Speed(Events::CourierSpeedBoosterEvent* e) {
        heard.push_back("speed " + std::to_string(e->SpeedBonusPercent()));
    }
    void Profit(Events::DoubleProfitBoosterEvent* e) {
        heard.push_back("profit " + std::to_string(e->ProfitMultiplier()));
    }
    void Maintenance(Events::WorkstationMaintenanceBoosterEvent* e) {
        heard.push_back("maintenance " + std::to_string(e->PerformanceBonusPercent()));
    }
    std::vector<std::string> heard;

private:
    KVEventManager& bus_;
};

}  // namespace

TEST(Boosters, TheLibraryHoldsTheSixBoostersInDesignerOrder) {
    auto library = BoosterLibrary::Load();
    ASSERT_NE(library, nullptr);
    std::vector<std::string> ids;
    for (const auto& b : library->Boosters()) ids.push_back(b->ID());
    EXPECT_EQ(ids, (std::vector<std::string>{"courier_speed", "double_profit", "workstation_maintenance",
                                             "back_to_station", "clean_station", "pet_happy"}));
    EXPECT_NE(dynamic_cast<CourierSpeedBooster*>(library->Boosters()[0].get()), nullptr);
    EXPECT_NE(dynamic_cast<PetHappyBooster*>(library->Boosters()[5].get()), nullptr);
    auto* profit = dynamic_cast<DoubleProfitBooster*>(library->Boosters()[1].get());
    ASSERT_NE(profit, nullptr);
    EXPECT_FLOAT_EQ(profit->ProfitMultiplier(), 2);
    EXPECT_EQ(profit->BonusId(), "infinite_double_profit");
}

// The boosters are shared designer assets: the test's listeners must leave with the test.
TEST(Boosters, UnitsAndFragmentsChangeWithTheirEvents) {
    EconomyWorld world;
    auto* booster = world.Booster("pet_happy");
    std::vector<int> amounts;
    int changed = 0;
    engine::ScopedConnection a = booster->OnAmountChanged.Connect([&](int n) { amounts.push_back(n); });
    engine::ScopedConnection c = booster->OnChanged.Connect([&](Booster*) { ++changed; });
    booster->Setup(1, 23, true);
    booster->IncreaseAmount(2);
    booster->CollectBoosters();  // 23 fragments of 5: four units, 3 fragments left
    EXPECT_EQ(booster->Amount(), 7);
    EXPECT_EQ(booster->Fragments(), 3);
    booster->DecreaseAmount();
    booster->ResetAmount();
    EXPECT_EQ(booster->Amount(), booster->DefaultAmount());
    EXPECT_EQ(amounts, (std::vector<int>{2, 4, -1, 0}));
    booster->Setup(0, 4, true);
    engine::LogCapture log;
    booster->DecreaseAmount();  // none left: logged, the events still fire
    EXPECT_TRUE(log.Contains("Cannot decrease Booster amount any further! _amount: 0"));
    EXPECT_EQ(booster->Amount(), 0);
    booster->AddFragments(1);
    booster->CollectBoosters();  // 5 of 5: one unit
    EXPECT_EQ(booster->Amount(), 1);
    EXPECT_EQ(booster->Fragments(), 0);
    booster->ResetFragments();
    booster->SetAvailable(true);  // no change: no event
    EXPECT_EQ(changed, 8);
}

// An in-game booster is spent once when at least one target acted on it, however many did.
TEST(Boosters, AnInGameBoosterIsSpentOnlyWhenItChangedSomething) {
    EconomyWorld world;
    Targets targets(world.bus);
    auto* booster = dynamic_cast<InGameBooster*>(world.Booster("clean_station"));
    booster->Setup(2, 0, true);
    std::vector<bool> performed;
    engine::ScopedConnection p =
        booster->OnBoosterPerformed.Connect([&](bool done) { performed.push_back(done); });
    booster->Use();  // no dirty station
    targets.dirtyStations = 3;
    booster->Use();
    EXPECT_EQ(performed, (std::vector<bool>{false, true}));
    EXPECT_EQ(booster->Amount(), 1);
    EXPECT_EQ(booster->ConfirmationCount(), 0);
    booster->Setup(0, 0, true);
    engine::LogCapture log;
    targets.dirtyStations = 1;
    booster->Use();  // none left: nothing is announced
    EXPECT_TRUE(log.Contains("Trying to use a booster with amount: 0"));
    EXPECT_EQ(targets.heard, 2);
    EXPECT_EQ(performed.back(), false);
}

// The chosen pre-game boosters act in the order given, each spending one unit; an unavailable
// one is left out; the booster switch makes every booster available or not, each change saved.
TEST(Boosters, TheManagerUsesTheChosenBoostersAndFollowsTheSwitch) {
    EconomyWorld world;
    Effects effects(world.bus);
    Voredude::ModularMechanic mechanic("boosters", "pet_shop_001", 1);
    BoosterManager manager(&mechanic);
    manager.Setup();                                      // the switch is off: every booster goes unavailable
    EXPECT_EQ(world.save.Changes<BoosterSaveData>(), 0);  // a new save starts unavailable
    mechanic.SetIsEnabled(true);
    EXPECT_EQ(world.save.Changes<BoosterSaveData>(), 6);
    auto* speed = dynamic_cast<PreGameBooster*>(world.Booster("courier_speed"));
    auto* profit = dynamic_cast<PreGameBooster*>(world.Booster("double_profit"));
    auto* maintenance = dynamic_cast<PreGameBooster*>(world.Booster("workstation_maintenance"));
    manager.Begin({profit, speed});
    EXPECT_EQ(effects.heard, (std::vector<std::string>{"profit 2.000000", "speed 0.500000"}));
    EXPECT_EQ(speed->Amount(), 0);
    EXPECT_EQ(profit->Amount(), 0);
    EXPECT_EQ(manager.SelectedPreGameBoosters().size(), 2u);

    mechanic.SetIsEnabled(false);
    EXPECT_EQ(world.save.Changes<BoosterSaveData>(), 6 + 2 + 6);
    engine::LogCapture log;
    manager.Begin({maintenance});
    EXPECT_TRUE(log.Contains("The booster 'workstation_maintenance' is not available"));
    EXPECT_EQ(maintenance->Amount(), 1);
    EXPECT_EQ(effects.heard.size(), 2u);
    manager.Dispose();
    mechanic.SetIsEnabled(true);  // no longer followed
    EXPECT_FALSE(maintenance->IsAvailable());
}

namespace {

// The module's serializer is in the game's table already, as every save module's.
class BoosterSaveTest : public ::testing::Test {
protected:
    std::unique_ptr<Voredude::SaveService::SaveService> Start() {
        auto service = std::make_unique<Voredude::SaveService::SaveService>(
            harness_.Provider(), std::make_unique<Voredude::SaveService::SaveConflictResolver>(), storage_);
        auto setup = service->SetupAsync();
        harness_.Await(setup);
        return service;
    }
    save_test::SaveHarness harness_;
    Voredude::Storage::StorageService storage_;
};

}  // namespace

TEST_F(BoosterSaveTest, TheBoostersRoundTripThroughTheirTable) {
    auto service = Start();
    auto* save = service->SaveData()->GetData<BoosterSaveData>();
    ASSERT_NE(save, nullptr);
    harness_.Drain();
    // A new save: every library booster with its default amount, no fragments, locked.
    auto rows = save_test::ReadTable<BoosterDao>(harness_.SaveFile());
    ASSERT_EQ(rows.size(), 6u);
    EXPECT_EQ(rows[3].BoosterId, "back_to_station");
    EXPECT_EQ(rows[3].Amount, 2);
    EXPECT_FALSE(rows[3].IsAvailable);
    save->GetBooster("pet_happy")->IncreaseAmount(3);
    save->GetBooster("courier_speed")->AddFragments(4);
    save->GetBooster("clean_station")->SetAvailable(true);
    harness_.Drain();
    rows = save_test::ReadTable<BoosterDao>(harness_.SaveFile());
    EXPECT_EQ(rows[5].Amount, 5);
    EXPECT_EQ(rows[0].Fragments, 4);
    EXPECT_TRUE(rows[4].IsAvailable);

    // The boosters carry the running game's state: a fresh value proves the next start reads it.
    save->GetBooster("pet_happy")->Setup(0, 0, false);
    service.reset();
    harness_.Reopen();
    service = Start();
    save = service->SaveData()->GetData<BoosterSaveData>();
    EXPECT_EQ(save->GetBooster("pet_happy")->Amount(), 5);
    EXPECT_EQ(save->GetBooster("courier_speed")->Fragments(), 4);
    EXPECT_TRUE(save->GetBooster("clean_station")->IsAvailable());
    EXPECT_EQ(save->GetBooster<CleanStationBooster>()->ID(), "clean_station");
}

// A row of a booster that left the library is skipped; a booster that joined it has its
// default; a save that is only read (a cloud copy being compared) leaves the player's
// boosters as they are until it is used.
TEST(Boosters, ReadingRowsOfUnknownAndNewBoostersAndAReadOnlySave) {
    EconomyWorld world;
    auto* held = world.Booster("pet_happy");
    held->Setup(9, 1, true);
    engine::LogCapture log;
    BoosterDataSerializer serializer;
    auto read = serializer.Deserialize({{"jet_pack", 4, 0, true}, {"pet_happy", 1, 2, true}});
    EXPECT_TRUE(log.Contains("Couldn't find booster with id jet_pack"));
    EXPECT_EQ(held->Amount(), 9);  // only read
    std::vector<BoosterDao> rows;
    serializer.Serialize(*read, rows);
    ASSERT_EQ(rows.size(), 6u);
    EXPECT_EQ(rows[5].Amount, 1);
    EXPECT_EQ(rows[5].Fragments, 2);
    EXPECT_EQ(rows[0].Amount, 1);                    // no row: the default
    EXPECT_EQ(read->GetBooster("pet_happy"), held);  // used: it takes the boosters over
    EXPECT_EQ(held->Amount(), 1);
    EXPECT_EQ(world.Booster("pet_happy")->Amount(), 9);  // the world's module takes them back
}
