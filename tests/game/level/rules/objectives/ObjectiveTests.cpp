// How a level ends: goals counted from the level player's earnings, defeat conditions armed
// only while the level runs, and the objective manager's outcomes with one second chance. The
// level definitions are built from records with the game's own rule builders.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "BuildPaths.h"
#include "content/BundleResources.h"
#include "content/BundleResourcesProvider.h"
#include "core/GameServices.h"
#include "core/KVEventManager.h"
#include "core/ModularMechanic.h"
#include "engine/core/Folders.h"
#include "engine/core/Log.h"
#include "game/level/rules/LevelTestContent.h"
#include "level/pets/PetWishMissedEvent.h"
#include "level/rules/clients/ClientSpawningBehaviour.h"
#include "level/rules/events/ClientPetEvents.h"
#include "level/rules/events/LevelEvents.h"
#include "level/rules/levels/LevelCollection.h"
#include "level/rules/levels/LevelState.h"
#include "level/rules/objectives/DefeatConditions.h"
#include "level/rules/objectives/GoalDataProvider.h"
#include "level/rules/objectives/Goals.h"
#include "level/rules/objectives/IPostDefeatOfferDisplayer.h"
#include "level/rules/objectives/LevelRules.h"
#include "level/rules/objectives/ObjectiveManager.h"
#include "level/rules/pets/IPetFactory.h"
#include "level/rules/player/PlayerManager.h"

using namespace Voredude::Gameplay;
using namespace Voredude::Gameplay::Events;
using Voredude::Gameplay::Levels::LevelRecordReader;
using Voredude::Gameplay::Levels::LevelState;

namespace {

// Keeps both callbacks instead of answering, so a test decides when the offer is answered and can
// answer it again later. Calling `accept` or `refuse` before Display has run would throw, as they
// are still empty.
struct OfferScreen : Goals::IPostDefeatOfferDisplayer {
    int shown = 0, closed = 0;
    std::function<void()> accept, refuse;
    void Display(std::function<void()> onAccepted, std::function<void()> onRefused) override {
        ++shown;
        accept = std::move(onAccepted);
        refuse = std::move(onRefused);
    }
    void CloseScreen() override { ++closed; }
};

// Tests set `escaping` after the level has begun, so the objective manager has to ask at the
// moment the level ends rather than remember an answer from Begin.
struct PetsStub : Pets::IPetProvider {
    bool escaping = false;
    bool HasPetEscaping() override { return escaping; }
};

// One level scene's rules on a bus: the level player, the objective manager, and the outcomes.
struct Level {
    // Declared first so that it is destroyed last, after the managers that listen on it.
    Voredude::KVEventManager bus;
    level_test::TestCatalogue catalogue;
    Levels::LevelContent content;
    std::shared_ptr<LevelState> state;
    Playing::PlayerManager players;
    Goals::ObjectiveManager objectives;
    OfferScreen offer;
    PetsStub pets;
    std::vector<std::string> outcomes;
    int goalFulfilled = 0, offered = 0, accepted = 0;

