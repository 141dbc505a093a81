/*
 * Checks the patience meter by itself, without a pet manager. A meter is a row of levels, each
 * with its own amount: draining empties the current one and moves to the next, and emptying the
 * last one raises the out-of-patience event. Refilling goes back the other way. A wish can put a
 * level of its own in front for a while, after which the normal state returns. The tests drive the
 * meter through ticks or direct calls and compare its state with the events it raised.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "level/pets/effects/PatienceEffects.h"
#include "level/rules/pets/PetPatience.h"

namespace {

using Voredude::Gameplay::Pets::PetPatience;
using Voredude::Gameplay::Pets::PetPatienceLevel;

// A meter of three levels of 10 s each, counting what it raises.
struct Meter {
    engine::Engine engine;
    PetPatienceLevel calm, restless, anxious, wish;
    // Owned by the engine's scene, so it is valid for as long as this struct is.
    PetPatience* patience = nullptr;
    int outOfPatience = 0, filled = 0, outOfCustom = 0;
    std::vector<int> levelChanges;
    std::vector<bool> drainingChanges;

    explicit Meter(float base = 10, Voredude::Utilities::MinMax decay = {-100, 100}) {
        patience =
            engine::GameObject::Create("Pet", engine.Scenes().ActiveScene())->AddComponent<PetPatience>();
        patience->Initialize(decay);
        patience->OnOutOfPatience().Connect([this] { ++outOfPatience; });
        patience->OnPatienceFilled().Connect([this] { ++filled; });
        patience->OnOutOfCustomPatience().Connect([this] { ++outOfCustom; });
        patience->OnPatienceLevelChanged().Connect([this](int i) { levelChanges.push_back(i); });
        patience->OnPatienceDrainingChanged().Connect([this](bool d) { drainingChanges.push_back(d); });
        patience->Setup(base, {&calm, &restless, &anxious});
        // Setting up the meter can raise events itself, and the handlers are already connected.
        // Those are dropped, so a test counts what it caused.
        levelChanges.clear();
        filled = 0;
    }
    void Run(float seconds, float step = 0.5f) {
        // Adding a half rounds to the nearest number of ticks, so a quotient slightly below a
        // whole number does not lose one: 10 s at 0.5 s gives 20 ticks.
        for (int i = 0, n = static_cast<int>(seconds / step + 0.5f); i < n; ++i) patience->Tick(step);
    }
};

TEST(PetPatience, DrainsLevelByLevelAndRunsOutOnce) {
    Meter meter;
    meter.patience->SetDraining(true);
    // Ten seconds empty the first level exactly, and the second starts with its full 10.
    meter.Run(10);
    EXPECT_EQ(meter.patience->CurrentPatienceLevelIndex(), 1);
    EXPECT_FLOAT_EQ(meter.patience->CurrentPatience(), 10);
    EXPECT_EQ(meter.patience->CurrentPatienceLevel(), &meter.restless);
    meter.Run(20);
    EXPECT_EQ(meter.outOfPatience, 1);
    EXPECT_TRUE(meter.patience->IsExhausted());
    meter.Run(5);
    EXPECT_EQ(meter.outOfPatience, 1);
    // Running out on the last level is not a level change, so 1 and 2 are the complete list.
    EXPECT_EQ(meter.levelChanges, (std::vector<int>{1, 2}));
}

TEST(PetPatience, DrainAndRefillTable) {
    struct Case {
        std::string name;
        int level;
        float current;
        float drain;
        int expectedLevel;
        float expectedCurrent;
        int expectedFilled;
    };
    // A negative drain is a refill. Draining 2 from 0.5 lands on a full 10 in the next level, not
    // on 8.5. The filled event is raised when the first level is topped up, but not when it was
    // full already.
    const std::vector<Case> cases{
        {"overshoot is not carried into the next level", 0, 0.5f, 2, 1, 10, 0},
        {"a drain of zero changes nothing", 1, 4, 0, 1, 4, 0},
        {"an exhausted meter stays exhausted", 2, 0, 1, 2, 0, 0},
        {"a full level does not overfill", 0, 10, -3, 0, 10, 0},
        {"a refill at an upper level goes on from 1.0", 1, 9, -2, 0, 1, 0},
        {"a refill at the first level restores all levels", 0, 9, -2, 0, 10, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Meter meter;
        meter.patience->SetCurrentPatienceLevel(c.level, true);
        meter.patience->SetCustomCurrentPatience(c.current);
        // Putting the meter into its starting state may count as a fill, so the counter starts
        // again just before the call under test.
        meter.filled = 0;
        meter.patience->DrainPatience(c.drain);
        EXPECT_EQ(meter.patience->CurrentPatienceLevelIndex(), c.expectedLevel);
        EXPECT_FLOAT_EQ(meter.patience->CurrentPatience(), c.expectedCurrent);
        EXPECT_EQ(meter.filled, c.expectedFilled);
        EXPECT_EQ(meter.outOfPatience, 0);
    }
}

TEST(PetPatience, SwitchesReportTheEffectiveDrainingFlag) {
    Meter meter;
    meter.patience->SetDrainingPaused(true);  // not draining: reported as false
    meter.patience->SetDraining(true);
    meter.patience->SetDraining(true);
    meter.patience->SetDrainingPaused(false);
    // The flag reported is draining and not paused. Pausing gives false, switching on while paused
    // gives false again, the repeated call reports nothing, and lifting the pause gives true.
    EXPECT_EQ(meter.drainingChanges, (std::vector<bool>{false, false, true}));
    meter.patience->SetCurrentPatienceLevel(1, true);
    // Full refers to the whole meter, so on the second level the answer is no.
    EXPECT_FALSE(meter.patience->IsPatienceFull());
    meter.patience->RestoreAllLevels();
    EXPECT_TRUE(meter.patience->IsPatienceFull());
}

TEST(PetPatience, RestoresAndRefusesLevelsOutsideTheList) {
    Meter meter;
    meter.patience->SetCurrentPatienceLevel(1, false);
    meter.patience->Restore(5);
    EXPECT_EQ(meter.patience->CurrentPatienceLevelIndex(), 0);
    EXPECT_FLOAT_EQ(meter.patience->Ratio(), 1);
    EXPECT_EQ(meter.filled, 1);
    try {
        // Valid indexes are 0 to 2, so 3 is the first one refused; the message gives the index and
        // the number of levels.
        meter.patience->SetCurrentPatienceLevel(3, true);
        FAIL() << "no error";
    } catch (const std::out_of_range& error) {
        EXPECT_STREQ(error.what(), "Out of range patience level '3'/3 set");
    }
    // Emptying everything in one go raises the event once, not once per level.
    meter.patience->DrainAllPatience();
    EXPECT_EQ(meter.outOfPatience, 1);
    EXPECT_TRUE(meter.patience->IsExhausted());
}

TEST(PetPatience, AMissedWishRunsAtRateOneAndBringsTheNormalLevelBack) {
    // With 0 as the lowest decay rate, frozen patience can stand still but not run backwards.
    Meter meter(10, {0, 100});
    // Frozen patience does not stop a wish's timer.
    meter.patience->PatienceDecay().AddBonus(
        -Voredude::Gameplay::StatusEffects::PatienceDrainingFrozen::DecayBonus);
    // Level 1 with 2 left is the state that has to come back once the wish is over.
    meter.patience->SetCurrentPatienceLevel(1, true);
    meter.patience->SetCustomCurrentPatience(2);
    meter.patience->SetCustomPatienceLevel(&meter.wish);
    // Nobody called SetDraining: a wish runs down without it.
    EXPECT_TRUE(meter.patience->ShouldDrain());
    EXPECT_EQ(meter.patience->CurrentPatienceLevel(), &meter.wish);
    EXPECT_EQ(meter.patience->CurrentPatienceLevelIndex(), 0);

    meter.patience->SetCurrentPatienceLevel(2, true);  // ignored during a wish
    meter.Run(4);
    // Four of the wish's ten seconds are gone, and the refill makes it last a full 10 s again.
    meter.patience->RestoreCurrentLevel();  // refills the wish meter
    EXPECT_FLOAT_EQ(meter.patience->CurrentPatience(), 10);
    meter.Run(10);
    EXPECT_EQ(meter.outOfCustom, 1);
    EXPECT_FALSE(meter.patience->IsOverriding());
    // The level comes back as 1 and not as the 2 asked for during the wish. A missed wish raises
    // its own event and does not count as running out of patience.
    EXPECT_EQ(meter.patience->CurrentPatienceLevelIndex(), 1);
    EXPECT_FLOAT_EQ(meter.patience->CurrentPatience(), 2);
    EXPECT_EQ(meter.patience->CurrentPatienceLevel(), &meter.restless);
    EXPECT_EQ(meter.outOfPatience, 0);
}

}  // namespace
