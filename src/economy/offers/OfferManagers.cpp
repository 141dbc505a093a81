/*
 * Decides whether the starter bundle and the milestone bundle can be offered now, and whether an
 * offer already made is still running. Both managers read the offer date from the save data and
 * compare the elapsed time with a configured window; neither writes that date here. Setup has to
 * run first: it stores the data and registers the manager as a service, which Dispose takes back.
 * The starter manager works with fixed product ids, while the milestone manager picks its offer
 * anew on each activity check, and its other methods use that last pick.
 */
#include "economy/offers/OfferManagers.h"

#include <nlohmann/json.hpp>

#include "core/GameServices.h"
#include "core/IEventManager.h"
#include "core/IModularMechanicService.h"
#include "economy/RemoteValues.h"
#include "economy/iap/IIAPService.h"
#include "economy/offers/ProductOfferSaveData.h"
#include "economy/shop/Shop.h"
#include "economy/shop/bundles/OfferBundles.h"
#include "engine/core/AtomicFile.h"
#include "engine/core/Clock.h"
#include "engine/core/Folders.h"
#include "engine/core/Log.h"
#include "level/rules/events/OfferEvents.h"
#include "ui/framework/widgets/text/TimeUtils.h"

namespace Voredude::Idle {

namespace {

using ServiceLocator::GameServices;

bool MechanicOn(const char* key) {
    auto* mechanics = GameServices::GetService<IModularMechanicService>();
    return mechanics && mechanics->GetMechanicState(key);
}

std::string Bool(bool value) {
    return value ? "True" : "False";
}

}  // namespace

namespace StarterBundle {

// Every value is read with at(), so a missing key throws and the struct's defaults of 48 and 24
// hours do not stand in for it. The rethrown error adds the path.
StarterBundleConfigData StarterBundleConfigData::Load() {
    const auto path = engine::Folders::StreamingAssetsPath() / "resources" / "StarterBundleConfigData.json";
    try {
        const auto bytes = engine::ReadFileLimited(path, 1 << 16);
        const auto data = nlohmann::json::parse(bytes.begin(), bytes.end());
        StarterBundleConfigData config;
        config._offerDurationInHours = data.at("offerDurationInHours").get<float>();
        config._discountDurationInHours = data.at("discountDurationInHours").get<float>();
        config._starterBundleBaseId = data.at("starterBundleBaseId").get<std::string>();
        config._starterBundleDiscountedId = data.at("starterBundleDiscountedId").get<std::string>();
        return config;
    } catch (const std::exception& e) {
        throw std::runtime_error("The starter bundle's configuration " + path.string() +
                                 " cannot be read: " + e.what());
    }
}

// The save data is borrowed, not owned, and must outlive the manager's use of it. Registration
// comes last, so whoever looks up the service finds the ids and durations in place.
void StarterBundleOfferManager::Setup(ProductOffer::ProductOfferSaveData* saveData,
                                      StarterBundleConfigData config) {
    engine::Log::Info("[StarterBundleOfferManager] Setup. this: StarterBundleOfferManager.");
    _saveData = saveData;
    _config = std::move(config);
    GameServices::RegisterService<IStarterBundleService>(this);
}

// Deregisters only while this manager is still the registered one, so disposing an old manager
// does not remove its replacement.
void StarterBundleOfferManager::Dispose() {
    if (GameServices::GetService<IStarterBundleService>() == this)
        GameServices::DeregisterService<IStarterBundleService>();
}

// Only answers; RegisterStarterBundleOffered sets the flag that ends the offers. Without save
// data, offered reads false, hence the extra _saveData test in the result.
bool StarterBundleOfferManager::CanOfferBeMade() {
    const bool enabled = MechanicOn(MechanicKey);
    const bool offered = _saveData && _saveData->StarterBundleOffered();
    engine::Log::Info("[StarterBundleOfferManager] Modular Mechanic Enabled: " + Bool(enabled) +
                      ", StarterBundleOffered: " + Bool(offered) + ".");
    return enabled && !offered && _saveData;
}

// Owning either product ends the offer, since both ids sell the same bundle. Without the purchase
// service the answer is false.
bool StarterBundleOfferManager::IsBundleAlreadyBought() const {
    auto* iap = GameServices::GetService<Economy::IAP::IIAPService>();
    return iap && (iap->WasBought(BaseOfferId()) || iap->WasBought(DiscountedOfferId()));
}

// Without save data, or before the first offer, the date is MinValue, so the elapsed hours far
// exceed a window of days and both checks below report it as expired.
double StarterBundleOfferManager::HoursSinceOffer() const {
    const auto date = _saveData ? _saveData->StarterBundleOfferDate() : engine::DateTime::MinValue;
    return (engine::Clock::Current().Now() - date).TotalHours();
}

bool StarterBundleOfferManager::IsBundleOfferActive() {
    if (IsBundleAlreadyBought()) {
        engine::Log::Info("[StarterBundleOfferManager] Bundle Inactive because product is already bought.");
        return false;
    }
    // The limit itself still counts as active: with 48 hours configured, exactly 48 elapsed hours
    // pass and 48.1 do not.
    if (HoursSinceOffer() > _config.OfferDurationInHours()) {
        engine::Log::Info(
            "[StarterBundleOfferManager] Bundle Inactive because time expired. StarterBundleOfferDate: " +
            (_saveData ? _saveData->StarterBundleOfferDate() : engine::DateTime::MinValue).ToString() +
            ", OfferDurationInHours: " + std::to_string(_config.OfferDurationInHours()));
        return false;
    }
    engine::Log::Info("[StarterBundleOfferManager] Bundle Active.");
    return true;
}

bool StarterBundleOfferManager::IsDiscountActive() {
    if (HoursSinceOffer() > _config.DiscountDurationInHours()) {
        engine::Log::Info(
            "[StarterBundleOfferManager] Discount Inactive because time expired. StarterBundleOfferDate: " +
            (_saveData ? _saveData->StarterBundleOfferDate() : engine::DateTime::MinValue).ToString() +
            ", DiscountDurationInHours: " + std::to_string(_config.DiscountDurationInHours()));
        return false;
    }
    engine::Log::Info("[StarterBundleOfferManager] Discount Active.");
    return true;
}

// For a 24-hour discount offered 10 hours ago: 86400 seconds minus 36000 leaves 50400, or 14
// hours. Once the discount is over, the span is negative.
engine::TimeSpan StarterBundleOfferManager::GetDiscountTimeLeft() const {
    const float discountSeconds = _config.DiscountDurationInHours() * 60.0f * 60.0f;
    return engine::TimeSpan::FromSeconds(static_cast<double>(discountSeconds) - HoursSinceOffer() * 3600.0);
}

std::string StarterBundleOfferManager::GetDiscountTimeLeftText() const {
    return Voredude::UI::TimeUtils::GetTimeLeftText(GetDiscountTimeLeft(), false);
}

}  // namespace StarterBundle

namespace MilestoneBundles {

// The remote data is taken once, here, so a later remote change does not reach a manager already
// set up. Without a remote value, default-constructed data is used.
void MilestoneBundlesManager::Setup(ProductOffer::ProductOfferSaveData* saveData,
                                    std::function<int()> levelIndex,
                                    std::function<std::string()> petShopKey) {
    _remoteData = Economy::RemoteValue<RemoteConfig::MilestoneBundlesRemoteData>("MilestoneBundles")
                      .value_or(RemoteConfig::MilestoneBundlesRemoteData{});
    _offerSaveData = saveData;
    _levelIndex = std::move(levelIndex);
    _petShopKey = std::move(petShopKey);
    GameServices::RegisterService<IMilestoneBundleService>(this);
    ModularMechanic* mechanic = nullptr;
    auto* mechanics = GameServices::GetService<IModularMechanicService>();
    if (!mechanics || !mechanics->TryGetMechanicData(MechanicKey, mechanic))
        engine::Log::Error("Milestone mechanic not found");
}

void MilestoneBundlesManager::Dispose() {
    if (GameServices::GetService<IMilestoneBundleService>() == this)
        GameServices::DeregisterService<IMilestoneBundleService>();
}

// The first offer with the active shop's key is the starting choice; a later one replaces it if
// its threshold is higher and strictly below the level index. With thresholds 5, 20 and 50 and
// index 30, 5 gives way to 20, and 50 fails. At index 3 the choice stays 5, which
// CurrentOfferReached then rejects.
void MilestoneBundlesManager::SetAvailableBundleOfferId() {
    const auto& offers = _remoteData.Offers;
    if (offers.empty()) {
        // No offer configured: nothing can be offered (logged once per check).
        engine::Log::Warning("[MilestoneBundleOfferManager] No milestone offers configured.");
        _currentOfferId.clear();
        _currentThreshold = 0;
        return;
    }
    const std::string key = _petShopKey ? _petShopKey() : std::string();
    const int levelIndex = _levelIndex ? _levelIndex() : 0;
    const RemoteConfig::MilestoneBundlesRemoteData::BundleOffers* choice = nullptr;
    for (const auto& offer : offers) {
        if (offer.PetShopKey != key) continue;
        if (!choice)
            choice = &offer;
        else if (offer.EnableAfterlevel > choice->EnableAfterlevel && offer.EnableAfterlevel < levelIndex)
            choice = &offer;
    }
    // No offer carries this shop's key, so the first in the list is used, whichever shop it names.
    if (!choice) choice = &offers.front();
    _currentOfferId = choice->Id;
    _currentThreshold = choice->EnableAfterlevel;
}

// Looks up the id left by the last IsBundleOfferActive, so that has to run first. Without a shop
// the result is null.
std::shared_ptr<ZizivodiVuruv::Shop::OfferBundles::IBundle> MilestoneBundlesManager::GetCurrentOfferBundle()
    const {
    auto* shop = GameServices::GetService<ZizivodiVuruv::Shop::IShop>();
    std::shared_ptr<ZizivodiVuruv::Shop::OfferBundles::IBundle> bundle;
    if (shop) shop->TryGetBuyableById(_currentOfferId, bundle);
    return bundle;
}

bool MilestoneBundlesManager::IsBundleAlreadyBought(const std::string& bundleId) {
    auto* shop = GameServices::GetService<ZizivodiVuruv::Shop::IShop>();
    std::shared_ptr<ZizivodiVuruv::Shop::OfferBundles::IBundle> bundle;
    return shop && shop->TryGetBuyableById(bundleId, bundle) && bundle->WasPreviouslyPurchased();
}

bool MilestoneBundlesManager::IsBundleOfferActive() {
    SetAvailableBundleOfferId();
    if (_currentOfferId.empty()) return false;
    if (IsBundleAlreadyBought(_currentOfferId)) {
        engine::Log::Info(
            "[MilestoneBundleOfferManager] Bundle Inactive because bundle was already bought. Bundle Id: " +
            _currentOfferId);
        return false;
    }
    // The save holds one date for all milestone offers, so the window runs from the last offer
    // made even if the pick has changed since.
    const auto date =
        _offerSaveData ? _offerSaveData->MilestoneBundleOfferDate() : engine::DateTime::MinValue;
    if ((engine::Clock::Current().Now() - date).TotalMinutes() > _remoteData.DurationInMinutes) return false;
    engine::Log::Info("[MilestoneBundleOfferManager] Bundle Active.");
    return true;
}

bool MilestoneBundlesManager::CanOfferBeMade() {
    if (!MechanicOn(MechanicKey)) return false;
    // Has to come before the tests below, because it sets the id and threshold they read. Its
    // false can also mean already bought, which the last test rules out.
    if (IsBundleOfferActive()) return false;
    // Never before the offer's own threshold (the first offer of a shop stays the choice below it).
    if (_currentOfferId.empty() || !CurrentOfferReached()) return false;
    auto bundle = GetCurrentOfferBundle();
    return bundle && !bundle->WasPreviouslyPurchased();
}

void MilestoneBundlesManager::CheckForActiveOffer() {
    if (!IsBundleOfferActive()) return;
    if (auto* bus = GameServices::GetService<IEventManager>())
        bus->DispatchEvent<Gameplay::Events::MilestoneBundleAvailableEvent>();
}

}  // namespace MilestoneBundles

}  // namespace Voredude::Idle
