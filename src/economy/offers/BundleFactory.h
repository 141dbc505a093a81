#pragma once
// The game's three offer bundles (welcome back, milestone, second milestone), each
// OnePurchaseOnly(Expirable(Unlockable(Basic))) with the offer's duration from remote
// configuration, and the strategy that sells them: a real-money purchase of the bundle's store
// product through the purchase service, whose payouts are granted with the currency location
// "WelcomeBackBundle".
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "economy/shop/Shop.h"
#include "economy/shop/bundles/OfferBundles.h"
#include "engine/core/Signal.h"

namespace Voredude::Economy::IAP {
class IIAPService;
}

namespace Voredude::Idle::Bundles {

using ZizivodiVuruv::Shop::OfferBundles::BundlesSave;
using ZizivodiVuruv::Shop::OfferBundles::IBundle;

struct BundleIds {
    static constexpr const char* WelcomeBack = "com.devivozi.voredude.iap.diversity.welcomeback";
    static constexpr const char* Milestone = "com.devivozi.voredude.iap.diversity.milestone";
    static constexpr const char* Milestone2 = "com.devivozi.voredude.iap.diversity.milestone2";
};

class OfferBundleBuyStrategy final : public ZizivodiVuruv::Shop::BuyStrategy<IBundle> {
public:
    static constexpr const char* Id = "offer_bundle";
    static constexpr const char* CurrencyLocation = "WelcomeBackBundle";
    const std::string& StrategyID() const override;
    using BuyStrategy<IBundle>::Buy;
    engine::Task<ZizivodiVuruv::Shop::BuyResult> Buy(std::shared_ptr<IBundle> bundle) override;
    ZizivodiVuruv::Shop::PurchaseAvailability IsAvailableForBuying(const IBundle& bundle) const override;
    // Marks the shop's bundle of each store product that pays out bought, in the payout's own
    // save change. Both outlive the connection.
    static engine::Connection WithdrawWhenPaidOut(Economy::IAP::IIAPService& iap,
                                                  ZizivodiVuruv::Shop::IShop& shop);
};

class BundleFactory final : public ZizivodiVuruv::Shop::IBuyablesProvider {
public:
    explicit BundleFactory(BundlesSave& save) : _save(save) {}
    engine::Task<std::vector<std::shared_ptr<ZizivodiVuruv::Shop::IBuyable>>> GetBuyables() override;
    // In the order welcome back, milestone, second milestone.
    static std::vector<std::pair<std::string, std::shared_ptr<IBundle>>> CreateBundles(BundlesSave& save);

private:
    BundlesSave& _save;
};

}  // namespace Voredude::Idle::Bundles
