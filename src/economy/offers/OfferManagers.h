#pragma once
// The map's offer managers, set up by the map after each won level asks them:
// - StarterBundleOfferManager: the one-time starter bundle, offered after a won level once its
//   switch ("starter_bundle") is on, then on sale for a number of hours, the first of them at a
//   discount (as a second product id). Windows in local time.
// - MilestoneBundlesManager: the milestone bundle of the active shop's level reached, from the
//   remote "MilestoneBundles", offered for a window of minutes; never before its own threshold.
#include <functional>
#include <memory>
#include <string>

#include "content/RemoteData.h"
#include "economy/offers/IOfferServices.h"
#include "economy/offers/IStarterBundleService.h"
#include "engine/core/DateTime.h"

namespace Voredude::Idle::ProductOffer {
class ProductOfferSaveData;
}
namespace Voredude::Idle::Levels {
class ILevelStarter;
}
namespace ZizivodiVuruv::Shop::OfferBundles {
class IBundle;
}

namespace Voredude::Idle::StarterBundle {

// data/resources/StarterBundleConfigData.json.
struct StarterBundleConfigData {
    float _offerDurationInHours = 48;
    float _discountDurationInHours = 24;
    std::string _starterBundleBaseId;
    std::string _starterBundleDiscountedId;
    float OfferDurationInHours() const { return _offerDurationInHours; }
    float DiscountDurationInHours() const { return _discountDurationInHours; }
    const std::string& StarterBundleBaseId() const { return _starterBundleBaseId; }
    const std::string& StarterBundleDiscountedId() const { return _starterBundleDiscountedId; }
    // Throws, naming what was wrong, for a missing or unreadable file.
    static StarterBundleConfigData Load();
};

class StarterBundleOfferManager final : public IStarterBundleService {
public:
    static constexpr const char* MechanicKey = "starter_bundle";

    void Setup(ProductOffer::ProductOfferSaveData* saveData, StarterBundleConfigData config);
    void Dispose();
    bool CanOfferBeMade();
    bool IsBundleAlreadyBought() const;

    const std::string& BaseOfferId() const override { return _config.StarterBundleBaseId(); }
    const std::string& DiscountedOfferId() const override { return _config.StarterBundleDiscountedId(); }
    bool IsBundleOfferActive() override;
    bool IsDiscountActive() override;
    engine::TimeSpan GetDiscountTimeLeft() const override;
    std::string GetDiscountTimeLeftText() const override;

private:
    double HoursSinceOffer() const;
    ProductOffer::ProductOfferSaveData* _saveData = nullptr;
    StarterBundleConfigData _config;
};

}  // namespace Voredude::Idle::StarterBundle

namespace Voredude::Idle::MilestoneBundles {

class MilestoneBundlesManager final : public IMilestoneBundleService {
public:
    static constexpr const char* MechanicKey = "milestone_bundle";

    // `levelIndex` gives the level manager's current level index, `petShopKey` the active shop.
    void Setup(ProductOffer::ProductOfferSaveData* saveData, std::function<int()> levelIndex,
               std::function<std::string()> petShopKey);
    void Dispose();
    bool CanOfferBeMade();
    void CheckForActiveOffer();
    std::shared_ptr<ZizivodiVuruv::Shop::OfferBundles::IBundle> GetCurrentOfferBundle() const;
    static bool IsBundleAlreadyBought(const std::string& bundleId);
    // Whether the level index has passed the current offer's own threshold.
    bool CurrentOfferReached() const { return _levelIndex && _currentThreshold <= _levelIndex(); }

    const std::string& CurrentOfferId() override { return _currentOfferId; }
    bool IsBundleOfferActive() override;
    void SetRemoteDataForTesting(RemoteConfig::MilestoneBundlesRemoteData data) {
        _remoteData = std::move(data);
    }

private:
    void SetAvailableBundleOfferId();
    ProductOffer::ProductOfferSaveData* _offerSaveData = nullptr;
    std::function<int()> _levelIndex;
    std::function<std::string()> _petShopKey;
    RemoteConfig::MilestoneBundlesRemoteData _remoteData;
    std::string _currentOfferId;
    int _currentThreshold = 0;
};

}  // namespace Voredude::Idle::MilestoneBundles
