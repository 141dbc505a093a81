// The hotel's stays as a save module: its operations, a real "SaveData.db" across restarts
// through the save service, and the slot rework data fix run by the database layer.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Clock.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "game/persistence/PersistenceTestSupport.h"
#include "game/persistence/save/SaveTestSupport.h"
#include "idle/hotel/save/HotelSaveData.h"
#include "idle/hotel/save/HotelSaveDataSerializer.h"
#include "persistence/DataMigration.h"
#include "persistence/DataMigrationDao.h"
#include "persistence/DatabaseProvider.h"
#include "persistence/ObjectTableConnection.h"
#include "persistence/save/SaveConflictResolver.h"
#include "persistence/save/SaveService.h"
#include "services/storage/StorageService.h"

using Voredude::Idle::Hotel::CheckInData;
using Voredude::Idle::Hotel::CheckInPtr;
using Voredude::Idle::Hotel::HotelDao;
using Voredude::Idle::Hotel::HotelSaveData;

namespace {

// Builds a stay checked in at the current clock's time. The treat timer starts at that same
// moment, so a later difference between the two dates comes from the test and not from here. Room
// level, coins and breed are the same for each stay; shop, ids and slot tell them apart.
CheckInPtr Stay(const std::string& shop, uint8_t petId, uint8_t clientId, const std::string& slot = "") {
    auto stay = std::make_shared<CheckInData>();
    stay->PetShopKey = shop;
    stay->Pet = {petId, "cat", 2};
    stay->Client = {clientId, 3, 77};
    stay->SlotId = slot;
    stay->CheckInDate = engine::Clock::Current().UtcNow();
    stay->LastTreatDate = stay->CheckInDate;
    return stay;
}

// Counts the module's change reports and its add/remove events.
struct Watch {
    // Both handlers capture this, so a Watch has to stay where it was built while the module can
    // still raise events; a copy would keep its own counters and see no changes.
    explicit Watch(HotelSaveData& module) {
        module.OnChanged.Connect([this](auto&) { ++saves; });
        module.OnCheckInsChanged.Connect([this](const CheckInPtr&) { ++events; });
    }
    int saves = 0;
    int events = 0;
};

}  // namespace

// Follows two counters through a run of calls: saves goes up with each real change, events just
// when a stay joins or leaves. The expected totals build on each other, so an inserted step shifts
// the numbers after it.
TEST(HotelSaveData, OperationsSeeTheirShopOrEveryShopAndOnlyRealChangesSave) {
    HotelSaveData module;
    Watch watch(module);
    // Pet ids 4 to 6 and client ids 9 to 11 do not overlap. That is what gives the pet lookup for
    // 10 its meaning: it must be false although a client has that id.
    auto a = Stay("pet_shop_001", 4, 9), b = Stay("pet_shop_002", 5, 10), c = Stay("pet_shop_001", 6, 11);
    module.Add(a);
    module.Add(b);
    module.Add(c);
    EXPECT_EQ(watch.saves, 3);
    EXPECT_EQ(watch.events, 3);
    // Counting sees one shop; ids are looked up over every shop, so another shop's ids are taken.
    EXPECT_EQ(module.CountGuests("pet_shop_001"), 2);
    // The key asked for is a prefix of all three shop keys and still counts 0, so shops are
    // matched by the whole key.
    EXPECT_EQ(module.CountGuests("pet_shop_00"), 0);
    EXPECT_TRUE(module.HasPetWithId(5));
    EXPECT_TRUE(module.HasClientWithId(10));
    EXPECT_FALSE(module.HasPetWithId(10));
    // The pointers are compared, so the lookup has to hand out the very object that was added and
    // not an equal copy.
    EXPECT_EQ(module.TryGetCheckInData(6), c);
    EXPECT_EQ(module.TryGetCheckInData(7), nullptr);
    std::vector<CheckInPtr> first;
    module.GetAllCheckIns("pet_shop_001", first);
    EXPECT_EQ(first, (std::vector<CheckInPtr>{a, c}));

    // A stay equal to one in the list but not that very object is not removed.
    module.Remove(std::make_shared<CheckInData>(*a));
    EXPECT_EQ(module.CheckIns().size(), 3u);
    EXPECT_EQ(watch.saves, 3);
    EXPECT_EQ(watch.events, 3);

    // An update replaces by client id and saves without an add/remove event.
    auto moved = Stay("pet_shop_002", 5, 10, "slot_b");
    // The client id passed in picks the stay, and the new object takes over its place: index 1
    // stays index 1, so the list keeps its order.
    module.UpdateData(10, moved);
    EXPECT_EQ(module.CheckIns()[1], moved);
    // No stay has client 99, so nothing is added and nothing saved. Of the two updates just the
    // first one counts, which takes saves from 3 to 4.
    module.UpdateData(99, Stay("pet_shop_002", 8, 99));
    EXPECT_EQ(watch.saves, 4);
    EXPECT_EQ(watch.events, 3);

    module.Remove(a);
    EXPECT_EQ(module.CheckIns().size(), 2u);
    EXPECT_EQ(watch.saves, 5);
    EXPECT_EQ(watch.events, 4);
}

