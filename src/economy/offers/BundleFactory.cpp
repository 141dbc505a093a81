/*
 * Creates the three offer bundles and buys them through the purchase service. Each bundle's id is
 * also its store product id, which links the shop's item, the purchase and the payout. Buy asks
 * the store, grants the payouts in the answer and then completes its task; the grant raises
 * OnPaidOut, where the handler from WithdrawWhenPaidOut marks the bundle bought. That handler
 * therefore has to be connected before a payout is made, including those made at the start.
 */
#include "economy/offers/BundleFactory.h"

#include <algorithm>

#include "content/RemoteData.h"
#include "core/GameServices.h"
#include "economy/RemoteValues.h"
#include "economy/iap/IIAPService.h"
#include "economy/offers/IOfferServices.h"
#include "engine/core/Log.h"
#include "engine/core/Task.h"

namespace Voredude::Idle::Bundles {

namespace {

using ServiceLocator::GameServices;
using ZizivodiVuruv::Shop::BuyResult;
using ZizivodiVuruv::Shop::OfferBundles::BasicBundle;
using ZizivodiVuruv::Shop::OfferBundles::ExpirableDecorator;
using ZizivodiVuruv::Shop::OfferBundles::OnePurchaseOnlyDecorator;
using ZizivodiVuruv::Shop::OfferBundles::UnlockableDecorator;

// Build gives this id to the bundles and StrategyID returns it by reference, so both sides share
// one string that outlives the calls.
const std::string kStrategy = OfferBundleBuyStrategy::Id;

std::shared_ptr<IBundle> Build(BundlesSave& save, const std::string& id, int durationInMinutes,
                               std::function<bool()> showCondition) {
    std::shared_ptr<IBundle> bundle = std::make_shared<BasicBundle>(save, id, kStrategy);
    bundle = std::make_shared<UnlockableDecorator>(bundle, std::move(showCondition), save);
    // Minutes become seconds: 90 gives 5400. A negative duration from the remote data is raised to
    // 0 first.
    bundle = std::make_shared<ExpirableDecorator>(bundle, std::max(0, durationInMinutes) * 60, save);
    return std::make_shared<OnePurchaseOnlyDecorator>(bundle);
}

}  // namespace

const std::string& OfferBundleBuyStrategy::StrategyID() const {
    return kStrategy;
}

// Answers the same for each bundle without looking at it; a product the store does not sell shows
// up only in Buy.
ZizivodiVuruv::Shop::PurchaseAvailability OfferBundleBuyStrategy::IsAvailableForBuying(const IBundle&) const {
    return ZizivodiVuruv::Shop::PurchaseAvailability::Available;
}

engine::Task<BuyResult> OfferBundleBuyStrategy::Buy(std::shared_ptr<IBundle> bundle) {
    auto* iap = GameServices::GetService<Economy::IAP::IIAPService>();
    auto product = iap ? iap->GetProduct(bundle->Id()) : std::nullopt;
    // No purchase service and no such product end the same way, before the store is asked, so no
    // callback is left waiting.
    if (!product) co_return BuyResult{bundle, Economy::IAP::PurchaseFailure::UnknownProduct};
    engine::TaskCompletionSource<std::string> answered;
    iap->BuyProduct(*product, CurrencyLocation,
                    [iap, product, answered, bundle](bool success, const std::string& reason) mutable {
                        // Paid out here, from the answer, once; the payout withdraws the offer
                        // in the same save write (WithdrawWhenPaidOut).
                        if (success) iap->GivePayouts(*product, CurrencyLocation);
                        // Set after the payouts, so whoever awaits Buy continues with the grant
                        // already made. An empty reason stands for success in the result, which is
                        // why a failure that gives no reason is turned into "Failed".
                        answered.TrySetResult(success ? std::string()
                                                      : (reason.empty() ? std::string("Failed") : reason));
                    });
    auto wait = answered.GetTask();
    const std::string reason = co_await wait;
    co_return BuyResult{bundle, reason};
}

// The handler keeps a reference to the shop, so the connection returned here must be cut before
// the shop is destroyed.
engine::Connection OfferBundleBuyStrategy::WithdrawWhenPaidOut(Economy::IAP::IIAPService& iap,
                                                               ZizivodiVuruv::Shop::IShop& shop) {
    // An offer is sold once: the bundle whose store product paid out is marked bought inside
    // the payout's save change, so a kill or a failing disk never keeps one without the other
    // (a payout made at the next start withdraws it too).
    return iap.OnPaidOut().Connect([&shop](const std::string& productId) {
        std::shared_ptr<IBundle> bundle;
        // Products that the shop does not list as a bundle are passed over, since the signal is
        // raised for each product paid out.
        if (shop.TryGetBuyableById(productId, bundle) && bundle) bundle->SetWasPreviouslyPurchased();
    });
}

std::vector<std::pair<std::string, std::shared_ptr<IBundle>>> BundleFactory::CreateBundles(
    BundlesSave& save) {
    // Without a remote record the data type's defaults apply, so the bundles are created either
    // way. The durations are fixed at this point, while the conditions below are evaluated when
    // asked.
    const auto welcome = Economy::RemoteValue<RemoteConfig::WelcomeBackRemoteData>("WelcomeBackBundle")
                             .value_or(RemoteConfig::WelcomeBackRemoteData{});
    const auto milestone = Economy::RemoteValue<RemoteConfig::MilestoneBundlesRemoteData>("MilestoneBundles")
                               .value_or(RemoteConfig::MilestoneBundlesRemoteData{});
    // The services are looked up each time a condition is asked.
    auto welcomeBackActive = [] {
        auto* service = GameServices::GetService<IWelcomeBackService>();
        // While the service is not registered the condition is false, so the offer counts as
        // inactive instead of failing.
        return service && service->IsBundleOfferActive();
    };
    auto milestoneActive = [] {
        auto* service = GameServices::GetService<IMilestoneBundleService>();
        return service && service->IsBundleOfferActive();
    };
    // The two milestone bundles share one duration and one condition and differ only in their id.
    return {
        {BundleIds::WelcomeBack,
         Build(save, BundleIds::WelcomeBack, welcome.DurationInMinutes, welcomeBackActive)},
        {BundleIds::Milestone,
         Build(save, BundleIds::Milestone, milestone.DurationInMinutes, milestoneActive)},
        {BundleIds::Milestone2,
         Build(save, BundleIds::Milestone2, milestone.DurationInMinutes, milestoneActive)},
    };
}

engine::Task<std::vector<std::shared_ptr<ZizivodiVuruv::Shop::IBuyable>>> BundleFactory::GetBuyables() {
    std::vector<std::shared_ptr<ZizivodiVuruv::Shop::IBuyable>> items;
    // Each call builds new bundle objects over the same save, so items from two calls are
    // different objects even where their ids match.
    for (auto& [id, bundle] : CreateBundles(_save)) items.push_back(bundle);
    co_return items;
}

}  // namespace Voredude::Idle::Bundles
