// Lives on a fake UTC clock, through the real save module and the event bus.
#include <gtest/gtest.h>

#include "IdleTestSupport.h"
#include "economy/currencies/CurrencyProvider.h"
#include "engine/core/Log.h"
#include "idle/events/IdleEvents.h"
#include "idle/lives/LivesManager.h"
#include "level/rules/events/LevelEvents.h"

namespace {

using Voredude::Idle::Lives::LivesData;
using Voredude::Idle::Lives::LivesManager;

// The expected numbers below follow from these two: at most 5 lives, and one life every 30
// minutes.
constexpr int kMax = 5, kPeriod = 30;

// The harness is declared before the manager, so the save module and the bus exist when Setup runs
// and outlive the manager.
struct LivesFixture {
    idle_test::IdleHarness idle;
    LivesManager lives{std::make_shared<LivesData>(kMax, kPeriod, 10)};
    engine::DateTime now() { return idle.Clock().UtcNow(); }
    LivesFixture() { lives.Setup(idle.Idle()); }
    // The reference time is written last, so it stands whatever the change of lives did to it. A
    // negative referenceAgo puts it in the future, as after a clock set back.
    void Set(int count, engine::TimeSpan referenceAgo) {
        idle.Idle().SetLives(count);
        idle.Idle().SetLivesReferenceTime(now() - referenceAgo);
    }
    // The manager is not called directly; the loss reaches it through the bus, as its own listener
    // receives it.
    void Lose() {
        Voredude::Gameplay::Events::LevelDefeatEvent defeat(nullptr, nullptr, {});
        idle.Bus().DispatchEvent(defeat);
    }
};

engine::TimeSpan Minutes(double m) {
    return engine::TimeSpan::FromMinutes(m);
}

}  // namespace

TEST(Lives, RegenerationFollowsTheClockUpToTheMaximum) {
    struct Case {
        int lives;
        double minutesAgo;
        int expectedLives;
        double expectedReferenceAgo;
    };
    // Each life granted moves the reference on by one period. At 3 lives, 70 minutes give two and
    // leave 70 - 60 = 10; at 4 only one fits, leaving 70 - 30 = 40; at 0, 95 minutes give three
    // and leave 5.
    for (Case c : {Case{3, 70, 5, 10},       // two lives due, the rest of the period counts on
                   Case{4, 70, 5, 40},       // capped at the maximum: one life, one period on
                   Case{3, 29, 3, 29},       // not due yet
                   Case{0, 95, 3, 5},        // three due from nothing
                   Case{2, -10, 2, -10}}) {  // a clock set back gives nothing
        SCOPED_TRACE(c.lives);
        SCOPED_TRACE(c.minutesAgo);
        LivesFixture f;
        f.Set(c.lives, Minutes(c.minutesAgo));
        f.lives.Tick(f.now());
        EXPECT_EQ(f.idle.Idle().Lives(), c.expectedLives);
        EXPECT_EQ(f.now() - f.idle.Idle().LivesReferenceTime(), Minutes(c.expectedReferenceAgo));
        // Same instant again. In the second case the 40 minutes left exceed a period, yet the
        // count stays at 5.
        f.lives.Tick(f.now());
        EXPECT_EQ(f.idle.Idle().Lives(), c.expectedLives) << "a second tick gives nothing more";
    }
}

TEST(Lives, ALostLevelCostsALifeAndTheClockStartsWhenTheFirstIsLost) {
    LivesFixture f;
    const auto before = f.idle.Idle().LivesReferenceTime();
    // These minutes pass at full lives and must not count. Without a new reference at the loss,
    // six whole periods would be due and the next tick would refill the life.
    f.idle.Clock().Advance(Minutes(200));
    f.Lose();
    EXPECT_EQ(f.idle.Idle().Lives(), 4);
    EXPECT_EQ(f.idle.Idle().LivesReferenceTime(), f.now()) << "the clock starts at the loss from full lives";
    EXPECT_NE(before, f.now());
    f.idle.Clock().Advance(Minutes(10));
    // A missed goal costs a life just as a defeat does, through a different event.
    Voredude::Gameplay::Events::GoalNotReachedEvent missed(nullptr, nullptr, {}, false);
    f.idle.Bus().DispatchEvent(missed);
    EXPECT_EQ(f.idle.Idle().Lives(), 3);
    EXPECT_EQ(f.now() - f.idle.Idle().LivesReferenceTime(), Minutes(10))
        << "below the maximum it keeps running";
    // 10 of 30 minutes have run, so 20 remain. Two lives are missing at 3 of 5, so a full period
    // follows: 20 + 30 = 50.
    EXPECT_EQ(f.lives.TimeTillNextLife(), Minutes(20));
    EXPECT_EQ(f.lives.TimeTillMaxLives(), Minutes(50));
}

