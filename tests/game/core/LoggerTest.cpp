/*
 * Checks a logger that puts a tag in front of each message and drops it when the switch for that
 * tag and level is off. Most tests build a configuration, create the logger, open a LogCapture and
 * compare the captured lines with the expected ones. The later tests cover where the switches come
 * from: built-in defaults, JSON text, or an asset file below a data folder. The capture has to
 * exist before the calls under test, since the checks read what it collected.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "BuildPaths.h"
#include "core/Logger.h"
#include "engine/core/Log.h"

namespace {

using namespace ZizivodiVuruv::Logging;
using engine::LogLevel;

const std::filesystem::path kDataFolder = PETSHOP_SOURCE_DATA_DIR;

struct Line {
    LogLevel level;
    std::string message;
    // Lets whole vectors of lines be compared, so a missing, extra or reordered line fails the
    // test.
    bool operator==(const Line&) const = default;
};
// Keeps just level and text, so the comparisons do not depend on whatever else a captured entry
// holds.
std::vector<Line> Lines(const engine::LogCapture& capture) {
    std::vector<Line> lines;
    for (const auto& e : capture.Entries()) lines.push_back({e.level, e.message});
    return lines;
}

// Starts from the defaults and changes the entry of one tag; the other tags stay on. A tag with no
// package entry, such as Storage, leaves the configuration unchanged.
LoggerConfig ConfigWith(PackageLogTags tag, bool log, bool warning, bool error, bool exception) {
    LoggerConfig config;
    for (auto& entry : config.PackagesActiveTags) {
        if (entry.Tag == tag) {
            entry.IsLogActive = log, entry.IsWarningLogActive = warning;
            entry.IsErrorLogActive = error, entry.IsExceptionLogActive = exception;
        }
    }
    return config;
}

TEST(Logger, WritesTagInBracketsDirectlyFollowedByMessageAtTheMatchingLevel) {
    Logger logger{LoggerConfig{}};
    engine::LogCapture capture;
    // No space is inserted after the bracket; the one in the expected line comes from the message
    // itself.
    logger.Log("InternetConnection", " Connected to the internet!");
    logger.LogWarning(PackageLogTags::Audio, "w");
    logger.LogError("Bug Reports", "e");
    // Storage and SavedState have no entry in the default configuration. A tag without an entry is
    // still written.
    logger.Log(PackageLogTags::Storage, "s");
    logger.Log(PackageLogTags::SavedState, "t");
    EXPECT_EQ(Lines(capture),
              (std::vector<Line>{{LogLevel::Info, "[InternetConnection] Connected to the internet!"},
                                 {LogLevel::Warning, "[Audio]w"},
                                 {LogLevel::Error, "[Bug Reports]e"},
                                 {LogLevel::Info, "[Storage]s"},
                                 {LogLevel::Info, "[SavedState]t"}}));
}

TEST(Logger, SwitchedOffLevelsOfATagAreNotWritten) {
    struct Case {
        const char* name;
        bool log, warning, error, exception;
        std::vector<LogLevel> written;
    };
    const std::vector<Case> cases = {
        {"all on",
         true,
         true,
         true,
         true,
         {LogLevel::Info, LogLevel::Warning, LogLevel::Error, LogLevel::Exception}},
        {"warning off", true, false, true, true, {LogLevel::Info, LogLevel::Error, LogLevel::Exception}},
        {"only exceptions", false, false, false, true, {LogLevel::Exception}},
        {"all off", false, false, false, false, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Logger logger{ConfigWith(PackageLogTags::RemoteConfig, c.log, c.warning, c.error, c.exception)};
        engine::LogCapture capture;
        logger.Log(PackageLogTags::RemoteConfig, "a");
        logger.LogWarning(PackageLogTags::RemoteConfig, "b");
        logger.LogError("RemoteConfig", "c");  // the text form of the same tag
        logger.LogException(PackageLogTags::RemoteConfig, std::runtime_error("d"));
        // A control line: switching RemoteConfig off must not silence another tag.
        logger.LogWarning(PackageLogTags::Ads, "other tag");
        std::vector<LogLevel> written;
        for (const auto& e : capture.Entries()) {
            // Filters out the control line, so only the levels of the tag under test are compared.
            if (e.message.starts_with("[RemoteConfig]")) written.push_back(e.level);
        }
        EXPECT_EQ(written, c.written);
        EXPECT_TRUE(capture.Contains(LogLevel::Warning, "[Ads]other tag"));
    }
}

TEST(Logger, GameTagsAreSwitchedByText) {
    LoggerConfig config;
    GameActiveTag quiet;
    quiet.Tag = "InternetConnection";
    // Only the plain log level is off, so the error below still appears. Tags match
    // case-sensitively, so the lower-case spelling finds no entry and is written.
    quiet.IsLogActive = false;
    config.GameActiveTags.push_back(quiet);
    Logger logger(config);
    engine::LogCapture capture;
    logger.Log("InternetConnection", "hidden");
    logger.LogError("InternetConnection", "shown");
    logger.Log("internetconnection", "other tag");
    EXPECT_EQ(Lines(capture), (std::vector<Line>{{LogLevel::Error, "[InternetConnection]shown"},
                                                 {LogLevel::Info, "[internetconnection]other tag"}}));
}

TEST(Logger, ExceptionIsWrittenAsABlockWithItsInnerExceptions) {
    Logger logger{LoggerConfig{}};
    engine::LogCapture capture;
    try {
        try {
            throw std::runtime_error("disk full");
        } catch (...) {
            // Must be called inside the catch block, because it attaches the exception being
            // handled to the new one. The logger then prints the outer message first, "save
            // failed", and the inner one, "disk full", after it, all in one log entry.
            std::throw_with_nested(std::logic_error("save failed"));
        }
    } catch (const std::exception& e) {
        logger.LogException(PackageLogTags::Database, e);
    }
    EXPECT_EQ(Lines(capture), (std::vector<Line>{{LogLevel::Exception,
                                                  "[Database]--- !! Start of Exception Stack !! ---\n\n"
                                                  "save failed\n\n"
                                                  "disk full\n\n"
                                                  "--- !! End of Exception Stack !! ---"}}));
}

TEST(Logger, TwoEntriesOfOneTagAreAnError) {
    // Package and game entries share one set of tag texts, so a duplicate is rejected both within
    // a list and across the two. The check happens in the constructor.
    LoggerConfig config;
    config.PackagesActiveTags.push_back(config.PackagesActiveTags.front());
    EXPECT_THROW(Logger{config}, std::invalid_argument);
    LoggerConfig games;
    GameActiveTag tag;
    tag.Tag = "Ads";  // clashes with the package entry of that name
    games.GameActiveTags.push_back(tag);
    EXPECT_THROW(Logger{games}, std::invalid_argument);
}

TEST(Logger, LinesFromSeveralThreadsAllArrive) {
    Logger logger{LoggerConfig{}};
    engine::LogCapture capture;
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&logger] {
            for (int i = 0; i < 100; ++i) logger.Log(PackageLogTags::RemoteConfig, "fetched");
        });
    }
    // All threads must finish before counting; 4 threads with 100 lines each give 400. The capture
    // therefore also has to collect lines written by threads other than its own.
    for (auto& t : threads) t.join();
    EXPECT_EQ(capture.Count("[RemoteConfig]fetched"), 400u);
}

TEST(LoggerConfig, DefaultsHaveTwelvePackageEntriesAllOnAndNoGameEntries) {
    LoggerConfig config;
    std::vector<PackageLogTags> tags;
    for (const auto& e : config.PackagesActiveTags) {
        tags.push_back(e.Tag);
        EXPECT_TRUE(e.IsLogActive && e.IsWarningLogActive && e.IsErrorLogActive && e.IsExceptionLogActive);
    }
    using enum PackageLogTags;
    // The order counts as well as the content: the shipped asset is compared with these defaults
    // position by position.
    EXPECT_EQ(tags, (std::vector<PackageLogTags>{Ads, Analytics, Audio, Database, Facebook, Firebase,
                                                 Localization, Webview, Tag6, KVCredits, RemoteConfig, DLC}));
    EXPECT_TRUE(config.GameActiveTags.empty());
}

TEST(LoggerConfig, ReadsJsonWithAbsentPartsAsNoneOrOn) {
    // The two kinds of absence differ: a missing array gives no entries rather than the twelve
    // defaults, while a missing switch inside an entry counts as on.
    auto config = LoggerConfig::FromJson(nlohmann::json::parse(R"({
        "GameActiveTags": [ { "Tag": "Bug Reports", "IsWarningLogActive": false } ] })"));
    EXPECT_TRUE(config.PackagesActiveTags.empty()) << "an absent array means no entries";
    ASSERT_EQ(config.GameActiveTags.size(), 1u);
    EXPECT_EQ(config.GameActiveTags[0].Tag, "Bug Reports");
    EXPECT_TRUE(config.GameActiveTags[0].IsLogActive);
    EXPECT_FALSE(config.GameActiveTags[0].IsWarningLogActive);

    // Package tags must name a known enum value; game tags are free text.
    EXPECT_THROW(LoggerConfig::FromJson(nlohmann::json::parse(R"({"PackagesActiveTags":[{"Tag":"Nope"}]})")),
                 std::invalid_argument);
}

class LoggerCreate : public ::testing::Test {
protected:
    // The test name in the path keeps the tests' folders apart. The resources folder is created
    // here because opening an output file does not create its parent folders.
    void SetUp() override {
        folder = std::filesystem::temp_directory_path() /
                 ("logger-create-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(folder / "resources");
    }
    void TearDown() override { std::filesystem::remove_all(folder); }
    std::filesystem::path folder;
};

TEST_F(LoggerCreate, ShippedAssetGivesTheDefaultSwitches) {
    // Switched on first, so finding it off afterwards shows that Create turned it off.
    engine::Log::SetInfoStackTrace(true);
    auto logger = Logger::Create(kDataFolder);
    ASSERT_NE(logger, nullptr);
    EXPECT_FALSE(engine::Log::InfoStackTrace());
    auto shipped = LoggerConfig::FromJson(
        nlohmann::json::parse(std::ifstream(kDataFolder / "resources" / "LoggerConfigProd.json")));
    // Equal sizes are required before the loop, which uses one index for both lists.
    ASSERT_EQ(shipped.PackagesActiveTags.size(), LoggerConfig{}.PackagesActiveTags.size());
    for (size_t i = 0; i < shipped.PackagesActiveTags.size(); ++i) {
        EXPECT_EQ(shipped.PackagesActiveTags[i].Tag, LoggerConfig{}.PackagesActiveTags[i].Tag);
    }
    engine::LogCapture capture;
    logger->Log(PackageLogTags::Storage, "x");
    EXPECT_TRUE(capture.Contains("[Storage]x"));
}

TEST_F(LoggerCreate, UsesTheAssetInTheGivenFolder) {
    // The temporary stream closes at the end of this statement, so the file is completely written
    // before Create reads it.
    std::ofstream(folder / "resources" / "LoggerConfigProd.json")
        << R"({"PackagesActiveTags":[{"Tag":"Ads","IsLogActive":false}]})";
    auto logger = Logger::Create(folder);
    engine::LogCapture capture;
    logger->Log(PackageLogTags::Ads, "hidden");
    logger->LogWarning(PackageLogTags::Ads, "shown");
    EXPECT_EQ(Lines(capture), (std::vector<Line>{{LogLevel::Warning, "[Ads]shown"}}));
}

TEST_F(LoggerCreate, MissingOrBrokenAssetFails) {
    // The missing file has to be tried first, since the next line creates it. The two failures are
    // told apart by exception type.
    EXPECT_THROW(Logger::Create(folder), std::runtime_error);
    std::ofstream(folder / "resources" / "LoggerConfigProd.json") << "{ not json";
    EXPECT_THROW(Logger::Create(folder), nlohmann::json::exception);
}

}  // namespace
