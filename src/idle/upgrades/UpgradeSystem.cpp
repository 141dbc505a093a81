/*
 * Turns the catalogue's requests into records of the upgrade save module, and due records into
 * higher station levels. Requests arrive over the event bus and add, re-time or finish a record;
 * the per-frame tick, or a paid instant delivery, passes due records to Deliver, which removes the
 * record, raises the level and sends the event. Setup supplies both save modules, and the public
 * calls check for them because the service is registered earlier. A separate path looks for a
 * station the player can afford and offers it as an idle event, whose execution opens the upgrade
 * screen.
 */
#include "idle/upgrades/UpgradeSystem.h"

#include <cmath>
#include <vector>

#include "core/GameServices.h"
#include "core/IEventManager.h"
#include "economy/currencies/CurrencyProvider.h"
#include "economy/currencies/CurrencySaveData.h"
#include "engine/core/Log.h"
#include "idle/IdleSystem.h"
#include "idle/analytics/UpgradeAnalytics.h"
#include "idle/events/IdleEventCommands.h"
#include "idle/events/IdleEvents.h"
#include "idle/petshop/IPetShopDataProvider.h"
#include "idle/petshop/PetShopData.h"
#include "idle/upgrades/UpgradeIdleEvents.h"
#include "idle/upgrades/UpgradeNotifications.h"
#include "idle/upgrades/UpgradeRequestEvents.h"
#include "level/rules/events/LevelEvents.h"
#include "level/rules/events/UpgradeEvents.h"
#include "level/workstations/WorkstationData.h"
#include "level/workstations/WorkstationDataSet.h"
#include "level/workstations/save/UpgradeSaveData.h"
#include "level/workstations/save/WorkstationSaveData.h"
#include "persistence/save/ISaveService.h"
#include "persistence/save/SaveData.h"
#include "services/analytics/hub/IAnalyticsService.h"

