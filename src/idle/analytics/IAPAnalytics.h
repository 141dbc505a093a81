#pragma once
// The struggle and welcome-back bundles taken by the player, with the shop, the level and the
// place they were offered. Made and registered by the map's root while it lives.
#include "services/analytics/hub/AnalyticsEvents.h"

namespace Voredude {
class IEventManager;
}
namespace Voredude::Gameplay::Events {
class StruggleBundlePurchasedEvent;
class WelcomeBackBundlePurchasedEvent;
}  // namespace Voredude::Gameplay::Events
namespace Voredude::Idle::Levels {
class ILevelStarter;
}
namespace Voredude::Idle::PetShop {
class IPetShopDataProvider;
}

namespace Voredude::Idle::Analytics {

class IAPAnalytics final : public Voredude::Analytics::AnalyticsEvents {
public:
    static constexpr const char* StruggleBundlePurchased = "struggle_bundle_purchased";
    static constexpr const char* WelcomeBackBundlePurchased = "welcome_back_bundle_purchased";

    IAPAnalytics(Levels::ILevelStarter* levelStarter, PetShop::IPetShopDataProvider* petshopDataProvider);
    ~IAPAnalytics() override;
    void Dispose();

private:
    void HandleStruggle(Gameplay::Events::StruggleBundlePurchasedEvent* e);
    void HandleWelcomeBack(Gameplay::Events::WelcomeBackBundlePurchasedEvent* e);
    void Send(const char* eventName, const std::string& location);

    Levels::ILevelStarter* _levelStarter;
    PetShop::IPetShopDataProvider* _petshopDataProvider;
    IEventManager* _bus = nullptr;
};

}  // namespace Voredude::Idle::Analytics
