/*
 * Follows remote values from the backend through the checks to the typed lookups, and tests the
 * default loader, the schema rewriting and the validator on their own. GetValue is all or nothing:
 * one rejected remote key makes it answer from the local defaults, while GetRemoteValue judges
 * keys one by one. The backend is set up before Initialize, and a LogCapture is opened before the
 * step whose lines it counts. Time passes in engine frames of 1/60 s, so waits are frame counts.
 * Expected numbers such as 25 and 60 for RateUsConfig come from the shipped data and change with
 * it.
 */
#include <gtest/gtest.h>

#include <cerrno>
#include <string>
#include <vector>

#include "content/ConfigDefaults.h"
#include "content/RemoteConfigValidator.h"
#include "content/RemoteData.h"
#include "content/RemoteJsonReader.h"
#include "content/RemoteValueLimits.h"
#include "content/SchemaRequiredFixer.h"
#include "content/StationRemoteData.h"
#include "core/GameServices.h"
#include "core/Logger.h"
#include "core/LoggerConfig.h"
#include "engine/backend/BackendAnalytics.h"
#include "engine/core/AtomicFile.h"
#include "engine/core/Log.h"
#include "game/content/RemoteConfigTestSupport.h"

using namespace content_test;
using namespace Voredude::RemoteConfig;
using engine::LogCapture;
using engine::LogLevel;
using ZizivodiVuruv::Firebase::ConfigDefaults;
using ZizivodiVuruv::Firebase::RemoteConfigValidator;

namespace {

// Keys read with GetValue: each must have a local default in data/ (for the shipped shop).
const std::vector<std::string> kKeysWithDefaults = {"RateUsConfig",
                                                    "ModularMechanics",
                                                    "WelcomeBackBundle",
                                                    "MilestoneBundles",
                                                    "AdAvailabilityConfig",
                                                    "store_products",
                                                    "featured_products_priority",
                                                    "FeedbackSurveyUrl",
                                                    "Survey",
                                                    "Shop_001_Levels",
                                                    "Shop_001_ExtraLevels",
                                                    "Shop_001_Hotel_000",
                                                    "Shop_001_Hotel_001",
                                                    "Shop_001_Hotel_002",
                                                    "Shop_001_GiftLevels",
                                                    "Shop_001_Gift_003",
                                                    "Shop_001_Gift_006",
                                                    "Shop_001_Gift_010",
                                                    "pet_shop_001_PetAppearances",
                                                    "diversity_welcomeback",
                                                    "diversity_milestone",
                                                    "diversity_milestone2",
                                                    "diversity_coins",
                                                    "diversity_hearts",
                                                    "diversity_smiles",
                                                    "diversity_clients"};

// Keys read from the backend only: a schema each, and on purpose no local default (one would
// be handed to the backend and replace the designer data these keys tune).
std::vector<std::string> RemoteOnlyKeys() {
    // Gives 27 keys: 5 fixed ones and two for each of the 11 stations. The pair differs in shop
    // number and ending, as in Shop_001_Cushion_000 and Shop_012_Cushion_004, so a schema lookup
    // that knew just the first shop or level would fail.
    std::vector<std::string> keys = {"Client", "experiment_1", "experiment_2", "experiment_3",
                                     "experiment_4"};
    for (const char* station : {"Reception", "Birdseed_station", "Biscuit_station", "Cushion", "Shop",
                                "Grooming", "Shower", "Esthetics", "Clinic", "Surgery", "Utility_locker"}) {
        keys.push_back(std::string("Shop_001_") + station + "_000");
        keys.push_back(std::string("Shop_012_") + station + "_004");
    }
    return keys;
}

}  // namespace

