// The map's two one-row save modules through the real save service and "SaveData.db".
#include <gtest/gtest.h>

#include "IdleTestSupport.h"
#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "idle/save/IdleSaveData.h"
#include "idle/save/UserSaveData.h"

namespace {

using Voredude::Idle::Save::IdleSaveDao;
using Voredude::Idle::Save::IdleSaveData;
using Voredude::Idle::Save::IdleSaveDataSerializer;
using Voredude::SaveService::Serialization::UserSaveDao;
using Voredude::SaveService::Serialization::UserSaveDataSerializer;

// Both life counts get the same number. Columns not set here keep whatever IdleSaveDao initialises
// them to.
IdleSaveDao Row(const std::string& name, const std::string& shop, int lives) {
    IdleSaveDao row;
    row.PlayerName = name;
    row.ActivePetShop = shop;
    row.Lives = lives;
    row.PreviousLives = lives;
    return row;
}

}  // namespace

TEST(IdleSaveModules, AFreshSaveHoldsTheDefaultsAndWritesThemOnTheFirstChange) {
    idle_test::IdleHarness idle;
    auto& save = idle.Idle();
    EXPECT_EQ(save.PlayerName(), "PlayerName");
    EXPECT_EQ(save.ActivePetShop(), "pet_shop_001");
    EXPECT_EQ(save.Lives(), 5);
    EXPECT_EQ(save.PreviousLives(), 5);
    EXPECT_FALSE(save.HasPendingSceneEndReward());
    // Only checked to be later than MinValue here. The exact moment is pinned down in
    // EachFreshSaveTakesTheTimeItIsMade.
    EXPECT_GT(save.LivesReferenceTime(), engine::DateTime::MinValue);
    auto& user = idle.User();
    EXPECT_EQ(user.PlayedDays(), 0);
    EXPECT_EQ(user.CumulativeSessions(), 0);
    EXPECT_EQ(user.DailyPlayedTime(), 0);
    // No session has been counted yet, so both dates still hold MinValue, unlike the idle module,
    // whose reference time is already set on a fresh save.
    EXPECT_EQ(user.FirstSessionDate(), engine::DateTime::MinValue);
    EXPECT_EQ(user.LastSessionDate(), engine::DateTime::MinValue);

    // One change in each module is enough to get it written. Restart drains the frames before
    // closing, so the values checked next come from the file and not from memory.
    save.UpdatePendingSceneEnd(true);
    user.AddSessionAmount();
    idle.Restart();
    EXPECT_TRUE(idle.Idle().HasPendingSceneEndReward());
    EXPECT_EQ(idle.Idle().Lives(), 5);
    EXPECT_EQ(idle.User().CumulativeSessions(), 1);
    auto rows = save_test::ReadTable<IdleSaveDao>(idle.Save().SaveFile());
    ASSERT_EQ(rows.size(), 1u);
    // The shop was not touched by this test, so finding it in the row shows that the first write
    // stores the defaults along with the changed field.
    EXPECT_EQ(rows[0].ActivePetShop, "pet_shop_001");
}

TEST(IdleSaveModules, SettersChangeAndSaveOnlyWhatTheyMust) {
    idle_test::IdleHarness idle;
    auto& save = idle.Idle();
    int changes = 0;
    std::vector<std::pair<int, int>> livesChanges;
    // Both connections are declared after the harness and the counters they capture, so they
    // disconnect before any of those are destroyed.
    engine::ScopedConnection changed = save.OnChanged.Connect([&](auto&) { ++changes; });
    engine::ScopedConnection lives = save.OnLivesChanged.Connect([&](int before, int after) {
        // Raised before the module reports its change (and so before its save).
        EXPECT_EQ(changes, 0);
        livesChanges.emplace_back(before, after);
    });
    // From 5 to 3: PreviousLives keeps the old 5, the lives signal carries the pair {5, 3}, and
    // OnChanged fires once.
    save.SetLives(3);
    EXPECT_EQ(save.PreviousLives(), 5);
    EXPECT_EQ(save.Lives(), 3);
    EXPECT_EQ(livesChanges, (std::vector<std::pair<int, int>>{{5, 3}}));
    EXPECT_EQ(changes, 1);
    // Lives is already 3 and the shop already pet_shop_001. A stray lives signal here would also
    // fail the handler above, since changes is no longer 0.
    save.OverrideLives(3);
    save.ChangeActivePetShop("pet_shop_001");
    save.SetPlayerName(static_cast<const char*>(nullptr));
    EXPECT_EQ(changes, 1) << "equal values and a null name change nothing";
    // Two real changes, each reported once, take the counter from 1 to 3.
    save.ChangeActivePetShop("pet_shop_002");
    save.SetPlayerName("Boss");
    EXPECT_EQ(changes, 3);
    EXPECT_EQ(save.PlayerName(), "Boss");
}

