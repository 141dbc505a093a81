/*
 * Checks how the build configuration is chosen among the JSON assets in a folder, kept, and
 * overridden by environment variables. ResetForTesting drops the current choice and sets the
 * folder to search, which for these tests is a temporary one that starts out empty. Get chooses on
 * its first successful call, so assets written later have no effect until the next reset. That
 * choice and the environment belong to the whole process, so the fixture puts both back after each
 * test.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>

#include "core/buildconfig/BuildConfig.h"
#include "engine/core/Log.h"
#include "game/persistence/PersistenceTestSupport.h"

namespace fs = std::filesystem;
using namespace ZizivodiVuruv::BuildSetuper::Runtime;

namespace {

class BuildConfigTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = persistence_test::MakeTempFolder("buildconfig");
        BuildConfig::ResetForTesting(dir_);
    }
    void TearDown() override {
        for (const char* variable :
             {BuildConfig::kSingularSdkKeyVariable, BuildConfig::kSingularSdkSecretVariable,
              BuildConfig::kInterstitialUnitVariable, BuildConfig::kRewardedUnitVariable}) {
            // The environment outlives the test, so a variable left set would override the
            // configuration in the tests that follow.
            unsetenv(variable);
        }
        // Without an argument the search returns to the default place, so later tests do not look
        // in the folder deleted next.
        BuildConfig::ResetForTesting();
        fs::remove_all(dir_);
    }
    // The temporary stream closes at the end of the statement, so the file is complete before Get
    // reads it.
    void Asset(const std::string& file, const std::string& json) { std::ofstream(dir_ / file) << json; }
    fs::path dir_;
};

}  // namespace

TEST_F(BuildConfigTest, TheShippedConfigurationLoadsWithUnitIds) {
    // Turns away from the empty folder chosen in SetUp to the configuration found by default.
    BuildConfig::ResetForTesting();
    const auto& config = BuildConfig::Get();
    EXPECT_EQ(config.Environment, BuildEnvironment::Prod);
    EXPECT_FALSE(config.MaxInterstitialUnitIdAndroid.empty());
    EXPECT_FALSE(config.MaxRewardedUnitIdAndroid.empty());
    EXPECT_EQ(config.SingularSdkKey().size(), 20u);
    EXPECT_EQ(config.SingularSdkSecret().size(), 32u);
    EXPECT_EQ(config.AdNetworkInfos.size(), 12u);
    EXPECT_EQ(config.AdNetworkInfos.front().Name, "AdColony");
    EXPECT_EQ(config.AdNetworkInfos.back().Name, "Vungle");
}

TEST_F(BuildConfigTest, TheChoiceAmongSeveralAssets) {
    // Exactly one of chosen and error is set, and a null chosen selects the branch that expects an
    // exception.
    struct Case {
        const char* name;
        std::vector<std::pair<std::string, std::string>> assets;
        const char* chosen;  // AdMobAppIdAndroid of the chosen asset, or none for an error
        const char* error;
    };
    // A single asset is taken even when it is for Prod. Among several, the last Dev one in the
    // order A, B, C wins, and having no Dev one is an error. The environment may also be a number,
    // with 0 counting as Dev: that is why C beats A in LastDevWins.
    const Case cases[] = {
        {"ProdThenDev",
         {{"A.json", R"({"Environment": "Prod", "AdMobAppIdAndroid": "prod"})"},
          {"B.json", R"({"Environment": "Dev", "AdMobAppIdAndroid": "dev"})"}},
         "dev",
         nullptr},
        {"LastDevWins",
         {{"A.json", R"({"Environment": "Dev", "AdMobAppIdAndroid": "first"})"},
          {"B.json", R"({"Environment": 1, "AdMobAppIdAndroid": "prod"})"},
          {"C.json", R"({"Environment": 0, "AdMobAppIdAndroid": "last"})"}},
         "last",
         nullptr},
        {"OnlyOne", {{"A.json", R"({"Environment": "Prod", "AdMobAppIdAndroid": "only"})"}}, "only", nullptr},
        {"None",
         {},
         nullptr,
         "Could not find any BuildConfig. Create a config asset at the resources folder."},
        {"SeveralNoDev",
         {{"A.json", R"({"Environment": "Prod"})"}, {"B.json", R"({"Environment": "Prod"})"}},
         nullptr,
         "Several BuildConfig assets and none is for Dev"},
        {"Unreadable", {{"A.json", R"({"Environment": )"}}, nullptr, "BuildConfig asset A.json"},
        {"BadEnvironment", {{"A.json", R"({"Environment": "Staging"})"}}, nullptr, "neither Dev nor Prod"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Files left by the previous case would take part in the choice.
        for (const auto& item : fs::directory_iterator(dir_)) fs::remove(item.path());
        for (const auto& [file, json] : c.assets) Asset(file, json);
        // Without this reset Get would go on returning the configuration chosen in an earlier
        // case.
        BuildConfig::ResetForTesting(dir_);
        if (c.chosen) {
            EXPECT_EQ(BuildConfig::Get().AdMobAppIdAndroid, c.chosen);
        } else {
            try {
                BuildConfig::Get();
                ADD_FAILURE() << "no error";
            } catch (const std::runtime_error& e) {
                // Looks for a part of the message, so a case need not spell out the whole text.
                EXPECT_NE(std::string(e.what()).find(c.error), std::string::npos) << e.what();
            }
        }
    }
}

TEST_F(BuildConfigTest, TheChoiceIsMadeOnceAndAMissingConfigurationIsNotCached) {
    // The folder is still empty. If this failure were remembered, the asset written next would not
    // be picked up.
    EXPECT_THROW(BuildConfig::Get(), std::runtime_error);
    Asset("A.json", R"({"Environment": "Dev", "AdMobAppIdAndroid": "one"})");
    const auto& first = BuildConfig::Get();
    // As the last Dev asset this one would win a new choice, so getting the same object with "one"
    // shows that none was made.
    Asset("B.json", R"({"Environment": "Dev", "AdMobAppIdAndroid": "two"})");
    const auto& second = BuildConfig::Get();
    EXPECT_EQ(&first, &second);
    EXPECT_EQ(second.AdMobAppIdAndroid, "one");
}

TEST_F(BuildConfigTest, KeysComeFromTheEnvironmentAndNeverReachTheLog) {
    Asset(
        "A.json",
        R"({"Environment": "Prod", "MaxInterstitialUnitIdAndroid": "", "MaxRewardedUnitIdAndroid": "asset-rewarded"})");
    setenv(BuildConfig::kSingularSdkKeyVariable, "abcdefghij0123456789", 1);
    setenv(BuildConfig::kSingularSdkSecretVariable, "0123456789abcdef0123456789abcdef", 1);
    // The variable wins over the id in the asset, while the interstitial id, whose variable is not
    // set, keeps the asset's value.
    setenv(BuildConfig::kRewardedUnitVariable, "env-rewarded", 1);
    // Starts before Get, so whatever loading writes to the log is covered by the checks below.
    engine::LogCapture log;
    const auto& config = BuildConfig::Get();
    EXPECT_EQ(config.SingularSdkKey(), "abcdefghij0123456789");
    EXPECT_EQ(config.SingularSdkSecret(), "0123456789abcdef0123456789abcdef");
    EXPECT_EQ(config.MaxRewardedUnitIdAndroid, "env-rewarded");
    EXPECT_EQ(config.MaxInterstitialUnitIdAndroid, "");  // empty in the asset: no placeholder
    EXPECT_FALSE(log.Contains("abcdefghij0123456789"));
    EXPECT_FALSE(log.Contains("0123456789abcdef0123456789abcdef"));

    BuildConfig::ResetForTesting(dir_);
    // With the variable gone the key falls back to a built-in constant, and loading still
    // succeeds.
    unsetenv(BuildConfig::kSingularSdkKeyVariable);
    EXPECT_EQ(BuildConfig::Get().SingularSdkKey(), BuildConfig::kPlaceholderSdkKey);
}
