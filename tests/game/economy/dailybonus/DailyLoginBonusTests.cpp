// The daily login bonus with a fake clock (local time = UTC plus a fixed offset, so the
// machine's zone plays no part) and, for a daylight-saving change, a clock that converts with
// the rules of a fixed TZ: day starts at the reset hour, the streak window, doubled claims,
// the calendar's bounds, and the table DailyLoginDao.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "economy/dailybonus/DailyLoginBonusData.h"
#include "economy/dailybonus/DailyLoginBonusManager.h"
#include "economy/dailybonus/DailyLoginSaveData.h"
#include "economy/rewards/RewardKinds.h"
#include "engine/core/Log.h"
#include "game/economy/EconomyTestSupport.h"

using namespace economy_test;
using engine::DateTime;
using engine::DateTimeKind;
using engine::TimeSpan;
using Voredude::Idle::DailyLoginBonus::DailyLoginBonusData;
using Voredude::Idle::DailyLoginBonus::DailyLoginBonusManager;
using Voredude::Idle::DailyLoginBonus::DailyLoginExtensions;
using Voredude::Idle::DailyLoginBonus::DailyLoginReward;
using Voredude::Idle::DailyLoginBonus::DailyLoginSaveData;
using Voredude::Idle::DailyLoginBonus::DailyLoginSaveDataSerializer;
using Voredude::Idle::DailyLoginBonus::Serialization::DailyLoginDao;
using Voredude::Idle::Rewards::CurrencyReward;
using Voredude::Idle::Rewards::IReward;

namespace {

// The year is fixed at 2024, so a test names only month, day, hour and minute. The Local kind
// marks a wall-clock time, whereas the save rows further down hold UTC.
DateTime Local(int month, int day, int hour, int minute = 0) {
    return DateTime(2024, month, day, hour, minute, 0, 0, DateTimeKind::Local);
}

// Day i pays 10 x (i + 1) coins.
std::shared_ptr<DailyLoginBonusData> Calendar(int days = 10, int window = 14, int resetHour = 4,
                                              int highest = 10) {
    std::vector<DailyLoginReward> entries;
    for (int i = 0; i < days; ++i) {
        auto coins = std::make_shared<CurrencyReward>(Voredude::Currencies::CurrencyProvider::Find("coins"));
        coins->SetAmount(10 * (i + 1));
        entries.emplace_back(std::vector<std::shared_ptr<IReward>>{coins}, "coins",
                             "Day" + std::to_string(i + 1));
    }
    // The highest bonus day is passed apart from the number of entries, so a test can make a
    // streak that is longer than its calendar.
    return std::make_shared<DailyLoginBonusData>(std::move(entries), window, resetHour, highest);
}

// One player's economy with a calendar and a manager. The save and the coins live in economy and
// outlast the manager, so a second SetUp acts like a restart of the game. SetUp must run before
// Open or Claim, since both use the manager at once.
struct BonusWorld {
    explicit BonusWorld(std::shared_ptr<DailyLoginBonusData> data = Calendar()) : calendar(std::move(data)) {}
    DailyLoginSaveData* Save() { return economy.save.Get<DailyLoginSaveData>(); }
    // The map's set-up at that local time.
    void SetUp(DateTime local) {
        // The clock moves first, so code that asks for the current time sees the same moment as
        // the one passed in.
        economy.clock.SetUtcNow(local);
        manager = std::make_unique<DailyLoginBonusManager>();
        ASSERT_TRUE(manager->Setup(Save(), local, calendar));
    }
    bool Open(DateTime local) {
        economy.clock.SetUtcNow(local);
        return !manager->HasClaimedDailyBonus(local);
    }
    // The coins a claim at that time gave (0 when refused).
    int Claim(DateTime local, bool doubled = false) {
        economy.clock.SetUtcNow(local);
        // The result is the difference in coins, so what earlier claims paid does not disturb it.
        int before = economy.Coins();
        std::vector<IReward*> listed;
        manager->ClaimDailyBonus(local, listed, doubled);
        return economy.Coins() - before;
    }

