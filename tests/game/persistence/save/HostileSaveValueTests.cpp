// Values a save must not hold (negative, past any range, NULL, text where a number belongs),
// put into the device's save file by hand or brought in by a cloud copy that is adopted. Each is
// read as the nearest value it may have, with a log line naming it, and the save goes on working:
// the next change is written.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "economy/currencies/CurrencyProvider.h"
#include "economy/currencies/CurrencySaveData.h"
#include "engine/core/Log.h"
#include "engine/sdk/CloudFolderStorage.h"
#include "game/persistence/save/SaveTestSupport.h"
#include "level/workstations/save/WorkstationSaveData.h"
#include "persistence/save/CoreSaveData.h"
#include "persistence/save/PetShopSaveData.h"
#include "persistence/save/SaveConflictResolver.h"
#include "persistence/save/SaveDataModuleSerializers.h"
#include "persistence/save/SaveService.h"
#include "services/storage/CloudFolderStorageService.h"
#include "services/storage/StorageService.h"

namespace {

using Voredude::Currencies::CurrencyProvider;
using Voredude::Currencies::CurrencySaveData;
using Voredude::Gameplay::Save::WorkstationSaveData;
using Voredude::SaveService::CoreSaveData;
using Voredude::SaveService::PetShopSaveData;
using Voredude::SaveService::SaveData;
using Voredude::SaveService::SaveService;

// Play writes its rows under these two keys and the readers look them up by the same keys, so both
// sides must use these constants.
constexpr const char* Shop = "pet_shop_001";
constexpr const char* Station = "grooming";

// One damaged value and what must become of it. The statements have no WHERE clause because Play
// leaves a single row in the tables they change. Every reader returns long long, so one field can
// hold levels, coins, ticks and flags.
struct Case {
    const char* what;
    const char* sql;     // run on the save file; the rows below exist
    const char* logged;  // a part of the warning that names the value
    std::function<long long(SaveData&)> read;
    long long expected;
    bool stampedBySaving = false;  // every save writes a new value there
};

long long Levels(SaveData& save) {
    return save.GetData<PetShopSaveData>()->GetData(Shop).LevelsCompleted;
}
long long Coins(SaveData& save) {
    return save.GetData<CurrencySaveData>()->GetAmount(CurrencyProvider::Find("coins"));
}

// The values pass two steps: the column is first brought into the field's type, then the module
// checks its range. So 9223372036854775807 levels are logged as read as 2147483647 and end at
// MaxLevels. The same number of coins fits a 64-bit amount, so there just the range check speaks.
// The table is built once, on the first call, and both tests run it.
const std::vector<Case>& Cases() {
    static const std::vector<Case> cases{
        {"negative levels", "UPDATE PetShopDao SET LevelsCompleted = -7",
         "LevelsCompleted -7 is outside 0 to 10000", Levels, 0},
        {"levels at the 32-bit limit", "UPDATE PetShopDao SET LevelsCompleted = 2147483647",
         "LevelsCompleted 2147483647 is outside 0 to 10000", Levels, PetShopSaveData::MaxLevels},
        {"levels past 64 bits' worth of 32", "UPDATE PetShopDao SET LevelsCompleted = 9223372036854775807",
         "column LevelsCompleted holds 9223372036854775807, read as 2147483647", Levels,
         PetShopSaveData::MaxLevels},
        {"levels as NULL", "UPDATE PetShopDao SET LevelsCompleted = NULL",
         "column LevelsCompleted holds NULL, read as its default", Levels, 0},
        {"levels as text", "UPDATE PetShopDao SET LevelsCompleted = 'many'",
         "column LevelsCompleted holds the text 'many', read as 0", Levels, 0},
        {"levels as a fraction", "UPDATE PetShopDao SET LevelsCompleted = 2.5",
         "column LevelsCompleted holds 2.5, read as 2", Levels, 2},
        {"a negative hotel level", "UPDATE PetShopDao SET HotelLevel = -3",
         "HotelLevel -3 is outside 0 to 1000",
         [](SaveData& save) { return save.GetData<PetShopSaveData>()->GetData(Shop).HotelLevel; }, 0},
        {"negative coins", "UPDATE CurrencyDao SET Amount = -1000000",
         "balance of 'coins' (-1000000) is outside 0 to", Coins, 0},
        {"coins past any wallet", "UPDATE CurrencyDao SET Amount = 9223372036854775807",
         "balance of 'coins' (9223372036854775807) is outside 0 to", Coins, CurrencySaveData::MaxAmount},
        {"coins as text", "UPDATE CurrencyDao SET Amount = 'lots'",
         "column Amount holds the text 'lots', read as 0", Coins, 0},
        {"coins as NULL", "UPDATE CurrencyDao SET Amount = NULL", "column Amount holds NULL", Coins, 0},
        {"a station level past 32 bits", "UPDATE WorkstationDao SET Level = 99999999999",
         "the saved level 2147483647 is outside 0 to 1000",
         [](SaveData& save) {
             // The logged level is 2147483647 although the file holds 99999999999: the range check
             // sees the number after it was cut to 32 bits, then lowers it to MaxLevel.
             return static_cast<long long>(
                 save.GetData<WorkstationSaveData>()->GetWorkstationLevel(Station, Shop));
         },
         WorkstationSaveData::MaxLevel},
        {"a save time before the calendar", "UPDATE CoreSaveDao SET SaveTimeUtc = -5",
         "column SaveTimeUtc holds -5, read as 0001-01-01",
         [](SaveData& save) { return save.GetData<CoreSaveData>()->SaveTimeUtc().Ticks(); }, 0, true},
        {"a login bonus as text", "UPDATE CoreSaveDao SET LoginBonus = 'yes'",
         "column LoginBonus holds the text 'yes', read as 0",
         [](SaveData& save) { return static_cast<long long>(save.GetData<CoreSaveData>()->LoginBonus()); },
         0},
    };
    return cases;
}

class HostileSaveValues : public ::testing::Test {
protected:
    // The currency module takes part in a save only while its serializer is registered. This runs
    // before the test body, so it is in place before the first SaveService loads.
    HostileSaveValues()
        : registration_(Voredude::SaveService::SaveDataModuleSerializers::Add<
                        Voredude::Currencies::CurrencySaveDataSerializer>()) {}
    // Takes the serializer out again, so other tests in the same process do not find it
    // registered.
    ~HostileSaveValues() override { Voredude::SaveService::SaveDataModuleSerializers::Remove(registration_); }

