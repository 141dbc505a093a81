#pragma once
// Workstation upgrades bought and delivered, with the station, its level and the shop. Made and
// registered with the analytics hub by the upgrade system while it lives.
#include "services/analytics/hub/AnalyticsEvents.h"

namespace Voredude {
class IEventManager;
}
namespace Voredude::Gameplay::Events {
class UpgradeDeliveredEvent;
}
namespace Voredude::Gameplay::Save {
class WorkstationSaveData;
}
namespace Voredude::Idle::Events {
class UpgradePurchasedEvent;
}

namespace Voredude::Idle::Analytics {

class UpgradeAnalytics final : public Voredude::Analytics::AnalyticsEvents {
public:
    static constexpr const char* UpgradeStartEvent = "upgrade_started";
    static constexpr const char* UpgradeFinishedEvent = "upgrade_finished";

    // Takes the workstation save module from the save service.
    UpgradeAnalytics();
    ~UpgradeAnalytics() override;
    void Dispose();

private:
    void HandlePurchased(Events::UpgradePurchasedEvent* e);
    void HandleDelivered(Gameplay::Events::UpgradeDeliveredEvent* e);
    std::string World() const;

    Gameplay::Save::WorkstationSaveData* _workstationData = nullptr;
    IEventManager* _bus = nullptr;
};

}  // namespace Voredude::Idle::Analytics
