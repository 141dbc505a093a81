// The workstation-level and pending-upgrade modules in a real "SaveData.db", with the upgrade
// timers in the wall-clock timers' table, across restarts and an adopted cloud copy.
#include <gtest/gtest.h>

#include "core/GameServices.h"
#include "core/clocks/ClocksDatabase.h"
#include "core/clocks/RealWorldClocks.h"
#include "engine/core/Log.h"
#include "game/persistence/save/SaveTestSupport.h"
#include "level/workstations/save/UpgradeDataSerializer.h"
#include "level/workstations/save/UpgradeSaveData.h"
#include "level/workstations/save/WorkstationSaveData.h"
#include "persistence/save/SaveConflictResolver.h"
#include "persistence/save/SaveService.h"
#include "services/storage/StorageService.h"

using save_test::ClocksDAO;
using save_test::ReadTable;
using Voredude::Gameplay::Save::UpgradeSaveData;
using Voredude::Gameplay::Save::WorkstationSaveData;
using Voredude::Gameplay::Save::Serialization::UpgradeDao;
using Voredude::Gameplay::Save::Serialization::WorkstationDao;
using Voredude::SaveService::SaveConflictResolver;
using Voredude::SaveService::SaveService;
using ZizivodiVuruv::Clock::IRealWorldClocks;
using ZizivodiVuruv::Clock::RealWorldClocks;
using ZizivodiVuruv::Persistence::ClocksDatabase;

namespace {

// A game start as far as these modules go: the timers over the save file, then the save.
class UpgradeSaveTest : public ::testing::Test {
protected:
    // The order matters: the clocks are registered as IRealWorldClocks before the save service is
    // set up, so that loading pending upgrades can look up their timers. SetupAsync is awaited, so
    // Levels() and Upgrades() can be used once Start returns.
    void Start() {
        clocksDb_ = std::make_unique<ClocksDatabase>(harness_.Provider().GetDatabase(false));
        auto create = RealWorldClocks::Create(nullptr, *clocksDb_);
        harness_.Engine().RunUntil([&] { return create.IsCompleted(); }, 30);
        ASSERT_TRUE(create.IsCompleted());
        // The fixture owns the clocks, while the service locator gets only a raw pointer. Stop
        // therefore has to withdraw the registration before it destroys them.
        clocks_ = std::move(create.Result());
        ServiceLocator::GameServices::RegisterService<IRealWorldClocks>(clocks_.get());
        service_ = std::make_unique<SaveService>(harness_.Provider(),
                                                 std::make_unique<SaveConflictResolver>(), storage_);
        auto setup = service_->SetupAsync();
        harness_.Await(setup);
    }
    // Tears down in the reverse order of Start. The save service goes first while its clocks are
    // still registered, then the registration, then the clocks, and last the database wrapper they
    // were created on. Calling it in the middle of a test is fine as long as Start follows,
    // because TearDown calls it again.
    void Stop() {
        // Every module's write reaches the file first (the save holds many modules, and a new
        // save writes each of them once).
        harness_.Drain(120);
        service_.reset();
        ServiceLocator::GameServices::DeregisterService<IRealWorldClocks>();
        clocks_.reset();
        clocksDb_.reset();
    }
    // The harness, and with it the test clock, lives through the restart. Time advanced before the
    // call therefore still counts against the timers afterwards.
    void Restart() {
        Stop();
        harness_.Reopen();
        Start();
    }
    void TearDown() override { Stop(); }

    // Both accessors fetch the module anew on each call, because Restart replaces the whole
    // service. A reference kept from before a restart would dangle. They also dereference without
    // a check, which is why the first test asserts that both modules exist before it uses them.
    WorkstationSaveData& Levels() { return *service_->SaveData()->GetData<WorkstationSaveData>(); }
    UpgradeSaveData& Upgrades() { return *service_->SaveData()->GetData<UpgradeSaveData>(); }

    // Destruction runs from the bottom up, so the harness and the storage outlive the service that
    // was built on them.
    save_test::SaveHarness harness_;
    Voredude::Storage::StorageService storage_;
    std::unique_ptr<ClocksDatabase> clocksDb_;
    std::unique_ptr<RealWorldClocks> clocks_;
    std::unique_ptr<SaveService> service_;
};

}  // namespace

