/*
 * Rewards a player who returns after a long enough absence and opens a shop offer again. Setup
 * takes the data and callbacks, then calls CompareTime, which picks the offer, gives the rewards
 * and dispatches a WelcomeBackEvent that later shows them on a screen. The chosen offer id and its
 * level threshold are kept between calls, and IsBundleOfferActive reads them. A test event runs
 * the same path with a shifted time.
 */
#include "economy/welcomeback/WelcomeBackManager.h"

#include <nlohmann/json.hpp>
#include <stdexcept>

#include "content/BundleResources.h"
#include "core/GameServices.h"
#include "core/IEventManager.h"
#include "core/IModularMechanicService.h"
#include "economy/EconomyAssetTypes.h"
#include "economy/RemoteValues.h"
#include "economy/offers/BundleFactory.h"
#include "economy/rewards/Reward.h"
#include "economy/shop/Shop.h"
#include "economy/shop/bundles/OfferBundles.h"
#include "economy/welcomeback/WelcomeBackNotifications.h"
#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/core/Task.h"
#include "idle/events/IdleEventCommands.h"
#include "idle/save/IdleSaveData.h"
#include "level/controller/ControllerEvents.h"
#include "ui/framework/screens/IUIScreen.h"
#include "ui/framework/screens/IUIService.h"
#include "ui/framework/screens/ScreenData.h"
#include "ui/idle/offers/WelcomeBackScreen.h"

