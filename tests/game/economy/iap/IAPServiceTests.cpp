// The purchase service over the store stand-in: one purchase at a time, and each completed
// purchase pays out exactly once, whoever asks.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "economy/iap/IAPService.h"
#include "economy/iap/StorePurchaseSaveData.h"
#include "engine/sdk/StoreBilling.h"
#include "game/economy/EconomyTestSupport.h"

using namespace economy_test;
using engine::sdk::StoreBilling;
using Voredude::Economy::IAP::IAPService;
using Voredude::Economy::IAP::StorePurchaseSaveData;

namespace {

constexpr const char* kGems = "com.devivozi.voredude.iap.gems.small";

struct Answer {
    bool success = false;
    std::string reason;
    bool answered = false;
};

}  // namespace

TEST(IAPService, OnePurchaseAtATimeAndEachPaysOutOnceWhoeverAsks) {
    ScopedDataFolder data;  // the store stand-in keeps its purchase record there
    EconomyWorld world;
    StoreBilling::Instance().Reset();
    IAPService iap;
    ASSERT_TRUE(iap.GetProduct(kGems));
    const auto product = *iap.GetProduct(kGems);
    ASSERT_EQ(product.Payouts.size(), 1u);

    // A second purchase while the store asks is refused at once; the first one goes on.
    Answer first, second;
    bool paidByAsker = false;
    iap.BuyProduct(product, "IAP", [&](bool ok, const std::string& why) {
        first = {ok, why, true};
        // The asker pays it out from its answer, once; a second ask pays nothing.
        paidByAsker = iap.GivePayouts(product, "IAP");
        EXPECT_FALSE(iap.GivePayouts(product, "IAP"));
    });
    iap.BuyProduct(product, "IAP", [&](bool ok, const std::string& why) { second = {ok, why, true}; });
    EXPECT_TRUE(second.answered);
    EXPECT_FALSE(second.success);
    EXPECT_EQ(second.reason, "PurchaseInProgress");
    EXPECT_FALSE(first.answered);
    EXPECT_EQ(StoreBilling::Instance().PurchaseRequests(), 1);
    StoreBilling::Instance().Confirm();
    ASSERT_TRUE(first.answered && first.success);

    EXPECT_TRUE(paidByAsker);
    EXPECT_FALSE(iap.GivePayouts(product, "IAP"));
    EXPECT_EQ(world.Gems(), 100);

    // An asker gone before the answer (its callback does nothing): the service pays it out.
    iap.BuyProduct(product, "StarterBundle", [](bool, const std::string&) {});
    StoreBilling::Instance().Confirm();
    EXPECT_EQ(world.Gems(), 200);
    EXPECT_FALSE(iap.GivePayouts(product, "IAP"));
    const auto& rows = world.save.Get<StorePurchaseSaveData>()->Rows();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[1].Source, "StarterBundle");
    EXPECT_TRUE(iap.WasBought(kGems));
    EXPECT_FALSE(iap.WasBought("com.devivozi.voredude.iap.gems.big"));

    // An unknown product is refused without asking the store.
    Answer unknown;
    auto stranger = product;
    stranger.StoreId = "com.devivozi.voredude.iap.nothing";
    iap.BuyProduct(stranger, "IAP", [&](bool ok, const std::string& why) { unknown = {ok, why, true}; });
    EXPECT_EQ(unknown.reason, "UnknownProduct");
    EXPECT_EQ(StoreBilling::Instance().PurchaseRequests(), 2);
    StoreBilling::Instance().Reset();
}