TEST_F(UpgradeSaveTest, BothModulesRoundTripThroughTheSaveFileAndTheTimersSurviveARestart) {
    Start();
    ASSERT_NE(service_->SaveData()->GetData<WorkstationSaveData>(), nullptr);
    ASSERT_NE(service_->SaveData()->GetData<UpgradeSaveData>(), nullptr);
    // Asking for an unknown pair stores it at level 0, and the second call must find that entry
    // instead of adding another. It is the third of the three entries counted after the restart.
    EXPECT_EQ(Levels().GetWorkstationLevel("grooming", "pet_shop_001"), 0);
    EXPECT_EQ(Levels().GetWorkstationLevel("grooming", "pet_shop_001"), 0);
    Levels().UpdateLevel("cushion", 2, "pet_shop_001");
    Levels().UpdateLevel("cushion", 1, "pet_shop_002");
    // Same station and shop as the first update, so level 3 replaces level 2 in place. The same
    // station in pet_shop_002 keeps its own entry.
    Levels().UpdateLevel("cushion", 3, "pet_shop_001");

    std::vector<std::string> events;
    engine::ScopedConnection added =
        Upgrades().OnUpgradeAdded.Connect([&](const auto& u) { events.push_back("added " + u.DataSetId); });
    engine::ScopedConnection updated = Upgrades().OnUpgradeUpdated.Connect(
        [&](const auto& u) { events.push_back("updated " + u.DataSetId); });
    Upgrades().AddUpgrade("grooming", "pet_shop_001", 1, 600);
    Upgrades().AddUpgrade("grooming", "pet_shop_002", 2, 60);
    // Replaces the 60 seconds with 30 and sets the two flags. The level is not passed, and the
    // check after the restart shows that it stays 2.
    Upgrades().UpdateUpgrade("grooming", "pet_shop_002", 30, true, false);
    EXPECT_EQ(events, (std::vector<std::string>{"added grooming", "added grooming", "updated grooming"}));

    // After these 100 seconds the first timer has 600 - 100 = 500 left and the second 30 - 100 =
    // -70. Overdue time is reported as a negative number, and the due upgrade stays pending until
    // it is removed.
    harness_.Clock().Advance(engine::TimeSpan::FromSeconds(100));
    Restart();

    ASSERT_EQ(Levels().GetData().size(), 3u);
    EXPECT_EQ(Levels().GetWorkstationLevel("cushion", "pet_shop_001"), 3);
    EXPECT_EQ(Levels().GetWorkstationLevel("cushion", "pet_shop_002"), 1);
    // The level reads just above hit known pairs, so they must not have added entries.
    EXPECT_EQ(Levels().GetData().size(), 3u);
    ASSERT_EQ(Upgrades().Upgrades().size(), 2u);
    EXPECT_EQ(Upgrades().GetRemainingSeconds("grooming", "pet_shop_001"), 500);
    EXPECT_EQ(Upgrades().GetRemainingSeconds("grooming", "pet_shop_002"), -70);
    UpgradeSaveData::Data second;
    ASSERT_TRUE(Upgrades().TryGetUpgrade("grooming", "pet_shop_002", second));
    EXPECT_TRUE(second.AdRush);
    EXPECT_FALSE(second.InstantDelivery);
    EXPECT_EQ(second.Level, 2);

    // Writes reach the file with a delay, so the tables are read only after draining.
    harness_.Drain();
    auto rows = ReadTable<UpgradeDao>(harness_.SaveFile());
    ASSERT_EQ(rows.size(), 2u);
    // The timer's id is the data set id and the pet shop key joined by an underscore. It links an
    // upgrade's row to its row in the clocks table.
    EXPECT_EQ(rows[0].ClockId, "grooming_pet_shop_001");
    EXPECT_EQ(rows[1].ClockId, "grooming_pet_shop_002");
    EXPECT_EQ(ReadTable<WorkstationDao>(harness_.SaveFile()).size(), 3u);
    EXPECT_EQ(ReadTable<ClocksDAO>(harness_.SaveFile()).size(), 2u);

    Upgrades().RemoveUpgrade("grooming", "pet_shop_001");
    Upgrades().RemoveUpgrade("grooming", "pet_shop_003");  // not pending: nothing happens
    harness_.Drain();
    rows = ReadTable<UpgradeDao>(harness_.SaveFile());
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].PetShopKey, "pet_shop_002");
    // Removing an upgrade takes its timer along, so no orphaned clock is left in the shared table.
    auto clocks = ReadTable<ClocksDAO>(harness_.SaveFile());
    ASSERT_EQ(clocks.size(), 1u);
    EXPECT_EQ(clocks[0].Id, "grooming_pet_shop_002");
}

