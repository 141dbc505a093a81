#pragma once
// The map's badge that shows while an upgrade is affordable: decided again when a shop loads and
// at every change of the coins in the wallet (other currencies are ignored).
#include "engine/core/Signal.h"
#include "engine/scene/Behaviour.h"

namespace Voredude::Idle::Events {
class PetShopLoadedEvent;
}

namespace Voredude::Idle::Upgrades {

class IUpgradeService;

class CanUpgradeReminder final : public engine::Behaviour {
public:
    // Designer field: the badge shown or hidden.
    engine::GameObject* _reminder = nullptr;

    // Shows the badge exactly when the upgrades name an affordable one.
    void Refresh();

protected:
    void Start() override;
    void OnDestroy() override;

private:
    void HandlePetShopLoaded(Events::PetShopLoadedEvent*) { Refresh(); }

    IUpgradeService* _upgradeService = nullptr;
    engine::ScopedConnection _currencyChanged;
    bool _listening = false;
};

}  // namespace Voredude::Idle::Upgrades
