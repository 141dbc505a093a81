#pragma once
// The game's analytics hub: a feature registers its analytics object while the feature lives.
#include <string>

#include "services/analytics/hub/AnalyticsEvents.h"

namespace Voredude::Analytics {

class IAnalyticsService {
public:
    virtual ~IAnalyticsService() = default;
    // Connects the object's four announcements to the facade; twice connects them twice.
    virtual void RegisterEvent(AnalyticsEvents& events) = 0;
    // Takes out one connection of each.
    virtual void UnregisterEvent(AnalyticsEvents& events) = 0;
    // The facade's unique string, unchanged.
    virtual std::string GenerateUniqueString() = 0;
};

}  // namespace Voredude::Analytics