    // Builds and starts a whole level. The bus is registered as a global service because neither
    // manager is handed it directly, which also means only one Level may exist at a time. The
    // lambdas and listeners capture `this`, so a Level must not be copied or moved.
    explicit Level(const std::string& goal, const std::string& levelEnd = R"({"Type": "Time", "Amount": 90})",
                   bool secondChance = true, std::vector<std::string> conditions = {"PetAnxious"}) {
        ServiceLocator::GameServices::RegisterService<Voredude::IEventManager>(&bus);
        content = catalogue.Content();
        Goals::InstallLevelRules(content);
        auto json = nlohmann::json::parse(level_test::Record(goal, levelEnd));
        // Replaces the record's defeat conditions with the caller's list, which may be empty; the
        // level still adds ReturnOfTheOwner by itself.
        json["DefeatConditions"] = conditions;
        // Without this block the record has no second chance, and a missed goal is then reported
        // at once instead of leading to an offer.
        if (secondChance)
            json["SecondChance"] = nlohmann::json::parse(
                R"({"Cost": {"gems": 5}, "BonusTime": 30, "BonusClients": 2,
                    "ClientDataList": [{"SpawnTime": 0, "PetBreed": "dog", "PetServices": ["shower"]}]})");
        state = std::make_shared<LevelState>(1, LevelRecordReader::ReadRecord(json.dump()), content);
        bus.AddEventListener<GoalFulfilledEvent>(this, &Level::OnGoalFulfilled);
        bus.AddEventListener<SecondChanceOfferedEvent>(this, &Level::OnOffered);
        bus.AddEventListener<SecondChanceAcceptedEvent>(this, &Level::OnAccepted);
        // Outcomes are collected as text in the order they arrive, so one comparison of the vector
        // checks the kind of outcome, the rule behind it and that nothing else was reported.
        objectives.OnWon().Connect([this] { outcomes.push_back("won"); });
        objectives.OnDefeated().Connect([this](Goals::IDefeatCondition* c) {
            outcomes.push_back("defeat:" + (c ? c->TypeName() : "?"));
        });
        objectives.OnGoalNotReached().Connect([this](Goals::Goal* g) {
            outcomes.push_back(std::string("missed:") + (g ? g->TypeName() : "?"));
        });
        objectives.Setup(&offer, nullptr, &pets);
        // The player manager begins first because the objectives are given its player, and
        // GetPlayer has one to return only between Begin and Stop.
        players.Begin({}, nullptr, nullptr);
        objectives.Begin(*state, players.GetPlayer());
    }
    // Reverse of the start: the objectives stop while the player they were given still exists, and
    // the service is removed before the bus is destroyed. Some tests stop a manager themselves, so
    // Stop must tolerate a second call.
    ~Level() {
        objectives.Stop();
        players.Stop();
        ServiceLocator::GameServices::DeregisterService<Voredude::IEventManager>();
    }
    void OnGoalFulfilled(GoalFulfilledEvent*) { ++goalFulfilled; }
    void OnOffered(SecondChanceOfferedEvent*) { ++offered; }
    void OnAccepted(SecondChanceAcceptedEvent*) { ++accepted; }

    // Stands in for a finished service with no service object. The first four arguments are coin
    // parts; `smiled` counts a smile separately from the smile coins, so a payment can have one
    // without the other.
    void Pay(int base, int heart, int smile, int booster, bool smiled) {
        bus.DispatchEvent(ServiceFinishedEvent(nullptr, base, heart, smile, booster, smiled));
    }
    void ClientsOver() { bus.DispatchEvent<ClientsOverEvent>(); }
    void TimeEnded() { bus.DispatchEvent(TimeEndedEvent()); }
};

}  // namespace

// Each case earns twice. `current` is the value after the first round, where 25 + 5 + 12 + 42
// gives 84 against a target of 60; the second round goes further past the target and must not
// raise the event again.
TEST(Goals, EachGoalCountsItsPartOfTheEarningsAndReportsOnce) {
    struct Case {
        const char* goal;
        std::function<void(Level&)> earn;
        int current;
    };
    const std::vector<Case> cases = {
        // The coin goal compares the sum of all four parts, raised by one change per payment.
        {R"({"Type": "EarnCoins", "Amount": 60})", [](Level& l) { l.Pay(25, 5, 12, 42, true); }, 84},
        {R"({"Type": "EarnSmiles", "Amount": 1})", [](Level& l) { l.Pay(10, 0, 0, 0, true); }, 1},
        {R"({"Type": "EarnHearts", "Amount": 1})", [](Level& l) { l.bus.DispatchEvent(HeartEvent(nullptr)); },
         1},
        {R"({"Type": "ServeClients", "Amount": 1})", [](Level& l) { l.Pay(10, 0, 0, 0, false); }, 1},
    };
    for (const auto& c : cases) {
        Level level(c.goal);
        auto* goal = level.state->Goal();
        ASSERT_NE(goal, nullptr) << c.goal;
        EXPECT_FALSE(goal->WasFulfilled()) << c.goal;
        c.earn(level);
        EXPECT_TRUE(goal->WasFulfilled()) << c.goal;
        // The cast result is used unchecked, so a goal added to the cases must implement
        // IValueBasedGoal.
        EXPECT_EQ(dynamic_cast<Goals::IValueBasedGoal*>(goal)->Current(), c.current) << c.goal;
        c.earn(level);
        EXPECT_EQ(level.goalFulfilled, 1) << c.goal << ": a change past the target reports nothing more";
        EXPECT_TRUE(level.outcomes.empty()) << c.goal << ": reaching the goal does not end the level";
    }
}

