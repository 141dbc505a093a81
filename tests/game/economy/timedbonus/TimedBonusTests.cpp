// The timed bonuses: activation and extension, wall-clock expiry (also across a restart), the
// events that tell the boosters and the lives, and the table TimedBonusDao.
#include <gtest/gtest.h>

#include <vector>

#include "economy/SaveModules.h"
#include "economy/boosters/PreGameBooster.h"
#include "economy/timedbonus/IdleTimedBonusManager.h"
#include "economy/timedbonus/TimedBonusData.h"
#include "economy/timedbonus/TimedBonusEvents.h"
#include "engine/core/Log.h"
#include "game/economy/EconomyTestSupport.h"
#include "game/persistence/save/SaveTestSupport.h"
#include "persistence/save/SaveConflictResolver.h"
#include "persistence/save/SaveService.h"
#include "services/storage/StorageService.h"

using namespace economy_test;
using Voredude::TimedBonus::ITimedBonusService;
using Voredude::TimedBonus::TimedBonusData;
using Voredude::TimedBonus::Save::TimedBonusDao;
using Voredude::TimedBonus::Save::TimedBonusSaveData;
namespace TBEvents = Voredude::TimedBonus::Events;

namespace {

class LivesListener {
public:
    explicit LivesListener(KVEventManager& bus) : bus_(bus) {
        bus_.AddEventListener<TBEvents::InfiniteLivesBonusEvent>(this, &LivesListener::Heard);
    }
    ~LivesListener() {
        bus_.RemoveEventListener<TBEvents::InfiniteLivesBonusEvent>(this, &LivesListener::Heard);
    }
    void Heard(TBEvents::InfiniteLivesBonusEvent* e) { states.push_back(e->IsActive()); }
    std::vector<bool> states;

private:
    KVEventManager& bus_;
};

}  // namespace

TEST(TimedBonus, TheBundleConfiguresTheFourBonuses) {
    EconomyWorld world;
    for (const char* id : {"infinite_lives", "infinite_courier_speed", "infinite_double_profit",
                           "infinite_workstation_maintenance"}) {
        EXPECT_NE(world.timedBonuses->GetTimedBonusFromID(id), nullptr) << id;
    }
    EXPECT_EQ(world.timedBonuses->GetTimedBonusFromID("infinite_coffee"), nullptr);
    EXPECT_EQ(ServiceLocator::GameServices::GetService<ITimedBonusService>(), world.timedBonuses);
}

TEST(TimedBonus, AnExtensionAddsToTheRunningBonusAndItEndsWhenItsTimeHasPassed) {
    EconomyWorld world;
    LivesListener lives(world.bus);
    auto* bonus = world.timedBonuses->GetTimedBonusFromID("infinite_lives");
    auto* save = world.save.Get<TimedBonusSaveData>();
    EXPECT_EQ(world.timedBonuses->GetBonusRemainingTime(bonus), engine::TimeSpan::Zero);  // never activated

    world.timedBonuses->ActivateTimedBonus(bonus, 60);
    world.clock.Advance(engine::TimeSpan::FromMinutes(10));
    world.timedBonuses->ActivateTimedBonus(bonus, 30);
    EXPECT_EQ(lives.states, std::vector<bool>{true});  // one start, the extension says nothing
    EXPECT_TRUE(bonus->IsActive());
    EXPECT_EQ(world.timedBonuses->GetBonusRemainingTime(bonus), engine::TimeSpan::FromMinutes(80));
    ASSERT_EQ(save->BonusDatas().size(), 1u);
    EXPECT_EQ(save->BonusDatas()[0].ActivationDate, kStart);
    EXPECT_FLOAT_EQ(save->BonusDatas()[0].BonusDurationInSeconds, 5400);
    EXPECT_FLOAT_EQ(bonus->GetDuration(), 5400);
    EXPECT_EQ(world.save.Changes<TimedBonusSaveData>(), 2);

    // Exactly at its end it still runs; a moment later the next frame ends it.
    world.clock.Advance(engine::TimeSpan::FromMinutes(80));
    world.engine.RunFrames(1);
    EXPECT_TRUE(bonus->IsActive());
    world.clock.Advance(engine::TimeSpan::FromSeconds(1));
    world.engine.RunFrames(1);
    EXPECT_FALSE(bonus->IsActive());
    EXPECT_EQ(lives.states, (std::vector<bool>{true, false}));
    EXPECT_TRUE(save->BonusDatas().empty());
    engine::LogCapture log;
    EXPECT_FLOAT_EQ(bonus->GetDuration(), 0);
    EXPECT_TRUE(log.Contains("The bonus you are checking is not active!"));
}

