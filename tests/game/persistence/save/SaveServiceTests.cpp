// The save service over a real "SaveData.db": loading, writing each change at once, the core
// stamp, the outdated-save wipe with its kept copy, and the one-transaction module write.
#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "game/persistence/save/SaveTestSupport.h"
#include "persistence/save/CoreSaveData.h"
#include "persistence/save/PetShopSaveData.h"
#include "persistence/save/SaveConflictResolver.h"
#include "persistence/save/SaveService.h"
#include "services/storage/StorageService.h"

using namespace Voredude::SaveService;
using save_test::ClocksDAO;
using save_test::CoreSaveDao;
using save_test::ReadTable;
using save_test::SaveHarness;

namespace {

// Accepts only lower-case hex digits in groups of 8-4-4-4-12; upper case or surrounding braces
// would fail. The pattern is static, so it is compiled once.
bool IsGuidText(const std::string& id) {
    static const std::regex guid("^[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}$");
    return std::regex_match(id, guid);
}

// GoogleTest builds a new fixture for each test, so no save file is shared between tests. The
// plain StorageService acts as a cloud with no user logged in, which keeps these tests on the
// local file. Services are local to the tests and so are destroyed before the harness they work
// on.
class SaveServiceTest : public ::testing::Test {
protected:
    // A new service over the harness's provider, set up (as at a start of the game).
    std::unique_ptr<SaveService> Start() {
        auto service = std::make_unique<SaveService>(harness_.Provider(),
                                                     std::make_unique<SaveConflictResolver>(), storage_);
        auto setup = service->SetupAsync();
        harness_.Await(setup);
        return service;
    }
    // Order matters: queued writes must reach the file first, then the old service goes, and only
    // then is the database reopened under a new one. Module pointers taken from the old service
    // must be fetched again afterwards.
    void Restart(std::unique_ptr<SaveService>& service) {
        harness_.Drain();
        service.reset();
        harness_.Reopen();
        service = Start();
    }

    SaveHarness harness_;
    Voredude::Storage::StorageService storage_;
};

}  // namespace

TEST_F(SaveServiceTest, AFirstStartWritesEveryModuleAndStaysFreshUntilTheFirstChange) {
    auto service = Start();
    ASSERT_NE(service->SaveData(), nullptr);
    // Setting up is not a change, so the save still counts as fresh although its tables are about
    // to be written.
    EXPECT_TRUE(SaveDataExtensions::IsFreshSave(*service->SaveData()));
    ASSERT_NE(service->SaveData()->GetData<PetShopSaveData>(), nullptr);
    harness_.Drain();

    auto core = ReadTable<CoreSaveDao>(harness_.SaveFile());
    ASSERT_EQ(core.size(), 1u);
    EXPECT_EQ(core[0].Id, "");
    EXPECT_EQ(core[0].SerializationVersion, "1.0");
    // The row is in the file but carries no save time yet; the first real change stamps it.
    EXPECT_EQ(core[0].SaveTimeUtc.Ticks(), 0);
    // The module has no records, yet its table is made at the first start.
    EXPECT_TRUE(save_test::HasTable(harness_.SaveFile(), "PetShopDao"));
}

