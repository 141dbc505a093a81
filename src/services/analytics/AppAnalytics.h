#pragma once
// Assembles the analytics stack at start-up: makes the facade, takes the sinks, starts them,
// and reports what every run reports by itself: the user property "creation_date" (the date of
// the first run on this device, kept in "kv_creation_date") and, on the very first run only,
// the install event "kv_install" with the network state and how long the start took. The
// network state comes from the connectivity monitor, which starts later than the analytics:
// the install is measured at Init and sent once the monitor has answered (ReportInstall).
#include <chrono>
#include <memory>
#include <optional>

#include "core/ILogger.h"
#include "engine/core/DateTime.h"
#include "engine/core/TaskFwd.h"
#include "services/analytics/AnalyticsService.h"

namespace ZizivodiVuruv {

namespace Internet {
class IInternetConnection;
}

enum class InternetStatus { Online = 0, Offline = 1 };

class IAppAnalytics {
public:
    virtual ~IAppAnalytics() = default;
    virtual IAnalytics& Analytics() = 0;
    virtual void Init() = 0;
    virtual void AddAnalyticsSystem(IAnalyticsSystem& sink) = 0;
};

class AppAnalytics final : public IAppAnalytics {
public:
    static constexpr const char* CreationDateKey = "kv_creation_date";
    static constexpr const char* NotFirstSessionKey = "KVFirebaseNotFirstSession";
    static constexpr const char* CreationDateProperty = "creation_date";
    static constexpr const char* InstallEvent = "kv_install";

    explicit AppAnalytics(Logging::ILogger& logger);
    ~AppAnalytics() override;
    AppAnalytics(const AppAnalytics&) = delete;
    AppAnalytics& operator=(const AppAnalytics&) = delete;

    IAnalytics& Analytics() override { return *analytics; }
    // Sets "creation_date"; on a first run it measures the load for the install event.
    void Init() override;
    // On a first run, sends "kv_install" once the connectivity monitor has probed: "Online" when
    // the internet answered, "Offline" when it did not or the device has no network. The run
    // counts as a first run until the install has gone out. Nothing on a later run.
    void ReportInstall(Internet::IInternetConnection& connection);
    bool IsInstallPending() const { return pendingLoadDuration.has_value(); }
    void AddAnalyticsSystem(IAnalyticsSystem& sink) override;

    // The moment the process started, on the local clock.
    engine::DateTime AppInitializationTime() const { return appInitializationTime; }
    // Milliseconds as the install event carries them: through single precision, then to the
    // nearest whole number, halves to the even one.
    static double LoadDurationMilliseconds(std::chrono::duration<double, std::milli> loadingTime);
    static const char* InternetStatusName(InternetStatus status);

private:
    engine::Task<> ReportInstallAsync(Internet::IInternetConnection& connection, std::shared_ptr<bool> alive);
    void SendInstall(InternetStatus status);

    std::unique_ptr<AnalyticsService> analytics;
    std::optional<double> pendingLoadDuration;
    bool reportingInstall = false;
    // False once this object is gone: a probe answering later sends nothing.
    std::shared_ptr<bool> alive = std::make_shared<bool>(true);
    engine::DateTime appInitializationTime;
    engine::TimeSpan startLoadingTime;
};

}  // namespace ZizivodiVuruv
