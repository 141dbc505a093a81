// The map's ad gift after a welcome back: its 24-hour timer across a restart, the stop that is
// announced once, and the gift announced as pending until it is opened.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "core/clocks/IRealWorldClocks.h"
#include "economy/adgift/IdleScreenAdPlacementGift.h"
#include "economy/rewards/Gift.h"
#include "economy/rewards/GiftEarnedEvent.h"
#include "economy/rewards/RewardSaveData.h"
#include "game/economy/EconomyTestSupport.h"

using namespace economy_test;
using Voredude::Idle::IdleScreenAdPlacementGift;

namespace {

// Timers kept in memory, as the clock service keeps them in its table.
class MemoryClocks final : public ZizivodiVuruv::Clock::IRealWorldClocks {
public:
    // Both ends come from the engine's current clock, so advancing the world's fake clock ages
    // these timers. Setting an id that already exists replaces its entry, which restarts that
    // timer.
    ZizivodiVuruv::Clock::ClockInfo SetClock(const std::string& id, double seconds) override {
        auto now = engine::Clock::Current().UtcNow();
        ZizivodiVuruv::Clock::ClockInfo clock(id, now, now + engine::TimeSpan::FromSeconds(seconds));
        clocks.insert_or_assign(id, clock);
        return clock;
    }
    std::optional<ZizivodiVuruv::Clock::ClockInfo> GetClock(const std::string& id) override {
        auto it = clocks.find(id);
        if (it == clocks.end()) return std::nullopt;
        return it->second;
    }
    void RemoveClock(const std::string& id) override { clocks.erase(id); }
    std::map<std::string, ZizivodiVuruv::Clock::ClockInfo> clocks;
};

}  // namespace

TEST(IdleAdGift, TheTimerRunsTwentyFourHoursAcrossARestart) {
    struct Case {
        double hoursAgo;
        bool active;
    };
    // One hour on either side of the 24-hour limit. Each case builds its own world and timer
    // store, so no time or timer carries over from the case before.
    for (const auto& c : {Case{23, true}, Case{25, false}}) {
        EconomyWorld world;
        MemoryClocks clocks;
        {
            // This first gift object dies with the block. Only the entry in the timer store
            // outlives it, so the second object must find the running timer there, as after a
            // restart.
            IdleScreenAdPlacementGift gift(IdleScreenAdPlacementGift::ShippedAdGift(), &clocks);
            EXPECT_FALSE(gift.IsAdPlacementActive());  // never started
            gift.InitializeAdGiftClock();
            EXPECT_TRUE(gift.IsAdPlacementActive());
        }
        world.clock.Advance(engine::TimeSpan::FromHours(c.hoursAgo));
        IdleScreenAdPlacementGift restarted(IdleScreenAdPlacementGift::ShippedAdGift(), &clocks);
        EXPECT_EQ(restarted.IsAdPlacementActive(), c.active) << c.hoursAgo;
    }
}

TEST(IdleAdGift, StoppingAnnouncesOnceAndTheGiftStaysPendingUntilOpened) {
    EconomyWorld world;
    MemoryClocks clocks;
    IdleScreenAdPlacementGift gift(IdleScreenAdPlacementGift::ShippedAdGift(), &clocks);
    ASSERT_NE(gift.AdGift(), nullptr);
    int stopped = 0;
    // Declared after the counter, so the connection is cut before the counter it refers to goes
    // away.
    engine::ScopedConnection heard = gift.OnAdClockStopped().Connect([&] { ++stopped; });
    gift.InitializeAdGiftClock();
    gift.Tick();
    EXPECT_EQ(stopped, 0);
    gift.StopAdGiftClock();
    EXPECT_EQ(stopped, 1);
    // The explicit stop has already been announced; the tick that follows must not count it again.
    gift.Tick();
    EXPECT_EQ(stopped, 1);
    EXPECT_FALSE(gift.IsAdPlacementActive());

    struct Listener {
        std::shared_ptr<Voredude::Idle::Rewards::GiftEarnedEvent> last;
        // Share() keeps the event alive beyond the callback, so the test can open the gift later.
        void Heard(Voredude::Idle::Rewards::GiftEarnedEvent* e) { last = e->Share(); }
    } listener;
    // The listener is removed right after the gift is given, with no frame run in between, so the
    // event has to arrive during that call. Removal is also needed because the listener is a local
    // object and the bus would otherwise keep a pointer to it.
    world.bus.AddEventListener<Voredude::Idle::Rewards::GiftEarnedEvent>(&listener, &Listener::Heard);
    gift.SetupAdPlacementGift();
    gift.GiveAdPlacementGift();
    world.bus.RemoveEventListener<Voredude::Idle::Rewards::GiftEarnedEvent>(&listener, &Listener::Heard);
    auto* pending = world.save.Get<Voredude::SaveService::RewardSaveData>();
    // Giving the gift only marks it as pending in the save under its key. The mark is cleared by
    // GiveGift on the event, which is the moment of opening.
    EXPECT_TRUE(pending->HasPendingReward(gift.AdGift()->Key()));
    ASSERT_NE(listener.last, nullptr);
    listener.last->GiveGift();
    EXPECT_FALSE(pending->HasPendingReward(gift.AdGift()->Key()));
}

TEST(IdleAdGift, ATimerThatRunsOutIsAnnouncedOnceByTheTick) {
    EconomyWorld world;
    MemoryClocks clocks;
    IdleScreenAdPlacementGift gift(IdleScreenAdPlacementGift::ShippedAdGift(), &clocks);
    int stopped = 0;
    engine::ScopedConnection heard = gift.OnAdClockStopped().Connect([&] { ++stopped; });
    gift.InitializeAdGiftClock();
    // One second past the full day, so the timer has clearly run out and the result does not hang
    // on the exact boundary.
    world.clock.Advance(engine::TimeSpan::FromHours(24) + engine::TimeSpan::FromSeconds(1));
    gift.Tick();
    // The second tick sees the same expired timer and must stay silent.
    gift.Tick();
    EXPECT_EQ(stopped, 1);
}