TEST_F(SaveServiceTest, AChangeStampsTheCoreAndIsInTheFileAFewFramesLater) {
    auto service = Start();
    harness_.Drain();
    auto* petShops = service->SaveData()->GetData<PetShopSaveData>();
    petShops->GetData(PetShopSaveData::DefaultPetShopKey);
    petShops->SetLevelsCompleted(PetShopSaveData::DefaultPetShopKey, 3, 1, false);

    const auto* core = service->SaveData()->GetData<CoreSaveData>();
    // Checked before any frame has run: the stamp is set in memory by the change itself, not later
    // by the write.
    EXPECT_TRUE(IsGuidText(core->Id())) << core->Id();
    // Nothing advances the harness clock in this test, so the stamp must equal the start time to
    // the tick.
    EXPECT_EQ(core->SaveTimeUtc().Ticks(), save_test::StartTime.Ticks());
    EXPECT_EQ(core->SaveTimeUtc().Kind(), engine::DateTimeKind::Utc);

    // A fixed number of frames instead of Drain(), because the test is also about how soon the
    // change reaches the file.
    harness_.Engine().RunFrames(3);  // the core write, the module write, one spare frame
    auto coreRows = ReadTable<CoreSaveDao>(harness_.SaveFile());
    ASSERT_EQ(coreRows.size(), 1u);
    EXPECT_EQ(coreRows[0].Id, core->Id());
    EXPECT_EQ(coreRows[0].SaveTimeUtc.Ticks(), save_test::StartTime.Ticks());
    auto shops = ReadTable<PetShopDao>(harness_.SaveFile());
    ASSERT_EQ(shops.size(), 1u);
    EXPECT_EQ(shops[0].PetShopKey, "pet_shop_001");
    EXPECT_EQ(shops[0].LevelsCompleted, 3);

    // Every change is a new state with a new id.
    const std::string first = core->Id();
    petShops->SetHotelActive(PetShopSaveData::DefaultPetShopKey);
    EXPECT_NE(core->Id(), first);
    EXPECT_TRUE(IsGuidText(core->Id()));
}

TEST_F(SaveServiceTest, CoreAndPetShopModulesSurviveARestart) {
    auto service = Start();
    auto* petShops = service->SaveData()->GetData<PetShopSaveData>();
    const engine::DateTime timer(2024, 4, 30, 8, 15, 30, 0, engine::DateTimeKind::Utc);
    // Asking for a record creates it, and 002 is asked for before 001 on purpose. After the
    // restart the records must come back in that order, which sorting by key would not give.
    petShops->GetData("pet_shop_002");
    petShops->GetData("pet_shop_001");
    petShops->SetLevelsCompleted("pet_shop_001", 12, 3, true);
    petShops->SetHotelActive("pet_shop_001");
    petShops->SetHotelLevel("pet_shop_001", 2);
    petShops->SetRescuedPetName("pet_shop_001", "Pip");
    petShops->SetHotelClientSpawnStartTime("pet_shop_001", timer);
    // Moves the clock on five minutes before the last change, so the saved time must be that of
    // the login bonus change and not of the earlier pet shop ones.
    harness_.Clock().Advance(engine::TimeSpan(0, 5, 0));
    service->SaveData()->GetData<CoreSaveData>()->SetLoginBonus(true);
    // Read after the last change, since each change replaces the id.
    const std::string id = service->SaveData()->GetData<CoreSaveData>()->Id();

    Restart(service);
    const auto* core = service->SaveData()->GetData<CoreSaveData>();
    EXPECT_EQ(core->Id(), id);
    EXPECT_TRUE(core->LoginBonus());
    EXPECT_EQ(core->SaveTimeUtc().Ticks(), (save_test::StartTime + engine::TimeSpan(0, 5, 0)).Ticks());
    std::vector<PetShopSaveData::Data> records;
    service->SaveData()->GetData<PetShopSaveData>()->GetAllData(records);
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0].PetShopKey, "pet_shop_002");
    const auto& shop = records[1];
    EXPECT_EQ(shop.LevelsCompleted, 12);
    EXPECT_EQ(shop.CurrentExtraLevel, 3);
    EXPECT_TRUE(shop.IsCompleted);
    EXPECT_TRUE(shop.IsHotelEnabled);
    EXPECT_EQ(shop.HotelLevel, 2);
    EXPECT_EQ(shop.RescuedPetName, "Pip");
    EXPECT_EQ(shop.HotelClientTimerStart.Ticks(), timer.Ticks());
}