namespace Voredude::Idle::WelcomeBack {

namespace {

using ServiceLocator::GameServices;
using ZizivodiVuruv::AssetBundleSimplified::BundleResources;
constexpr const char* kLog = "[WelcomeBackManager] ";

// Resolves a reward by the asset name in the field. A missing asset throws with the name and
// field, so no data object is built with an empty reward.
RewardPtr NamedReward(const nlohmann::json& data, const char* field) {
    const std::string name = data.at(field).get<std::string>();
    auto reward = BundleResources::LoadAsset<Rewards::Reward>("rewards", name);
    if (!reward) throw std::runtime_error(std::string("no reward '") + name + "' for " + field);
    return reward;
}

// Without the mechanics service every mechanic counts as off.
bool MechanicOn(const char* key) {
    auto* mechanics = GameServices::GetService<IModularMechanicService>();
    return mechanics && mechanics->GetMechanicState(key);
}

}  // namespace

// Only "notifications" may be left out; the other fields are required, and a missing one throws.
// The pools keep their order in the data, which GetRewards depends on.
std::shared_ptr<WelcomeBackData> WelcomeBackData::FromJson(const nlohmann::json& data) {
    std::vector<NotificationData> notifications;
    for (const auto& n : data.value("notifications", nlohmann::json::array()))
        notifications.push_back({n.at("id").get<int>(), n.at("titleKey").get<std::string>(),
                                 n.at("descriptionKey").get<std::string>(),
                                 n.at("fireDateHours").get<int>()});
    std::vector<RewardPool> pools;
    for (const auto& p : data.at("rewardPools"))
        pools.push_back({p.at("timeThresholdInHours").get<float>(), NamedReward(p, "livesReward"),
                         NamedReward(p, "boosterReward")});
    return std::make_shared<WelcomeBackData>(data.at("rewardHoursThreshold").get<float>(),
                                             NamedReward(data, "currencyReward"), std::move(notifications),
                                             std::move(pools));
}

std::shared_ptr<WelcomeBackData> WelcomeBackData::Load() {
    Economy::EconomyAssetTypes::Register();
    return BundleResources::LoadAsset<WelcomeBackData>("rewards", AssetName);
}

// The time lies the given hours ahead of now: 48 adds 172800 seconds. The hours come on top of the
// real absence, since the last shut-off time stays as it is.
WelcomeBackTestEvent::WelcomeBackTestEvent(double hours)
    : Time(engine::Clock::Current().UtcNow().AddSeconds(hours * 3600.0)) {}

void WelcomeBackEvent::Execute() {
    RunGuarded(ExecuteAsync());
}

// Opens the screen, waits until it is disposed and then reports the event as finished. The rewards
// were already given in GetRewards, so this only presents them.
engine::Task<> WelcomeBackEvent::ExecuteAsync() {
    auto* ui = GameServices::GetService<::Voredude::UI::IUIService>();
    ::Voredude::Idle::UI::WelcomeBackScreen* screen = nullptr;
    if (ui && _screenData) {
        auto open = ui->OpenScreenAsync<::Voredude::Idle::UI::WelcomeBackScreen>(_screenData, true, false);
        screen = co_await open;
    }
    // Dispatched once the attempt to open the screen is over, whether or not it succeeded;
    // CompareTime has already sent the same event once.
    if (auto* bus = GameServices::GetService<IEventManager>())
        bus->DispatchEvent<Gameplay::Events::WelcomeBackBundleAvailableEvent>();
    if (!screen) {
        engine::Log::Error(std::string(kLog) + "The welcome-back screen did not open");
    } else {
        // The flag is shared between the signal handler and the wait condition, so it lives as
        // long as either lambda does.
        auto closed = std::make_shared<bool>(false);
        // Connected before Setup, so that a screen disposed during Setup is noticed and the wait
        // ends.
        engine::ScopedConnection disposed =
            screen->OnDisposed().Connect([closed](Voredude::UI::IUIScreen*) { *closed = true; });
        screen->Setup(_generatedRewards);
        auto wait = engine::WaitUntil([closed] { return *closed; });
        co_await wait;
    }
    // Reached with or without a screen, so a screen that fails to open does not leave the event
    // unfinished.
    RaiseFinished();
}

WelcomeBackManager::WelcomeBackManager() = default;
WelcomeBackManager::~WelcomeBackManager() = default;

// The callbacks are kept and called on later checks, so what they refer to must outlive the
// manager's use. The screen data is kept as a plain pointer and handed on to each event, so it
// must outlive those too.
void WelcomeBackManager::Setup(std::function<Save::IdleSaveData*()> idleSave,
                               std::function<int()> levelsCompleted, std::shared_ptr<WelcomeBackData> data,
                               const ::Voredude::UI::ScreenData* screenData) {
    _idleSaveData = std::move(idleSave);
    _levelsCompleted = std::move(levelsCompleted);
    _data = std::move(data);
    _welcomeBackScreenData = screenData;
    if (_data) {
        _notificationEvent = std::make_unique<WelcomeBackNotifications>(_data);
        _notificationEvent->ScheduleAll();
    }
    GameServices::RegisterService<IWelcomeBackService>(this);
    // The flag keeps a repeated Setup from adding the listener twice and tells Dispose whether
    // there is one to remove.
    if (auto* bus = GameServices::GetService<IEventManager>(); bus && !_listening) {
        _listening = true;
        bus->AddEventListener<WelcomeBackTestEvent>(this, &WelcomeBackManager::HandleWelcomeBackTest);
    }
    // Without a remote value the default data is used; if that has no offers, the rewards still
    // work and no offer is chosen.
    _remoteData = Economy::RemoteValue<RemoteConfig::WelcomeBackRemoteData>("WelcomeBackBundle")
                      .value_or(RemoteConfig::WelcomeBackRemoteData{});
    auto* mechanics = GameServices::GetService<IModularMechanicService>();
    ModularMechanic* mechanic = nullptr;
    // A missing mechanic is only logged, and setup goes on.
    if (!mechanics || !mechanics->TryGetMechanicData(BoosterMechanicKey, mechanic))
        engine::Log::Error("Booster ModularMechanic could not be found");
    if (!mechanics || !mechanics->TryGetMechanicData(BundleMechanicKey, mechanic))
        engine::Log::Error("Welcome Back Bundle ModularMechanic could not be found");
    if (!_data)
        engine::Log::Error(std::string(kLog) +
                           "No WelcomeBackData in the bundle \"rewards\"; no welcome back");
    // Comes last because it uses the data, callbacks and remote offers assigned above, and may
    // give rewards at once.
    CompareTime(engine::Clock::Current().UtcNow());
}

void WelcomeBackManager::Dispose() {
    if (auto* bus = GameServices::GetService<IEventManager>(); bus && _listening)
        bus->RemoveEventListener<WelcomeBackTestEvent>(this, &WelcomeBackManager::HandleWelcomeBackTest);
    _listening = false;
    _notificationEvent.reset();
    // Leaves the registration alone when another object has taken the service over.
    if (GameServices::GetService<IWelcomeBackService>() == this)
        GameServices::DeregisterService<IWelcomeBackService>();
}

// Without a save the absence counts as 0 hours, which gives no reward as long as the threshold is
// above zero.
double WelcomeBackManager::HoursSinceLastShutOff(engine::DateTime time) const {
    auto* idle = _idleSaveData ? _idleSaveData() : nullptr;
    if (!idle) return 0;
    return (time - idle->LastShutOffTime()).TotalHours();
}

// The threshold itself is enough: with 24 configured, an absence of exactly 24 hours is rewarded.
bool WelcomeBackManager::ShouldGiveReward(engine::DateTime time) const {
    return _data && HoursSinceLastShutOff(time) >= _data->RewardHoursThreshold();
}

// Depends on an offer chosen by an earlier CompareTime. It measures the absence at the real
// current time, so the shifted time of a test event does not count here.
bool WelcomeBackManager::IsBundleOfferActive() const {
    return MechanicOn(BundleMechanicKey) && ShouldGiveReward(engine::Clock::Current().UtcNow()) &&
           !_currentOfferId.empty() && CurrentOfferReached();
}

// Needed because the chosen offer can lie above the player's level, as the first match or the
// fallback is taken whatever its threshold.
bool WelcomeBackManager::CurrentOfferReached() const {
    return _currentThreshold <= (_levelsCompleted ? _levelsCompleted() : 0);
}

void WelcomeBackManager::HandleWelcomeBackTest(WelcomeBackTestEvent* e) {
    if (e) CompareTime(e->Time);
}

// Each call that passes the threshold gives the rewards again; nothing here records that they were
// given.
void WelcomeBackManager::CompareTime(engine::DateTime time) {
    if (!ShouldGiveReward(time)) return;
    SetupWelcomeBackOfferId();
    // The rewards are given inside this call, before any event goes out. Without an event manager
    // the player still gets them, but no screen is queued.
    auto rewards = GetRewards(HoursSinceLastShutOff(time));
    engine::Log::Info(std::string(kLog) + "Welcome back after " +
                      std::to_string(HoursSinceLastShutOff(time)) +
                      " hours: " + std::to_string(rewards.size()) + " rewards");
    auto* bus = GameServices::GetService<IEventManager>();
    if (bus) {
        Events::IdleEventTriggered queued(
            std::make_shared<WelcomeBackEvent>(_welcomeBackScreenData, rewards));
        bus->DispatchEvent(queued);
        bus->DispatchEvent<Gameplay::Events::WelcomeBackBundleAvailableEvent>();
    }
    // The offer opens again for its whole time, unless the shop has not reached it yet.
    if (_currentOfferId.empty() || !CurrentOfferReached()) return;
    auto* shop = GameServices::GetService<ZizivodiVuruv::Shop::IShop>();
    std::shared_ptr<ZizivodiVuruv::Shop::OfferBundles::IBundle> bundle;
    if (!shop || !shop->TryGetBuyableById(_currentOfferId, bundle)) {
        engine::Log::Error(std::string(kLog) + "The shop has no offer bundle " + _currentOfferId);
        return;
    }
    bundle->ForgetWasPreviouslyPurchased();
    bundle->ResetTimeToExpire();
}

// Both picks the rewards and gives them, so it must not be called merely to preview them.
std::vector<RewardPtr> WelcomeBackManager::GetRewards(double hoursPassed) {
    std::vector<RewardPtr> rewards;
    if (!_data) return rewards;
    const auto& pools = _data->RewardPools();
    const WelcomeBackData::RewardPool* pool = nullptr;
    // Searches from the back and takes the first threshold that has been reached, which is the
    // highest one only if the pools are in ascending order. With thresholds 24, 72 and 168, an
    // absence of 100 hours gets the pool of 72.
    for (auto it = pools.rbegin(); it != pools.rend(); ++it) {
        if (it->TimeThresholdInHours <= hoursPassed) {
            pool = &*it;
            break;
        }
    }
    // An absence below every pool threshold gives an empty list, even when it passed the general
    // threshold.
    if (!pool) return rewards;
    rewards.push_back(pool->livesReward);
    // The pool's lives reward comes first; the second is its booster, or the common currency
    // reward while the booster mechanic is off.
    rewards.push_back(MechanicOn(BoosterMechanicKey) ? pool->boosterReward : _data->CurrencyReward());
    for (const auto& reward : rewards)
        if (reward) reward->Give(TransactionSource);
    return rewards;
}

void WelcomeBackManager::SetupWelcomeBackOfferId() {
    // Cleared first, so that an empty offer list leaves no offer from an earlier check active.
    _currentOfferId.clear();
    _currentThreshold = 0;
    const auto& offers = _remoteData.Offers;
    if (offers.empty()) {
        engine::Log::Warning(std::string(kLog) + "No welcome-back offers configured");
        return;
    }
    auto* idle = _idleSaveData ? _idleSaveData() : nullptr;
    const std::string key = idle ? idle->ActivePetShop() : std::string();
    const int completed = _levelsCompleted ? _levelsCompleted() : 0;
    const RemoteConfig::WelcomeBackRemoteData::BundleOffers* choice = nullptr;
    // The first offer for the active pet shop is taken whatever its level; a later one replaces it
    // only with a higher level that is still below the completed count. With levels 5, 10 and 20
    // and 15 completed, the choice moves from 5 to 10 and stays there.
    for (const auto& offer : offers) {
        if (offer.PetShopKey != key) continue;
        if (!choice)
            choice = &offer;
        else if (offer.EnableAfterLevel > choice->EnableAfterLevel && offer.EnableAfterLevel < completed)
            choice = &offer;
    }
    // When no offer has the pet shop's key, the first configured one stands in; its threshold
    // still has to be reached before it opens.
    if (!choice) choice = &offers.front();
    _currentOfferId = choice->Id;
    _currentThreshold = choice->EnableAfterLevel;
}

}  // namespace Voredude::Idle::WelcomeBack