TEST(IdleSaveModules, EverySaveStampsItsOwnShutOffTime) {
    idle_test::IdleHarness idle;
    idle.Idle().SetLives(4);
    // SetLives only queues the write, so the frames have to run before the file is read.
    idle.Drain();
    auto first = save_test::ReadTable<IdleSaveDao>(idle.Save().SaveFile()).at(0).LastShutOffTime;
    // The test sets no shut-off time itself. The stamps differ by the minute advanced because the
    // second save takes a new one.
    idle.Clock().Advance(engine::TimeSpan::FromMinutes(1));
    idle.Idle().SetLives(3);
    idle.Drain();
    auto second = save_test::ReadTable<IdleSaveDao>(idle.Save().SaveFile()).at(0).LastShutOffTime;
    EXPECT_EQ(second - first, engine::TimeSpan::FromMinutes(1));
}

TEST(IdleSaveModules, SeveralRowsUseTheFirstAndTheWarningListsThemWithoutThePlayersName) {
    engine::LogCapture log;
    IdleSaveDataSerializer serializer;
    // The rows go straight to the serializer, without a database. Position alone decides: row 0
    // with 2 lives is used although row 1 has 4.
    auto module = serializer.Deserialize(
        {Row("Alice Secret", "pet_shop_002", 2), Row("Bob Hidden", "pet_shop_001", 4)});
    EXPECT_EQ(module->ActivePetShop(), "pet_shop_002");
    EXPECT_EQ(module->Lives(), 2);
    EXPECT_TRUE(
        log.Contains(engine::LogLevel::Warning,
                     "Multiple entries found in 'IdleSaveData' database. Only the first will be used:\n"));
    // The log identifies rows by index and lives. The names are searched for by their first word,
    // so even a partly printed name fails the test.
    EXPECT_TRUE(log.Contains("  [0]: Lives: '2'"));
    EXPECT_TRUE(log.Contains("  [1]: Lives: '4'"));
    EXPECT_FALSE(log.Contains("Alice"));
    EXPECT_FALSE(log.Contains("Bob"));

    UserSaveDataSerializer users;
    auto user = users.Deserialize({UserSaveDao{3, 7, {}, {}, 60}, UserSaveDao{1, 1, {}, {}, 0}});
    EXPECT_EQ(user->PlayedDays(), 3);
    // The quoted name is 'UserSaveDao' here but 'IdleSaveData' for the other module, so each
    // message has to be searched for by its own text.
    EXPECT_TRUE(
        log.Contains("Multiple entries found in 'UserSaveDao' database. Only the first will be used:\n"));
}

// A fresh save takes the moment it is made as its lives and shut-off times, however long after
// an earlier fresh save of the same process: no welcome back for an absence that never was.
TEST(IdleSaveModules, EachFreshSaveTakesTheTimeItIsMade) {
    engine::FakeClock clock(engine::DateTime(2024, 5, 1, 9, 0, 0, 0, engine::DateTimeKind::Utc));
    // Declared after the clock it points to, so the override ends before that clock is destroyed.
    engine::ScopedClockOverride useClock(clock);
    IdleSaveDataSerializer serializer;
    const auto first = serializer.Deserialize({});
    EXPECT_EQ(first->LastShutOffTime(), clock.UtcNow());
    // A default time worked out once per process would still read 1 May for the second save; 31
    // days on, it must read 1 June.
    clock.Advance(engine::TimeSpan::FromDays(31));
    const auto later = serializer.Deserialize({});
    EXPECT_EQ(later->LastShutOffTime(), clock.UtcNow());
    EXPECT_EQ(later->LivesReferenceTime(), clock.UtcNow());
}