TEST_F(SaveServiceTest, SaveWritesOnlyTheCoreRowWithANewId) {
    auto service = Start();
    harness_.Drain();
    // No module was changed, so the new id in the file can only come from this call.
    service->Save();
    harness_.Drain();
    auto core = ReadTable<CoreSaveDao>(harness_.SaveFile());
    ASSERT_EQ(core.size(), 1u);
    EXPECT_TRUE(IsGuidText(core[0].Id));
    EXPECT_TRUE(ReadTable<PetShopDao>(harness_.SaveFile()).empty());
}

TEST_F(SaveServiceTest, AModuleWriteThatFailsLeavesTheTablesPreviousRows) {
    // A trigger refuses one key: the module's write fails half way through its rows. The clear
    // and the inserts are one transaction, so the table keeps what it held.
    auto service = Start();
    auto* petShops = service->SaveData()->GetData<PetShopSaveData>();
    petShops->GetData("pet_shop_001");
    petShops->SetLevelsCompleted("pet_shop_001", 4, 0, false);
    harness_.Drain();
    {
        ZizivodiVuruv::Database::ObjectTableConnection raw(harness_.SaveFile().string());
        // A second connection plants the trigger and closes again at the end of the block, so it
        // holds no lock when the service writes.
        raw.Sqlite().Execute(
            "CREATE TRIGGER refuse BEFORE INSERT ON PetShopDao WHEN NEW.PetShopKey = 'pet_shop_009' "
            "BEGIN SELECT RAISE(ABORT, 'refused'); END");
    }
    engine::LogCapture log;
    // The new record comes after 001, so the rewrite clears the table, inserts 001 with 5 levels
    // and is then refused at 009. Without the shared transaction the table would be left with 5
    // levels or with no rows.
    petShops->GetData("pet_shop_009");
    petShops->SetLevelsCompleted("pet_shop_001", 5, 0, false);
    harness_.Drain();
    EXPECT_TRUE(
        log.Contains(engine::LogLevel::Error, "Failed to save of type CoreSaveDao+PetShopDao with error"));
    auto shops = ReadTable<PetShopDao>(harness_.SaveFile());
    ASSERT_EQ(shops.size(), 1u);
    // The old value 4 shows that both the clear and the first insert were rolled back.
    EXPECT_EQ(shops[0].LevelsCompleted, 4);
    EXPECT_EQ(petShops->GetData("pet_shop_001").LevelsCompleted, 5);  // memory keeps the change
}

TEST_F(SaveServiceTest, AnOutdatedSaveIsKeptAsideBeforeTheFileIsWiped) {
    // Closes the harness's database so that the old save can be built in its place through a
    // connection of the test's own.
    harness_.Close();
    {
        ZizivodiVuruv::Database::ObjectTableConnection raw(harness_.SaveFile().string());
        raw.CreateTable<CoreSaveDao>();
        raw.CreateTable<ClocksDAO>();
        // Version "0.9" differs from the current "1.0", which makes the save outdated. The login
        // bonus is set so that its absence later proves that no old value was carried over.
        raw.InsertOrReplace(CoreSaveDao{"old-id", "0.9", true, save_test::StartTime});
        raw.InsertOrReplace(ClocksDAO{"hotel", save_test::StartTime, save_test::StartTime});
    }
    harness_.Reopen();
    engine::LogCapture log;
    auto service = Start();
    harness_.Drain();

    EXPECT_TRUE(log.Contains(
        engine::LogLevel::Info,
        "Outdated save detected. Database will be wiped. Exception:\n\nCurrent serializer version "
        "'1.0' is incompatible with saved version '0.9'"));
    // The time in the name comes from the harness clock, which stands at its start, so the full
    // name can be known beforehand.
    const auto aside = harness_.Folder() / "SaveData.outdated-20240501T120000Z.db";
    EXPECT_TRUE(log.Contains("[SaveService] The outdated save was kept as " + aside.string()));
    auto keptCore = ReadTable<CoreSaveDao>(aside);
    ASSERT_EQ(keptCore.size(), 1u);
    EXPECT_EQ(keptCore[0].Id, "old-id");
    // The copy holds the whole old file, including a table other than the core one.
    EXPECT_EQ(ReadTable<ClocksDAO>(aside).size(), 1u);

    EXPECT_TRUE(SaveDataExtensions::IsFreshSave(*service->SaveData()));
    EXPECT_FALSE(service->SaveData()->GetData<CoreSaveData>()->LoginBonus());
    // The wipe removes the old tables themselves and not just their rows.
    EXPECT_FALSE(save_test::HasTable(harness_.SaveFile(), "ClocksDAO"));
    auto core = ReadTable<CoreSaveDao>(harness_.SaveFile());
    ASSERT_EQ(core.size(), 1u);
    EXPECT_EQ(core[0].SerializationVersion, "1.0");
}