    // Members are destroyed in reverse order, so the manager goes before the calendar and the save
    // it was given.
    EconomyWorld economy;
    std::shared_ptr<DailyLoginBonusData> calendar;
    std::unique_ptr<DailyLoginBonusManager> manager;
};

}  // namespace

TEST(DailyLoginBonus, TheNextDayStartsAtTheResetHour) {
    struct Case {
        DateTime local;
        int hour;
        DateTime next;
    };
    // The next start is strictly later than the given time: at exactly 04:00 on 1 May it is 04:00
    // on 2 May, while one minute earlier it is still 04:00 on 1 May. Hour 24 gives the same
    // midnight as hour 0.
    const std::vector<Case> cases = {
        {Local(5, 1, 10), 4, Local(5, 2, 4)}, {Local(5, 1, 2), 4, Local(5, 1, 4)},
        {Local(5, 1, 4), 4, Local(5, 2, 4)},  {Local(5, 1, 3, 59), 4, Local(5, 1, 4)},
        {Local(5, 1, 23), 0, Local(5, 2, 0)}, {Local(5, 1, 23), 24, Local(5, 2, 0)},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(DailyLoginExtensions::FindNextLocalResetTime(c.local, c.hour), c.next)
            << c.local.ToString() << " h" << c.hour;
    }
    // Before the reset hour the running day began on the previous date, here across a month's end.
    EXPECT_EQ(DailyLoginExtensions::FindPreviousLocalResetTime(Local(5, 1, 2), 4), Local(4, 30, 4));
}

TEST(DailyLoginBonus, AFirstLaunchOpensDayOneAtTheNextDayStartAndEachClaimTheFollowingOne) {
    BonusWorld world;
    world.SetUp(Local(5, 1, 10));
    EXPECT_FALSE(world.Open(Local(5, 1, 23)));
    EXPECT_EQ(world.Claim(Local(5, 1, 23)), 0);  // refused, logged
    EXPECT_FALSE(world.Open(Local(5, 2, 3, 59)));
    EXPECT_TRUE(world.Open(Local(5, 2, 4)));
    // Claiming late in the day does not push the next one back: after 23:00 on 2 May the next day
    // still opens at 04:00 on 3 May, five hours later.
    EXPECT_EQ(world.Claim(Local(5, 2, 23)), 10);  // day 1
    EXPECT_FALSE(world.Open(Local(5, 3, 3, 59)));
    EXPECT_TRUE(world.Open(Local(5, 3, 4)));
    // Three days skipped lose nothing: the next claim is day 2.
    EXPECT_EQ(world.Claim(Local(5, 6, 12)), 20);
    EXPECT_EQ(world.manager->CurrentDayBonus(), 2);
    // A restart on the same day finds it claimed.
    world.SetUp(Local(5, 6, 18));
    EXPECT_FALSE(world.Open(Local(5, 6, 18)));
    // 30 coins are day 3's pay, so the count of 2 came through the restart by way of the save.
    EXPECT_EQ(world.Claim(Local(5, 7, 5)), 30);
}

// The claims share one manager, so each must move both the day count and the next opening time in
// memory; state refreshed only by a set-up would refuse the second claim or pay 10 again.
TEST(DailyLoginBonus, ASecondClaimInOneSessionGivesTheNextDay) {
    BonusWorld world;
    world.SetUp(Local(5, 1, 10));
    EXPECT_EQ(world.Claim(Local(5, 2, 5)), 10);
    EXPECT_EQ(world.Claim(Local(5, 3, 5)), 20);  // no set-up in between
    EXPECT_EQ(world.Claim(Local(5, 4, 5)), 30);
}