TEST_F(UpgradeSaveTest, RemainingTimesNextUpgradeAndUpdatesFollowTheirRules) {
    Start();
    auto& upgrades = Upgrades();
    // Set up for the choice of the next upgrade: "shop" was added first but ends last, "cushion"
    // and "grooming" tie at 60 seconds, and "reception" would be soonest but belongs to another
    // shop.
    upgrades.AddUpgrade("shop", "pet_shop_001", 1, 120);
    upgrades.AddUpgrade("cushion", "pet_shop_001", 1, 60);
    upgrades.AddUpgrade("grooming", "pet_shop_001", 2, 60);
    upgrades.AddUpgrade("reception", "pet_shop_002", 1, 5);

    UpgradeSaveData::Data next;
    ASSERT_TRUE(upgrades.TryGetNextUpgrade("pet_shop_001", next));
    EXPECT_EQ(next.DataSetId, "cushion");  // equal times: the first added; other shops ignored
    // The variable still holds the cushion upgrade here, so the two checks below prove that a
    // failed search clears its output.
    EXPECT_FALSE(upgrades.TryGetNextUpgrade("pet_shop_009", next));
    EXPECT_TRUE(next.DataSetId.empty());
    EXPECT_FALSE(next.ClockInfo.has_value());

    struct Case {
        double advanceSeconds;
        int cushion;
    };
    // The steps add up to 59.5, 60.5, 61.5 and again 61.5 seconds against a timer of 60. The
    // remainders 0.5, -0.5 and -1.5 give 0, 0 and -1: the fraction is cut toward zero, so an
    // upgrade reads 0 for almost a second after its end.
    for (const Case& c : {Case{59.5, 0}, Case{1.0, 0}, Case{1.0, -1}, Case{0.0, -1}}) {
        harness_.Clock().Advance(engine::TimeSpan::FromSeconds(c.advanceSeconds));
        EXPECT_EQ(upgrades.GetRemainingSeconds("cushion", "pet_shop_001"), c.cushion) << c.advanceSeconds;
    }
    // An upgrade that is not pending also reads -1, the same value as one that is a second
    // overdue.
    EXPECT_EQ(upgrades.GetRemainingSeconds("cushion", "pet_shop_002"), -1);

    engine::LogCapture log;
    upgrades.UpdateUpgrade("biscuit_station", "pet_shop_001", 10, false, true);
    EXPECT_TRUE(
        log.Contains(engine::LogLevel::Error,
                     "Tried to update timer for 'biscuit_station', but it wasn't found in UpgradeSaveData"));
    const auto now = engine::Clock::Current().UtcNow();
    // The new time counts from the moment of the update and not from the purchase. The timer had
    // 120 - 61.5 = 58.5 seconds left and now ends 10 seconds from now. The test clock moves only
    // when advanced, so the ticks can be compared exactly.
    upgrades.UpdateUpgrade("shop", "pet_shop_001", 10, false, true);
    UpgradeSaveData::Data shop;
    ASSERT_TRUE(upgrades.TryGetUpgrade("shop", "pet_shop_001", shop));
    EXPECT_EQ(shop.ClockId(), "shop_pet_shop_001");
    EXPECT_EQ(shop.ClockInfo->EndTime().Ticks(), (now + engine::TimeSpan::FromSeconds(10)).Ticks());
    EXPECT_TRUE(shop.InstantDelivery);
    // The upgrade carries its own clock info, which has to agree with the registered clocks after
    // an update.
    EXPECT_EQ(clocks_->GetClock("shop_pet_shop_001")->EndTime().Ticks(), shop.ClockInfo->EndTime().Ticks());
}