// Checks the shipped files in both directions: from the key lists to the files, then from each
// loaded default back to its schema. A new key has to be entered in the list that fits how it is
// read, or nothing here demands its default.
TEST(RemoteConfigData, EveryKeyHasItsLocalDefaultAndSchemaAndTheDefaultsPass) {
    auto defaults = ConfigDefaults::Load(ConfigDefaults::DefaultFolder());
    RemoteConfigValidator validator;
    validator.Init(RemoteConfigValidator::DefaultFolder());

    for (const auto& key : kKeysWithDefaults) {
        SCOPED_TRACE(key);
        // Stops the test on an absent key, because defaults[key] below would insert an empty entry
        // that the later loop over the defaults would then check.
        ASSERT_TRUE(defaults.count(key)) << "no local default";
        EXPECT_FALSE(defaults[key].empty());
        EXPECT_TRUE(validator.SchemaNameFor(key).has_value()) << "no schema";
    }
    for (const auto& key : RemoteOnlyKeys()) {
        SCOPED_TRACE(key);
        EXPECT_TRUE(validator.SchemaNameFor(key).has_value()) << "no schema";
        // Uses count and not [], so that asking for a remote-only key does not add it to the map.
        EXPECT_FALSE(defaults.count(key)) << "a remote-only key must not have a default";
    }
    // Every shipped default has a schema and passes it.
    for (const auto& [key, text] : defaults) {
        SCOPED_TRACE(key);
        EXPECT_TRUE(validator.SchemaNameFor(key).has_value());
        // New for each key, so the message printed on failure belongs to this value.
        std::vector<std::string> messages;
        EXPECT_TRUE(validator.ValidateValue(key, text, &messages))
            << (messages.empty() ? "" : messages.back());
    }
    // The value classes read their defaults.
    using ZizivodiVuruv::Firebase::RemoteJsonReader;
    // A text can pass its schema and still not reach the members of its class, so a number of
    // defaults are read and compared with the shipped values.
    EXPECT_EQ(RemoteJsonReader::Read<RateUsRemoteData>(defaults["RateUsConfig"]).TriggerInterval, 60);
    EXPECT_FALSE(RemoteJsonReader::Read<WelcomeBackRemoteData>(defaults["WelcomeBackBundle"]).Offers.empty());
    EXPECT_EQ(RemoteJsonReader::Read<MilestoneBundlesRemoteData>(defaults["MilestoneBundles"]).Offers.size(),
              2u);
    EXPECT_EQ(RemoteJsonReader::Read<HotelRemoteData>(defaults["Shop_001_Hotel_001"]).Slots, 2);
    EXPECT_EQ(RemoteJsonReader::Read<GiftLevelsRemoteData>(defaults["Shop_001_GiftLevels"]).Levels.size(),
              3u);
    EXPECT_EQ(RemoteJsonReader::Read<GiftRemoteData>(defaults["Shop_001_Gift_010"]).IsBig, true);
    EXPECT_FALSE(
        RemoteJsonReader::Read<ListOfPetAppearancesRemoteData>(defaults["pet_shop_001_PetAppearances"])
            .AppearanceList.empty());
    // Just the reading is checked here; an empty list would pass too.
    EXPECT_NO_THROW(
        RemoteJsonReader::Read<std::vector<ModularMechanicRemoteData>>(defaults["ModularMechanics"]));
}

// The remote text is laid over the local default member by member: {"firsttrigger": 10} changes
// FirstTrigger from 25 to 10 and leaves TriggerInterval at 60.
TEST(RemoteConfig, ValidRemoteValuesAnswerAndAPartialOverrideKeepsTheDefaultsOtherMembers) {
    RemoteConfigHarness harness;
    auto& config = harness.Start(std::map<std::string, std::string>{
        {"RateUsConfig", R"({"firsttrigger": 10})"}, {"FeedbackSurveyUrl", "https://example.org/form"}});
    // Checked first, since a single rejected key would make the lookups below answer the defaults.
    EXPECT_TRUE(config.RemoteConfig().RemoteIsValid());

    auto rateUs = config.GetValue<RateUsRemoteData>("RateUsConfig");
    ASSERT_TRUE(rateUs);
    EXPECT_EQ(rateUs->FirstTrigger, 10);     // named without regard to case
    EXPECT_EQ(rateUs->TriggerInterval, 60);  // the local default's value
    EXPECT_EQ(config.GetValue("FeedbackSurveyUrl"), "https://example.org/form");
    // Asking for std::string gives the text itself, which need not be JSON: this address has no
    // quotes around it.
    EXPECT_EQ(config.GetValue<std::string>("FeedbackSurveyUrl"), "https://example.org/form");
    // A key only in the defaults answers the default.
    EXPECT_EQ(config.GetValue<HotelRemoteData>("Shop_001_Hotel_000")->UpgradeCostGems, 15);
}

// The shipped default holds two offers and the remote text one. The result has one, so the arrays
// are neither joined nor merged by index, while DurationInMinutes, which the remote text does not
// name, is still filled in.
TEST(RemoteConfig, PartialOverrideOfAListKeepsNothingElseAndReadsMembersWithoutCase) {
    RemoteConfigHarness harness;
    auto& config = harness.Start(std::map<std::string, std::string>{
        {"MilestoneBundles",
         R"({"Offers": [{"Id": "x", "PetShopKey": "pet_shop_001", "EnableAfterLevel": 4}]})"}});
    auto milestones = config.GetValue<MilestoneBundlesRemoteData>("MilestoneBundles");
    ASSERT_TRUE(milestones);
    ASSERT_EQ(milestones->Offers.size(), 1u);  // an array is replaced as a whole
    // The text says EnableAfterLevel and the member is EnableAfterlevel, so the match depends on
    // ignoring case.
    EXPECT_EQ(milestones->Offers[0].EnableAfterlevel, 4);
    EXPECT_EQ(milestones->DurationInMinutes, 60);
}

// One remote value that must be refused. The name becomes part of the test's name, so it has to be
// unique and made of letters, digits or underscores.
struct BadValueCase {
    const char* name;
    std::string key;
    std::string text;
};

// Holds no state: each case builds its own harness in the test body and so has its own folder and
// backend.
class RemoteConfigBadValues : public ::testing::TestWithParam<BadValueCase> {};

