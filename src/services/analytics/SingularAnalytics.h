#pragma once
// The analytics sink of the attribution service. It waits (at most 30 s of game time) for the
// backend sink's user id, then starts the attribution SDK with the key and secret of the build
// configuration. A user id the backend sink announces later is still handed to the SDK; that
// hand-over may come from the backend's worker thread, so it is serialised by a lock.
#include <map>
#include <mutex>
#include <string>

#include "core/ILogger.h"
#include "engine/core/Cancellation.h"
#include "engine/core/TaskFwd.h"
#include "engine/scene/Object.h"
#include "services/analytics/FirebaseAnalytics.h"
#include "services/analytics/IAnalytics.h"

namespace engine {
class GameObject;
}

namespace ZizivodiVuruv::SingularAnalytics {

class SingularAnalytics final : public IAnalyticsSystem {
public:
    static constexpr const char* HostObjectName = "Singular SDK";
    static constexpr double UserIdWaitSeconds = 30;

    SingularAnalytics(Logging::ILogger& logger,
                      Firebase::Analytics::Wrappers::FirebaseAnalytics& firebaseAnalytics);
    ~SingularAnalytics() override;
    SingularAnalytics(const SingularAnalytics&) = delete;
    SingularAnalytics& operator=(const SingularAnalytics&) = delete;

    // Starts the wait for the user id and returns at once.
    void Initialize() override;
    void SendEvent(const std::string& eventType, const std::vector<AnalyticsParameter>& parameters) override;
    // User properties are not an attribution matter.
    void SetUserProperty(const std::string& propertyName, const std::string& propertyValue) override;
    void SetScreen(const std::string& screenName) override;
    void LogAdImpression(double value, const std::string& currencyCode, const std::string& adNetwork,
                         const std::string& unitId, const std::string& placementId) override;
    void IncrementUserProperty(const std::string& propertyName, int increment) override;

    void SetUserId(const std::string& userId);
    // The user id last handed to the SDK.
    std::string UserId() const;
    engine::GameObject* HostObject() const;

private:
    engine::Task<> InitializeAsync();
    void OnUserChanged(const std::string& userId);
    void Send(const std::string& eventType);

    std::map<std::string, std::string> eventParameters;
    mutable std::mutex userIdLock_;
    std::string userId_;
    engine::Ref<engine::GameObject> host_;
    Firebase::Analytics::Wrappers::FirebaseAnalytics& firebaseAnalytics;
    Logging::ILogger& logger;
    int userChangedSubscription_ = 0;
    engine::CancellationTokenSource life_;
};

}  // namespace ZizivodiVuruv::SingularAnalytics
