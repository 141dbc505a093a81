#pragma once
// The game's analytics hub over the maker's facade. It keeps no list of its own: each
// registration lives in the object's announcement lists. The facade is looked up once, when
// the hub is made, so start-up registers the facade first; without one the announcements go
// nowhere.
#include <string>
#include <vector>

#include "services/analytics/IAnalytics.h"
#include "services/analytics/hub/IAnalyticsService.h"

namespace Voredude::Analytics {

class AnalyticsService final : public IAnalyticsService {
public:
    AnalyticsService();

    void RegisterEvent(AnalyticsEvents& events) override;
    void UnregisterEvent(AnalyticsEvents& events) override;
    std::string GenerateUniqueString() override;

    // The forwarding operations the announcements are connected to.
    void SendEvent(const std::string& eventName,
                   const std::vector<ZizivodiVuruv::AnalyticsParameter>& parameters);
    void SendScreen(const std::string& screenName);
    void SendUserProperty(const std::string& propertyName, const std::string& propertyValue);
    void IncrementUserProperty(const std::string& propertyName, int increment);

private:
    ZizivodiVuruv::IAnalytics* _analyticsService;
};

}  // namespace Voredude::Analytics