// Looks the bad value up several times and still expects one log line: a rejection is reported
// once, not at every lookup.
TEST_P(RemoteConfigBadValues, FallBackToTheLocalDefaultWithOneLogLine) {
    const auto& c = GetParam();
    RemoteConfigHarness harness;
    // Opened before Start, because a value can be rejected during initialisation already.
    LogCapture log;
    auto& config = harness.Start(std::map<std::string, std::string>{{c.key, c.text}});
    auto defaults = ConfigDefaults::Load(ConfigDefaults::DefaultFolder());

    EXPECT_EQ(config.GetValue(c.key), defaults[c.key]);
    EXPECT_EQ(config.GetValue(c.key), defaults[c.key]);
    // The refused text is withheld from remote-only readers too: they get an empty string, or no
    // object in the typed form below.
    EXPECT_TRUE(config.GetRemoteValue(c.key).empty());
    // The typed lookups are limited to this key because the class has to match it.
    if (c.key == "RateUsConfig") {
        EXPECT_EQ(config.GetValue<RateUsRemoteData>(c.key)->FirstTrigger, 25);
        EXPECT_FALSE(config.GetRemoteValue<RateUsRemoteData>(c.key));
    }
    EXPECT_EQ(log.Count("Remote value [" + c.key + "] rejected:"), 1u);
}

// NotJson cannot be parsed and the two WrongType texts have the wrong shape; the others break a
// rule on content. HugeNumber is above 2147483647, the largest 32-bit int. DivideByZero shows that
// an interval of 0 is refused as well as a negative one. MissingRequiredField has an offer without
// an Id, and UnknownGoal uses EarnStars where the case before it has EarnCoins. The lambda at the
// end makes a failure show the case name instead of an index.
INSTANTIATE_TEST_SUITE_P(
    Cases, RemoteConfigBadValues,
    ::testing::Values(
        BadValueCase{"NotJson", "RateUsConfig", "{FirstTrigger: 10"},
        BadValueCase{"WrongType", "RateUsConfig", R"({"FirstTrigger": "ten"})"},
        BadValueCase{"WrongTypeWhole", "RateUsConfig", R"([1, 2])"},
        BadValueCase{"HugeNumber", "RateUsConfig", R"({"FirstTrigger": 99999999999})"},
        BadValueCase{"Negative", "RateUsConfig", R"({"TriggerInterval": -5})"},
        BadValueCase{"DivideByZero", "RateUsConfig", R"({"TriggerInterval": 0})"},
        BadValueCase{"MissingRequiredField", "WelcomeBackBundle",
                     R"({"Offers": [{"PetShopKey": "pet_shop_001", "EnableAfterLevel": 1}]})"},
        BadValueCase{
            "EmptyLevelClientList", "Shop_001_Levels",
            R"([{"ClientSpawning": {"ClientDataList": []}, "Goal": {"Type": "EarnCoins", "Amount": 5},
                                        "DefeatConditions": [], "LevelEnd": {"Type": "Time", "Amount": 60}}])"},
        BadValueCase{
            "UnknownGoal", "Shop_001_Levels",
            R"([{"ClientSpawning": {"ClientDataList": [{"SpawnTime": 0, "PetBreed": "dog", "PetServices": []}]},
                                        "Goal": {"Type": "EarnStars", "Amount": 5}, "DefeatConditions": [],
                                        "LevelEnd": {"Type": "Time", "Amount": 60}}])"},
        BadValueCase{"HotelWithoutSlots", "Shop_001_Hotel_000", R"({"Slots": 0})"},
        BadValueCase{"UrlNotHttps", "FeedbackSurveyUrl", "javascript:alert(1)"}),
    [](const auto& info) { return std::string(info.param.name); });

// Slots of -1 spoils the whole remote set for GetValue: FirstTrigger is 25 although the remote 1
// is valid. The answers of GetValue therefore do not mix defaults with the good part of a bad set.
TEST(RemoteConfig, OneRejectedKeyMakesEveryLookupAnswerTheDefaults) {
    RemoteConfigHarness harness;
    LogCapture log;
    auto& config = harness.Start(std::map<std::string, std::string>{
        {"RateUsConfig", R"({"FirstTrigger": 1})"}, {"Shop_001_Hotel_000", R"({"Slots": -1})"}});
    EXPECT_FALSE(config.RemoteConfig().RemoteIsValid());
    EXPECT_TRUE(log.Contains(
        LogLevel::Warning,
        "[RemoteConfig] RemoteConfig Rejected with message:Remote value [Shop_001_Hotel_000] rejected:"));
    EXPECT_TRUE(log.Contains("RemoteConfig have been rejected, using default only"));
    EXPECT_EQ(config.GetValue<RateUsRemoteData>("RateUsConfig")->FirstTrigger, 25);
    // The valid key's remote text is still there for remote-only readers.
    EXPECT_EQ(config.GetRemoteValue("RateUsConfig"), R"({"FirstTrigger": 1})");
}

