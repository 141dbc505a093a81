// The analytics of a headless boot, through the game's own entry point: what the first run
// reports by itself, and what a later run does not report again.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "BootHarness.h"
#include "core/GameServices.h"
#include "engine/backend/BackendAnalytics.h"
#include "engine/backend/BackendAuth.h"
#include "engine/core/Preferences.h"
#include "engine/sdk/Attribution.h"
#include "services/analytics/FirebaseAnalytics.h"
#include "services/analytics/IAnalytics.h"
#include "services/analytics/hub/IAnalyticsService.h"
#include "startup/StartupManager.h"

namespace {

using boot_test::Launch;
using ServiceLocator::GameServices;

std::string ReadFile(const boot_test::fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

size_t Occurrences(const std::string& text, const std::string& part) {
    size_t count = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
    return count;
}

struct BootRecord {
    bool reachedTitle = false;
    double eventManagerDone = -1;  // unscaled engine seconds when each line first appeared
    double firebaseDone = -1;
};

// Boots to the title screen, noting on which frame the initialiser's lines appeared.
BootRecord BootToTitle(Launch& launch) {
    BootRecord record;
    launch.Start();
    record.reachedTitle = launch.RunUntil([&] {
        double now = launch.Engine().UnscaledTime();
        if (record.eventManagerDone < 0 &&
            launch.Log().Contains("[ServicesInitializator] InitEventManager done"))
            record.eventManagerDone = now;
        if (record.firebaseDone < 0 &&
            launch.Log().Contains("[ServicesInitializator] InitFirebaseServices done"))
            record.firebaseDone = now;
        auto* object = launch.FindInPersistent("StartupManager");
        auto* manager = object ? object->GetComponent<Voredude::Master::Startup::StartupManager>() : nullptr;
        return manager && manager->IsSetupDone();
    });
    return record;
}

TEST(AnalyticsBoot, TheFirstRunReportsTheInstallOnceAndALaterRunDoesNot) {
    auto folder = boot_test::NewDataFolder();
    const auto backendRecord = folder / engine::backend::BackendAnalytics::RecordFileName;
    std::string creationDate;
    {
        Launch first(folder);
        auto boot = BootToTitle(first);
        ASSERT_TRUE(boot.reachedTitle);
        // The remote configuration finds the first-run date at once instead of waiting up to
        // 5 x 500 ms for it: the backend step ends within a few frames of the one before it.
        ASSERT_GE(boot.firebaseDone, 0.0);
        EXPECT_LT(boot.firebaseDone - boot.eventManagerDone, 0.5);

        creationDate = engine::Preferences::Instance().GetString("kv_creation_date");
        EXPECT_EQ(creationDate.size(), 8u);
        EXPECT_EQ(engine::Preferences::Instance().GetInt("KVFirebaseNotFirstSession"), 1);
        EXPECT_NE(GameServices::GetService<ZizivodiVuruv::IAnalytics>(), nullptr);
        EXPECT_NE(GameServices::GetService<Voredude::Analytics::IAnalyticsService>(), nullptr);
        auto* backend =
            GameServices::GetService<ZizivodiVuruv::Firebase::Analytics::Wrappers::FirebaseAnalytics>();
        ASSERT_NE(backend, nullptr);
        EXPECT_EQ(GameServices::GetService<Voredude::UI::IAnalyticsUserIdSource>(),
                  static_cast<Voredude::UI::IAnalyticsUserIdSource*>(backend));
        // The sign-in answers on the backend's thread; the install goes out once it has.
        engine::backend::BackendAuth::WaitForCompletions();
        ASSERT_TRUE(first.RunUntil(
            [&] { return Occurrences(ReadFile(backendRecord), "event kv_install") == 1; }, 120));
        EXPECT_FALSE(backend->GetUserId().empty());
        EXPECT_TRUE(first.Log().Contains(
            "[Analytics][kv_install:\n    device_status=Online,\n    load_duration_mili="));
        // The attribution SDK started with the backend user.
        ASSERT_TRUE(first.RunUntil([] { return engine::sdk::Attribution::Instance().IsInitialized(); }, 120));
        EXPECT_EQ(engine::sdk::Attribution::Instance().CustomUserId(), backend->GetUserId());
        first.RunFrames(40);
    }
    std::string afterFirst = ReadFile(backendRecord);
    EXPECT_EQ(Occurrences(afterFirst, "event kv_install"), 1u);
    EXPECT_EQ(Occurrences(afterFirst, "user_property creation_date=\"" + creationDate + "\""), 1u);

    {
        Launch second(folder);
        ASSERT_TRUE(BootToTitle(second).reachedTitle);
        second.RunFrames(60);
        EXPECT_EQ(engine::Preferences::Instance().GetString("kv_creation_date"), creationDate);
        EXPECT_FALSE(second.Log().Contains("kv_install"));
    }
    std::string afterSecond = ReadFile(backendRecord);
    EXPECT_EQ(Occurrences(afterSecond, "event kv_install"), 1u);
    // The date is set again on every run.
    EXPECT_EQ(Occurrences(afterSecond, "user_property creation_date=\"" + creationDate + "\""), 2u);
}

// The install reports what the game's connectivity monitor found: a first run whose probe gets
// no answer says "Offline".
TEST(AnalyticsBoot, TheInstallReportsWhatTheConnectivityProbeFound) {
    auto folder = boot_test::NewDataFolder();
    Launch launch(folder);
    launch.Http().SetScript(
        [](const engine::HttpRequest&) { return engine::FakeHttpClient::Reply::NoAnswer(); });
    ASSERT_TRUE(BootToTitle(launch).reachedTitle);
    engine::backend::BackendAuth::WaitForCompletions();
    const auto backendRecord = folder / engine::backend::BackendAnalytics::RecordFileName;
    ASSERT_TRUE(
        launch.RunUntil([&] { return Occurrences(ReadFile(backendRecord), "event kv_install") == 1; }, 600));
    EXPECT_TRUE(launch.Log().Contains("[Analytics][kv_install:\n    device_status=Offline,"));
    EXPECT_EQ(engine::Preferences::Instance().GetInt("KVFirebaseNotFirstSession"), 1);
}

}  // namespace
