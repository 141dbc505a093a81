// The test player's wall clock: where a run's clock starts (a first moment, or the reading the
// last run in the data folder kept) and that it follows the game's time; and the play-test runs
// keep it, unless a test brought a clock of its own.
#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <string>

#include "engine/core/Clock.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "play/qa/AutoPlayHarness.h"
#include "qa/AutoPlayClock.h"

namespace {

using Voredude::QA::AutoPlayClock;

const engine::DateTime kMoment(2027, 5, 6, 7, 8, 9, 0, engine::DateTimeKind::Utc);

TEST(AutoPlayClock, StartsAtItsFirstMomentOrTheKeptReadingAndFollowsTheGame) {
    const auto kept = engine::DateTime(2026, 4, 1, 12, 0, 0, 0, engine::DateTimeKind::Utc);
    struct Case {
        const char* what;
        std::optional<std::string> file;  // the folder's kept reading, if any
        bool givenMoment;                 // built with kMoment as its first moment
        engine::DateTime start;
        const char* logged;  // an error the clock must say, if any
    };
    const Case cases[] = {
        {"a first run", std::nullopt, false, AutoPlayClock::FirstMoment(), nullptr},
        {"a first run from a given moment", std::nullopt, true, kMoment, nullptr},
        {"a later run", std::to_string(kept.Ticks()) + "\n", false, kept, nullptr},
        {"a later run, a moment given", std::to_string(kept.Ticks()) + "\n", true, kept, nullptr},
        {"a reading that is no time", std::string("soon\n"), true, kMoment, "holds no time"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto folder = boot_test::NewDataFolder();
        if (c.file) std::ofstream(folder / AutoPlayClock::FileName) << *c.file;
        engine::LogCapture log;
        engine::EngineConfig config;
        config.fixedDeltaTime = 0.5f;
        engine::Engine engine(config);
        const AutoPlayClock clock = c.givenMoment ? AutoPlayClock(folder, kMoment) : AutoPlayClock(folder);
        EXPECT_EQ(clock.UtcNow().Ticks(), c.start.Ticks());
        EXPECT_EQ(c.logged != nullptr,
                  log.Contains(engine::LogLevel::Error, c.logged ? c.logged : "[AutoPlayer]"));
        // Ten frames of half a second: five seconds later, whatever the machine's clock did.
        engine.RunFrames(10);
        EXPECT_EQ(clock.UtcNow().Ticks() - c.start.Ticks(), 5 * engine::TimeSpan::TicksPerSecond);
    }
}

// A kept reading is where the next run in the folder goes on.
TEST(AutoPlayClock, TheNextRunGoesOnFromTheReadingKept) {
    const auto folder = boot_test::NewDataFolder();
    int64_t stopped = 0;
    {
        engine::Engine engine;
        AutoPlayClock clock(folder, kMoment);
        engine.RunFrames(120);
        clock.Keep(true);
        stopped = clock.UtcNow().Ticks();
        EXPECT_GT(stopped, kMoment.Ticks());
    }
    engine::Engine engine;
    EXPECT_EQ(AutoPlayClock(folder).UtcNow().Ticks(), stopped);
}

// A play-test run is on the test player's clock from its boot on; a clock the test installed
// before the run started stays the one in use.
TEST(AutoPlayRunClock, TheRunKeepsThePlayersClockUnlessTheTestBroughtOne) {
    {
        autoplay_test::AutoPlayRun run;
        run.Start(Voredude::QA::AutoPlayMode::Idle);
        ASSERT_NE(run.PlayersClock(), nullptr);
        EXPECT_EQ(&engine::Clock::Current(), run.PlayersClock());
        const auto before = engine::Clock::Current().UtcNow();
        run.RunFrames(600);
        // Ten seconds of game time (frames of a 60th), however long the frames took.
        const double seconds = (engine::Clock::Current().UtcNow() - before).TotalSeconds();
        EXPECT_NEAR(seconds, 10.0, 0.001);
    }
    EXPECT_EQ(&engine::Clock::Current(), &engine::Clock::System());
    engine::FakeClock own;
    own.SetUtcNow(kMoment);
    engine::ScopedClockOverride installed(own);
    autoplay_test::AutoPlayRun run;
    run.Start(Voredude::QA::AutoPlayMode::Idle);
    EXPECT_EQ(run.PlayersClock(), nullptr);
    EXPECT_EQ(&engine::Clock::Current(), &own);
}

}  // namespace