// These readers bring their own values and the remote text is laid over them, key by key. A
// rejected key leaves the reader's values as they are and does not hold back the others: Client is
// refused, yet both station texts apply.
TEST(RemoteConfig, RemoteOnlyValuesAreCheckedAndReadOverTheReadersOwnValues) {
    RemoteConfigHarness harness;
    LogCapture log;
    auto& config = harness.Start(std::map<std::string, std::string>{
        {"Client", R"({"BasePatience": 0})"},  // a patience of 0 would divide by zero
        {"Shop_001_Reception_000", R"({"Slots": 2})"},
        {"Shop_001_Shop_000", R"({"ServiceCost": 9})"}});

    EXPECT_FALSE(config.GetRemoteValue<ClientRemoteData>("Client"));
    ClientRemoteData designed;
    designed.BasePatience = 30;
    designed.CheckoutSpeedMultiplier = 1.5f;
    // Second use of the rejected key: the designed 30 comes back, and the rejection is not logged
    // again.
    auto client = config.GetRemoteValueOver("Client", designed);
    EXPECT_FLOAT_EQ(client.BasePatience, 30);
    EXPECT_EQ(log.Count("Remote value [Client] rejected:"), 1u);

    // The numbers differ from the remote text, so each member shows its source: Slots 2 is remote,
    // 500 and 12 are from here.
    Stations::ReceptionRemoteData level;
    level.UpgradeCostCoins = 500;
    level.ClientPatience = 12;
    auto reception = config.GetRemoteValueOver("Shop_001_Reception_000", level,
                                               ZizivodiVuruv::Firebase::MemberNames::Exact);
    EXPECT_EQ(reception.Slots, 2);
    EXPECT_EQ(reception.UpgradeCostCoins, 500);  // the designed level's value, not the class default
    EXPECT_FLOAT_EQ(reception.ClientPatience, 12);

    // The same rule on another station class: {"ServiceCost": 9} sets that cost and leaves 8 and 3
    // alone.
    Stations::ShopRemoteData shopLevel;
    shopLevel.ClientPatience = 8;
    shopLevel.ServiceDuration = 3;
    auto shop = config.GetRemoteValueOver("Shop_001_Shop_000", shopLevel,
                                          ZizivodiVuruv::Firebase::MemberNames::Exact);
    EXPECT_EQ(shop.ServiceCost, 9);
    EXPECT_FLOAT_EQ(shop.ClientPatience, 8);
    EXPECT_FLOAT_EQ(shop.ServiceDuration, 3);
}

// A late fetch brings values in after initialisation has ended, when the check made at the start
// could not see them. They have to be checked before a lookup may use them, so -3 is refused and
// 25 answered.
TEST(RemoteConfig, AValueActivatedAfterTheTimeOutIsCheckedBeforeUse) {
    RemoteConfigHarness harness;
    // 15000 ms are 900 frames, longer than the time-out, so Start returns through the time-out
    // with the fetch still running.
    harness.Backend().SetFetchDelayMilliseconds(15000);
    LogCapture log;
    auto& config =
        harness.Start(std::map<std::string, std::string>{{"RateUsConfig", R"({"FirstTrigger": -3})"}});
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "[RemoteConfig] Timeout, move on."));
    EXPECT_TRUE(log.Contains("Fetch Completed. Timeout: True."));
    EXPECT_TRUE(config.RemoteConfig().RemoteIsValid());  // nothing remote was active yet

    // The 600 frames cover the rest of the delay. Reaching that bound would just end the run,
    // hence the ASSERT that follows.
    harness.Engine().RunUntil([&] { return log.Contains("Remote data is available now."); }, 600);
    ASSERT_TRUE(log.Contains("Remote data is available now."));
    EXPECT_EQ(config.GetValue<RateUsRemoteData>("RateUsConfig")->FirstTrigger, 25);
    // Repeated on purpose: the second lookup must not log the rejection again.
    EXPECT_EQ(config.GetValue<RateUsRemoteData>("RateUsConfig")->FirstTrigger, 25);
    EXPECT_EQ(log.Count("Remote value [RateUsConfig] rejected:"), 1u);
}

// Both the fetch and the time-out can end initialisation; the first one does, and the other must
// then have no effect. Here the fetch answers within 100 frames, so the time-out may neither
// signal nor log a second completion.
TEST(RemoteConfig, InitialisationEndsOnceAtTheFirstOfFetchAndTimeOut) {
    RemoteConfigHarness harness;
    LogCapture log;
    int finished = 0;
    auto& system = harness.Make();
    // Has to be connected before Initialize, which is why this test uses Make: Start would build a
    // system of its own and run it at once.
    system.RemoteConfig().FinishedInitialization.Connect([&] { ++finished; });
    harness.Backend().SetRemoteValuesForTesting(std::map<std::string, std::string>{});
    auto task = system.Initialize();
    harness.Engine().RunUntil([&] { return task.IsCompleted(); }, 100);
    ASSERT_TRUE(task.IsSucceeded());
    EXPECT_TRUE(task.Result());
    // 700 frames are about 11.7 s, so a time-out left running after the fetch would have fired by
    // now.
    harness.Engine().RunFrames(700);  // past the time-out
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(log.Count("Fetch Completed. Timeout:"), 1u);
    EXPECT_TRUE(log.Contains("Fetch Completed. Timeout: False."));
    EXPECT_TRUE(log.Contains("Initialized: True"));
    EXPECT_TRUE(log.Contains("Executing OnCompleteFetch"));
}

