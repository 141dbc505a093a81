// Levels of the first pet shop played headless to each of their outcomes: won by the goal, lost
// by each defeat condition, and a missed goal's second chance accepted or refused on the offer
// screen. Clients and pets are served by the test player's taps (LevelTapPlanner) through the
// selector; the offer and its question are answered by taps on their buttons.
#include <functional>
#include <string>
#include <vector>

#include "economy/boosters/BoosterEvents.h"
#include "engine/core/Engine.h"
#include "qa/LevelTapPlanner.h"
#include "tests/play/level/LevelPlayFixture.h"

namespace {

using namespace levelplay;

class LevelOutcomes : public LevelPlayWithInterface {
protected:
    // Plays as the test player does until an outcome arrives, within the given game time.
    bool PlayUntilOutcome(float seconds) {
        QA::LevelTapPlanner planner;
        for (int frame = 0; frame < static_cast<int>(seconds / kFrameSeconds) && outcomes_.empty(); ++frame) {
            if (auto tap = planner.NextTap(*level_)) {
                TapAt(*tap);
                ++frame;
            } else {
                engine_.RunFrames(1);
            }
        }
        return !outcomes_.empty();
    }
    // Runs frames until the button of an open screen can be tapped.
    bool WaitForButton(const std::string& sceneName, const std::string& path, int frames = 300) {
        return engine_.RunUntil(
                   [&] {
                       engine::Scene* scene = engine_.Scenes().GetSceneByName(sceneName);
                       engine::GameObject* node = scene ? scene->Find(path) : nullptr;
                       return node && node->ActiveInHierarchy() &&
                              engine::ui::PointerInjector::IsReachable(*node);
                   },
                   frames) &&
               (engine_.RunFrames(20), true);  // as a player, tap once it has settled
    }
    bool SceneOpen(const std::string& sceneName) {
        return engine_.Scenes().GetSceneByName(sceneName) != nullptr;
    }
};

// Two Beagles wanting a shower, as in the shop's first level.
const std::string kTwoBeagles = R"([
    {"SpawnTime": 0, "WillShop": false, "PetBreed": "Beagle", "PetServices": ["shower"]},
    {"SpawnTime": 9, "WillShop": false, "PetBreed": "Beagle", "PetServices": ["shower"]}])";

std::string Record(const std::string& clients, const std::string& goal, const std::string& conditions,
                   bool patience, const std::string& levelEnd, const std::string& secondChance = "") {
    std::string record = std::string(R"({"PatienceEnabled": )") + (patience ? "true" : "false") +
                         R"(, "ClientSpawning": {"ClientDataList": )" + clients +
                         R"(, "BurstSpawnInterval": 2.0, "TimeBetweenLoops": 11}, "Goal": )" + goal +
                         R"(, "DefeatConditions": )" + conditions + R"(, "LevelEnd": )" + levelEnd;
    if (!secondChance.empty()) record += R"(, "SecondChance": )" + secondChance;
    return record + "}";
}