TEST_F(SaveServiceTest, AnOutdatedSaveThatCannotBeKeptAsideIsNotWiped) {
    harness_.Close();
    {
        ZizivodiVuruv::Database::ObjectTableConnection raw(harness_.SaveFile().string());
        raw.CreateTable<CoreSaveDao>();
        raw.InsertOrReplace(CoreSaveDao{"old-id", "0.9", false, save_test::StartTime});
    }
    // The copy's temporary file cannot be made.
    std::filesystem::create_directory(harness_.Folder() / "SaveData.outdated-20240501T120000Z.db.partial");
    harness_.Reopen();
    engine::LogCapture log;
    // Built by hand because Start() awaits a setup that works, while this one must fail and be
    // examined.
    SaveService service(harness_.Provider(), std::make_unique<SaveConflictResolver>(), storage_);
    auto setup = service.SetupAsync();
    // Runs frames until the task is done, whatever its outcome; the checks below then tell a fault
    // from a success.
    harness_.Engine().RunUntil([&] { return setup.IsCompleted(); }, 100);
    ASSERT_TRUE(setup.IsFaulted());
    EXPECT_NE(setup.Exception(), nullptr);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error,
                             "[SaveService] Outdated save detected, but it could not be kept aside as "));
    EXPECT_FALSE(log.Contains("Database will be wiped"));
    // After a failed setup the service offers no save data, so the game cannot play on an empty
    // save and write it over the old one.
    EXPECT_EQ(service.SaveData(), nullptr);
    // Gives a wrongly queued wipe or write the chance to happen before the file is read.
    harness_.Drain();
    auto core = ReadTable<CoreSaveDao>(harness_.SaveFile());
    ASSERT_EQ(core.size(), 1u);
    EXPECT_EQ(core[0].Id, "old-id");
}

TEST_F(SaveServiceTest, WithTheCloudOffTheComparisonKeepsTheDeviceSaveAndNothingIsUploaded) {
    auto service = Start();
    engine::LogCapture log;
    auto resolve = service->TryAutoResolveSaveConflict();
    auto info = harness_.Await(resolve);
    // With no cloud user the comparison still completes, without a conflict, so the caller needs
    // no special path for a cloud that is off.
    EXPECT_FALSE(info.HasConflict);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "Cannot check file: User is not logged in"));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "[SaveService] User doesn't have remote save file"));

    auto* petShops = service->SaveData()->GetData<PetShopSaveData>();
    petShops->GetData("pet_shop_001");
    petShops->SetHotelActive("pet_shop_001");
    // About four seconds at 60 frames a second, a wait in which the tests with a working cloud see
    // uploads happen.
    harness_.Engine().RunFrames(250);
    // Neither message may appear: the upload must not be started at all, which is more than
    // starting and failing.
    EXPECT_FALSE(log.Contains("Uploading save file..."));
    EXPECT_FALSE(log.Contains("Cannot upload remote save"));
    // Local saving does not depend on the cloud, so the change is in the file all the same.
    EXPECT_EQ(ReadTable<PetShopDao>(harness_.SaveFile()).size(), 1u);
}