// Initialisation has to succeed in each mode, which Start itself expects, and the defaults have to
// answer. Fail, Cancel and Pending log their outcome; with Hang no answer comes in time, so the
// time-out ends the wait.
TEST(RemoteConfig, FetchFailuresAreLoggedAndInitialisationStillEnds) {
    struct Case {
        engine::backend::FetchMode mode;
        const char* line;
    };
    for (auto c : {Case{engine::backend::FetchMode::Fail, "Fetch encountered an error: The fetch failed."},
                   Case{engine::backend::FetchMode::Cancel, "Fetch canceled."},
                   Case{engine::backend::FetchMode::Pending, "Fetch status is pending."},
                   Case{engine::backend::FetchMode::Hang, "[RemoteConfig] Timeout, move on."}}) {
        SCOPED_TRACE(c.line);
        // Harness and capture are new for each mode, so a line logged in an earlier mode cannot
        // satisfy a later one.
        RemoteConfigHarness harness;
        harness.Backend().SetFetchMode(c.mode);
        LogCapture log;
        auto& config = harness.Start();
        EXPECT_TRUE(config.RemoteConfig().IsInitialized());
        EXPECT_TRUE(log.Contains(c.line));
        EXPECT_EQ(config.GetValue<RateUsRemoteData>("RateUsConfig")->FirstTrigger, 25);
    }
}

// The harness constructor has stored the date key, so there is nothing to wait for and the fetch
// has to start within two frames.
TEST(RemoteConfig, TheCreationDateWaitEndsAtOnceWhenTheAnalyticsKeyIsThere) {
    RemoteConfigHarness harness;
    auto& system = harness.Make();
    auto task = system.Initialize();
    harness.Engine().RunFrames(2);
    EXPECT_EQ(harness.Backend().FetchCount(), 1);
    harness.Engine().RunUntil([&] { return task.IsCompleted(); }, 100);
    EXPECT_TRUE(task.IsSucceeded());
}

// 2.5 s are 150 frames. After 140 the fetch must not have started; after 140 + 20 = 160 it must
// have.
TEST(RemoteConfig, WithoutTheCreationDateTheFetchWaitsTwoAndAHalfSecondsAtMost) {
    RemoteConfigHarness harness;
    // Deleted before Initialize, because the harness constructor has set it.
    harness.Preferences().DeleteKey("kv_creation_date");
    auto& system = harness.Make();
    auto task = system.Initialize();
    harness.Engine().RunFrames(140);  // 2.33 s at the fixed 1/60 s step
    EXPECT_EQ(harness.Backend().FetchCount(), 0);
    harness.Engine().RunFrames(20);
    EXPECT_EQ(harness.Backend().FetchCount(), 1);
    // The key arriving during the wait ends it early.
    RemoteConfigHarness second;
    // Building this harness has moved the process-wide data path to its own folder, so the first
    // one is not run again from here on.
    second.Preferences().DeleteKey("kv_creation_date");
    auto& other = second.Make();
    auto otherTask = other.Initialize();
    second.Engine().RunFrames(40);
    second.Preferences().SetString("kv_creation_date", "20240102");
    // 40 + 35 = 75 frames are 1.25 s, half the limit, so the fetch was started by the key and not
    // by the limit. The 35 frames leave the wait time to notice the key.
    second.Engine().RunFrames(35);
    EXPECT_EQ(second.Backend().FetchCount(), 1);
}

// A lookup that comes too early is answered from the defaults, and the system then stays with
// them: the remote 3 is valid and set before the lookup, yet 25 is still the answer after
// initialisation. The early caller and later ones therefore see the same value.
TEST(RemoteConfig, ALookupBeforeInitialisationLocksTheDefaultsIn) {
    RemoteConfigHarness harness;
    LogCapture log;
    auto& system = harness.Make();
    harness.Backend().SetRemoteValuesForTesting(
        std::map<std::string, std::string>{{"RateUsConfig", R"({"FirstTrigger": 3})"}});
    // Has to come before Initialize, as this call is what sets the lock.
    auto early = system.GetValue<RateUsRemoteData>("RateUsConfig");
    ASSERT_TRUE(early);
    EXPECT_EQ(early->FirstTrigger, 25);
    EXPECT_TRUE(log.Contains(LogLevel::Error,
                             "[Remote Config] Trying to GetValue before initialization is completed"));
    auto task = system.Initialize();
    harness.Engine().RunUntil([&] { return task.IsCompleted(); }, 200);
    EXPECT_EQ(system.GetValue<RateUsRemoteData>("RateUsConfig")->FirstTrigger, 25);
    EXPECT_TRUE(system.RemoteConfig().LockedInDefault());
}

// A key without a value is no exception: the text lookup gives an empty string and the typed one
// gives nothing.
TEST(RemoteConfig, AKeyWithNeitherValueLogsBothLinesAndGivesNothing) {
    RemoteConfigHarness harness;
    auto& config = harness.Start();
    // Opened after Start, so it holds the lines of the lookups and not those of the start.
    LogCapture log;
    EXPECT_EQ(config.GetValue("NoSuchKey"), "");
    EXPECT_TRUE(log.Contains(
        "[RemoteConfig] [RemoteConfig] NoSuchKey key not found in remote falling back to default"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "[RemoteConfig] NoSuchKey key not found in default values!"));
    EXPECT_FALSE(config.GetValue<RateUsRemoteData>("NoSuchKey"));
}