// Both Beagles showered earn a heart each (the shower's heart bonus, 3 coins) and smile; each
// shower costs 5. The smile bonus of a 5-coin service rounds down to nothing. A profit booster
// started once the level runs doubles what the clients created afterwards pay (the second Beagle's
// 5 + 3 coins), not what the first, already there, pays; a factor below 1 is refused.
TEST_F(LevelOutcomes, AGoalReachedWinsTheLevel) {
    struct Case {
        const char* what;
        float profitMultiplier;
        PlayerGameplayStats stats;
    };
    const std::vector<Case> cases = {
        {"no booster", 0, {2, 2, 2, 0, 10, 6, 0, 0}},
        {"profit doubled", 2, {2, 2, 2, 0, 10, 6, 0, 8}},
        {"a factor below 1", 0.5f, {2, 2, 2, 0, 10, 6, 0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        outcomes_.clear();
        ASSERT_TRUE(Begin(Record(kTwoBeagles, R"({"Type": "ServeClients", "Amount": 2})", "[]", false,
                                 R"({"Type": "Clients", "Amount": 2})")));
        if (c.profitMultiplier > 0)
            bus_.DispatchEvent(Voredude::Boosters::Events::DoubleProfitBoosterEvent(c.profitMultiplier));
        ASSERT_TRUE(PlayUntilOutcome(300));
        ASSERT_EQ(outcomes_.size(), 1u);
        EXPECT_EQ(outcomes_[0].what, "won");
        EXPECT_EQ(outcomes_[0].stats, c.stats);
        engine_.RunUntil([&] { return level_->System()->Phase() == GameplaySystem::LevelPhase::Idle; }, 3000);
    }
}

// Nobody serves the one Beagle of a level with patience on: the level is lost by the condition its
// record lists, when the waiting pet meets it. A record that lists none still loses when the pet,
// out of patience, has run off and its owner comes back for it.
TEST_F(LevelOutcomes, EachDefeatConditionLosesTheLevel) {
    struct Case {
        const char* conditions;
        const char* services;
        std::string outcome;
    };
    const std::vector<Case> cases = {
        {R"(["PetAnxious"])", R"(["shower"])", "defeat:PetAnxious"},
        {R"(["PetPatienceExhausted"])", R"(["shower"])", "defeat:PetPatienceExhausted"},
        {R"(["PetWish"])", R"(["wish", "shower"])", "defeat:PetWish"},
        // Out of patience, the Beagle jumps out of its cushion and runs; its owner comes back.
        {"[]", R"(["shower"])", "defeat:ReturnOfTheOwner"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.outcome);
        outcomes_.clear();
        const std::string client =
            std::string(R"([{"SpawnTime": 0, "WillShop": false, "PetBreed": "Beagle", "PetServices": )") +
            c.services + "}]";
        ASSERT_TRUE(Begin(Record(client, R"({"Type": "ServeClients", "Amount": 1})", c.conditions, true,
                                 R"({"Type": "Time", "Amount": 900})")));
        ASSERT_TRUE(RunUntilOutcome(900));
        ASSERT_EQ(outcomes_.size(), 1u);
        EXPECT_EQ(outcomes_[0].what, c.outcome);
        EXPECT_EQ(outcomes_[0].stats, (PlayerGameplayStats{0, 0, 0, 0, 0, 0, 0, 0}));
        engine_.RunUntil([&] { return level_->System()->Phase() == GameplaySystem::LevelPhase::Idle; }, 3000);
    }
}

// A level whose clock runs out before its one Beagle is served offers its second chance: 60 more
// seconds and one more Beagle for 7 gems. While the offer is open the level is over twice more
// (all clients gone, the time ended), which ends nothing: the player's answer decides.
TEST_F(LevelOutcomes, ASecondChanceIsBoughtOrRefusedOnTheOfferScreen) {
    const std::string record =
        Record(R"([{"SpawnTime": 0, "WillShop": false, "PetBreed": "Beagle", "PetServices": ["shower"]}])",
               R"({"Type": "ServeClients", "Amount": 2})", "[]", false, R"({"Type": "Time", "Amount": 6})",
               R"({"Cost": {"gems": 7}, "BonusClients": 1, "BonusTime": 60, "ClientDataList": [
                   {"SpawnTime": 0, "WillShop": false, "PetBreed": "Beagle", "PetServices": ["shower"]}]})");
    const auto* gems = Currencies::CurrencyProvider::Find("gems");
    ASSERT_NE(gems, nullptr);
    struct Case {
        const char* what;
        std::function<void()> answer;
        std::string outcome;
        std::function<void(const PlayerGameplayStats&)> checkStats;
    };
    const std::vector<Case> cases = {
        {"bought",
         [&] {
             // Too few gems: the offer stays; with enough, one tap pays and the level goes on.
             EXPECT_TRUE(TapButton("PostDefeatOfferScreen", "PostDefeatOfferScreen/Panel/BuyButton"));
             engine_.RunFrames(10);
             EXPECT_TRUE(SceneOpen("PostDefeatOfferScreen"));
             save_.currencies->Add(gems, 10, "test");
             EXPECT_TRUE(TapButton("PostDefeatOfferScreen", "PostDefeatOfferScreen/Panel/BuyButton"));
             EXPECT_TRUE(engine_.RunUntil([&] { return !SceneOpen("PostDefeatOfferScreen"); }, 300));
             EXPECT_EQ(save_.currencies->GetAmount(gems), 3);
             EXPECT_TRUE(outcomes_.empty());
             // Beagles keep coming on the extra minute's schedule until the goal is reached; the
             // ones already in the shop by then are served as well (how many depends on the
             // play's timing), each paying 5 + 3 with a heart and a smile.
             PlayUntilOutcome(300);
         },
         "won",
         [](const PlayerGameplayStats& stats) {
             const int served = stats.ServedClients;
             EXPECT_GE(served, 2) << "the goal";
             EXPECT_EQ(stats, (PlayerGameplayStats{served, served, served, 0, 5 * served, 3 * served, 0, 0}));
         }},
        {"refused",
         [&] {
             // Giving up asks first; saying no to the question leaves the offer open. Nothing is paid.
             const int gemsBefore = save_.currencies->GetAmount(gems);
             EXPECT_TRUE(TapButton("PostDefeatOfferScreen", "PostDefeatOfferScreen/Panel/GiveUpButton"));
             ASSERT_TRUE(WaitForButton("CertainScreen", "CertainScreen/Panel/CancelButton"));
             EXPECT_TRUE(TapButton("CertainScreen", "CertainScreen/Panel/CancelButton"));
             ASSERT_TRUE(WaitForButton("PostDefeatOfferScreen", "PostDefeatOfferScreen/Panel/GiveUpButton"));
             EXPECT_TRUE(outcomes_.empty());
             EXPECT_TRUE(TapButton("PostDefeatOfferScreen", "PostDefeatOfferScreen/Panel/GiveUpButton"));
             ASSERT_TRUE(WaitForButton("CertainScreen", "CertainScreen/Panel/ConfirmButton"));
             EXPECT_TRUE(TapButton("CertainScreen", "CertainScreen/Panel/ConfirmButton"));
             RunUntilOutcome(30);
             EXPECT_EQ(save_.currencies->GetAmount(gems), gemsBefore);
         },
         "missed",
         [](const PlayerGameplayStats& stats) {
             EXPECT_EQ(stats, (PlayerGameplayStats{0, 0, 0, 0, 0, 0, 0, 0}));
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        outcomes_.clear();
        ASSERT_TRUE(Begin(record));
        ASSERT_TRUE(WaitForButton("PostDefeatOfferScreen", "PostDefeatOfferScreen/Panel/BuyButton", 600));
        EXPECT_EQ(engine::Time::TimeScale(), 0) << "the offer pauses the level";
        bus_.DispatchEvent<ClientsOverEvent>();
        bus_.DispatchEvent<TimeEndedEvent>();
        engine_.RunFrames(30);
        EXPECT_TRUE(outcomes_.empty());
        c.answer();
        ASSERT_EQ(outcomes_.size(), 1u);
        EXPECT_EQ(outcomes_[0].what, c.outcome);
        c.checkStats(outcomes_[0].stats);
        engine_.RunUntil([&] { return level_->System()->Phase() == GameplaySystem::LevelPhase::Idle; }, 3000);
        EXPECT_FALSE(SceneOpen("PostDefeatOfferScreen"));
        EXPECT_EQ(engine::Time::TimeScale(), 1);
    }
}

}  // namespace