    // The handle that Add returned. Remove needs it to take out this registration and no other.
    int registration_;
};

// A played save with one row in every table a case touches.
void Play(SaveService& service) {
    // The changes are made in memory here. The caller must drain the harness afterwards, or the
    // rows may not be in the file yet.
    auto& save = *service.SaveData();
    save.GetData<PetShopSaveData>()->GetData(Shop);
    // The played values (3 levels, 50 coins, station level 1, bonus set) differ from what the
    // cases on those fields expect, so a statement that changed nothing could not pass as a
    // corrected value.
    save.GetData<PetShopSaveData>()->SetLevelsCompleted(Shop, 3, 0, false);
    save.GetData<CurrencySaveData>()->Add(CurrencyProvider::Find("coins"), 50, "Test");
    save.GetData<WorkstationSaveData>()->UpdateLevel(Station, 1, Shop);
    save.GetData<CoreSaveData>()->SetLoginBonus(true);
}

}  // namespace

// Each case plays a save, damages its file, starts again to see the corrected value, changes
// something, and starts once more to see that the correction reached the file.
TEST_F(HostileSaveValues, FromTheDeviceFileEachIsReadAsTheNearestAllowedValueWithALogLine) {
    for (const auto& c : Cases()) {
        SCOPED_TRACE(c.what);
        // A new harness for each case, so damage from one case cannot reach the next.
        save_test::SaveHarness harness;
        Voredude::Storage::StorageService storage;
        // Stands for a start of the game: called again on the same harness, it loads whatever the
        // save file holds by then. The storage service is the one that is off, so no cloud copy
        // takes part.
        auto start = [&] {
            auto service = std::make_unique<SaveService>(
                harness.Provider(), std::make_unique<Voredude::SaveService::SaveConflictResolver>(), storage);
            auto setup = service->SetupAsync();
            harness.Await(setup);
            return service;
        };
        {
            // The service lives in its own scope and is gone before the file is edited by hand.
            // Drain has to come first, as the UPDATE needs rows that are already written.
            auto service = start();
            Play(*service);
            harness.Drain();
        }
        {
            // The connection closes at the end of this scope, before the next start opens the
            // file.
            ZizivodiVuruv::Database::ObjectTableConnection raw(harness.SaveFile().string());
            raw.Sqlite().Execute(c.sql);
        }
        // The capture begins before the start and is checked after the read, so the warning is
        // caught whether it comes on loading or on reading.
        engine::LogCapture log;
        auto service = start();
        EXPECT_EQ(c.read(*service->SaveData()), c.expected);
        EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, c.logged)) << "no warning with: " << c.logged;
        // The save plays on: a change is written, and the file no longer holds the value.
        service->SaveData()->GetData<PetShopSaveData>()->SetHotelActive(Shop);
        harness.Drain();
        EXPECT_FALSE(service->IsSavingFailing());
        // Read from the file itself, not from the service's memory, to show that the change was
        // truly written.
        auto shops = save_test::ReadTable<save_test::PetShopDao>(harness.SaveFile());
        ASSERT_EQ(shops.size(), 1u);
        EXPECT_TRUE(shops[0].IsHotelEnabled);
        // A second capture, begun after the write, so the warning from the first load does not
        // count here.
        engine::LogCapture again;
        auto restarted = start();
        // The save time is left out because the save made just before has stamped a new time, so
        // its ticks are no longer 0.
        if (!c.stampedBySaving) EXPECT_EQ(c.read(*restarted->SaveData()), c.expected);
        // No warning on this start means the file now holds the corrected value. If the damaged
        // one had stayed, it would be reported on each load.
        EXPECT_FALSE(again.Contains(engine::LogLevel::Warning, c.logged)) << "written back as read";
    }
}