// An experiment key in the remote values is passed to analytics as a user property during the
// start, without a lookup by the test. The absent experiment_1 has to stay unset, which can be
// checked because the harness constructor resets the analytics state.
TEST(RemoteConfig, ExperimentsBecomeUserProperties) {
    RemoteConfigHarness harness;
    LogCapture log;
    harness.Start(std::map<std::string, std::string>{{"experiment_2", "blue"}});
    EXPECT_EQ(engine::backend::BackendAnalytics::UserProperty("experiment_2"), "blue");
    EXPECT_FALSE(engine::backend::BackendAnalytics::UserProperty("experiment_1"));
    EXPECT_TRUE(log.Contains("Set property experiment_2 to blue"));
}

// The first backend fetches, activates and writes its file, then goes out of scope together with
// its engine. The second gets nothing but the path, so what it returns must come from the file.
TEST(RemoteConfig, ValuesActivatedInAnEarlierRunAreUsedWithoutAFetch) {
    auto dir = MakeTempDir("remote-active");
    {
        engine::Engine engine;
        engine::backend::RemoteConfigBackend backend(dir / "active.json");
        backend.SetRemoteValuesForTesting(
            std::map<std::string, std::string>{{"RateUsConfig", R"({"FirstTrigger": 7})"}});
        bool done = false;
        backend.FetchAsync(0, [&](const engine::backend::FetchOutcome&) { done = true; });
        engine.RunUntil([&] { return done; }, 10);
        // Activation takes over what was fetched, so the fetch has to be complete first.
        backend.ActivateAsync().Result();
    }
    engine::backend::RemoteConfigBackend later(dir / "active.json");
    EXPECT_EQ(later.GetValue("RateUsConfig").StringValue, R"({"FirstTrigger": 7})");
    // A value read back from the file counts as remote, not as a default.
    EXPECT_EQ(later.GetValue("RateUsConfig").Source, engine::backend::ValueSource::RemoteValue);
    fs::remove_all(dir);
}

// Activated values reach their file by way of a temporary one, so a failed write must leave the
// earlier file whole: a later backend still reads the first address although the second was
// activated.
TEST(RemoteConfig, AFailedWriteOfActivatedValuesKeepsTheEarlierFile) {
    auto dir = MakeTempDir("remote-active-full");
    auto active = dir / "active.json";
    engine::Engine engine;
    // Plays one run on the same file: a new backend fetches a single value and activates it. The
    // engine stays outside because both runs need its frames to complete the fetch.
    auto activate = [&](const std::string& value) {
        engine::backend::RemoteConfigBackend backend(active);
        backend.SetRemoteValuesForTesting(std::map<std::string, std::string>{{"FeedbackSurveyUrl", value}});
        bool done = false;
        backend.FetchAsync(0, [&](const engine::backend::FetchOutcome&) { done = true; });
        engine.RunUntil([&] { return done; }, 10);
        backend.ActivateAsync().Result();
    };
    activate("https://example.org/first");
    // A link planted where the temporary file goes, and a full disk: every write fails.
    fs::create_symlink("/dev/full", dir / "active.json.tmp");
    {
        LogCapture log;
        // Makes writes in this folder fail with ENOSPC until the scope closes, which is before the
        // file is read back below.
        engine::ScopedFileWriteFault full(dir, ENOSPC);
        activate("https://example.org/second");
        EXPECT_TRUE(log.Contains(LogLevel::Warning, "the activated values could not be kept"));
    }
    // Had the planted link been renamed over active.json, a link to the device would stand here
    // instead of the earlier file.
    ASSERT_FALSE(fs::is_symlink(active));
    // symlink_status looks at the link itself; a plain exists would follow it to /dev/full and
    // report that the device is there.
    EXPECT_FALSE(fs::exists(fs::symlink_status(dir / "active.json.tmp")));
    engine::backend::RemoteConfigBackend later(active);
    EXPECT_EQ(later.GetValue("FeedbackSurveyUrl").StringValue, "https://example.org/first");
    fs::remove_all(dir);
}

