#pragma once
// The maker's analytics facade, one per process, registered in GameServices by start-up. The
// maker's libraries call it directly; the game's features go through IAnalyticsService.
#include <string>
#include <vector>

#include "services/analytics/AnalyticsParameter.h"

namespace ZizivodiVuruv {

class IAnalytics {
public:
    virtual ~IAnalytics() = default;
    virtual void SetScreen(const std::string& screenName) = 0;
    virtual void SetUserProperty(const std::string& propertyName, const std::string& propertyValue) = 0;
    virtual void IncrementUserProperty(const std::string& propertyName, int increment) = 0;
    // Validated against the limits, logged, then handed to every sink. Never throws.
    virtual void SendEvent(const std::string& eventName,
                           const std::vector<AnalyticsParameter>& eventParameters) = 0;
    virtual void LogAdImpression(double value, const std::string& currencyCode, const std::string& adNetwork,
                                 const std::string& unitId, const std::string& placementId) = 0;
    // A fresh identifier for transaction and request ids.
    virtual std::string GenerateUniqueString() = 0;
};

// One outside analytics service. A sink that must keep the parameters beyond the call copies
// them.
class IAnalyticsSystem {
public:
    virtual ~IAnalyticsSystem() = default;
    virtual void Initialize() = 0;
    virtual void SendEvent(const std::string& eventName,
                           const std::vector<AnalyticsParameter>& parameters) = 0;
    virtual void SetUserProperty(const std::string& propertyName, const std::string& propertyValue) = 0;
    virtual void SetScreen(const std::string& screenName) = 0;
    virtual void LogAdImpression(double value, const std::string& currencyCode, const std::string& adNetwork,
                                 const std::string& unitId, const std::string& placementId) = 0;
    virtual void IncrementUserProperty(const std::string& propertyName, int increment) = 0;
};

}  // namespace ZizivodiVuruv
