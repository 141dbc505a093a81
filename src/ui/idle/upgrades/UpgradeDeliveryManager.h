#pragma once
// The map's side of a delivered workstation upgrade: every delivery joins the one idle event of
// delivered upgrades (queued when it was empty); when the queue runs it, the delivery screen shows
// them one by one; once it closes the camera looks at the shop, each received upgrade is told with
// UpgradeClaimedEvent half a second apart (the stations play their level-up), and after a last
// pause the idle event finishes. A delivery sped up by an advertisement and an instant delivery
// close the upgrade screen when it is on top, so that the delivery screen can come.
#include <memory>
#include <vector>

#include "engine/core/Signal.h"
#include "engine/core/TaskFwd.h"
#include "engine/scene/Behaviour.h"
#include "idle/upgrades/UpgradeIdleEvents.h"
#include "level/workstations/save/UpgradeSaveData.h"

namespace Voredude::Gameplay::Events {
class UpgradeDeliveredEvent;
}
namespace Voredude::Idle::Events {
class UpgradeInstantDeliveryRequestEvent;
}

namespace Voredude::Idle::UI {

class DeliveryScreen;

class UpgradeDeliveryManager final : public engine::Behaviour, public Upgrades::IUpgradeDeliveryHandler {
public:
    static constexpr const char* ObjectName = "UpgradeDeliveryManager";

    // Designer fields.
    float _multipleDeliveriesInterval = 0.5f;
    float _postDeliveryDelay = 3.0f;

    void Setup();
    void Dispose();
    void DisplayDeliveryScreen() override;

    const std::shared_ptr<Events::UpgradesDelivered>& DeliveredEvent() const { return _deliveredEvent; }
    DeliveryScreen* OpenScreen() const { return _deliveryScreen; }

protected:
    void Start() override { Setup(); }
    void OnDestroy() override { Dispose(); }

private:
    void HandleDelivered(Gameplay::Events::UpgradeDeliveredEvent* e);
    void HandleInstantDeliveryRequest(Events::UpgradeInstantDeliveryRequestEvent*) { CloseUpgradeScreen(); }
    void CloseUpgradeScreen();
    engine::Task<> ShowAsync();
    engine::Task<> ScreenClosedAsync();

    DeliveryScreen* _deliveryScreen = nullptr;
    std::vector<Gameplay::Save::UpgradeSaveData::Data> _claimedUpgrades;
    std::shared_ptr<Events::UpgradesDelivered> _deliveredEvent;
    engine::ScopedConnection _claimedConnection, _disposedConnection;
    bool _listening = false;
};

}  // namespace Voredude::Idle::UI
