/*
 * Runs the start-up reporting on top of the facade it owns. Init starts the sinks, sends the
 * creation date and, on a first run, stores the load time in pendingLoadDuration; ReportInstall
 * later probes the network and SendInstall spends that value. Sinks therefore go in before Init,
 * and ReportInstall does nothing until Init has run.
 */
#include "services/analytics/AppAnalytics.h"

#include <cmath>

#include "core/internet/IInternetConnection.h"
#include "engine/core/Clock.h"
#include "engine/core/Preferences.h"
#include "engine/core/Task.h"

namespace ZizivodiVuruv {

namespace {

// Taken while the program loads, before main: the start of the process on a clock that no
// change of the wall clock (or midnight) moves.
const std::chrono::steady_clock::time_point g_processStart = std::chrono::steady_clock::now();

std::chrono::duration<double, std::milli> SinceProcessStart() {
    return std::chrono::steady_clock::now() - g_processStart;
}

}  // namespace

AppAnalytics::AppAnalytics(Logging::ILogger& logger) : analytics(std::make_unique<AnalyticsService>(logger)) {
    // Counts back from the current local time: at 09:00:05 with 2000 ms elapsed, the process
    // started at 09:00:03.
    auto elapsed = engine::TimeSpan::FromMilliseconds(SinceProcessStart().count());
    appInitializationTime = engine::Clock::Current().Now() - elapsed;
    startLoadingTime = appInitializationTime.TimeOfDay();
}

void AppAnalytics::AddAnalyticsSystem(IAnalyticsSystem& sink) {
    analytics->AddAnalyticsSystem(sink);
}

void AppAnalytics::Init() {
    analytics->Initialize();

    auto& preferences = engine::Preferences::Instance();
    std::string creationDate;
    if (preferences.HasKey(CreationDateKey)) {
        creationDate = preferences.GetString(CreationDateKey);
    } else {
        creationDate = engine::Clock::Current().Now().ToString("yyyyMMdd");
        preferences.SetString(CreationDateKey, creationDate);
    }
    analytics->SetUserProperty(CreationDateProperty, creationDate);

    // Leaves pendingLoadDuration empty, which is what turns ReportInstall into a no-op on later
    // runs.
    if (preferences.HasKey(NotFirstSessionKey)) return;
    // Measured on the monotonic clock: the time of day would go negative across midnight.
    pendingLoadDuration = LoadDurationMilliseconds(SinceProcessStart());
}

AppAnalytics::~AppAnalytics() {
    *alive = false;
}

void AppAnalytics::ReportInstall(Internet::IInternetConnection& connection) {
    // The second test keeps a repeated call from starting another probe while one is under way.
    if (!pendingLoadDuration || reportingInstall) return;
    reportingInstall = true;
    ReportInstallAsync(connection, alive).Forget();
}

engine::Task<> AppAnalytics::ReportInstallAsync(Internet::IInternetConnection& connection,
                                                std::shared_ptr<bool> isAlive) {
    auto probe = connection.IsInternetCurrentlyAvailable();
    const bool online = co_await probe;
    // The object may have been destroyed during the wait. The flag is held by the coroutine's own
    // shared_ptr, so it can be read before any member is touched.
    if (!*isAlive) co_return;
    SendInstall(online ? InternetStatus::Online : InternetStatus::Offline);
}

void AppAnalytics::SendInstall(InternetStatus status) {
    reportingInstall = false;
    if (!pendingLoadDuration) return;
    const double loadDuration = *pendingLoadDuration;
    // Emptied before sending, so the install cannot go out twice in one run.
    pendingLoadDuration.reset();
    analytics->SendEvent(InstallEvent, {AnalyticsParameter("device_status", InternetStatusName(status)),
                                        AnalyticsParameter("load_duration_mili", loadDuration)});
    // Written only after the send, so a run that ends before the probe answers leaves the next one
    // still counting as the first.
    engine::Preferences::Instance().SetInt(NotFirstSessionKey, 1);
}

// 2500.5 becomes 2500 and 2501.5 becomes 2502. Single precision holds whole numbers exactly up to
// 16777216, so 16777217 comes out as 16777216.
double AppAnalytics::LoadDurationMilliseconds(std::chrono::duration<double, std::milli> loadingTime) {
    // The default rounding mode rounds halves to the even neighbour.
    return static_cast<double>(std::nearbyint(static_cast<float>(loadingTime.count())));
}

const char* AppAnalytics::InternetStatusName(InternetStatus status) {
    return status == InternetStatus::Offline ? "Offline" : "Online";
}

}  // namespace ZizivodiVuruv
