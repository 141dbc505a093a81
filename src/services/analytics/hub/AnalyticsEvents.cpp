/*
 * Passes each of the four kinds of announcement on to the handlers connected to it, synchronously
 * and with the arguments unchanged. The methods are virtual, so a derived object can alter or hold
 * back an announcement before it reaches the handlers.
 */
#include "services/analytics/hub/AnalyticsEvents.h"

namespace Voredude::Analytics {

void AnalyticsEvents::EventInvoke(const std::string& eventName,
                                  const std::vector<ZizivodiVuruv::AnalyticsParameter>& parameters) {
    OnEventInvoked.Invoke(eventName, parameters);
}

void AnalyticsEvents::UserPropertyInvoke(const std::string& propertyName, const std::string& propertyValue) {
    OnUserPropertyInvoked.Invoke(propertyName, propertyValue);
}

void AnalyticsEvents::IncrementUserPropertyInvoke(const std::string& propertyName, int increment) {
    OnIncrementUserPropertyInvoked.Invoke(propertyName, increment);
}

void AnalyticsEvents::ScreenInvoke(const std::string& screenName) {
    OnScreenChanged.Invoke(screenName);
}

}  // namespace Voredude::Analytics