TEST(DailyLoginBonus, ADoubledClaimGivesAndListsEveryRewardTwice) {
    BonusWorld world;
    world.SetUp(Local(5, 1, 10));
    // The test claims on the manager directly, because the Claim helper drops the list of rewards
    // that is checked here.
    world.economy.clock.SetUtcNow(Local(5, 2, 5));
    std::vector<IReward*> listed;
    int claimed = 0;
    engine::ScopedConnection heard =
        world.manager->OnBonusClaimed().Connect([&](DailyLoginReward& r, int days) {
            ++claimed;
            EXPECT_EQ(r.Name(), "Day1");
            // The set-up was at 10:00 on 1 May and the window is 14 days, so at 05:00 on 2 May 13
            // days and 5 hours are left, which counts as 13 whole days.
            EXPECT_EQ(days, 13);
            EXPECT_EQ(world.manager->CurrentDayBonus(), 0);  // the count before the claim
        });
    world.manager->ClaimDailyBonus(Local(5, 2, 5), listed, true);
    // Day 1 holds one reward of 10 coins. Doubling lists and gives it twice, for 20 coins, yet the
    // event is raised once.
    EXPECT_EQ(listed.size(), 2u);
    EXPECT_EQ(world.economy.Coins(), 20);
    EXPECT_EQ(claimed, 1);
}

TEST(DailyLoginBonus, TheWindowEndsTheStreakAndTheNextSetUpStartsAgainAtDayOne) {
    BonusWorld world;
    world.SetUp(Local(5, 1, 10));
    EXPECT_EQ(world.manager->RemainingDaysToReset(Local(5, 1, 11)), 13);  // one hour in
    // Ten claims from 2 to 11 May use up all ten days of the calendar, so later days stay closed
    // although the window still runs.
    for (int day = 2; day <= 11; ++day) EXPECT_GT(world.Claim(Local(5, day, 12)), 0) << day;
    EXPECT_TRUE(world.manager->HasClaimedAllDailyBonuses());
    EXPECT_FALSE(world.Open(Local(5, 12, 12)));
    EXPECT_FALSE(world.Open(Local(5, 14, 12)));
    EXPECT_EQ(world.manager->RemainingDaysToReset(Local(5, 14, 12)), 0);   // its last day
    // Fourteen days from 10:00 on 1 May end at 10:00 on 15 May. At noon that day the window is two
    // hours over, and the count goes to -1 instead of staying at 0.
    EXPECT_EQ(world.manager->RemainingDaysToReset(Local(5, 15, 12)), -1);  // over
    world.SetUp(Local(5, 15, 12));
    EXPECT_EQ(world.manager->CurrentDayBonus(), 0);
    // A restarted streak is open at once, unlike a first launch, which waits for the next day
    // start.
    EXPECT_TRUE(world.Open(Local(5, 15, 12)));
    EXPECT_EQ(world.Claim(Local(5, 15, 12)), 10);
}

TEST(DailyLoginBonus, ACalendarShorterThanItsStreakGivesNothingPastItsEnd) {
    // Two entries but a highest day of 5: the streak is not complete after day 2, so the third
    // claim gets as far as looking for an entry that does not exist. The day count must then stay
    // at 2.
    BonusWorld world(Calendar(2, 14, 4, 5));
    world.SetUp(Local(5, 1, 10));
    EXPECT_EQ(world.Claim(Local(5, 2, 5)), 10);
    EXPECT_EQ(world.Claim(Local(5, 3, 5)), 20);
    EXPECT_EQ(world.Claim(Local(5, 4, 5)), 0);  // no day 3: logged, nothing given
    EXPECT_EQ(world.manager->CurrentDayBonus(), 2);
}

