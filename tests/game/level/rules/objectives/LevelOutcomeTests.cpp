// Levels run by the level controller with the real level player and objective manager: what
// the outcome events carry (the outcome, the player's counters, the coins by part).
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/level/controller/LevelControllerTestSupport.h"
#include "level/rules/events/ClientPetEvents.h"
#include "level/rules/objectives/DefeatConditions.h"
#include "level/rules/objectives/Goals.h"
#include "level/rules/objectives/LevelRules.h"
#include "level/rules/objectives/ObjectiveManager.h"
#include "level/rules/player/PlayerManager.h"

using namespace Voredude::Gameplay;
using namespace Voredude::Gameplay::Events;

namespace {

// One entry per outcome event received. `what` is "won", "missed" or "defeat:" followed by the
// condition's type name, and `giveUp` is filled in only for a missed goal, so it stays false for
// the other two.
struct Outcome {
    std::string what;
    PlayerGameplayStats stats;
    bool giveUp = false;
};

// The harness is declared first and so destroyed last: its level system holds raw pointers to
// `players` and `objectives`, and its bus holds listeners bound to this object.
struct RealRulesLevel {
    level_test::LevelHarness harness{level_test::LevelOptions{false, 2}};
    Playing::PlayerManager players;
    Goals::ObjectiveManager objectives;
    std::vector<Outcome> outcomes;

    // Player and objective managers are the real ones declared above; the other ten come from the
    // harness. The system keeps the addresses, so an instance must stay where it was built.
    RealRulesLevel() {
        LevelManagers m;
        m.AudioManager = &harness.audio;
        m.WorkstationManager = &harness.workstations;
        m.PetManager = &harness.pets;
        m.ServiceManager = &harness.services;
        m.WorkerManager = &harness.workers;
        m.ClientManager = &harness.clients;
        m.PlayerManager = &players;
        m.ObjectiveManager = &objectives;
        m.UIManager = &harness.ui;
        m.CameraManager = &harness.camera;
        m.BoosterManager = &harness.boosters;
        m.TutorialManager = &harness.tutorial;
        harness.system->SetManagers(m);
        harness.bus.AddEventListener<LevelWonEvent>(this, &RealRulesLevel::Won);
        harness.bus.AddEventListener<LevelDefeatEvent>(this, &RealRulesLevel::Defeat);
        harness.bus.AddEventListener<GoalNotReachedEvent>(this, &RealRulesLevel::NotReached);
    }
    // Removal runs in the destructor body, before any member is destroyed, so the bus still
    // exists. Each call must name the same event, object and method as its registration.
    ~RealRulesLevel() {
        harness.bus.RemoveEventListener<LevelWonEvent>(this, &RealRulesLevel::Won);
        harness.bus.RemoveEventListener<LevelDefeatEvent>(this, &RealRulesLevel::Defeat);
        harness.bus.RemoveEventListener<GoalNotReachedEvent>(this, &RealRulesLevel::NotReached);
    }
    void Won(LevelWonEvent* e) { outcomes.push_back({"won", e->Stats()}); }
    // A defeat without a condition is recorded as "defeat:?", which fails the comparison in the
    // test instead of dereferencing null.
    void Defeat(LevelDefeatEvent* e) {
        outcomes.push_back(
            {"defeat:" + (e->DefeatCondition() ? e->DefeatCondition()->TypeName() : std::string("?")),
             e->Stats()});
    }
    void NotReached(GoalNotReachedEvent* e) { outcomes.push_back({"missed", e->Stats(), e->LoseByGiveUp()}); }

    // The goal amount is spliced into the record text, so 50 gives {"Type": "EarnCoins", "Amount":
    // 50}. InstallLevelRules has to fill the content before LevelState is built from it. Returns
    // whether the harness got the level running, and the caller must check that before paying.
    bool Begin(int coinsGoal) {
        auto content = harness.catalogue.Content();
        Goals::InstallLevelRules(content);
        auto level = std::make_shared<Levels::LevelState>(
            0,
            Levels::LevelRecordReader::ReadRecord(
                level_test::Record(R"({"Type": "EarnCoins", "Amount": )" + std::to_string(coinsGoal) + "}")),
            content);
        harness.Begin(level);
        return harness.RunUntilRunning();
    }
    void Pay(int base, int heart, int smile, int booster, bool smiled) {
        harness.bus.DispatchEvent(ServiceFinishedEvent(nullptr, base, heart, smile, booster, smiled));
    }
};

}  // namespace

// All five cases earn the same and differ only in the closing event. The coins come to 25 + 5 + 12
// + 42 from the service plus 30 from shopping, 114 in total: above the goal of 50, below the goal
// of 500.
TEST(LevelOutcome, EachEndCarriesThePlayersCountersAndCoinsByPart) {
    struct Case {
        const char* what;
        int goal;
        std::function<void(RealRulesLevel&)> end;
        std::string outcome;
        bool giveUp;
    };
    const std::vector<Case> cases = {
        {"won by its goal", 50, [](RealRulesLevel& l) { l.harness.bus.DispatchEvent<ClientsOverEvent>(); },
         "won", false},
        {"goal missed", 500, [](RealRulesLevel& l) { l.harness.bus.DispatchEvent(TimeEndedEvent()); },
         "missed", false},
        {"lost by an anxious pet", 500,
         [](RealRulesLevel& l) { l.harness.bus.DispatchEvent(PetAnxiousEvent()); }, "defeat:PetAnxious",
         false},
        {"lost by an owner's return", 500,
         [](RealRulesLevel& l) { l.harness.bus.DispatchEvent(ReturnOfTheOwnerEvent(nullptr)); },
         "defeat:ReturnOfTheOwner", false},
        {"given up", 500, [](RealRulesLevel& l) { l.harness.bus.DispatchEvent(LevelGiveUpEvent()); },
         "missed", true},
    };
    for (const auto& c : cases) {
        RealRulesLevel level;
        // The served count comes from the client manager, not from the payments: this 2 is the
        // third counter expected in the stats, although only one service is paid.
        level.harness.clients.served = 2;
        ASSERT_TRUE(level.Begin(c.goal)) << c.what;
        level.Pay(25, 5, 12, 42, true);
        level.harness.bus.DispatchEvent(ShoppingFinishedEvent(nullptr, 30, 0));
        level.harness.bus.DispatchEvent(HeartEvent(nullptr));
        c.end(level);
        ASSERT_TRUE(level.harness.RunUntilFinished()) << c.what;
        // Exactly one event per level, so an ending that reported both a defeat and a missed goal
        // would fail here.
        ASSERT_EQ(level.outcomes.size(), 1u) << c.what;
        EXPECT_EQ(level.outcomes[0].what, c.outcome) << c.what;
        EXPECT_EQ(level.outcomes[0].giveUp, c.giveUp) << c.what;
        // Shopping coins are added to the base part, hence 25 + 30, while the heart, smile and
        // booster parts keep the service's 5, 12 and 42.
        EXPECT_EQ(level.outcomes[0].stats, (PlayerGameplayStats{1, 1, 2, 0, 25 + 30, 5, 12, 42})) << c.what;
        EXPECT_EQ(level.players.GetPlayer(), nullptr) << c.what << ": the player goes with the level";
    }
}
