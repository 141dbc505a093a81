#pragma once
// The base of every feature's analytics object. The object turns the feature's happenings into
// four kinds of announcement; once registered with the game's analytics hub, each announcement
// reaches the analytics facade. An object nobody registered announces to nobody.
#include <string>
#include <vector>

#include "services/analytics/AnalyticsParameter.h"
#include "services/analytics/hub/Announcement.h"

namespace Voredude::Analytics {

class AnalyticsEvents {
public:
    using EventHandler = Delegate<const std::string&, const std::vector<ZizivodiVuruv::AnalyticsParameter>&>;
    using UserPropertyHandler = Delegate<const std::string&, const std::string&>;
    using IncrementUserPropertyHandler = Delegate<const std::string&, int>;
    using ScreenHandler = Delegate<const std::string&>;

    AnalyticsEvents() = default;
    virtual ~AnalyticsEvents() = default;
    AnalyticsEvents(const AnalyticsEvents&) = delete;
    AnalyticsEvents& operator=(const AnalyticsEvents&) = delete;

    Announcement<EventHandler> OnEventInvoked;
    Announcement<UserPropertyHandler> OnUserPropertyInvoked;
    Announcement<IncrementUserPropertyHandler> OnIncrementUserPropertyInvoked;
    Announcement<ScreenHandler> OnScreenChanged;

    virtual void EventInvoke(const std::string& eventName,
                             const std::vector<ZizivodiVuruv::AnalyticsParameter>& parameters);
    virtual void UserPropertyInvoke(const std::string& propertyName, const std::string& propertyValue);
    virtual void IncrementUserPropertyInvoke(const std::string& propertyName, int increment);
    virtual void ScreenInvoke(const std::string& screenName);
};

}  // namespace Voredude::Analytics