// Two conditions are listed in the record and three are expected: the level appends
// ReturnOfTheOwner last, which is why back() reaches it, and its data says it is not to be shown.
TEST(Goals, RulesCarryThePresentationOfTheBundle) {
    Level level(R"({"Type": "ServeClients", "Amount": 3})", R"({"Type": "Clients", "Amount": 4})", false,
                {"PetWish", "PetAnxious"});
    ASSERT_NE(level.state->Goal()->Data(), nullptr);
    EXPECT_EQ(level.state->Goal()->Data()->GoalType, "ServeClients");
    std::vector<std::string> conditions;
    for (const auto& condition : level.state->DefeatConditions()) {
        ASSERT_NE(condition->Data(), nullptr) << condition->TypeName();
        conditions.push_back(condition->Data()->DefeatConditionType);
    }
    EXPECT_EQ(conditions, (std::vector<std::string>{"PetWish", "PetAnxious", "ReturnOfTheOwner"}));
    EXPECT_FALSE(level.state->DefeatConditions().back()->Data()->ShowDefeatCondition);
    // A goal type the bundle does not describe gives null rather than a default entry.
    EXPECT_EQ(Goals::Serialization::GoalDataProvider::GetGoalData("EarnGems"), nullptr);
    // The level end makes the spawning that enforces it.
    auto* limited = dynamic_cast<Clients::Limited*>(level.state->ClientSpawningBehaviour());
    // The cast gives null if the level end produced another kind of spawning, so this must stop
    // the test before the limit of 4 is read.
    ASSERT_NE(limited, nullptr);
    EXPECT_EQ(limited->MaxClients(), 4);
}

// Goal data asked for before the bundle can give it (no bundle folder yet) is found once it can,
// rather than being missing for the rest of the run.
TEST(GoalDataProvider, ALookupBeforeTheBundleIsThereDoesNotHideItLater) {
    using ZizivodiVuruv::AssetBundleSimplified::BundleResources;
    using ZizivodiVuruv::AssetBundleSimplified::BundleResourcesProvider;
    // The folder exists but is empty, so the lookup fails for want of a bundle, not because of an
    // invalid path.
    const auto nowhere = std::filesystem::temp_directory_path() / "petshop-no-bundles";
    std::filesystem::create_directories(nowhere);
    // The folder must be set before Init, which looks for bundles there. Ownership of the provider
    // then passes to BundleResources, replacing the one before it.
    auto load = [](const std::filesystem::path& folder) {
        engine::Folders::SetStreamingAssetsPath(folder);
        auto provider = std::make_unique<BundleResourcesProvider>();
        provider->Init();
        BundleResources::SetProviderForTesting(std::move(provider));
    };
    // Folder, provider and goal data are global. Dropping the provider and clearing the data keeps
    // an earlier test's successful lookup from answering the first one here.
    engine::Folders::SetStreamingAssetsPath(nowhere);
    BundleResources::SetProviderForTesting(nullptr);
    Goals::Serialization::GoalDataProvider::Clear();
    engine::LogCapture log;
    const auto* early = Goals::Serialization::GoalDataProvider::GetGoalData("ServeClients");
    EXPECT_TRUE(
        log.Contains(engine::LogLevel::Error, "Couldn't load the goal data of bundle \"level-data\""));
    load(PETSHOP_SOURCE_DATA_DIR);
    // There is deliberately no Clear between the two lookups: the failed one must not have been
    // remembered as a final answer.
    const auto* later = Goals::Serialization::GoalDataProvider::GetGoalData("ServeClients");
    // The global state is put back before the checks on the pointers, because a failing ASSERT
    // returns from the test and would skip it. It also means `later` is read after its provider is
    // gone, so goal data must not depend on the provider staying alive.
    BundleResources::SetProviderForTesting(nullptr);
    engine::Folders::SetStreamingAssetsPath({});
    std::filesystem::remove_all(nowhere);
    EXPECT_EQ(early, nullptr);
    ASSERT_NE(later, nullptr);
    EXPECT_EQ(later->GoalType, "ServeClients");
}

