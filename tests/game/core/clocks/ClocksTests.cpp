/*
 * These tests run named countdown clocks against a real save file in a temporary folder, under a
 * fake time that moves only when a test advances it. Changes to a clock queue database writes,
 * which run while the engine is pumped, so the tests drain the queue before they count requests,
 * read rows or close the file. Reopening or reloading then shows which timers the file really
 * holds. A separate test covers the conversion between dates and whole epoch seconds.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <set>
#include <string>

#include "core/clocks/ClocksDAO.h"
#include "core/clocks/ClocksDatabase.h"
#include "core/clocks/Epoch.h"
#include "core/clocks/RealWorldClocks.h"
#include "engine/core/Clock.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "game/persistence/PersistenceTestSupport.h"
#include "persistence/SQLDatabase.h"

using namespace ZizivodiVuruv::Clock;
using engine::DateTime;
using engine::DateTimeKind;
using engine::TimeSpan;
using ZizivodiVuruv::Database::SQLDatabase;
using ZizivodiVuruv::EpochTime::Epoch;
using ZizivodiVuruv::Persistence::ClocksDatabase;

namespace {

// Member order matters. The fake time is installed before the engine and the listener object are
// created, and destruction runs in reverse, so the store goes before the database it refers to.
class Clocks : public ::testing::Test {
protected:
    // Creates the clocks over the save file, as start-up does, and waits for them.
    std::unique_ptr<RealWorldClocks> Open() {
        // The database must exist before the store and the store before the clocks, since each is
        // built on the one before it. Calling this again after Close reads the same file, which is
        // how a restart is played.
        db_ = std::make_unique<SQLDatabase>("SaveData.db", folder_.File("SaveData.db"));
        store_ = std::make_unique<ClocksDatabase>(*db_);
        auto create = RealWorldClocks::Create(listener_, *store_);
        // Creation finishes asynchronously, so the engine has to run before the result can be
        // taken.
        EXPECT_TRUE(engine_.RunUntil([&] { return create.IsCompleted(); }, 10));
        return std::move(create.Result());
    }
    // Lets every queued write run, then closes the file as a quitting game does.
    void Close(std::unique_ptr<RealWorldClocks>& clocks) {
        // Writes still queued when the database is destroyed might not reach the file, so the
        // queue is emptied first. The objects are then released in the reverse order of their
        // creation, and the caller's pointer is left null.
        engine_.RunUntil([&] { return db_->QueuedRequestCount() == 0; }, 20);
        clocks.reset();
        store_.reset();
        db_.reset();
    }

    engine::FakeClock clock_{DateTime(2024, 6, 1, 8, 0, 0, 0, DateTimeKind::Utc)};
    engine::ScopedClockOverride useClock_{clock_};
    engine::Engine engine_;
    persistence_test::TempFolder folder_;
    // The listener is made once per fixture and handed to every set of clocks that Open creates,
    // so it outlasts a simulated restart.
    TimerListener* listener_ = engine::GameObject::Create("TimerListener")->AddComponent<TimerListener>();
    std::unique_ptr<SQLDatabase> db_;
    std::unique_ptr<ClocksDatabase> store_;
};

}  // namespace

TEST_F(Clocks, SetClockStartsNowAndReplacesWithoutChangingEarlierCopies) {
    auto clocks = Open();
    const DateTime start = clock_.UtcNow();
    ClockInfo first = clocks->SetClock("IdleAdPlacementClock", 86400);
    EXPECT_EQ(first.StartTime(), start);
    EXPECT_EQ(first.EndTime(), start + TimeSpan::FromSeconds(86400));
    EXPECT_EQ(first.RemainingTime(), TimeSpan::FromSeconds(86400));

    clock_.Advance(TimeSpan::FromSeconds(10));
    // Setting an existing name starts it again from the current time: the new end is 10 + 5 = 15
    // seconds after the original start, not 5 seconds added to the old end.
    ClockInfo second = clocks->SetClock("IdleAdPlacementClock", 5);
    EXPECT_EQ(first.EndTime(), start + TimeSpan::FromSeconds(86400));  // the earlier copy keeps its values
    EXPECT_EQ(clocks->GetClock("IdleAdPlacementClock")->EndTime(), second.EndTime());
    EXPECT_EQ(second.EndTime(), clock_.UtcNow() + TimeSpan::FromSeconds(5));
}

TEST_F(Clocks, OffsetsRoundHalfAwayFromZeroToWholeMilliseconds) {
    auto clocks = Open();
    struct Case {
        double seconds;
        int64_t expectedMilliseconds;
    };
    // In milliseconds the fractional inputs are 0.4, 1.5, -1.5 and 1234.4, which become 0, 2, -2
    // and 1234. The two halves move away from zero, so the sign does not change the size of the
    // result.
    const Case cases[] = {{-1, -1000}, {0.0004, 0}, {0.0015, 2}, {-0.0015, -2}, {1.2344, 1234}, {0, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.seconds);
        ClockInfo info = clocks->SetClock("CooldownClock", c.seconds);
        // Comparing ticks rather than milliseconds also catches a leftover fraction below one
        // millisecond.
        EXPECT_EQ((info.EndTime() - info.StartTime()).Ticks(),
                  c.expectedMilliseconds * TimeSpan::TicksPerMillisecond);
    }
    // A clock that ends before it starts is still stored and can be read, and its remaining time
    // goes negative instead of stopping at zero.
    clocks->SetClock("CooldownClock", -1);
    EXPECT_EQ(clocks->GetClock("CooldownClock")->RemainingTime(), TimeSpan::FromSeconds(-1));
}

TEST_F(Clocks, UnknownClocksAreLoggedAndIgnored) {
    auto clocks = Open();
    engine::LogCapture log;
    // An unknown name is an ordinary outcome: reading gives an empty optional, removing does
    // nothing, and both leave only an Info entry.
    EXPECT_EQ(clocks->GetClock("never"), std::nullopt);
    clocks->RemoveClock("never");
    EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "Cant get unknown clock: never"));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "Cant remove unknown clock: never"));
}

TEST_F(Clocks, ClocksSurviveARestartToTheTickAndRemovedOnesStayGone) {
    auto clocks = Open();
    clocks->SetClock("IdleAdPlacementClock", 86400);
    // A start time off the millisecond grid shows whether the file keeps full tick precision.
    // Storage in whole milliseconds would fail the tick comparisons below.
    clock_.Advance(TimeSpan::FromTicks(1234567));  // not a whole millisecond
    const ClockInfo kept = clocks->SetClock("shop_001_grooming", 99.5);
    clocks->SetClock("CooldownClock", 30);
    clocks->RemoveClock("IdleAdPlacementClock");
    Close(clocks);

    // Time passes while nothing is open. Since start and end are stored as points in time, 99.5 -
    // 50 = 49.5 seconds must be left after the restart.
    clock_.Advance(TimeSpan::FromSeconds(50));
    auto reopened = Open();
    EXPECT_EQ(reopened->GetClock("IdleAdPlacementClock"), std::nullopt);
    auto back = reopened->GetClock("shop_001_grooming");
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(back->StartTime().Ticks(), kept.StartTime().Ticks());
    EXPECT_EQ(back->EndTime().Ticks(), kept.EndTime().Ticks());
    EXPECT_EQ(back->EndTime().Kind(), DateTimeKind::Utc);
    EXPECT_EQ(back->RemainingTime(), TimeSpan::FromSeconds(49.5));
    EXPECT_TRUE(reopened->GetClock("CooldownClock").has_value());
}

TEST_F(Clocks, ShutdownOfTheListenerWritesTheClocksAgain) {
    auto clocks = Open();
    clocks->SetClock("CooldownClock", 30);
    // The write from SetClock has to be finished first, so that the single request counted below
    // can only come from disposing the listener.
    engine_.RunUntil([&] { return db_->QueuedRequestCount() == 0; }, 20);
    listener_->Dispose();
    EXPECT_EQ(db_->QueuedRequestCount(), 1u);
}

// The save file was replaced as a whole (a cloud copy taken over): the clocks read it again and
// never write the device's old timers into it, also when clocks change while the read runs.
TEST_F(Clocks, AReloadTakesTheReplacedFilesClocksAndWritesNoOldOnes) {
    // fileAfter holds the ids expected in the table at the end, after the reload and one later
    // change.
    struct Case {
        const char* name;
        bool changeWhileReading;
        std::set<std::string> fileAfter;
    };
    for (const Case& c : {Case{"quiet", false, {"cloud_only", "shared"}},
                          Case{"changes meanwhile", true, {"cloud_only", "during", "shared"}}}) {
        SCOPED_TRACE(c.name);
        auto clocks = Open();
        clocks->SetClock("device_only", 600);
        clocks->SetClock("shared", 600);
        // The device's own timers are written out before the table is replaced, so none of these
        // writes can land after the adopted rows.
        engine_.RunUntil([&] { return db_->QueuedRequestCount() == 0; }, 20);

        // The adopted file's timers: its own "shared" (a later end) and one the device never had.
        const DateTime now = clock_.UtcNow();
        // The clear is queued ahead of the insert, and the reload is requested after both. No
        // frame runs in between, so the read depends on the requests being handled in that order.
        db_->ClearTable<ZizivodiVuruv::Persistence::ClocksDAO>().Forget();
        db_->InsertData(std::vector<ZizivodiVuruv::Persistence::ClocksDAO>{
                            {"cloud_only", now, now + TimeSpan::FromHours(1)},
                            {"shared", now, now + TimeSpan::FromHours(2)}})
            .Forget();
        auto reload = clocks->ReloadFromStore();
        EXPECT_TRUE(clocks->IsReloading());
        // The reload is still pending here because the engine has not run. A clock set in this
        // window must survive the read, while removing one that the adopted file lacks must not
        // disturb it.
        if (c.changeWhileReading) {
            clocks->SetClock("during", 60);
            clocks->RemoveClock("device_only");
        }
        ASSERT_TRUE(engine_.RunUntil([&] { return reload.IsCompleted(); }, 20));
        EXPECT_TRUE(reload.IsSucceeded());
        EXPECT_FALSE(clocks->IsReloading());
        engine_.RunUntil([&] { return db_->QueuedRequestCount() == 0; }, 20);

        EXPECT_EQ(clocks->GetClock("device_only"), std::nullopt);
        auto shared = clocks->GetClock("shared");
        ASSERT_TRUE(shared.has_value());
        // The adopted end of two hours has to win over the 600 seconds that the device had set
        // under the same name.
        EXPECT_EQ(shared->EndTime().Ticks(), (now + TimeSpan::FromHours(2)).Ticks());
        // A later change writes the adopted timers, never the old ones.
        clocks->SetClock("shared", 7200);
        engine_.RunUntil([&] { return db_->QueuedRequestCount() == 0; }, 20);
        auto rows = db_->GetTable<ZizivodiVuruv::Persistence::ClocksDAO>();
        ASSERT_TRUE(engine_.RunUntil([&] { return rows.IsCompleted(); }, 20));
        // A set makes the comparison independent of row order and looks at the ids alone.
        std::set<std::string> ids;
        for (const auto& row : rows.Result()) ids.insert(row.Id);
        EXPECT_EQ(ids, c.fileAfter);
        Close(clocks);
        // Both cases share one fixture and folder, so the file is deleted to give the next case an
        // empty start. It is closed before that, since the database still holds it until then.
        std::filesystem::remove(folder_.File("SaveData.db"));
    }
}

TEST(Epoch, ConvertsBetweenDateTimesAndWholeSeconds) {
    // The fake time is 999 milliseconds past the epoch, so Now must drop the fraction to give 0.
    // The second argument puts local time two hours ahead of UTC.
    engine::FakeClock clock(DateTime(1970, 1, 1, 0, 0, 0, 999, DateTimeKind::Utc), TimeSpan::FromHours(2));
    engine::ScopedClockOverride use(clock);
    EXPECT_EQ(Epoch::Now(), 0);
    EXPECT_EQ(Epoch::ToEpoch(DateTime(1970, 1, 2, 0, 0, 0, 0, DateTimeKind::Utc)), Epoch::daySeconds);
    // Local and unspecified values count as local time (UTC+2 here).
    EXPECT_EQ(Epoch::ToEpoch(DateTime(1970, 1, 2, 2, 0, 0, 0, DateTimeKind::Local)), Epoch::daySeconds);
    EXPECT_EQ(Epoch::ToEpoch(DateTime(1970, 1, 2, 2, 0, 0, 0, DateTimeKind::Unspecified)), Epoch::daySeconds);
    // This moment is half a second before the epoch. Rounding down would give -1, whereas cutting
    // toward zero gives 0.
    EXPECT_EQ(Epoch::ToEpoch(DateTime(1969, 12, 31, 23, 59, 59, 500, DateTimeKind::Utc)), 0);  // toward zero
    const DateTime back = Epoch::ToDateTimeUtc(1700000000);
    EXPECT_EQ(back.Kind(), DateTimeKind::Utc);
    EXPECT_EQ(Epoch::ToEpoch(back), 1700000000);
    EXPECT_EQ(Epoch::ToSpan(Epoch::weekSeconds), TimeSpan::FromDays(7));
}