TEST(Lives, AtZeroALossOnlyLogsAndInfiniteLivesCostNothing) {
    LivesFixture f;
    engine::LogCapture log;
    f.Set(0, Minutes(0));
    f.Lose();
    EXPECT_EQ(f.idle.Idle().Lives(), 0);
    EXPECT_TRUE(log.Contains("Couldn't remove life because it's already at 0"));
    // Starting from 2 keeps the floor at 0 out of it: the count can only stay put because infinite
    // lives are on.
    f.Set(2, Minutes(0));
    f.lives.SetInfiniteLivesActive(true);
    f.Lose();
    EXPECT_EQ(f.idle.Idle().Lives(), 2);
}

TEST(Lives, ABundleGivesWhatFitsAndLeavesTheClockAndIsNotSoldAtTheMaximum) {
    LivesFixture f;
    // There is room for 3 more lives. The 12 minutes already run are kept, whereas a loss from
    // full lives restarts the clock.
    f.Set(2, Minutes(12));
    f.idle.Bus().DispatchEvent<Voredude::Idle::Events::LivesBundleBought>();
    EXPECT_EQ(f.idle.Idle().Lives(), 5);
    EXPECT_EQ(f.now() - f.idle.Idle().LivesReferenceTime(), Minutes(12));

    // At the maximum the bundle would give nothing: it is refused and nothing is paid.
    auto* gems = Voredude::Currencies::CurrencyProvider::Find("gems");
    ASSERT_NE(gems, nullptr);
    f.idle.Wallet().Add(gems, 100, "Test");
    EXPECT_FALSE(f.lives.CanBuyLivesBundle());
    EXPECT_FALSE(f.lives.BuyLivesBundle(f.idle.Wallet()));
    EXPECT_EQ(f.idle.Wallet().GetAmount(gems), 100);
    // With room again, the purchase is paid from the 100 gems that the refusal left untouched.
    f.Set(1, Minutes(0));
    EXPECT_TRUE(f.lives.CanBuyLivesBundle());
    EXPECT_TRUE(f.lives.BuyLivesBundle(f.idle.Wallet()));
    EXPECT_EQ(f.idle.Idle().Lives(), kMax);
}

TEST(Lives, TheRewardedAdBringsTheNextLifeAtOnce) {
    LivesFixture f;
    // The 5 minutes already run are given up: the next life is then 30 minutes away, not 25.
    f.Set(0, Minutes(5));
    f.idle.Bus().DispatchEvent<Voredude::Idle::Events::LivesRewardedAdCompleted>();
    EXPECT_EQ(f.idle.Idle().Lives(), 1);
    EXPECT_EQ(f.idle.Idle().LivesReferenceTime(), f.now());
    EXPECT_EQ(f.lives.TimeTillNextLife(), Minutes(kPeriod)) << "the next one comes a full period later";
}

TEST(Lives, SavedLivesAboveTheMaximumAreClamped) {
    idle_test::IdleHarness idle;
    // The module itself accepts 9; the cap comes from Setup. That is why the plain harness is used
    // here, as LivesFixture would already have run Setup.
    idle.Idle().SetLives(9);
    engine::LogCapture log;
    LivesManager lives(std::make_shared<LivesData>(kMax, kPeriod));
    lives.Setup(idle.Idle());
    EXPECT_EQ(idle.Idle().Lives(), kMax);
    EXPECT_TRUE(log.Contains("Saved lives '9' are higher than max lives '5'. Clamping value"));
}