// With a target of 0 the goal is met by 0 coins as soon as Setup runs, yet the callback waits for
// a change in the player's coins. Setup starts a new round of reporting and Dispose ends it.
TEST(Goals, TargetMetAtSetupReportsOnlyAtTheFirstChange) {
    // Records never ask for 0; a goal built by hand can.
    Playing::Player player;
    player.Setup();
    Goals::EarnCoins goal(nullptr, 0);
    int fulfilled = 0;
    goal.OnFulfilled.Connect([&](Goals::Goal*) { ++fulfilled; });
    goal.Setup(&player);
    EXPECT_TRUE(goal.WasFulfilled());
    EXPECT_EQ(fulfilled, 0);
    player.AddCoins(1, 0, 0, 0);
    EXPECT_EQ(fulfilled, 1);
    goal.Dispose();
    // The player keeps its 1 coin across Dispose and Setup, so the goal is again met at once and
    // again silent until the next coin.
    goal.Setup(&player);
    player.AddCoins(1, 0, 0, 0);
    EXPECT_EQ(fulfilled, 2) << "each Setup reports again";
    // After Dispose the goal no longer follows the player, so the third coin leaves the count at
    // 2.
    goal.Dispose();
    player.AddCoins(1, 0, 0, 0);
    EXPECT_EQ(fulfilled, 2);
}

// 25 coins beat the target of 20, but the win comes only with the end event. The record ends by
// time in both rounds, so the second shows that running out of clients is accepted as an end there
// too.
TEST(ObjectiveManager, GoalReachedEarlyWinsWhenTheLevelRunsOut) {
    for (bool byTime : {true, false}) {
        Level level(R"({"Type": "EarnCoins", "Amount": 20})");
        level.Pay(25, 0, 0, 0, false);
        EXPECT_TRUE(level.outcomes.empty());
        byTime ? level.TimeEnded() : level.ClientsOver();
        EXPECT_EQ(level.outcomes, (std::vector<std::string>{"won"}));
        EXPECT_EQ(level.offered, 0);
    }
}

// Nothing is earned, so the end finds 0 of 100 coins and opens the offer. Refusing reports the
// missed goal; accepting reports nothing, because the level goes on.
TEST(ObjectiveManager, SecondChanceOfferIsAnsweredByThePlayerOnly) {
    struct Case {
        const char* what;
        bool accept;
        std::vector<std::string> afterAnswer;
    };
    const std::vector<Case> cases = {{"refused", false, {"missed:EarnCoins"}}, {"accepted", true, {}}};
    for (const auto& c : cases) {
        Level level(R"({"Type": "EarnCoins", "Amount": 100})");
        level.TimeEnded();
        EXPECT_EQ(level.offered, 1) << c.what;
        EXPECT_EQ(level.offer.shown, 1) << c.what;
        // Further end notifications while the offer is open end nothing.
        level.ClientsOver();
        level.TimeEnded();
        EXPECT_TRUE(level.outcomes.empty()) << c.what;
        EXPECT_EQ(level.offer.shown, 1) << c.what;
        c.accept ? level.offer.accept() : level.offer.refuse();
        EXPECT_EQ(level.outcomes, c.afterAnswer) << c.what;
        EXPECT_EQ(level.accepted, c.accept ? 1 : 0) << c.what;
        // The manager closes the screen itself only on acceptance; after a refusal it makes no
        // CloseScreen call.
        EXPECT_EQ(level.offer.closed, c.accept ? 1 : 0) << c.what;
        // A second answer to the same offer changes nothing.
        level.offer.accept();
        // Both callbacks are tried after either answer, so a late refusal cannot turn an accepted
        // offer into a loss, nor a late acceptance revive a refused level.
        level.offer.refuse();
        EXPECT_EQ(level.outcomes, c.afterAnswer) << c.what;
    }
}

