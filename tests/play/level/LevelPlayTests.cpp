// The endings of a level that nobody serves, played headless in the first pet shop's scene.
#include <functional>
#include <string>
#include <vector>

#include "tests/play/level/LevelPlayFixture.h"

namespace {

using namespace levelplay;

// A level of the first shop's kind: two Beagles wanting a shower, two clients to serve, and a
// clock of the given seconds.
std::string Record(int seconds) {
    return R"({"PatienceEnabled": false, "ClientSpawning": {"ClientDataList": [
        {"SpawnTime": 0, "WillShop": false, "PetBreed": "Beagle", "PetServices": ["shower"]},
        {"SpawnTime": 2, "WillShop": false, "PetBreed": "Beagle", "PetServices": ["shower"]}],
        "BurstSpawnInterval": 2.0, "TimeBetweenLoops": 11},
        "Goal": {"Type": "ServeClients", "Amount": 2}, "DefeatConditions": [],
        "LevelEnd": {"Type": "Time", "Amount": )" +
           std::to_string(seconds) + "}}";
}

// The endings a level reaches while its clients wait unserved: the clock runs out, or the player
// gives up. A tap where nothing stands counts as the one missed touch.
TEST_F(LevelPlay, LevelsEndByTheClockAndByGivingUp) {
    struct Case {
        const char* what;
        std::string record;
        std::function<void()> during;
        std::string outcome;
    };
    const std::vector<Case> cases = {
        {"time runs out", Record(20), nullptr, "missed"},
        {"given up", Record(600), [this] { bus_.DispatchEvent(LevelGiveUpEvent()); }, "given up"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        outcomes_.clear();
        ASSERT_TRUE(Begin(c.record));
        engine_.RunFrames(5);
        TapAt({5, 5});  // the bottom corner of the screen: nothing to tap there
        if (c.during) c.during();
        ASSERT_TRUE(RunUntilOutcome(300));
        ASSERT_EQ(outcomes_.size(), 1u);
        EXPECT_EQ(outcomes_[0].what, c.outcome);
        EXPECT_EQ(outcomes_[0].stats, (PlayerGameplayStats{0, 0, 0, 1, 0, 0, 0, 0}));
        engine_.RunUntil([&] { return level_->System()->Phase() == GameplaySystem::LevelPhase::Idle; }, 300);
    }
}

}  // namespace
