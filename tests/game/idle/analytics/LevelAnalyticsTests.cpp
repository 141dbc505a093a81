// The level events as analytics hears them, registered with the real hub over a recording
// facade: the begin with the boosters chosen, the end with the level's numbers and the in-game
// boosters spent, what decided a lost level, and nothing for an end without a begin.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/GameServices.h"
#include "economy/boosters/Booster.h"
#include "economy/boosters/PreGameBooster.h"
#include "game/economy/EconomyTestSupport.h"
#include "idle/analytics/LevelAnalytics.h"
#include "level/rules/events/LevelEvents.h"
#include "level/rules/objectives/Goals.h"
#include "services/analytics/IAnalytics.h"
#include "services/analytics/hub/AnalyticsService.h"

namespace {

using namespace economy_test;
using ServiceLocator::GameServices;
using Voredude::Idle::Analytics::LevelAnalytics;
namespace Ev = Voredude::Gameplay::Events;

// Writes events as lines of text but keeps only those about levels, boosters used and the cause of
// a defeat, so the tests can compare complete lists without listing what the economy world sends
// besides.
class RecordingFacade final : public ZizivodiVuruv::IAnalytics {
public:
    void SetScreen(const std::string&) override {}
    void SetUserProperty(const std::string&, const std::string&) override {}
    void IncrementUserProperty(const std::string&, int) override {}
    void SendEvent(const std::string& name,
                   const std::vector<ZizivodiVuruv::AnalyticsParameter>& p) override {
        std::string line = name;
        // The conclusion_time parameter is left out of the line, so a comparison of whole lines
        // does not depend on its value.
        for (const auto& parameter : p)
            if (parameter.parameterKey != "conclusion_time") line += " " + parameter.ToString();
        // Searching backwards from position 0 can match only at the start, so the first test is a
        // prefix check. The second accepts booster_used anywhere in the name, which covers both
        // the PreGame_ and the inGame_ event.
        if (name.rfind("level_", 0) == 0 || name.find("booster_used") != std::string::npos ||
            name == "defeat_condition")
            events.push_back(line);
    }
    void LogAdImpression(double, const std::string&, const std::string&, const std::string&,
                         const std::string&) override {}
    std::string GenerateUniqueString() override { return "id"; }
    std::vector<std::string> events;
};

class LevelAnalyticsTest : public ::testing::Test {
protected:
    // The order matters: the facade is registered before the hub is made, the hub before the
    // analytics object, and only then is the analytics handed to the hub.
    LevelAnalyticsTest() {
        GameServices::RegisterService<ZizivodiVuruv::IAnalytics>(&facade);
        hub = std::make_unique<Voredude::Analytics::AnalyticsService>();
        GameServices::RegisterService<Voredude::Analytics::IAnalyticsService>(hub.get());
        analytics = std::make_unique<LevelAnalytics>();
        hub->RegisterEvent(*analytics);
    }
    ~LevelAnalyticsTest() override {
        // Undone in reverse: the analytics leaves the hub and is destroyed while the hub, the bus
        // and both services are still there. The members then go in reverse order of declaration,
        // the world last.
        hub->UnregisterEvent(*analytics);
        analytics.reset();
        GameServices::DeregisterService<Voredude::Analytics::IAnalyticsService>();
        GameServices::DeregisterService<ZizivodiVuruv::IAnalytics>();
    }
    // Announces a level's begin on the world's bus, with no boosters unless some are given. The
    // event is a temporary that lives until the dispatch returns.
    void Begin(int index, std::vector<Voredude::Boosters::PreGameBooster*> boosters = {}) {
        world.bus.DispatchEvent(
            Ev::LevelBeginEvent("pet_shop_001", nullptr, index, nullptr, std::move(boosters)));
    }
    static Voredude::Gameplay::PlayerGameplayStats Stats() {
        Voredude::Gameplay::PlayerGameplayStats stats;
        // The four coin fields add up to 100 + 10 + 5 + 1 = 116, the cash_earned in the expected
        // lines. The other numbers all differ, so a mix-up of two fields would show; the hearts
        // appear there as stars_earned.
        stats.BaseCoins = 100;
        stats.HeartBonusCoins = 10;
        stats.SmileBonusCoins = 5;
        stats.BoosterCoins = 1;
        stats.ServedClients = 7;
        stats.EarnedHearts = 2;
        stats.EarnedSmiles = 3;
        stats.MissedTouches = 4;
        return stats;
    }

    EconomyWorld world;
    RecordingFacade facade;
    // Held by pointer because members are built before the constructor's body runs, and the hub
    // may be made only after the facade has been registered there.
    std::unique_ptr<Voredude::Analytics::AnalyticsService> hub;
    std::unique_ptr<LevelAnalytics> analytics;
};

// The in-game boosters of the shipped list, each with its count, in the saved order.
const char* kNoBoostersUsed = "back_t_ingame_boosters=0 clean__ingame_boosters=0 pet_ha_ingame_boosters=0";

}  // namespace

