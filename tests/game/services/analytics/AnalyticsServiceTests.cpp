/*
 * Drives the analytics facade with two recording sinks that write into one shared list, so a test
 * sees both what was sent and which sink got it first. An event is checked against the limits,
 * then logged as one entry, then handed to the sinks in the order they were added. Fixture objects
 * live for a whole test, so the table loops clear the log, and where they compare calls also the
 * list, before each row. Sink failures, screens, parameter forms and unique strings have tests of
 * their own.
 */
#include <gtest/gtest.h>

#include <functional>
#include <set>

#include "AnalyticsTestSupport.h"
#include "services/analytics/AnalyticsService.h"

namespace {

using analytics_test::AnalyticsHarness;
using analytics_test::RecordingSink;
using ZizivodiVuruv::AnalyticsParameter;
using ZizivodiVuruv::AnalyticsService;
using ZizivodiVuruv::ParameterType;
using Params = std::vector<AnalyticsParameter>;

// Repeats a whole character of several bytes, which the count-and-char constructor of std::string
// cannot do.
std::string Repeat(const std::string& unit, int count) {
    std::string text;
    for (int i = 0; i < count; ++i) text += unit;
    return text;
}

// Makes p0, p1 and so on with small int values. Each parameter is well within its own limits, so
// only their number can break one.
Params Many(int count) {
    Params params;
    for (int i = 0; i < count; ++i) params.emplace_back("p" + std::to_string(i), i);
    return params;
}

// first_ is added before second_, and the expected call lists rely on that order. calls_ is
// declared before the sinks because both refer to it.
class AnalyticsFacade : public ::testing::Test {
protected:
    AnalyticsFacade() {
        facade_.AddAnalyticsSystem(first_);
        facade_.AddAnalyticsSystem(second_);
    }
    AnalyticsHarness harness_;
    std::vector<std::string> calls_;
    RecordingSink first_{"first", calls_};
    RecordingSink second_{"second", calls_};
    AnalyticsService facade_{harness_.Logger()};
};

// Checked in this order: event name, number of parameters, then each parameter's name and
// value in list order. Lengths count UTF-16 units, as the outside services do.
TEST_F(AnalyticsFacade, LimitsAreCheckedInOrderAndAnEventOverOneReachesNoSink) {
    const std::string emoji = "\xF0\x9F\x90\xB6";  // one character, two UTF-16 units, four bytes
    const std::string accented = "\xC3\xA9";       // one unit, two bytes
    const std::string ideogram = "\xE7\x8C\xAB";   // one unit, three bytes
    struct Case {
        const char* name;
        std::string eventName;
        Params params;
        const char* error;  // nullptr: sent
    };
    // 25 good parameters and one with a name of 41 make 26, which breaks two limits at once; the
    // count is the one reported.
    Params countAndBadParameter = Many(25);
    countAndBadParameter.emplace_back(std::string(41, 'k'), "v");
    // Name and value of the same parameter are both too long, and the name is reported.
    Params keyAndValueBad = {AnalyticsParameter(std::string(41, 'k'), std::string(101, 'v'))};
    // Here the bad value comes one parameter before the bad name. Reporting the value shows that
    // parameters are checked one after the other, not all names first and then all values.
    Params valueThenKeyBad = {AnalyticsParameter("ok", std::string(101, 'v')),
                              AnalyticsParameter(std::string(41, 'k'), "v")};
    // Limits are tried at the last allowed size and one above: 40 and 41 for names, 25 and 26 for
    // the count, 100 and 101 for values. The other rows tell units from bytes and characters: 40
    // accented letters are 80 bytes but 40 units and pass, while 21 emoji are only 21 characters
    // but 42 units and fail.
    const std::vector<Case> cases = {
        {"name of 40", std::string(40, 'e'), {}, nullptr},
        {"name of 41", std::string(41, 'e'), {}, AnalyticsService::EventNameTooLong},
        {"name over the limit before the count", std::string(41, 'e'), Many(26),
         AnalyticsService::EventNameTooLong},
        {"25 parameters", "e", Many(25), nullptr},
        {"26 parameters, one of them bad: the count first", "e", countAndBadParameter,
         AnalyticsService::TooManyParameters},
        {"parameter name of 40", "e", {AnalyticsParameter(std::string(40, 'k'), "v")}, nullptr},
        {"a name of 41 before its value of 101", "e", keyAndValueBad, AnalyticsService::ParameterNameTooLong},
        {"the first bad parameter is reported", "e", valueThenKeyBad,
         AnalyticsService::ParameterValueTooLong},
        {"value of 100", "e", {AnalyticsParameter("k", std::string(100, 'v'))}, nullptr},
        {"value of 101",
         "e",
         {AnalyticsParameter("k", std::string(101, 'v'))},
         AnalyticsService::ParameterValueTooLong},
        {"20 characters of two units make 40", Repeat(emoji, 20), {}, nullptr},
        {"21 characters of two units make 42", Repeat(emoji, 21), {}, AnalyticsService::EventNameTooLong},
        {"40 two-byte characters are 40 units", Repeat(accented, 40), {}, nullptr},
        {"100 three-byte characters are 100 units",
         "e",
         {AnalyticsParameter("k", Repeat(ideogram, 100))},
         nullptr},
        {"51 characters of two units in a value",
         "e",
         {AnalyticsParameter("k", Repeat(emoji, 51))},
         AnalyticsService::ParameterValueTooLong},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        calls_.clear();
        harness_.Log().Clear();
        facade_.SendEvent(c.eventName, c.params);
        if (c.error) {
            EXPECT_TRUE(calls_.empty());
            EXPECT_TRUE(
                harness_.Log().Contains(engine::LogLevel::Error, std::string("[Analytics]") + c.error));
            // One error per event, even where two limits are broken: checking stops at the first.
            EXPECT_EQ(harness_.Log().Count("KVAnalytics:"), 1u);
        } else {
            // Each sink is called once, in the order they were added.
            EXPECT_EQ(calls_, (std::vector<std::string>{"first: SendEvent " + c.eventName,
                                                        "second: SendEvent " + c.eventName}));
            EXPECT_FALSE(harness_.Log().Contains("KVAnalytics:"));
        }
    }
}

TEST_F(AnalyticsFacade, AnEventIsLoggedAsOneEntryWithALinePerParameter) {
    struct Case {
        const char* name;
        Params params;
        std::string entry;
    };
    // Each parameter starts a new indented line, with a comma after all but the last. Without
    // parameters the colon stays. 1234.0 prints with no fraction and no digit grouping, and true
    // prints as 1.
    const std::vector<Case> cases = {
        {"no parameters", {}, "[Analytics][level_started:]"},
        {"two parameters",
         {AnalyticsParameter("world", "01"), AnalyticsParameter("speed", 1.5)},
         "[Analytics][level_started:\n    world=01,\n    speed=1.5]"},
        {"numbers in the invariant form",
         {AnalyticsParameter("n", 1234.0), AnalyticsParameter("f", 0.25), AnalyticsParameter("b", true)},
         "[Analytics][level_started:\n    n=1234,\n    f=0.25,\n    b=1]"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        harness_.Log().Clear();
        facade_.SendEvent("level_started", c.params);
        auto entries = harness_.Log().Entries();
        // An ASSERT, because entries[0] is read next.
        ASSERT_EQ(entries.size(), 1u);
        EXPECT_EQ(entries[0].level, engine::LogLevel::Info);
        EXPECT_EQ(entries[0].message, c.entry);
    }
    // The sinks get the very parameters they were sent, in order.
    ASSERT_EQ(first_.parameters.size(), 3u);
    // The recorded parameters are not cleared between rows, so index 1 belongs to the second row.
    EXPECT_EQ(first_.parameters[1],
              (Params{AnalyticsParameter("world", "01"), AnalyticsParameter("speed", 1.5)}));
}

TEST(AnalyticsParameterForms, MissingTextAndBoolsHaveTheirFixedForms) {
    // A typed null pointer selects the text form of the constructor. Building a std::string from
    // null is undefined, so this case needs its own handling, and it yields the word "null".
    const char* missing = nullptr;
    AnalyticsParameter text("reason", missing);
    EXPECT_EQ(text.parameterType, ParameterType::STRING);
    EXPECT_EQ(text.TextValue(), "null");
    AnalyticsParameter yes("rushed", true);
    AnalyticsParameter no("rushed", false);
    // A bool is stored as a number, so there is no separate type for it.
    EXPECT_EQ(yes.parameterType, ParameterType::DOUBLE);
    EXPECT_EQ(yes.NumberValue(), 1.0);
    EXPECT_EQ(no.NumberValue(), 0.0);
    EXPECT_EQ(AnalyticsParameter("load", 1234.5).ToString(), "load=1234.5");
}

// A failing sink never reaches the caller: its failure is logged, and the sinks after it miss
// that one call. The next call reaches every sink again.
TEST_F(AnalyticsFacade, ASinkFailureIsLoggedAndNeverReachesTheCaller) {
    struct Case {
        // Used three ways: as the trace, as the call the sink is told to fail in, and as the end
        // of the expected log message.
        const char* operation;
        std::function<void(AnalyticsService&)> call;
    };
    const std::vector<Case> cases = {
        {"SetScreen", [](AnalyticsService& a) { a.SetScreen("Shop"); }},
        {"SetUserProperty", [](AnalyticsService& a) { a.SetUserProperty("current_sc", "10"); }},
        {"IncrementUserProperty",
         [](AnalyticsService& a) { a.IncrementUserProperty("cumulative_sessions", 1); }},
        {"LogAdImpression",
         [](AnalyticsService& a) { a.LogAdImpression(0.02, "USD", "net", "unit", "place"); }},
        {"Initialize", [](AnalyticsService& a) { a.Initialize(); }},
        {"SendEvent", [](AnalyticsService& a) { a.SendEvent("kv_install", {}); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.operation);
        calls_.clear();
        harness_.Log().Clear();
        // The sink that was added first fails, so the second one is the sink that misses the call.
        first_.failOn = c.operation;
        EXPECT_NO_THROW(c.call(facade_));
        EXPECT_TRUE(harness_.Log().Contains(engine::LogLevel::Error,
                                            std::string("[Analytics]first failed in ") + c.operation));
        // Empty means that the second sink was not reached and that the first failed before it
        // recorded anything.
        EXPECT_TRUE(calls_.empty());
        first_.failOn.clear();
        c.call(facade_);
        // The same facade is used again without being set up anew: a failure does not remove a
        // sink, and both record the repeated call.
        EXPECT_EQ(calls_.size(), 2u);
    }
}

TEST_F(AnalyticsFacade, ScreensAreLoggedAndNotLimited) {
    // 60 characters would be too long for an event name, whose limit is 40, yet the screen name
    // goes through whole.
    std::string longName(60, 's');
    facade_.SetScreen(longName);
    EXPECT_TRUE(harness_.Log().Contains(engine::LogLevel::Info, "[Analytics]SetScreen :: " + longName));
    EXPECT_EQ(calls_,
              (std::vector<std::string>{"first: SetScreen " + longName, "second: SetScreen " + longName}));
}

TEST_F(AnalyticsFacade, UniqueStringsAreTheDeviceIdTheTimeAndTenAlphabetCharacters) {
    // A facade with no sinks, for which making strings and sending events must work as well.
    AnalyticsService alone(harness_.Logger());
    std::string device = AnalyticsService::DeviceUniqueIdentifier();
    ASSERT_EQ(device.size(), 32u);
    EXPECT_EQ(AnalyticsService::DeviceUniqueIdentifier(), device);
    std::set<std::string> seen;
    const std::string alphabet = AnalyticsService::UniqueStringAlphabet;
    ASSERT_EQ(alphabet.size(), 62u);
    for (int i = 0; i < 20; ++i) {
        std::string id = alone.GenerateUniqueString();
        // 32 characters of device id, 19 of date and time, 10 from the alphabet: 61 in all. The
        // time starts at index 32, so in a form like 05/01/2024 10:00:00 the slashes fall on 34
        // and 37 and the space on 42.
        ASSERT_EQ(id.size(), 32u + 19u + 10u);
        EXPECT_EQ(id.substr(0, 32), device);
        EXPECT_EQ(id[34], '/');
        EXPECT_EQ(id[37], '/');
        EXPECT_EQ(id[42], ' ');
        for (char ch : id.substr(id.size() - 10)) EXPECT_NE(alphabet.find(ch), std::string::npos);
        seen.insert(id);
    }
    // Strings made within the same second share their first 51 characters, so they differ only
    // through the last ten. The test asks for more than one distinct string, not for twenty.
    EXPECT_GT(seen.size(), 1u);
    // With no sinks an event is still checked and logged.
    alone.SendEvent("e", {AnalyticsParameter("k", "v")});
    EXPECT_TRUE(harness_.Log().Contains("[Analytics][e:\n    k=v]"));
}

}  // namespace
