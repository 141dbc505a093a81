/*
 * Connects a feature's announcements to forwarding methods that pass them on to the analytics
 * facade. Registering stores delegates to this hub inside the feature's object, so later calls run
 * from the object's announcement through the hub to the facade. Each forwarding method checks the
 * facade pointer, which may be null.
 */
#include "services/analytics/hub/AnalyticsService.h"

#include "core/GameServices.h"

namespace Voredude::Analytics {

namespace {
using Self = AnalyticsService;
}

AnalyticsService::AnalyticsService()
    : _analyticsService(ServiceLocator::GameServices::GetService<ZizivodiVuruv::IAnalytics>()) {}

void AnalyticsService::RegisterEvent(AnalyticsEvents& events) {
    // The delegate holds a bare pointer to this hub, so an object must not announce after the hub
    // is gone unless it was unregistered before.
    events.OnEventInvoked += AnalyticsEvents::EventHandler::Of<&Self::SendEvent>(this);
    events.OnScreenChanged += AnalyticsEvents::ScreenHandler::Of<&Self::SendScreen>(this);
    events.OnUserPropertyInvoked += AnalyticsEvents::UserPropertyHandler::Of<&Self::SendUserProperty>(this);
    events.OnIncrementUserPropertyInvoked +=
        AnalyticsEvents::IncrementUserPropertyHandler::Of<&Self::IncrementUserProperty>(this);
}

void AnalyticsService::UnregisterEvent(AnalyticsEvents& events) {
    // Delegates built afresh match the registered ones because target and method are equal; both
    // lists must therefore name the same methods. After two registrations, one removal leaves one
    // connection, and an event is forwarded once.
    events.OnEventInvoked -= AnalyticsEvents::EventHandler::Of<&Self::SendEvent>(this);
    events.OnScreenChanged -= AnalyticsEvents::ScreenHandler::Of<&Self::SendScreen>(this);
    events.OnUserPropertyInvoked -= AnalyticsEvents::UserPropertyHandler::Of<&Self::SendUserProperty>(this);
    events.OnIncrementUserPropertyInvoked -=
        AnalyticsEvents::IncrementUserPropertyHandler::Of<&Self::IncrementUserProperty>(this);
}

std::string AnalyticsService::GenerateUniqueString() {
    // Without a facade the result is an empty string, so callers cannot count on uniqueness then.
    return _analyticsService ? _analyticsService->GenerateUniqueString() : std::string();
}

void AnalyticsService::SendEvent(const std::string& eventName,
                                 const std::vector<ZizivodiVuruv::AnalyticsParameter>& parameters) {
    if (_analyticsService) _analyticsService->SendEvent(eventName, parameters);
}

void AnalyticsService::SendScreen(const std::string& screenName) {
    if (_analyticsService) _analyticsService->SetScreen(screenName);
}

void AnalyticsService::SendUserProperty(const std::string& propertyName, const std::string& propertyValue) {
    if (_analyticsService) _analyticsService->SetUserProperty(propertyName, propertyValue);
}

void AnalyticsService::IncrementUserProperty(const std::string& propertyName, int increment) {
    if (_analyticsService) _analyticsService->IncrementUserProperty(propertyName, increment);
}

}  // namespace Voredude::Analytics