// Each block uses up the offer first and then ends the level in another way: goal reached, goal
// missed, defeat condition. Accepting must leave the level running with its goal still counting
// and its conditions still armed.
TEST(ObjectiveManager, AfterAnAcceptedSecondChanceTheNextEndDecides) {
    {
        Level level(R"({"Type": "EarnCoins", "Amount": 30})");
        level.ClientsOver();
        level.offer.accept();
        // Exactly the target: 30 of 30 coins counts as reached.
        level.Pay(30, 0, 0, 0, false);
        level.ClientsOver();
        EXPECT_EQ(level.outcomes, (std::vector<std::string>{"won"}));
    }
    {
        Level level(R"({"Type": "EarnCoins", "Amount": 30})");
        level.ClientsOver();
        level.offer.accept();
        // Still 0 of 30 coins. The first end was by clients and this one is by time, so the single
        // offer is shared by both kinds of end.
        level.TimeEnded();
        EXPECT_EQ(level.outcomes, (std::vector<std::string>{"missed:EarnCoins"}));
        EXPECT_EQ(level.offered, 1) << "one offer per level";
    }
    {
        Level level(R"({"Type": "EarnCoins", "Amount": 30})");
        level.ClientsOver();
        level.offer.accept();
        level.bus.DispatchEvent(PetAnxiousEvent());
        EXPECT_EQ(level.outcomes, (std::vector<std::string>{"defeat:PetAnxious"}));
    }
}

// Either reason alone is enough to skip the offer: the second case has a second chance in its
// record and still goes straight to the missed goal because a pet is escaping.
TEST(ObjectiveManager, NoOfferWhenThereIsNoneToMake) {
    struct Case {
        const char* what;
        bool secondChanceInRecord;
        bool petEscaping;
    };
    const std::vector<Case> cases = {{"record without a second chance", false, false},
                                     {"a pet escaping", true, true}};
    for (const auto& c : cases) {
        Level level(R"({"Type": "EarnCoins", "Amount": 30})", R"({"Type": "Time", "Amount": 90})",
                    c.secondChanceInRecord);
        level.pets.escaping = c.petEscaping;
        level.TimeEnded();
        EXPECT_EQ(level.outcomes, (std::vector<std::string>{"missed:EarnCoins"})) << c.what;
        EXPECT_EQ(level.offered, 0) << c.what;
        EXPECT_EQ(level.offer.shown, 0) << c.what;
    }
}

// The record has a second chance here, yet the defeat is reported at once: the offer belongs to
// missed goals, not to defeat conditions.
TEST(DefeatConditions, EachLosesTheLevelOnlyWhileArmed) {
    struct Case {
        const char* condition;
        std::function<void(Voredude::KVEventManager&)> raise;
    };
    const std::vector<Case> cases = {
        {"PetAnxious", [](Voredude::KVEventManager& b) { b.DispatchEvent(PetAnxiousEvent()); }},
        {"PetPatienceExhausted",
         [](Voredude::KVEventManager& b) { b.DispatchEvent(PetPatienceExhaustedEvent()); }},
        {"PetWish", [](Voredude::KVEventManager& b) { b.DispatchEvent(PetWishMissedEvent()); }},
        // Listed by no record: every level has it.
        {"ReturnOfTheOwner",
         [](Voredude::KVEventManager& b) { b.DispatchEvent(ReturnOfTheOwnerEvent(nullptr)); }},
    };
    for (const auto& c : cases) {
        std::vector<std::string> listed;
        // ReturnOfTheOwner is tested with an empty list, so its defeat can come only from the
        // condition the level adds itself.
        if (std::string(c.condition) != "ReturnOfTheOwner") listed.push_back(c.condition);
        Level level(R"({"Type": "EarnCoins", "Amount": 30})", R"({"Type": "Clients", "Amount": 4})", true,
                    listed);
        c.raise(level.bus);
        EXPECT_EQ(level.outcomes, (std::vector<std::string>{std::string("defeat:") + c.condition}))
            << c.condition;
        // Stop disarms the conditions, so raising the same event again must leave the single
        // outcome recorded above.
        level.objectives.Stop();
        c.raise(level.bus);
        EXPECT_EQ(level.outcomes.size(), 1u) << c.condition << ": nothing after the level stopped";
    }
}

// Win and Lose each log the message once, which makes the 2. The capture starts after Stop, so
// only what these two calls write is counted.
TEST(ObjectiveManager, TestOperationsOutsideALevelOnlyLog) {
    Level level(R"({"Type": "EarnCoins", "Amount": 30})");
    level.objectives.Stop();
    engine::LogCapture log;
    level.objectives.Win();
    level.objectives.Lose();
    EXPECT_TRUE(level.outcomes.empty());
    EXPECT_EQ(log.Count("Level not in progress!"), 2u);
}