namespace {

class HotelSaveFile : public ::testing::Test {
protected:
    // The hotel module is registered before Start builds the service, so the service's setup
    // already finds it. The function that comes back undoes the registration and is kept for the
    // destructor.
    HotelSaveFile() : unregister_(Voredude::Idle::Hotel::RegisterHotelSave()) { Start(); }
    ~HotelSaveFile() override {
        // The service goes first and the registration after it, the reverse of the constructor, so
        // no service is left running without its module.
        Stop();
        unregister_();
    }
    void Start() {
        // Each start builds a new service over the harness's current provider; nothing held in
        // memory by the earlier service is carried over.
        service_ = std::make_unique<Voredude::SaveService::SaveService>(
            harness_.Provider(), std::make_unique<Voredude::SaveService::SaveConflictResolver>(), storage_);
        auto setup = service_->SetupAsync();
        // Setup is asynchronous. Until it has been awaited the save data cannot be relied on, and
        // Hotel() reads it straight away.
        harness_.Await(setup);
    }
    void Stop() {
        // The harness is drained while the service still exists, so work the service has queued
        // can finish before it is destroyed.
        harness_.Drain();
        service_.reset();
    }
    // Takes the service down, reopens the harness and starts again. Stays seen afterwards were
    // read from the file, since the old module is gone.
    void Restart() {
        Stop();
        harness_.Reopen();
        Start();
    }
    // Dereferences without a check, so the module has to be registered and set up. The reference
    // belongs to the running service: fetch it again after Restart instead of keeping it.
    HotelSaveData& Hotel() { return *service_->SaveData()->GetData<HotelSaveData>(); }

    std::function<void()> unregister_;
    save_test::SaveHarness harness_;
    Voredude::Storage::StorageService storage_;
    // Declared last and so destroyed first, before the harness and the storage it was built with.
    std::unique_ptr<Voredude::SaveService::SaveService> service_;
};

}  // namespace

TEST_F(HotelSaveFile, EveryStayWithItsSlotAndLastTreatSurvivesARestart) {
    ASSERT_NE(service_->SaveData()->GetData<HotelSaveData>(), nullptr);
    EXPECT_TRUE(Hotel().CheckIns().empty());
    auto first = Stay("pet_shop_001", 1, 2, "slot_a");
    auto second = Stay("pet_shop_002", 3, 4, "slot_b");
    Hotel().Add(first);
    Hotel().Add(second);
    // A treat given later: the stay moves 10 minutes earlier and its timer restarts; saved.
    harness_.Clock().Advance(engine::TimeSpan::FromMinutes(30));
    // With the check-in at T, the treat is at T+30 minutes and the check-in date then moves to
    // T-10. The two dates end up 40 minutes apart, so a load that mixed them up would show.
    const engine::DateTime treated = engine::Clock::Current().UtcNow();
    first->CheckInDate = first->CheckInDate.AddMinutes(-10);
    first->LastTreatDate = treated;
    Hotel().UpdateData(first->Client.Id, first);
    // Copied by value, because the module shares the object behind first; the copy holds what was
    // saved, whatever happens to the object later.
    const CheckInData expected = *first;

    // Two more hours put the restart at T+150 minutes, so a treat time filled in at the load could
    // not pass for the saved one at T+30.
    harness_.Clock().Advance(engine::TimeSpan::FromHours(2));
    Restart();
    ASSERT_EQ(Hotel().CheckIns().size(), 2u);
    const auto& loaded = *Hotel().CheckIns()[0];
    EXPECT_EQ(loaded.PetShopKey, expected.PetShopKey);
    EXPECT_EQ(loaded.SlotId, "slot_a");
    EXPECT_EQ(loaded.Pet, expected.Pet);
    EXPECT_EQ(loaded.Client, expected.Client);
    EXPECT_EQ(loaded.CheckInDate, expected.CheckInDate);
    // The treat given before the restart is not lost to it.
    EXPECT_EQ(loaded.LastTreatDate, treated);
    EXPECT_EQ(Hotel().CheckIns()[1]->SlotId, "slot_b");
    EXPECT_EQ(Hotel().CheckIns()[1]->Pet.Id, 3);
}

