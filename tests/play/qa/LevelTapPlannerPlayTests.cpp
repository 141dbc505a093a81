// The test player's planner keeps what it found out about a level's objects from look to look
// (their components, what holds each pet) and asks only what can change. Played through the
// shipped levels of the first shop, with taps through the real selector, it must answer at every
// frame exactly as a planner that finds everything afresh at each look.
#include <optional>
#include <string>

#include "qa/LevelTapPlanner.h"
#include "tests/play/level/LevelPlayFixture.h"

namespace {

using namespace levelplay;

class KeptLook : public LevelPlay, public ::testing::WithParamInterface<int> {};

TEST_P(KeptLook, AnswersAtEveryFrameAsAPlannerThatLooksAfresh) {
    ASSERT_FALSE(level_->BeginLevel(GetParam())->IsFailed());
    ASSERT_TRUE(engine_.RunUntil(
        [&] { return level_->System()->Phase() == GameplaySystem::LevelPhase::Running; }, 300));
    QA::LevelTapPlanner kept, fresh;
    int taps = 0, boosters = 0, frames = 0;
    const int limit = static_cast<int>(15 * 60 / kFrameSeconds);
    for (; frames < limit && outcomes_.empty(); ++frames) {
        kept.BeginLook();
        fresh.ForgetObjects();
        fresh.BeginLook();
        const auto booster = kept.WantedBooster(*level_);
        ASSERT_EQ(booster, fresh.WantedBooster(*level_)) << "frame " << frames;
        if (booster) ++boosters;
        const auto tap = kept.NextTap(*level_);
        const auto again = fresh.NextTap(*level_);
        kept.EndLook();
        fresh.EndLook();
        ASSERT_EQ(tap.has_value(), again.has_value()) << "frame " << frames << ": " << kept.LastReason();
        if (!tap) {
            // Now and then the planners look away for a few seconds, so that clients come and
            // go, pets change hands and objects are replaced between two looks.
            engine_.RunFrames(frames % 8 == 0 ? 40 : 1);
            continue;
        }
        ASSERT_EQ(kept.LastReason(), fresh.LastReason()) << "frame " << frames;
        ASSERT_EQ(tap->x, again->x) << kept.LastReason();
        ASSERT_EQ(tap->y, again->y) << kept.LastReason();
        ++taps;
        TapAt(*tap);
    }
    // The level was played to its end, by taps that served its clients.
    ASSERT_EQ(outcomes_.size(), 1u) << "no outcome after " << frames << " frames";
    EXPECT_GT(taps, 5);
    RecordProperty("taps", taps);
    RecordProperty("booster_frames", boosters);
}

// The first shop's second level (three breeds), its sixth (an iguana: the locker's gloves) and
// its last (thirteen clients with hamsters and iguanas).
INSTANTIATE_TEST_SUITE_P(ShopOneLevels, KeptLook, ::testing::Values(1, 5, 11));

}  // namespace