TEST(DailyLoginBonus, ADaylightSavingDayOpensExactlyOneClaim) {
    // Local time with the real rules of one zone; "now" still comes from the fake clock.
    class ZoneClock final : public engine::IClock {
    public:
        explicit ZoneClock(engine::FakeClock& now) : now_(now) {}
        DateTime UtcNow() const override { return now_.UtcNow(); }
        DateTime ToLocalTime(DateTime utc) const override { return engine::Clock::System().ToLocalTime(utc); }
        DateTime ToUniversalTime(DateTime local) const override {
            return engine::Clock::System().ToUniversalTime(local);
        }

    private:
        engine::FakeClock& now_;
    };
    const char* previous = std::getenv("TZ");
    // The value is copied because a later setenv may change or free the string getenv returned. An
    // unset TZ is kept apart from an empty one, so the end can restore either.
    std::optional<std::string> saved = previous ? std::optional<std::string>(previous) : std::nullopt;
    setenv("TZ", "Europe/Berlin", 1);
    tzset();
    {
        BonusWorld world;
        ZoneClock zone(world.economy.clock);
        // Declared after world, so the override is undone before the fake clock it reads from is
        // destroyed. The enclosing block ends all of this before TZ is put back.
        engine::ScopedClockOverride useZone(zone);
        // Sets the fake clock to the UTC moment of a Berlin wall-clock time and returns the local
        // time. Used as an argument, it moves the clock before the manager's method runs.
        auto at = [&](int month, int day, int hour) {
            DateTime local = Local(month, day, hour);
            world.economy.clock.SetUtcNow(zone.ToUniversalTime(local));
            return local;
        };
        // Spring: the night of 30 to 31 March has 23 hours.
        world.manager = std::make_unique<DailyLoginBonusManager>();
        ASSERT_TRUE(world.manager->Setup(world.Save(), at(3, 29, 10), world.calendar));
        std::vector<IReward*> listed;
        world.manager->ClaimDailyBonus(at(3, 30, 10), listed, false);
        EXPECT_EQ(world.manager->CurrentDayBonus(), 1);
        // The day of 30 March starts at 03:00 UTC and the next at 02:00 UTC. Adding a flat 24
        // hours would open the claim at 05:00 local time, an hour late.
        EXPECT_TRUE(world.manager->HasClaimedDailyBonus(at(3, 31, 3)));
        EXPECT_FALSE(world.manager->HasClaimedDailyBonus(at(3, 31, 4)));
        world.manager->ClaimDailyBonus(at(3, 31, 4), listed, false);
        EXPECT_EQ(world.manager->CurrentDayBonus(), 2);
        // Autumn: the night of 26 to 27 October has 25 hours.
        world.manager->ClaimDailyBonus(at(10, 26, 10), listed, false);
        EXPECT_EQ(world.manager->CurrentDayBonus(), 3);
        // Here a flat 24 hours would be an hour early: 04:00 on 26 October is 02:00 UTC, and 02:00
        // UTC a day later is 03:00 local time.
        EXPECT_TRUE(world.manager->HasClaimedDailyBonus(at(10, 27, 3)));
        EXPECT_FALSE(world.manager->HasClaimedDailyBonus(at(10, 27, 4)));
    }
    if (saved)
        setenv("TZ", saved->c_str(), 1);
    else
        unsetenv("TZ");
    tzset();
}

TEST(DailyLoginSave, TheRowRoundTripsAndOfSeveralRowsTheFirstIsUsed) {
    DailyLoginSaveDataSerializer serializer;
    auto empty = serializer.Deserialize({});
    EXPECT_TRUE(empty->IsFirstTimeSetup());
    const DateTime begin(2024, 5, 1, 10, 0, 0, 0, DateTimeKind::Utc),
        last(2024, 5, 2, 4, 0, 0, 0, DateTimeKind::Utc), next(2024, 5, 3, 4, 0, 0, 0, DateTimeKind::Utc);
    // The second row differs in every column, so a value taken from it would show in the checks
    // below.
    auto module = serializer.Deserialize({{3, begin, last, next}, {9, next, next, next}});
    EXPECT_EQ(module->CurrentLoginBonusDay(), 3);
    EXPECT_EQ(module->StreakBeginUtc(), begin);
    EXPECT_EQ(module->NextRewardUtc(), next);
    std::vector<DailyLoginDao> rows;
    serializer.Serialize(*module, rows);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].CurrentBonusDay, 3);
    EXPECT_EQ(rows[0].LastResetUtc, last);
}