TEST(RemoteConfig, TheValuesFileOfTheSettingIsTheRemoteSide) {
    RemoteConfigHarness harness;
    auto file = harness.Dir() / "tuning.json";
    // An object in the file stands for the JSON text of its key, and a string for the plain text
    // without quotes.
    WriteFile(file,
              R"({"RateUsConfig": {"TriggerInterval": 30}, "FeedbackSurveyUrl": "https://example.org/x"})");
    harness.Backend().SetValuesFileForTesting(file);
    // With nullopt the backend takes its remote side from the file. Start would set a map here, so
    // this test uses Make.
    harness.Backend().SetRemoteValuesForTesting(std::nullopt);
    auto& system = harness.Make();
    auto task = system.Initialize();
    harness.Engine().RunUntil([&] { return task.IsCompleted(); }, 100);
    EXPECT_EQ(system.GetValue<RateUsRemoteData>("RateUsConfig")->TriggerInterval, 30);
    EXPECT_EQ(system.GetValue("FeedbackSurveyUrl"), "https://example.org/x");

    // A file that cannot be parsed becomes a failed fetch and not an exception: initialisation
    // goes on and TriggerInterval is the default 60.
    RemoteConfigHarness broken;
    WriteFile(broken.Dir() / "bad.json", "{not json");
    broken.Backend().SetValuesFileForTesting(broken.Dir() / "bad.json");
    LogCapture log;
    auto& other = broken.Make();
    auto otherTask = other.Initialize();
    broken.Engine().RunUntil([&] { return otherTask.IsCompleted(); }, 100);
    EXPECT_TRUE(log.Contains("Fetch encountered an error:"));
    EXPECT_EQ(other.GetValue<RateUsRemoteData>("RateUsConfig")->TriggerInterval, 60);
}

// The values of the files end up in one map as text. A string is kept without its quotes and other
// values are written as compact JSON, so {"x": 1} becomes {"x":1} and the number 3 becomes the
// text 3.
TEST(ConfigDefaults, TheFirstValueOfARepeatedKeyStays) {
    auto dir = MakeTempDir("defaults");
    // One is repeated inside this file and Two in the next, so both kinds of repeat are covered.
    // Two stays the object from here and does not become 5.
    WriteFile(dir / "A.json", R"({"One": "first", "Two": {"x": 1}, "One": "again"})");
    WriteFile(dir / "B.json", R"({"Two": 5, "Three": 3, "Four": true})");
    LogCapture log;
    auto defaults = ConfigDefaults::Load(dir);
    EXPECT_EQ(defaults["One"], "first");
    EXPECT_EQ(defaults["Two"], R"({"x":1})");
    EXPECT_EQ(defaults["Three"], "3");
    EXPECT_EQ(defaults["Four"], "true");
    EXPECT_EQ(log.Count("[RemoteConfig] Remote config: key [One] is duplicated in default values!"), 1u);
    EXPECT_EQ(log.Count("[RemoteConfig] Remote config: key [Two] is duplicated in default values!"), 1u);
    // One unreadable file fails the whole load, although the other two can be read.
    WriteFile(dir / "C.json", "[broken");
    EXPECT_THROW(ConfigDefaults::Load(dir), std::runtime_error);
    fs::remove_all(dir);
}

// An object schema can list its required members in an array; the rewriting turns that into a true
// flag on each named property. The root's ["a", "b"] marks a and b and then disappears, and the
// same happens inside b, inside array items and inside tuple items.
TEST(SchemaRequiredFixer, RequiredArraysBecomeFlagsOnTheNamedPropertiesAtEveryDepth) {
    auto schema = nlohmann::json::parse(R"({
        "type": "object", "required": ["a", "b"],
        "properties": {
            "a": {"type": "string"},
            "b": {"type": "object", "required": ["c"], "properties": {"c": {"type": "integer"}}},
            "list": {"type": "array", "items": {"type": "object", "required": ["d"], "properties": {"d": {}}}},
            "tuple": {"type": "array", "items": [{"type": "object", "required": ["e"]}]}
        }})");
    ZizivodiVuruv::Firebase::SchemaRequiredFixer::FixRequiredElements(schema);
    EXPECT_FALSE(schema.contains("required"));
    EXPECT_EQ(schema["properties"]["a"]["required"], true);
    // Both forms meet in b under one name: its own array ["c"] has to move down to c, and the flag
    // from the root has to stand in its place.
    EXPECT_EQ(schema["properties"]["b"]["required"], true);
    EXPECT_FALSE(schema["properties"]["b"].contains("required") &&
                 schema["properties"]["b"]["required"].is_array());
    EXPECT_EQ(schema["properties"]["b"]["properties"]["c"]["required"], true);
    EXPECT_EQ(schema["properties"]["list"]["items"]["properties"]["d"]["required"], true);
    // The tuple item has no properties object, so an entry for e has to be created to carry the
    // flag.
    EXPECT_EQ(schema["properties"]["tuple"]["items"][0]["properties"]["e"]["required"], true);
    // The root's array does not name list, so it must not get a flag, even though its items have
    // an array of their own.
    EXPECT_FALSE(schema["properties"]["list"].contains("required"));
}

// The schema describes an object with a member named like the key, and a bare value is checked as
// that member: 5 passes as an integer and "five" does not.
TEST(RemoteConfigValidator, TwoSchemasOfOneNameAndBrokenSchemasFail) {
    RemoteConfigValidator validator;
    validator.AddSchema("Key", R"({"type": "object", "properties": {"Key": {"type": "integer"}}})");
    // Refused although the text is a valid schema: two schemas under one name would leave it open
    // which one applies.
    EXPECT_THROW(validator.AddSchema("Key", R"({"type": "object"})"), std::runtime_error);
    EXPECT_THROW(validator.AddSchema("Other", "{nope"), std::runtime_error);
    std::vector<std::string> messages;
    EXPECT_TRUE(validator.ValidateValue("Key", "5", &messages));
    EXPECT_FALSE(validator.ValidateValue("Key", "\"five\"", &messages));
    ASSERT_FALSE(messages.empty());
    // The passing value before has put nothing into the list, so the heading with the key is the
    // first entry.
    EXPECT_EQ(messages.front(), "Remote value [Key] rejected:");
    // A key without a schema is let through whatever its text, and the message list may be null.
    EXPECT_TRUE(validator.ValidateValue("Unguarded", "anything", nullptr));
}

