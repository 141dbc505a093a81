#pragma once
// Assembles the analytics stack at start-up: makes the facade, takes the sinks, starts them,
// and reports what every run reports by itself: the user property "creation_date" (the date of
// the first run on this device, kept in "kv_creation_date") and, on the very first run only,
// the install event "kv_install" with the network state and how long the start took.
#include <chrono>
#include <memory>

#include "core/ILogger.h"
#include "engine/core/DateTime.h"
#include "services/analytics/AnalyticsService.h"

namespace ZizivodiVuruv {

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

    IAnalytics& Analytics() override { return *analytics; }
    void Init() override;
    void AddAnalyticsSystem(IAnalyticsSystem& sink) override;

    // The moment the process started, on the local clock.
    engine::DateTime AppInitializationTime() const { return appInitializationTime; }
    // Milliseconds as the install event carries them: through single precision, then to the
    // nearest whole number, halves to the even one.
    static double LoadDurationMilliseconds(std::chrono::duration<double, std::milli> loadingTime);
    static const char* InternetStatusName(InternetStatus status);

private:
    std::unique_ptr<AnalyticsService> analytics;
    engine::DateTime appInitializationTime;
    engine::TimeSpan startLoadingTime;
};

}  // namespace ZizivodiVuruv