namespace Voredude::Idle::Upgrades {

using Gameplay::Save::UpgradeSaveData;
using Gameplay::Workstations::WorkstationDataSet;
using ServiceLocator::GameServices;

namespace {
constexpr const char* kPrefix = "[UpgradeSystem] ";
constexpr const char* kCoins = "coins";

IEventManager* Bus() {
    return GameServices::GetService<IEventManager>();
}
PetShop::IPetShopDataProvider* Shops() {
    return GameServices::GetService<PetShop::IPetShopDataProvider>();
}
// Looked up on each call and null when the save service, its data or the currency module is
// absent; both callers handle that case.
Currencies::CurrencySaveData* Wallet() {
    auto* save = GameServices::GetService<SaveService::ISaveService>();
    auto* data = save ? save->SaveData() : nullptr;
    return data ? data->GetData<Currencies::CurrencySaveData>() : nullptr;
}
}  // namespace

// Defined here so the header needs no analytics type. The constructor and destructor are in this
// file for the same reason: the unique_ptr needs the complete struct there.
struct UpgradeSystem::Connections {
    engine::ScopedConnection affordableExecuted;
    // "upgrade_started" and "upgrade_finished", registered with the hub while the upgrades live.
    std::unique_ptr<Analytics::UpgradeAnalytics> analytics;
    // The hub was given a reference to the object, so it is unregistered before it is freed. A
    // second call finds no object and returns, which lets OnDestroy and the destructor both call
    // this.
    void StopAnalytics() {
        if (!analytics) return;
        if (auto* hub = GameServices::GetService<Voredude::Analytics::IAnalyticsService>())
            hub->UnregisterEvent(*analytics);
        analytics.reset();
    }
};

UpgradeSystem::UpgradeSystem() : _connections(std::make_unique<Connections>()) {}
// Repeats the teardown of OnDestroy for a system destroyed without it. The service is deregistered
// only if it is still this object, so another system registered since then stays in place.
UpgradeSystem::~UpgradeSystem() {
    Listen(false);
    _connections->StopAnalytics();
    if (GameServices::GetService<IUpgradeService>() == this)
        GameServices::DeregisterService<IUpgradeService>();
}

// The cast yields null both when no service is registered and when the service is some other
// implementation.
UpgradeSystem* UpgradeSystem::Current() {
    return dynamic_cast<UpgradeSystem*>(GameServices::GetService<IUpgradeService>());
}

// Registration does not wait for the save modules. If Start finds none, the service stays
// reachable, CanUpgrade refuses with a reason and the tick does nothing.
void UpgradeSystem::Awake() {
    GameServices::RegisterService<IUpgradeService>(this);
}

void UpgradeSystem::Start() {
    auto* save = GameServices::GetService<SaveService::ISaveService>();
    auto* data = save ? save->SaveData() : nullptr;
    auto* upgrades = data ? data->GetData<UpgradeSaveData>() : nullptr;
    auto* stations = data ? data->GetData<Gameplay::Save::WorkstationSaveData>() : nullptr;
    if (!upgrades || !stations) {
        engine::Log::Error(std::string(kPrefix) +
                           "The save has no upgrade or workstation module: no upgrades");
        return;
    }
    Setup(*upgrades, *stations);
}

// May be called again with other modules: listeners come off before the pointers change, the
// analytics object is kept, and the notifications and the nudge event are made anew. The modules
// are held as plain pointers, so they must outlive their use here.
void UpgradeSystem::Setup(UpgradeSaveData& upgradeSaveData,
                          Gameplay::Save::WorkstationSaveData& workstationSaveData) {
    Listen(false);
    _upgradeSaveData = &upgradeSaveData;
    _workstationSaveData = &workstationSaveData;
    Listen(true);
    if (!_connections->analytics)
        if (auto* hub = GameServices::GetService<Voredude::Analytics::IAnalyticsService>()) {
            _connections->analytics = std::make_unique<Analytics::UpgradeAnalytics>();
            hub->RegisterEvent(*_connections->analytics);
        }
    _notifications = std::make_unique<UpgradeNotifications>(upgradeSaveData);
    _canAffordUpgradeEvent = std::make_shared<CanAffordUpgradeEvent>();
    _connections->affordableExecuted =
        _canAffordUpgradeEvent->OnExecuted.Connect([this] { HandleAffordableUpgradeExecuted(); });
    _started = true;
}

// The frame time is not needed, because records report their own remaining seconds.
void UpgradeSystem::Update(float) {
    DeliveryTick();
}

void UpgradeSystem::OnDestroy() {
    Listen(false);
    _connections->StopAnalytics();
    // The connected lambda captures this. The nudge event is shared and may live on elsewhere, so
    // the connection is cut before this system lets go of its own reference.
    _connections->affordableExecuted = {};
    _canAffordUpgradeEvent.reset();
    _notifications.reset();
    _started = false;
    if (GameServices::GetService<IUpgradeService>() == this)
        GameServices::DeregisterService<IUpgradeService>();
}

// The flag keeps a repeated call from registering the handlers twice. Without a bus it stays
// unchanged, so a later Listen(true) can still register. The two branches must list the same
// handlers: one that is added but not removed would be called on a destroyed system.
void UpgradeSystem::Listen(bool on) {
    auto* bus = Bus();
    if (!bus || on == _listening) return;
    _listening = on;
    if (on) {
        bus->AddEventListener<Events::UpgradePurchasedEvent>(this, &UpgradeSystem::HandlePurchased);
        bus->AddEventListener<Events::UpgradeBoostRequestEvent>(this, &UpgradeSystem::HandleBoost);
        bus->AddEventListener<Events::UpgradeInstantDeliveryRequestEvent>(
            this, &UpgradeSystem::HandleInstantDelivery);
        bus->AddEventListener<Gameplay::Events::LevelEndTransitionFinishedEvent>(
            this, &UpgradeSystem::HandleLevelEndTransitionFinished);
        bus->AddEventListener<Events::PetShopLoadedEvent>(this, &UpgradeSystem::HandlePetShopLoaded);
    } else {
        bus->RemoveEventListener<Events::UpgradePurchasedEvent>(this, &UpgradeSystem::HandlePurchased);
        bus->RemoveEventListener<Events::UpgradeBoostRequestEvent>(this, &UpgradeSystem::HandleBoost);
        bus->RemoveEventListener<Events::UpgradeInstantDeliveryRequestEvent>(
            this, &UpgradeSystem::HandleInstantDelivery);
        bus->RemoveEventListener<Gameplay::Events::LevelEndTransitionFinishedEvent>(
            this, &UpgradeSystem::HandleLevelEndTransitionFinished);
        bus->RemoveEventListener<Events::PetShopLoadedEvent>(this, &UpgradeSystem::HandlePetShopLoaded);
    }
}

// A set callback decides alone. With neither a callback nor an idle system no level counts as
// running, so deliveries go ahead.
bool UpgradeSystem::LevelInProgress() const {
    if (_isLevelInProgress) return _isLevelInProgress();
    auto* idle = IdleSystem::Current();
    return idle && idle->IsLevelInProgress();
}

// An empty key stands for no loaded shop; the tick and the nudge handler both test for it.
std::string UpgradeSystem::ActivePetShopKey() const {
    auto* shops = Shops();
    auto* shop = shops ? shops->ActivePetShop() : nullptr;
    return shop ? shop->PetShopKeyText() : std::string();
}

bool UpgradeSystem::HasPendingUpgrade(const WorkstationDataSet& dataSet,
                                      const std::string& petShopKey) const {
    return _upgradeSaveData && _upgradeSaveData->HasUpgrade(dataSet.Id(), petShopKey);
}

double UpgradeSystem::RemainingSeconds(const WorkstationDataSet& dataSet,
                                       const std::string& petShopKey) const {
    UpgradeSaveData::Data upgrade;
    if (!_upgradeSaveData || !_upgradeSaveData->TryGetUpgrade(dataSet.Id(), petShopKey, upgrade)) return -1;
    // An overdue record may still be waiting for a level to end or its shop to load. A remainder
    // of -5 is reported as 0, so that -1 keeps meaning that there is no upgrade.
    return std::max(0.0, upgrade.RemainingSeconds());
}

// The first failing check supplies the reason, and `why` is left untouched on success. With a
// maximum level of 5, a station at 4 passes and one at 5 is refused.
bool UpgradeSystem::CanUpgrade(const WorkstationDataSet& dataSet, const std::string& petShopKey,
                               std::string* why) {
    if (!_upgradeSaveData || !_workstationSaveData) {
        if (why) *why = "the upgrades are not set up";
        return false;
    }
    const int level = _workstationSaveData->GetWorkstationLevel(dataSet.Id(), petShopKey);
    if (level >= dataSet.MaxLevel()) {
        if (why)
            *why = "Tried to upgrade '" + dataSet.Id() + "', but it's already at max level '" +
                   std::to_string(level) + "'";
        return false;
    }
    if (_upgradeSaveData->HasUpgrade(dataSet.Id(), petShopKey)) {
        if (why)
            *why = "Tried to upgrade '" + dataSet.Id() +
                   "', but there's already an active upgrade for that station";
        return false;
    }
    return true;
}

// A null or free cost has nothing to return. Without a wallet the amount is not credited and only
// the error is logged.
void UpgradeSystem::Refund(const Currencies::Cost* paid, const std::string& dataSetId) {
    if (!paid || paid->IsFree()) return;
    auto* wallet = Wallet();
    if (!wallet) {
        engine::Log::Error(std::string(kPrefix) + "No wallet to give back what was paid for '" + dataSetId +
                           "'");
        return;
    }
    wallet->Add(*paid, RefundSource);
    engine::Log::Info(std::string(kPrefix) + "What was paid for '" + dataSetId + "' is given back");
}

// Checks again although the price is already paid: a second purchase of the same station finds the
// record of the first, and its payment goes back.
void UpgradeSystem::AddUpgrade(const WorkstationDataSet& dataSet, const std::string& petShopKey,
                               const Currencies::Cost* paid) {
    std::string why;
    if (!CanUpgrade(dataSet, petShopKey, &why)) {
        engine::Log::Error(why);
        Refund(paid, dataSet.Id());
        return;
    }
    const int level = _workstationSaveData->GetWorkstationLevel(dataSet.Id(), petShopKey);
    // The delivery time belongs to the level being bought. A station at level 2 whose level 3
    // takes 90 seconds gets a record for level 3 with 90 seconds. Missing data or a negative time
    // gives 0, which makes the record due on the next tick that may deliver.
    auto* next = dataSet.GetWorkstationData(level + 1);
    const int seconds = next ? std::max(0, next->DeliveryTimeSeconds()) : 0;
    _upgradeSaveData->AddUpgrade(dataSet.Id(), petShopKey, level + 1, seconds);
}

void UpgradeSystem::BoostUpgrade(const WorkstationDataSet& dataSet, const std::string& petShopKey) {
    UpgradeSaveData::Data upgrade;
    if (!_upgradeSaveData || !_upgradeSaveData->TryGetUpgrade(dataSet.Id(), petShopKey, upgrade)) {
        engine::Log::Error("Upgrade boost requested with id '" + dataSet.Id() + "', but it doesn't exist");
        return;
    }
    // A divisor of 0 or less (bad designer value) would stretch the time: an ad then only halves.
    const double divisor = _deliveryBoostPerAdWatched > 0 ? _deliveryBoostPerAdWatched : 2.0;
    // With the default divisor 2 and threshold 600, 3000 seconds become 1500, while 1000 become
    // 500 and then 0. Exactly 600 left after the division stays 600. A record set to 0 is not
    // delivered here but by the tick.
    double remaining = upgrade.RemainingSeconds() / divisor;
    if (remaining < _deliveryBoostThreshHoldTime) remaining = 0;
    // The advertisement flag is set, and the instant-delivery flag is passed through so that an
    // earlier paid request stays recorded.
    _upgradeSaveData->UpdateUpgrade(dataSet.Id(), petShopKey, remaining, true, upgrade.InstantDelivery);
}

// The record may already be gone, for instance delivered by the tick before the request came in;
// the payment is then returned.
void UpgradeSystem::DeliverInstantly(const WorkstationDataSet& dataSet, const std::string& petShopKey,
                                     const Currencies::Cost* paid) {
    UpgradeSaveData::Data upgrade;
    if (!_upgradeSaveData || !_upgradeSaveData->TryGetUpgrade(dataSet.Id(), petShopKey, upgrade)) {
        engine::Log::Error("Instant delivery requested for upgrade '" + dataSet.Id() +
                           "', but no active upgrades were found");
        Refund(paid, dataSet.Id());
        return;
    }
    if (LevelInProgress()) {
        // Due at once; the tick delivers it when the level is over.
        _upgradeSaveData->UpdateUpgrade(dataSet.Id(), petShopKey, 0, upgrade.AdRush, true);
        return;
    }
    // Deliver reads the record afresh and sends that copy to the listeners, so the instant flag
    // has to be saved first. Unlike the tick, this path does not require the shop to be the active
    // one.
    _upgradeSaveData->UpdateUpgrade(dataSet.Id(), petShopKey, upgrade.RemainingSeconds(), upgrade.AdRush,
                                    true);
    Deliver(dataSet.Id(), petShopKey);
}

// Copies the record before removing it, since the level and the event are taken from it. If the
// record is gone it returns, so a repeated call cannot deliver twice.
void UpgradeSystem::Deliver(const std::string& dataSetId, const std::string& petShopKey) {
    UpgradeSaveData::Data upgrade;
    if (!_upgradeSaveData->TryGetUpgrade(dataSetId, petShopKey, upgrade)) return;
    _upgradeSaveData->RemoveUpgrade(dataSetId, petShopKey);
    _workstationSaveData->UpdateLevel(dataSetId, upgrade.Level, petShopKey);
    engine::Log::Info(std::string(kPrefix) + "Delivered '" + dataSetId + "' level " +
                      std::to_string(upgrade.Level) + " in " + petShopKey);
    // Sent last, so listeners already find the new level and no pending upgrade for the station.
    if (auto* bus = Bus()) {
        Gameplay::Events::UpgradeDeliveredEvent delivered(upgrade);
        bus->DispatchEvent(delivered);
    }
}

void UpgradeSystem::DeliveryTick() {
    if (!_upgradeSaveData || !_workstationSaveData) return;
    const std::string active = ActivePetShopKey();
    // Records of other shops stay in the save, even when overdue, until their shop is the active
    // one.
    if (active.empty() || LevelInProgress()) return;
    const auto& upgrades = _upgradeSaveData->Upgrades();
    // Runs from the back because Deliver removes entries: taking out index 2 of three leaves 0 and
    // 1 where they were.
    for (size_t i = upgrades.size(); i-- > 0;) {
        if (i >= upgrades.size()) continue;  // a listener of the last delivery changed the list
        // A copy, not a reference: Deliver receives its DataSetId by reference and still uses it
        // after the list entry has been removed.
        const auto upgrade = upgrades[i];
        if (upgrade.PetShopKey == active && upgrade.RemainingSeconds() <= 0)
            Deliver(upgrade.DataSetId, active);
    }
}

// Picks the dearest next level the held coins cover. With 500 coins and prices of 200, 450 and 800
// it takes 450; on a tie the earlier catalogue item wins. The result points into the catalogue, so
// the caller must not delete it.
bool UpgradeSystem::TryGetAffordableUpgrade(const WorkstationDataSet*& workstationDataSet) {
    workstationDataSet = nullptr;
    auto* shops = Shops();
    auto* shop = shops ? shops->ActivePetShop() : nullptr;
    if (!shop || !_workstationSaveData) return false;
    const auto* coins = Currencies::CurrencyProvider::Find(kCoins);
    auto* wallet = Wallet();
    // A missing wallet or currency counts as 0 coins, so nothing qualifies.
    const int64_t held = wallet && coins ? wallet->GetAmount(coins) : 0;
    const std::string key = shop->PetShopKeyText();
    int64_t best = 0;
    for (const auto& item : shop->CatalogueData().Items) {
        const auto* dataSet = item.DataSet.get();
        if (!dataSet) continue;
        const int level = _workstationSaveData->GetWorkstationLevel(dataSet->Id(), key);
        if (level >= dataSet->MaxLevel() || HasPendingUpgrade(*dataSet, key)) continue;
        auto* next = dataSet->GetWorkstationData(level + 1);
        // A price of 0, also given when the level data is missing, drops the station from the
        // choice.
        const int64_t price = next && coins ? next->UpgradeCost().GetCost(coins).Cost : 0;
        if (price > 0 && held >= price && price > best) {
            best = price;
            workstationDataSet = dataSet;
        }
    }
    return workstationDataSet != nullptr;
}

// Only offers the event; the screen opens later, when the event is executed. Before Setup and
// after OnDestroy there is no event and nothing is sent.
void UpgradeSystem::CheckAffordability() {
    const WorkstationDataSet* dataSet = nullptr;
    if (!_canAffordUpgradeEvent || !TryGetAffordableUpgrade(dataSet)) return;
    if (auto* bus = Bus()) {
        Events::IdleEventTriggered triggered(_canAffordUpgradeEvent);
        bus->DispatchEvent(triggered);
    }
}

void UpgradeSystem::HandleAffordableUpgradeExecuted() {
    // The local shared pointer keeps the event alive until Finish, even if opening the screen
    // resets the member.
    auto event = _canAffordUpgradeEvent;
    if (!event) return;
    if (ActivePetShopKey().empty()) {
        engine::Log::Error("Cannot open upgrades, because there are no active pet shops");
        event->Finish();
        return;
    }
    const WorkstationDataSet* dataSet = nullptr;
    // Asked again because the coins may have been spent since the event was offered. In that case
    // no screen opens, but the event is still finished.
    if (TryGetAffordableUpgrade(dataSet) && _openUpgradeScreen) _openUpgradeScreen();
    event->Finish();
}

void UpgradeSystem::HandlePurchased(Events::UpgradePurchasedEvent* e) {
    if (e && e->DataSet()) AddUpgrade(*e->DataSet(), e->PetShopKey(), &e->Paid());
}
// The payment is not passed on, as an advertisement charges nothing that could be returned.
void UpgradeSystem::HandleBoost(Events::UpgradeBoostRequestEvent* e) {
    if (e && e->DataSet()) BoostUpgrade(*e->DataSet(), e->PetShopKey());
}
void UpgradeSystem::HandleInstantDelivery(Events::UpgradeInstantDeliveryRequestEvent* e) {
    if (e && e->DataSet()) DeliverInstantly(*e->DataSet(), e->PetShopKey(), &e->Paid());
}

}  // namespace Voredude::Idle::Upgrades
