// The application analytics over the real sinks and stand-ins.
#include <gtest/gtest.h>

#include "AnalyticsTestSupport.h"
#include "core/internet/IInternetConnection.h"
#include "engine/core/Clock.h"
#include "engine/core/Task.h"
#include "services/analytics/AppAnalytics.h"
#include "services/analytics/FirebaseAnalytics.h"

namespace {

using analytics_test::AnalyticsHarness;
using engine::backend::BackendAnalytics;
using engine::backend::BackendAuth;
using engine::backend::BackendParameter;
using ZizivodiVuruv::AppAnalytics;
using ZizivodiVuruv::Firebase::Analytics::Wrappers::FirebaseAnalytics;

// A connectivity monitor whose probe always finds the same.
class FixedConnection final : public ZizivodiVuruv::Internet::IInternetConnection {
public:
    explicit FixedConnection(bool online) : online_(online) {}
    engine::Signal<>& OnInternetConnected() override { return connected_; }
    engine::Signal<>& OnInternetDisconnected() override { return disconnected_; }
    bool IsInternetAvailable() const override { return online_; }
    engine::Task<bool> IsInternetCurrentlyAvailable() override { co_return online_; }

private:
    bool online_;
    engine::Signal<> connected_, disconnected_;
};

// One run of the application up to the analytics start-up, over the harness's data folder,
// with the connectivity monitor answering as given once it is there.
void LaunchAnalytics(AnalyticsHarness& harness, bool online = true) {
    FirebaseAnalytics backend(harness.Logger());
    AppAnalytics app(harness.Logger());
    app.AddAnalyticsSystem(backend);
    app.Init();
    FixedConnection connection(online);
    app.ReportInstall(connection);
    BackendAuth::WaitForCompletions();
    harness.RunUntil([&] { return backend.PendingDeliveries() == 0; }, 120);
    BackendAuth::Reset();
}

size_t InstallEvents() {
    size_t count = 0;
    for (const auto& e : BackendAnalytics::Events()) count += e.name == "kv_install";
    return count;
}

TEST(AppAnalytics, TheFirstRunStoresTheDateAndSendsTheInstallOnce) {
    struct Case {
        const char* name;
        bool online;
        const char* status;
    };
    for (const Case& c : {Case{"online", true, "Online"}, Case{"offline", false, "Offline"}}) {
        SCOPED_TRACE(c.name);
        AnalyticsHarness harness;
        engine::FakeClock clock(engine::DateTime(2024, 3, 9, 22, 30, 0, 0, engine::DateTimeKind::Utc),
                                engine::TimeSpan(2, 0, 0));  // 00:30 on the 10th, local
        engine::ScopedClockOverride useClock(clock);
        LaunchAnalytics(harness, c.online);
        EXPECT_EQ(harness.Preferences().GetString(AppAnalytics::CreationDateKey), "20240310");
        EXPECT_EQ(harness.Preferences().GetInt(AppAnalytics::NotFirstSessionKey), 1);
        EXPECT_EQ(BackendAnalytics::UserProperty("creation_date"), "20240310");
        auto events = BackendAnalytics::Events();
        ASSERT_EQ(events.size(), 1u);
        EXPECT_EQ(events[0].name, "kv_install");
        ASSERT_EQ(events[0].parameters.size(), 2u);
        EXPECT_EQ(events[0].parameters[0], BackendParameter::Text("device_status", c.status));
        EXPECT_EQ(events[0].parameters[1].name, "load_duration_mili");
        double load = std::get<double>(events[0].parameters[1].value);
        EXPECT_GE(load, 0.0);
        EXPECT_EQ(load, std::nearbyint(load));

        // A later run, days later: the stored date is set again and no install is sent.
        BackendAnalytics::Reset();
        clock.Advance(engine::TimeSpan(3, 0, 0, 0));
        LaunchAnalytics(harness);
        EXPECT_EQ(harness.Preferences().GetString(AppAnalytics::CreationDateKey), "20240310");
        EXPECT_EQ(BackendAnalytics::UserProperty("creation_date"), "20240310");
        EXPECT_EQ(InstallEvents(), 0u);
    }
}

// The install waits for the connectivity monitor's answer: a first run that ends before it came
// still counts as the first, and the next run sends the install.
TEST(AppAnalytics, TheInstallWaitsForTheConnectivityMonitor) {
    AnalyticsHarness harness;
    {
        FirebaseAnalytics backend(harness.Logger());
        AppAnalytics app(harness.Logger());
        app.AddAnalyticsSystem(backend);
        app.Init();
        EXPECT_TRUE(app.IsInstallPending());
        BackendAuth::WaitForCompletions();
        harness.RunUntil([&] { return backend.PendingDeliveries() == 0; }, 120);
        BackendAuth::Reset();
    }
    EXPECT_EQ(InstallEvents(), 0u);
    EXPECT_FALSE(harness.Preferences().HasKey(AppAnalytics::NotFirstSessionKey));
    LaunchAnalytics(harness, false);
    EXPECT_EQ(InstallEvents(), 1u);
}

// The load time is measured on the monotonic clock: a start just before midnight does not
// report a negative day's worth of milliseconds.
TEST(AppAnalytics, AStartAcrossMidnightReportsAShortLoad) {
    AnalyticsHarness harness;
    engine::FakeClock clock(engine::DateTime(2024, 3, 9, 23, 59, 59, 500, engine::DateTimeKind::Utc));
    engine::ScopedClockOverride useClock(clock);
    FirebaseAnalytics backend(harness.Logger());
    AppAnalytics app(harness.Logger());
    app.AddAnalyticsSystem(backend);
    clock.Advance(engine::TimeSpan::FromSeconds(1));
    app.Init();
    FixedConnection connection(true);
    app.ReportInstall(connection);
    BackendAuth::WaitForCompletions();
    ASSERT_TRUE(harness.RunUntil([] { return !BackendAnalytics::Events().empty(); }, 120));
    auto install = BackendAnalytics::Events()[0];
    ASSERT_EQ(install.name, "kv_install");
    double load = std::get<double>(install.parameters[1].value);
    EXPECT_GE(load, 0.0);
    EXPECT_LT(load, 24.0 * 3600 * 1000);
    // The creation date is the local day of the run.
    EXPECT_EQ(harness.Preferences().GetString(AppAnalytics::CreationDateKey), "20240310");
}

TEST(AppAnalytics, LoadDurationsGoThroughSinglePrecisionAndRoundHalvesToEven) {
    struct Case {
        double milliseconds;
        double sent;
    };
    for (const Case& c : {Case{1234.5, 1234}, Case{1235.5, 1236}, Case{0.4, 0}, Case{999.6, 1000},
                          Case{16777217.0, 16777216}}) {
        SCOPED_TRACE(c.milliseconds);
        EXPECT_EQ(
            AppAnalytics::LoadDurationMilliseconds(std::chrono::duration<double, std::milli>(c.milliseconds)),
            c.sent);
    }
}

}  // namespace