TEST(TimedBonus, TwoBonusesEndingInOneFrameBothEnd) {
    EconomyWorld world;
    auto* lives = world.timedBonuses->GetTimedBonusFromID("infinite_lives");
    auto* speed = world.timedBonuses->GetTimedBonusFromID("infinite_courier_speed");
    world.timedBonuses->ActivateTimedBonus(lives, 5);
    world.timedBonuses->ActivateTimedBonus(speed, 5);
    world.clock.Advance(engine::TimeSpan::FromMinutes(6));
    world.engine.RunFrames(1);
    EXPECT_FALSE(lives->IsActive());
    EXPECT_FALSE(speed->IsActive());
    EXPECT_TRUE(world.save.Get<TimedBonusSaveData>()->BonusDatas().empty());
}

// After a restart the saved bonuses are announced again; one that ran out meanwhile is then
// ended at the first frame, and a saved id no configured bonus answers to is dropped (it could
// never end).
TEST(TimedBonus, SavedBonusesAreAnnouncedAgainThenEndedAndUnknownOnesDropped) {
    EconomyWorld world;
    LivesListener lives(world.bus);
    auto* save = world.save.Get<TimedBonusSaveData>();
    auto* bonus = world.timedBonuses->GetTimedBonusFromID("infinite_lives");
    save->CreateEntry(*bonus, kStart - engine::TimeSpan::FromHours(2), 3600);  // ran out while closed
    // An entry of a bonus taken out of the designer's list.
    auto removed = TimedBonusData::FromJson({{"kind", "InfiniteLivesBonusData"}, {"id", "infinite_coffee"}});
    save->CreateEntry(*removed, kStart, 600);

    engine::LogCapture log;
    Voredude::Idle::TimedBonus::IdleTimedBonusManager().Setup();
    EXPECT_TRUE(
        log.Contains("The saved timed bonus 'infinite_coffee' names no configured bonus; it is dropped"));
    EXPECT_EQ(lives.states, std::vector<bool>{true});
    world.engine.RunFrames(1);
    EXPECT_EQ(lives.states, (std::vector<bool>{true, false}));
    EXPECT_TRUE(save->BonusDatas().empty());
}

// The timed bonuses ask for their save module every frame: the answer follows the save the
// service holds now, through saves replaced (taking over the cloud copy builds a new one), with
// the module in another place, or without one.
TEST(TimedBonus, TheSaveModuleAskedForIsTheCurrentSavesOwn) {
    EconomyWorld world;
    using Voredude::Economy::CurrentSaveModule;
    using Voredude::SaveService::SaveData;
    using Voredude::SaveService::SaveDataModule;
    auto saveOf = [](std::vector<bool> timedBonusAt) {
        std::vector<std::unique_ptr<SaveDataModule>> modules;
        for (bool bonus : timedBonusAt) {
            if (bonus)
                modules.push_back(std::make_unique<TimedBonusSaveData>());
            else
                modules.push_back(std::make_unique<Voredude::SaveService::RewardSaveData>());
        }
        return std::make_shared<SaveData>(std::move(modules));
    };
    struct Case {
        const char* name;
        std::vector<bool> modules;  // true: the timed bonus module
    };
    const Case cases[] = {
        {"the module first", {true, false, false}},
        {"the module last", {false, false, true}},
        {"no such module", {false, false}},
        {"in the same place again", {false, false, true}},
        {"no module at all", {}},
        {"the module alone", {true}},
    };
    EXPECT_EQ(CurrentSaveModule<TimedBonusSaveData>(), world.save.Get<TimedBonusSaveData>());
    for (const Case& c : cases) {
        world.save.save = saveOf(c.modules);  // the save before is gone
        world.engine.RunFrames(1);
        for (int ask = 0; ask < 2; ++ask) {
            EXPECT_EQ(CurrentSaveModule<TimedBonusSaveData>(), world.save.Get<TimedBonusSaveData>())
                << c.name << ", asked " << ask + 1 << " times";
        }
    }
    world.save.save = saveOf({false, true});
    EXPECT_NE(CurrentSaveModule<TimedBonusSaveData>(), nullptr);
    world.save.save = nullptr;
    EXPECT_EQ(CurrentSaveModule<TimedBonusSaveData>(), nullptr) << "no save";
}