TEST_F(HotelSaveFile, ARowWithoutALastTreatStartsItsTreatTimerAtTheLoad) {
    // The service is stopped first, so that the row can be written by a direct connection with no
    // service working on the same file.
    Stop();
    // LastTreatDate is left unset on purpose: this is the row whose treat time the load has to
    // fill in.
    HotelDao old;
    old.PetShopKey = "pet_shop_001";
    old.SlotId = "slot_a";
    old.PetId = 7;
    old.CheckInDate = engine::Clock::Current().UtcNow();
    {
        // The inner scope closes this connection before the harness reopens the file.
        ZizivodiVuruv::Database::ObjectTableConnection raw(harness_.SaveFile().string());
        raw.CreateTable<HotelDao>();
        raw.InsertOrReplace(old);
    }
    // The hour separates the two possible answers: a timer started at the load reads one hour
    // later than the check-in date.
    harness_.Clock().Advance(engine::TimeSpan::FromHours(1));
    harness_.Reopen();
    Start();
    ASSERT_EQ(Hotel().CheckIns().size(), 1u);
    EXPECT_EQ(Hotel().CheckIns()[0]->LastTreatDate, engine::Clock::Current().UtcNow());
    EXPECT_EQ(Hotel().CheckIns()[0]->SlotId, "slot_a");
}

// Writes a database by hand with a recorded version, opens it through the provider and reads the
// rows back. The recorded version is the one thing that differs between the cases, so it alone
// decides whether the rows are changed.
TEST(HotelSlotRework, ATableWrittenBeforeTheReworkLosesItsSlotsAndRestartsItsTreatTimers) {
    struct Case {
        const char* name;
        const char* savedVersion;
        bool mended;
    };
    const Case cases[] = {
        {"saved before the rework", "1.0.29", true},
        {"saved at the rework", "1.0.30", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        engine::Engine engine;
        // The clock is fixed one day after the check-in below, so a restarted treat timer (1 May,
        // 08:00) cannot be confused with the check-in date (30 April, 08:00).
        engine::FakeClock clock(engine::DateTime(2026, 5, 1, 8, 0, 0, 0, engine::DateTimeKind::Utc));
        engine::ScopedClockOverride useClock(clock);
        persistence_test::ScopedDataFolder folder;
        const std::string path = folder.File("SaveData.db");
        auto unregister = Voredude::Idle::Hotel::RegisterHotelSave();
        const engine::DateTime checkedIn(2026, 4, 30, 8, 0, 0, 0, engine::DateTimeKind::Utc);
        {
            ZizivodiVuruv::Database::ObjectTableConnection raw(path);
            raw.CreateTable<ZizivodiVuruv::Database::DataMigrationDao>();
            // Records the version that last wrote the file. The data fix compares against this
            // row, so it must be there before the provider opens the database.
            raw.InsertOrReplace(ZizivodiVuruv::Database::DataMigrationDao{"Application", c.savedVersion});
            raw.CreateTable<HotelDao>();
            for (const char* slot : {"slot_a", "slot_b"}) {
                HotelDao row;
                row.PetShopKey = "pet_shop_001";
                row.SlotId = slot;
                row.CheckInDate = checkedIn;
                raw.InsertOrReplace(row);
            }
        }
        // Capturing starts after the rows are written, so the message looked for at the end comes
        // from opening the database.
        engine::LogCapture log;
        {
            // The running version is later than both saved ones. That 1.0.30 is still left alone
            // shows that the fix asks whether the save is older than the rework, not whether it is
            // older than the program.
            persistence_test::ScopedVersions versions({"1.0.31", {}});
            ZizivodiVuruv::Database::DatabaseProvider provider(
                "SaveData.db", path, ZizivodiVuruv::Database::DataMigrationOptions::Update, false);
            auto initialized = provider.Initialized();
            ASSERT_TRUE(engine.RunUntil([&] { return initialized.IsCompleted(); }, 100));
            engine.RunFrames(10);
        }
        unregister();
        // Read through a new connection once the provider's scope has ended, so the rows are what
        // reached the file.
        ZizivodiVuruv::Database::ObjectTableConnection raw(path);
        const auto rows = raw.Table<HotelDao>();
        ASSERT_EQ(rows.size(), 2u);
        for (const auto& row : rows) {
            // One expression covers both cases: a mended row must have lost its slot, and a row
            // saved at 1.0.30 must still have it. The check-in date stays the same either way.
            EXPECT_EQ(row.SlotId.empty(), c.mended);
            EXPECT_EQ(row.CheckInDate, checkedIn);
            EXPECT_EQ(row.LastTreatDate == clock.UtcNow(), c.mended);
        }
        EXPECT_EQ(log.Contains(engine::LogLevel::Info, "Old Save data detected. Updating HotelDao data"),
                  c.mended);
    }
}
