/*
 * Listens on the event bus for two bundle purchases and sends an analytics event for each. Both
 * handlers pass through Send, which looks up the active shop and the current level at the moment
 * of purchase. The listeners added in the constructor are removed in Dispose, which the destructor
 * also calls.
 */
#include "idle/analytics/IAPAnalytics.h"

#include "core/GameServices.h"
#include "core/IEventManager.h"
#include "idle/levels/ILevelStarter.h"
#include "idle/petshop/IPetShopDataProvider.h"
#include "idle/petshop/PetShopData.h"
#include "level/rules/events/OfferEvents.h"

namespace Voredude::Idle::Analytics {

namespace Ev = Gameplay::Events;

IAPAnalytics::IAPAnalytics(Levels::ILevelStarter* levelStarter,
                           PetShop::IPetShopDataProvider* petshopDataProvider)
    : _levelStarter(levelStarter), _petshopDataProvider(petshopDataProvider) {
    _bus = ServiceLocator::GameServices::GetService<IEventManager>();
    if (!_bus) return;
    _bus->AddEventListener<Ev::StruggleBundlePurchasedEvent>(this, &IAPAnalytics::HandleStruggle);
    _bus->AddEventListener<Ev::WelcomeBackBundlePurchasedEvent>(this, &IAPAnalytics::HandleWelcomeBack);
}

IAPAnalytics::~IAPAnalytics() {
    Dispose();
}

void IAPAnalytics::Dispose() {
    // The stored pointer may have outlived its bus, so it is used only while the service locator
    // still returns the same one. Clearing it afterwards makes a second Dispose do nothing.
    if (_bus && ServiceLocator::GameServices::GetService<IEventManager>() == _bus) {
        _bus->RemoveEventListener<Ev::StruggleBundlePurchasedEvent>(this, &IAPAnalytics::HandleStruggle);
        _bus->RemoveEventListener<Ev::WelcomeBackBundlePurchasedEvent>(this,
                                                                       &IAPAnalytics::HandleWelcomeBack);
    }
    _bus = nullptr;
}

void IAPAnalytics::HandleStruggle(Ev::StruggleBundlePurchasedEvent* e) {
    if (e) Send(StruggleBundlePurchased, e->Location());
}

void IAPAnalytics::HandleWelcomeBack(Ev::WelcomeBackBundlePurchasedEvent* e) {
    if (e) Send(WelcomeBackBundlePurchased, e->Location());
}

void IAPAnalytics::Send(const char* eventName, const std::string& location) {
    auto* active = _petshopDataProvider ? _petshopDataProvider->ActivePetShop() : nullptr;
    // The index counts from zero and the event from one, so index 4 is sent as 5. Without a level
    // starter the level is sent as 0.
    const int level = _levelStarter ? _levelStarter->CurrentLevelIndex() + 1 : 0;
    EventInvoke(eventName, {ZizivodiVuruv::AnalyticsParameter(
                                "world", active ? active->PetShopKeyText() : std::string()),
                            ZizivodiVuruv::AnalyticsParameter("level", level),
                            ZizivodiVuruv::AnalyticsParameter("location", location)});
}

}  // namespace Voredude::Idle::Analytics