// Each oversized entry breaks a different limit: nesting, key length or value size. They are
// dropped one by one, so the good experiment_2 still reaches analytics.
TEST(RemoteConfig, ValuesOverTheLimitsAreRefusedBeforeTheyAreParsedAndTheDefaultsStand) {
    const std::string longKey(40000, 'k');
    // 50000 levels against a limit of 32, but at 100000 bytes well under the size limit, so it is
    // the nesting that gets it refused. A recursive parser would need a nested call for each
    // level.
    const std::string deep = std::string(50000, '[') + std::string(50000, ']');
    // The quotes count too: 262144 characters and 2 quotes give the 262146 bytes named in the
    // message below.
    const std::string huge =
        "\"" + std::string(ZizivodiVuruv::Firebase::RemoteValueLimits::MaxValueBytes, 'x') + "\"";
    const std::map<std::string, std::string> remote = {
        {"RateUsConfig", deep}, {longKey, "1"}, {"FeedbackSurveyUrl", huge}, {"experiment_2", "blue"}};
    RemoteConfigHarness harness;
    LogCapture log;
    // Twice: the values the first run kept must not break the next one either.
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run);
        // Taken anew in each run, because Start destroys the system of the run before. The backend
        // and the folder stay.
        auto& system = harness.Start(remote);
        EXPECT_EQ(system.GetValue<RateUsRemoteData>("RateUsConfig")->FirstTrigger, 25);
        EXPECT_EQ(system.RemoteConfig().GetRemoteValue("FeedbackSurveyUrl"), "");
        EXPECT_EQ(engine::backend::BackendAnalytics::UserProperty("experiment_2"), "blue")
            << "the rest still counts";
    }
    EXPECT_TRUE(
        log.Contains("Remote value [RateUsConfig] rejected: the value nests deeper than 32 levels; the local "
                     "default is used"));
    // Just the first 64 characters of a long key are logged, so the 40000 characters do not fill
    // the log.
    EXPECT_TRUE(log.Contains("Remote value [" + std::string(64, 'k') +
                             "...] rejected: the key has 40000 characters, more than 256"));
    EXPECT_TRUE(log.Contains("Remote value [FeedbackSurveyUrl] rejected: the value has 262146 bytes"));
    // Given the same text directly, the reader refuses it with its own error, so the nesting limit
    // also holds where a text has not been through the system.
    EXPECT_THROW(ZizivodiVuruv::Firebase::RemoteJsonReader::Read<RateUsRemoteData>(deep),
                 ZizivodiVuruv::Firebase::RemoteDataReadError);
}

// The remote configuration writes through the registered logger: its switch for the
// "RemoteConfig" tag silences every line of it, and with the switch on the lines keep the tag.
TEST(RemoteConfig, LinesGoThroughTheLoggerAndItsSwitchForTheTag) {
    // The same start is run with the tag on and then off. The first pass proves that the start
    // does write lines, without which the silence of the second would show nothing.
    for (bool active : {true, false}) {
        SCOPED_TRACE(active ? "tag on" : "tag off");
        ZizivodiVuruv::Logging::LoggerConfig loggerConfig;
        for (auto& tag : loggerConfig.PackagesActiveTags) {
            // The three levels are switched together, as a tag left on for warnings or errors
            // could still write.
            if (tag.Tag == ZizivodiVuruv::Logging::PackageLogTags::RemoteConfig)
                tag.IsLogActive = tag.IsWarningLogActive = tag.IsErrorLogActive = active;
        }
        ZizivodiVuruv::Logging::Logger logger(loggerConfig);
        // Registered before the harness is built, so the lines of the start go through it. Just
        // the address is handed over, so it has to be deregistered before the logger goes out of
        // scope.
        ServiceLocator::GameServices::RegisterService<ZizivodiVuruv::Logging::ILogger>(&logger);
        engine::LogCapture log;
        {
            // The inner scope ends the harness and its system while the logger is still
            // registered.
            RemoteConfigHarness harness;
            harness.Start(std::map<std::string, std::string>{{"RateUsConfig", R"({"firsttrigger": 10})"}});
        }
        ServiceLocator::GameServices::DeregisterService<ZizivodiVuruv::Logging::ILogger>();
        // The flag is itself the expected result: with the tag on both texts must be found, with
        // it off not even the bare tag.
        EXPECT_EQ(log.Contains("[RemoteConfig] Fetch Completed"), active);
        EXPECT_EQ(log.Contains("[RemoteConfig]"), active);
    }
}
