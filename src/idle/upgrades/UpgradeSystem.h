#pragma once
// Timed workstation upgrades of the map: a bought next level is delivered by the wall clock
// ("<dataSetId>_<petShopKey>"), an advertisement divides the time left, a price delivers at
// once. Every frame, also during levels, a due upgrade of the loaded shop is delivered: the
// station's saved level rises and UpgradeDeliveredEvent is told. Registered as IUpgradeService
// while it lives.
//
// Beyond the plain flow: a request the upgrades cannot carry out gives back what the catalogue
// charged for it (the catalogue checks with CanUpgrade / HasPendingUpgrade before charging),
// and an upgrade that falls due while a level runs is delivered when the level is over, so the
// stations of the level in progress never change under the player.
#include <functional>
#include <memory>
#include <string>

#include "engine/scene/Behaviour.h"
#include "idle/upgrades/IUpgradeService.h"

namespace Voredude::Gameplay::Events {
class LevelEndTransitionFinishedEvent;
}
namespace Voredude::Gameplay::Save {
class UpgradeSaveData;
class WorkstationSaveData;
}  // namespace Voredude::Gameplay::Save
namespace Voredude::Currencies {
class Cost;
class CurrencySaveData;
}  // namespace Voredude::Currencies
namespace Voredude::Idle::Events {
class PetShopLoadedEvent;
class UpgradePurchasedEvent;
class UpgradeBoostRequestEvent;
class UpgradeInstantDeliveryRequestEvent;
}  // namespace Voredude::Idle::Events

namespace Voredude::Idle::Upgrades {

class CanAffordUpgradeEvent;
class UpgradeNotifications;

class UpgradeSystem final : public engine::Behaviour, public IUpgradeService {
public:
    static constexpr const char* ObjectName = "UpgradeSystem";
    static constexpr const char* RefundSource = "UpgradeRefund";
    static constexpr const char* PurchaseSource = "WorkstationUpgrade";
    static constexpr const char* InstantDeliverySource = "UpgradeInstantDelivery";

    UpgradeSystem();
    ~UpgradeSystem() override;
    // The upgrades of the running map, if any.
    static UpgradeSystem* Current();

    // Designer fields.
    float _deliveryBoostPerAdWatched = 2.0f;
    float _deliveryBoostThreshHoldTime = 600.0f;
    // Opens the upgrade screen of the loaded shop (set by the scene's builder); none: the nudge
    // finishes without a screen.
    std::function<void()> _openUpgradeScreen;
    // Whether a level is being played (the map's own answer when not set).
    std::function<bool()> _isLevelInProgress;

    // Takes the two save modules and starts listening (Start does it with the save's modules).
    void Setup(Gameplay::Save::UpgradeSaveData& upgradeSaveData,
               Gameplay::Save::WorkstationSaveData& workstationSaveData);

    bool TryGetAffordableUpgrade(
        const Gameplay::Workstations::WorkstationDataSet*& workstationDataSet) override;

    // The checks a purchase must pass before anything is charged: the station below its last
    // level and no upgrade of it on its way. `why` gets the reason when refused.
    bool CanUpgrade(const Gameplay::Workstations::WorkstationDataSet& dataSet, const std::string& petShopKey,
                    std::string* why = nullptr);
    bool HasPendingUpgrade(const Gameplay::Workstations::WorkstationDataSet& dataSet,
                           const std::string& petShopKey) const;
    // Seconds until the station's upgrade arrives; -1 when none is on its way.
    double RemainingSeconds(const Gameplay::Workstations::WorkstationDataSet& dataSet,
                            const std::string& petShopKey) const;

    // The catalogue's three requests. A refused purchase or instant delivery gives `paid` back.
    void AddUpgrade(const Gameplay::Workstations::WorkstationDataSet& dataSet, const std::string& petShopKey,
                    const Currencies::Cost* paid = nullptr);
    void BoostUpgrade(const Gameplay::Workstations::WorkstationDataSet& dataSet,
                      const std::string& petShopKey);
    void DeliverInstantly(const Gameplay::Workstations::WorkstationDataSet& dataSet,
                          const std::string& petShopKey, const Currencies::Cost* paid = nullptr);

    // Delivers every due upgrade of the loaded shop (skipped while a level runs). Run every frame.
    void DeliveryTick();
    // The affordable-upgrade nudge, after a shop loaded and after a level's end.
    void CheckAffordability();

    CanAffordUpgradeEvent* AffordableUpgradeEvent() const { return _canAffordUpgradeEvent.get(); }
    UpgradeNotifications* Notifications() const { return _notifications.get(); }

protected:
    void Awake() override;
    void Start() override;
    void Update(float deltaTime) override;
    void OnDestroy() override;

private:
    void HandlePurchased(Events::UpgradePurchasedEvent* e);
    void HandleBoost(Events::UpgradeBoostRequestEvent* e);
    void HandleInstantDelivery(Events::UpgradeInstantDeliveryRequestEvent* e);
    void HandleLevelEndTransitionFinished(Gameplay::Events::LevelEndTransitionFinishedEvent*) {
        CheckAffordability();
    }
    void HandlePetShopLoaded(Events::PetShopLoadedEvent*) { CheckAffordability(); }
    void HandleAffordableUpgradeExecuted();
    void Deliver(const std::string& dataSetId, const std::string& petShopKey);
    void Refund(const Currencies::Cost* paid, const std::string& dataSetId);
    bool LevelInProgress() const;
    std::string ActivePetShopKey() const;
    void Listen(bool on);

    Gameplay::Save::UpgradeSaveData* _upgradeSaveData = nullptr;
    Gameplay::Save::WorkstationSaveData* _workstationSaveData = nullptr;
    std::unique_ptr<UpgradeNotifications> _notifications;
    std::shared_ptr<CanAffordUpgradeEvent> _canAffordUpgradeEvent;
    struct Connections;
    std::unique_ptr<Connections> _connections;
    bool _listening = false;
    bool _started = false;
};

}  // namespace Voredude::Idle::Upgrades