// The same table as for the device file, but the value arrives through the cloud: it is made on
// one harness, uploaded by hand and adopted by a second, fresh one.
TEST_F(HostileSaveValues, FromAnAdoptedCloudCopyEachIsReadAsTheNearestAllowedValueWithALogLine) {
    for (const auto& c : Cases()) {
        SCOPED_TRACE(c.what);
        // The cloud copy: a save played on another device, with the value put in by hand.
        std::vector<uint8_t> copy;
        std::string id;
        engine::DateTime time;
        {
            // The other device exists only in this scope. What leaves it is the bytes of its save,
            // its id and its time.
            save_test::SaveHarness other;
            Voredude::Storage::StorageService storage;
            auto service = std::make_unique<SaveService>(
                other.Provider(), std::make_unique<Voredude::SaveService::SaveConflictResolver>(), storage);
            auto setup = service->SetupAsync();
            other.Await(setup);
            Play(*service);
            other.Drain();
            // Id and time must be asked for while the service still exists. They become the
            // metadata of the upload below.
            service->GetLocalSaveMetadata(id, time);
            // The service goes first and the harness closes its database next, so the raw
            // connection below can change the journal mode, which SQLite refuses while another
            // connection has the file open.
            service.reset();
            other.Close();
            {
                ZizivodiVuruv::Database::ObjectTableConnection raw(other.SaveFile().string());
                raw.Sqlite().Execute(c.sql);
                // In WAL mode, recent changes can sit in a side file next to the database. This
                // moves them into the main file, and the next statement turns WAL off, because
                // only the main file is read as the cloud copy.
                raw.Sqlite().Execute("PRAGMA wal_checkpoint(TRUNCATE)");
                raw.Sqlite().Execute("PRAGMA journal_mode=DELETE");
            }
            std::ifstream in(other.SaveFile(), std::ios::binary);
            copy.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        }
        // This device is fresh, so the played cloud copy is taken without asking.
        save_test::SaveHarness harness;
        persistence_test::TempFolder cloudFolder;
        auto cloud = std::make_shared<engine::sdk::CloudFolderStorage>(cloudFolder.Path());
        Voredude::Storage::CloudFolderStorageService storage(cloud);
        // Uploaded straight to the store, under the user id the service reads for. The guid and
        // save date match those inside the copy, as they would after a real upload.
        auto upload = cloud->UploadAsync(Voredude::Storage::CloudFolderStorageService::LocalUserId,
                                         "SaveData.db", copy, {{"guid", id}, {"save_date", time.ToString()}});
        harness.Await(upload);
        auto service = std::make_unique<SaveService>(
            harness.Provider(), std::make_unique<Voredude::SaveService::SaveConflictResolver>(), storage);
        auto setup = service->SetupAsync();
        harness.Await(setup);
        // Begun after the setup, so the warning must come from taking over the cloud copy and not
        // from loading the device's own save.
        engine::LogCapture log;
        auto resolve = service->TryAutoResolveSaveConflict();
        harness.Await(resolve);
        harness.Drain();
        // Checked first, because the values below say nothing about the cloud copy if the device
        // save was kept.
        ASSERT_EQ(service->SaveData()->GetData<CoreSaveData>()->Id(), id) << "the copy was adopted";
        EXPECT_EQ(c.read(*service->SaveData()), c.expected);
        EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, c.logged)) << "no warning with: " << c.logged;
        // A change after the adoption must still be saved: the corrected values have to be ones
        // the save can write.
        service->SaveData()->GetData<PetShopSaveData>()->SetHotelActive(Shop);
        harness.Drain();
        EXPECT_FALSE(service->IsSavingFailing());
    }
}