// A pre-game booster is free while its bonus runs: used with no units it stays at none.
TEST(TimedBonus, AnInfiniteBoosterIsFreeWhileItsBonusRuns) {
    EconomyWorld world;
    auto* booster = dynamic_cast<Voredude::Boosters::PreGameBooster*>(world.Booster("courier_speed"));
    ASSERT_NE(booster, nullptr);
    booster->Setup(0, 0, true);
    world.timedBonuses->ActivateTimedBonus(world.timedBonuses->GetTimedBonusFromID("infinite_courier_speed"),
                                           15);
    EXPECT_TRUE(booster->IsInfinite());
    EXPECT_TRUE(booster->IsFree());
    EXPECT_EQ(booster->BonusId(), "infinite_courier_speed");
    booster->Use();
    EXPECT_EQ(booster->Amount(), 0);
    world.clock.Advance(engine::TimeSpan::FromMinutes(16));
    world.engine.RunFrames(1);
    EXPECT_FALSE(booster->IsInfinite());
    engine::LogCapture log;
    booster->Use();
    EXPECT_TRUE(log.Contains("Trying to use a booster with amount: 0"));
}

namespace {

// The module's serializer is in the game's table already, as every save module's.
class TimedBonusSaveTest : public ::testing::Test {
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

// Each change writes the table at once; a second start reads the entries back in order.
TEST_F(TimedBonusSaveTest, EntriesRoundTripThroughTheTableWithoutAPrimaryKey) {
    EXPECT_FALSE(ZizivodiVuruv::Database::DescriptorOf<TimedBonusDao>().HasPrimaryKey());
    auto service = Start();
    auto* save = service->SaveData()->GetData<TimedBonusSaveData>();
    ASSERT_NE(save, nullptr);
    auto lives = TimedBonusData::FromJson({{"kind", "InfiniteLivesBonusData"}, {"id", "infinite_lives"}});
    auto speed = TimedBonusData::FromJson(
        {{"kind", "InfiniteCourierSpeedBonusData"}, {"id", "infinite_courier_speed"}});
    save->CreateEntry(*lives, save_test::StartTime, 1800);
    harness_.Drain();
    ASSERT_EQ(save_test::ReadTable<TimedBonusDao>(harness_.SaveFile()).size(), 1u);
    save->CreateEntry(*speed, save_test::StartTime + engine::TimeSpan::FromMinutes(1), 900.5f);
    save->AddDuration(*lives, 600);
    harness_.Drain();
    auto rows = save_test::ReadTable<TimedBonusDao>(harness_.SaveFile());
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].BonusID, "infinite_lives");
    EXPECT_EQ(rows[0].ActivationDate, save_test::StartTime);
    EXPECT_FLOAT_EQ(rows[0].BonusDurationInSeconds, 2400);

    service.reset();
    harness_.Reopen();
    service = Start();
    save = service->SaveData()->GetData<TimedBonusSaveData>();
    ASSERT_EQ(save->BonusDatas().size(), 2u);
    EXPECT_EQ(save->BonusDatas()[1].BonusID, "infinite_courier_speed");
    EXPECT_EQ(save->BonusDatas()[1].ActivationDate, save_test::StartTime + engine::TimeSpan::FromMinutes(1));
    EXPECT_FLOAT_EQ(save->BonusDatas()[1].BonusDurationInSeconds, 900.5f);
}