TEST_F(UpgradeSaveTest, AnUpgradeLoadedWithoutItsTimerIsKeptAsDueWithAWarning) {
    Start();
    Upgrades().AddUpgrade("grooming", "pet_shop_001", 1, 600);
    // Stopping first drains the upgrade and its timer to the file and lets go of the database
    // before the raw connection changes it.
    Stop();
    {
        ZizivodiVuruv::Database::ObjectTableConnection raw(harness_.SaveFile().string());
        // Only the timers go. The upgrade's row still names a clock id that no longer resolves.
        raw.Sqlite().Execute("DELETE FROM ClocksDAO");
    }
    harness_.Reopen();
    // The capture has to exist before Start, because the warning is logged while the save loads.
    engine::LogCapture log;
    Start();
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning,
                             "The pending upgrade of 'grooming' in 'pet_shop_001' has no timer "
                             "'grooming_pet_shop_001'; it is kept and counts as due"));
    ASSERT_EQ(Upgrades().Upgrades().size(), 1u);
    const auto& upgrade = Upgrades().Upgrades()[0];
    EXPECT_FALSE(upgrade.ClockInfo.has_value());
    // Without a timer the remaining time is 0, so the upgrade is due at once. That differs from
    // the -1 of an upgrade that is not pending.
    EXPECT_EQ(upgrade.RemainingSeconds(), 0.0);
    EXPECT_EQ(Upgrades().GetRemainingSeconds("grooming", "pet_shop_001"), 0);
    UpgradeSaveData::Data next;
    EXPECT_TRUE(Upgrades().TryGetNextUpgrade("pet_shop_001", next));
    harness_.Drain();
    auto rows = ReadTable<UpgradeDao>(harness_.SaveFile());
    ASSERT_EQ(rows.size(), 1u);  // written back with its timer's id
    EXPECT_EQ(rows[0].ClockId, "grooming_pet_shop_001");

    // An update gives the upgrade a timer again, so the entry recovers without being removed and
    // bought anew.
    Upgrades().UpdateUpgrade("grooming", "pet_shop_001", 30, true, false);
    EXPECT_EQ(Upgrades().GetRemainingSeconds("grooming", "pet_shop_001"), 30);
}

TEST_F(UpgradeSaveTest, TheUpgradesOfACloudCopyRunOnThatCopysTimers) {
    Start();
    Upgrades().AddUpgrade("grooming", "pet_shop_001", 1, 600);  // the device's own timer
    harness_.Drain();

    // The cloud copy: the same upgrade, bought on another device with a later end.
    const auto remoteFile = harness_.Folder() / "SaveData_Remote.db";
    const auto start = save_test::StartTime;
    const auto end = start + engine::TimeSpan::FromSeconds(9000);
    {
        ZizivodiVuruv::Database::ObjectTableConnection raw(remoteFile.string());
        raw.CreateTable<save_test::CoreSaveDao>();
        raw.InsertOrReplace(save_test::CoreSaveDao{"remote-save", "1.0", false, start});
        raw.CreateTable<ClocksDAO>();
        // This id equals that of the device's timer, which is the point of the test: only the
        // table it is looked up in tells 9000 seconds from 600.
        raw.InsertOrReplace(ClocksDAO{"grooming_pet_shop_001", start, end});
        raw.CreateTable<UpgradeDao>();
        raw.InsertOrReplace(UpgradeDao{"grooming_pet_shop_001", "grooming", "pet_shop_001", 3, true, false});
    }
    ZizivodiVuruv::Database::DatabaseProvider remote(
        "SaveData_Remote.db", remoteFile.string(),
        ZizivodiVuruv::Database::DataMigrationOptions::OnlyRegisterVersion, false);
    auto ready = remote.Initialized();
    harness_.Await(ready);
    // Builds a second set of modules from the other database and leaves the service's current save
    // data in place, so both can be compared below.
    auto load = service_->CreateSaveDataFromDatabaseAsync(remote.GetDatabase(false));
    auto copy = harness_.Await(load);
    auto* upgrades = copy->GetData<UpgradeSaveData>();
    ASSERT_NE(upgrades, nullptr);
    ASSERT_EQ(upgrades->Upgrades().size(), 1u);
    const auto& upgrade = upgrades->Upgrades()[0];
    EXPECT_EQ(upgrade.Level, 3);
    ASSERT_TRUE(upgrade.ClockInfo.has_value());
    EXPECT_EQ(upgrade.ClockInfo->EndTime().Ticks(), end.Ticks());
    EXPECT_EQ(upgrades->GetRemainingSeconds("grooming", "pet_shop_001"), 9000);
    EXPECT_EQ(Upgrades().GetRemainingSeconds("grooming", "pet_shop_001"), 600);  // the device's stays its own
    // Drains while the copy and its database still exist. Both are locals and are destroyed before
    // TearDown drains again.
    harness_.Drain();
}
