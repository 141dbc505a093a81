/*
 * Shows or hides a badge according to whether the upgrade service finds something affordable.
 * Start subscribes to shop loads and wallet changes, both of which end in Refresh, and OnDestroy
 * undoes the subscriptions.
 */
#include "idle/upgrades/CanUpgradeReminder.h"

#include "core/GameServices.h"
#include "core/IEventManager.h"
#include "economy/currencies/CurrencySaveData.h"
#include "economy/currencies/CurrencyType.h"
#include "engine/scene/GameObject.h"
#include "idle/events/IdleEvents.h"
#include "idle/upgrades/IUpgradeService.h"
#include "persistence/save/ISaveService.h"
#include "persistence/save/SaveData.h"

namespace Voredude::Idle::Upgrades {

using ServiceLocator::GameServices;

void CanUpgradeReminder::Start() {
    _upgradeService = GameServices::GetService<IUpgradeService>();
    if (auto* bus = GameServices::GetService<IEventManager>()) {
        bus->AddEventListener<Events::PetShopLoadedEvent>(this, &CanUpgradeReminder::HandlePetShopLoaded);
        // Remembered so that OnDestroy removes the listener only if it was added.
        _listening = true;
    }
    auto* save = GameServices::GetService<SaveService::ISaveService>();
    auto* data = save ? save->SaveData() : nullptr;
    // Without a save or a wallet no connection is made, and the badge then follows shop loads
    // only.
    if (auto* wallet = data ? data->GetData<Currencies::CurrencySaveData>() : nullptr)
        _currencyChanged =
            wallet->OnCurrencyChanged.Connect([this](const Currencies::CurrencyType* type, int64_t, int64_t) {
                if (type && type->Id() == "coins") Refresh();
            });
    // The subscriptions report later changes only, so the first state is decided here.
    Refresh();
}

void CanUpgradeReminder::OnDestroy() {
    // Replacing the connection with an empty one ends the subscription, whose lambda holds this
    // object's pointer.
    _currencyChanged = {};
    if (_listening)
        if (auto* bus = GameServices::GetService<IEventManager>())
            bus->RemoveEventListener<Events::PetShopLoadedEvent>(this,
                                                                 &CanUpgradeReminder::HandlePetShopLoaded);
    _listening = false;
}

void CanUpgradeReminder::Refresh() {
    if (!_reminder) return;
    // Looked up again while still null, as the service may be registered after Start has run.
    if (!_upgradeService) _upgradeService = GameServices::GetService<IUpgradeService>();
    const Gameplay::Workstations::WorkstationDataSet* dataSet = nullptr;
    // Only the yes or no counts here; the data set is filled because the call requires it.
    const bool affordable = _upgradeService && _upgradeService->TryGetAffordableUpgrade(dataSet);
    if (_reminder->ActiveSelf() != affordable) _reminder->SetActive(affordable);
}

}  // namespace Voredude::Idle::Upgrades