// The switches affect only the first two counters. Smile and heart coins are credited either way:
// the parts come to 55 + 5 + 12 + 30 = 102 in both cases.
TEST(PlayerManager, CreditsPaymentsByPartAndCountsBySwitches) {
    struct Case {
        const char* what;
        bool smiles, hearts;
        Voredude::Gameplay::PlayerGameplayStats expected;
    };
    const std::vector<Case> cases = {
        {"both switches on", true, true, {1, 1, 7, 0, 25 + 30, 5, 12, 30}},
        {"both switches off", false, false, {0, 0, 7, 0, 25 + 30, 5, 12, 30}},
    };
    for (const auto& c : cases) {
        Level level(R"({"Type": "EarnCoins", "Amount": 1000})");
        // Set after Begin, so the switches must take effect on a level that is already running.
        level.players.SetSmilesEnabled(c.smiles);
        level.players.SetHeartsEnabled(c.hearts);
        std::vector<std::pair<int, int>> coins;
        level.players.GetPlayer()->OnCoinsChanged.Connect([&](int a, int b) { coins.emplace_back(a, b); });
        level.Pay(25, 5, 12, 0, true);
        level.bus.DispatchEvent(ShoppingFinishedEvent(nullptr, 30, 30));
        level.bus.DispatchEvent(HeartEvent(nullptr));
        // One change per payment, not one per part: 25 + 5 + 12 takes the total from 0 to 42, then
        // shopping's 30 + 30 takes it to 102. The heart event moves no coins.
        EXPECT_EQ(coins, (std::vector<std::pair<int, int>>{{0, 42}, {42, 102}})) << c.what;
        // The argument is the served count, handed back as the third counter; the manager does not
        // count it from payments.
        EXPECT_EQ(level.players.GetStats(7), c.expected) << c.what;
        level.players.Stop();
        EXPECT_EQ(level.players.GetPlayer(), nullptr);
        // No check follows, because the point is that a payment without a player gets through
        // without touching a null pointer.
        level.Pay(25, 0, 0, 0, false);  // between levels nobody is credited
    }
}

// The smile and heart switches, once given, decide at each begin whether smiles and hearts
// count, so a switch the HUD hides its smiles for never lets a smile goal count them.
TEST(PlayerManager, TheSmileAndHeartSwitchesDecideAtEachBeginWhatCounts) {
    // `smileOn` and `heartOn` are the switches; `smiles` and `hearts` are the counts expected
    // after one smiling service and one heart.
    struct Case {
        const char* what;
        bool smileOn, heartOn;
        int smiles, hearts;
    };
    const std::vector<Case> cases = {
        {"both on", true, true, 1, 1},
        {"smiles off", false, true, 0, 1},
        {"hearts off", true, false, 1, 0},
    };
    Voredude::KVEventManager bus;
    ServiceLocator::GameServices::RegisterService<Voredude::IEventManager>(&bus);
    Voredude::ModularMechanic smile("smile", "pet_shop_001", 0), heart("heart", "pet_shop_001", 0);
    // One manager serves all the cases, so a switch or count left over from the previous level
    // would show up in the next. It is declared after the mechanics it points to and so is
    // destroyed before them.
    Playing::PlayerManager players;
    players.SetMechanics(&smile, &heart);
    for (const auto& c : cases) {
        // The switches must be set before Begin, which is when the manager turns them into what
        // counts for that level.
        smile.SetIsEnabled(c.smileOn);
        heart.SetIsEnabled(c.heartOn);
        players.Begin({}, nullptr, nullptr);
        bus.DispatchEvent(ServiceFinishedEvent(nullptr, 5, 0, 0, 0, true));
        bus.DispatchEvent(HeartEvent(nullptr));
        // Taken as a copy before Stop, while the level still has its player. The 5 base coins must
        // arrive whatever the switches say.
        const auto stats = players.GetStats(1);
        EXPECT_EQ(stats.EarnedSmiles, c.smiles) << c.what;
        EXPECT_EQ(stats.EarnedHearts, c.hearts) << c.what;
        EXPECT_EQ(stats.BaseCoins, 5) << c.what;
        players.Stop();
    }
    // The bus is a local variable, so the global service must let go of it before the test
    // returns. The loop uses only EXPECT checks, so a failing case still reaches this line.
    ServiceLocator::GameServices::DeregisterService<Voredude::IEventManager>();
}