TEST_F(LevelAnalyticsTest, ALevelWithoutBoostersReportsItsBeginAndItsEnd) {
    Begin(0);
    world.bus.DispatchEvent(Ev::LevelWonEvent(nullptr, Stats()));
    // The begin sends two lines and the end two more. The booster lines are sent even when no
    // booster was used, with nothing after booster=.
    const std::vector<std::string> expected = {
        "level_started level=0 world=pet_shop_001 used_preGame_booster=0",
        "PreGame_booster_used level=0 world=pet_shop_001 booster=",
        std::string("level_finished level=0 world=pet_shop_001 used_preGame_booster=0 ") + kNoBoostersUsed +
            " victory_condition=victory used_postDefeat_offer=0 cash_earned=116 clients_attended=7 "
            "stars_earned=2 "
            "smiles_earned=3 missed_touches=4",
        "inGame_booster_used level=0 world=pet_shop_001 booster=",
    };
    EXPECT_EQ(facade.events, expected);
    // An end with no level begun sends nothing.
    facade.events.clear();
    // The win above closed the level, so neither kind of end finds one to report.
    world.bus.DispatchEvent(Ev::LevelWonEvent(nullptr, Stats()));
    world.bus.DispatchEvent(Ev::LevelDefeatEvent(nullptr, nullptr, Stats()));
    EXPECT_TRUE(facade.events.empty());
}

TEST_F(LevelAnalyticsTest, BoostersChosenAndSpentAreCountedForTheirLevelOnly) {
    auto* speed = dynamic_cast<Voredude::Boosters::PreGameBooster*>(world.Booster("courier_speed"));
    // The cast gives null if the booster is missing or is not a pre-game one, and the pointer goes
    // into the begin event's list.
    ASSERT_NE(speed, nullptr);
    auto* clean = world.Booster("clean_station");
    // Stock to spend from, added before the level begins so that it lies outside the level's
    // count.
    clean->IncreaseAmount(5);
    Begin(3, {speed});
    // Two spends during the level give clean__ingame_boosters=2. The gain after them is not
    // subtracted, otherwise the count would be 1.
    clean->DecreaseAmount();
    clean->DecreaseAmount();
    clean->IncreaseAmount(1);  // a gain during the level is no use
    world.bus.DispatchEvent(Ev::SecondChanceAcceptedEvent());
    // The goal is built on the address of this data, so the data is declared first and outlives
    // it.
    Voredude::Gameplay::Goals::GoalData coinsGoal;
    coinsGoal.GoalType = "EarnCoins";
    Voredude::Gameplay::Goals::EarnCoins goal(&coinsGoal, 500);
    // A missed goal ends the level just as a defeat would: the finish says
    // victory_condition=defeat, and a further line names the goal that decided it.
    world.bus.DispatchEvent(Ev::GoalNotReachedEvent(&goal, nullptr, Stats(), false));
    // A defeat sends five lines, with defeat_condition between the finish and the in-game
    // boosters. In the booster lists each name is followed by a comma and a space, the last one
    // too.
    const std::vector<std::string> expected = {
        "level_started level=3 world=pet_shop_001 used_preGame_booster=1",
        "PreGame_booster_used level=3 world=pet_shop_001 booster=courier_speed, ",
        "level_finished level=3 world=pet_shop_001 used_preGame_booster=1 back_t_ingame_boosters=0 "
        "clean__ingame_boosters=2 pet_ha_ingame_boosters=0 victory_condition=defeat used_postDefeat_offer=1 "
        "cash_earned=116 clients_attended=7 stars_earned=2 smiles_earned=3 missed_touches=4",
        "defeat_condition level=3 world=pet_shop_001 condition=EarnCoins",
        "inGame_booster_used level=3 world=pet_shop_001 booster=clean_station, ",
    };
    EXPECT_EQ(facade.events, expected);

    // The next level starts from nothing: no booster, no second chance, spends counted afresh.
    facade.events.clear();
    Begin(4);
    // One spend in this level must be reported as 1; counts carried over from the level before
    // would make it 3.
    clean->DecreaseAmount();
    world.bus.DispatchEvent(Ev::LevelWonEvent(nullptr, Stats()));
    // A win has no defeat_condition line, so there are four, and index 2 is the finish after the
    // two lines of the begin. The assertion keeps the indexing below in range.
    ASSERT_EQ(facade.events.size(), 4u);
    EXPECT_NE(facade.events[2].find("clean__ingame_boosters=1"), std::string::npos) << facade.events[2];
    EXPECT_NE(facade.events[2].find("used_postDefeat_offer=0"), std::string::npos) << facade.events[2];
}

// A name is cut to its first six characters before the suffix is added: clean_station gives clean_
// and so clean__ingame_boosters. The stage booster would be cut to the same clean_, already taken
// by the one before it, so it keeps its full name. The third has only three characters and stays
// whole.
TEST(LevelAnalyticsNames, TwoBoostersWithTheSameShortNameKeepParametersOfTheirOwn) {
    EXPECT_EQ(LevelAnalytics::BoosterParameterNames({"clean_station", "clean_stage", "pet"}),
              (std::vector<std::string>{"clean__ingame_boosters", "clean_stage_ingame_boosters",
                                        "pet_ingame_boosters"}));
}
