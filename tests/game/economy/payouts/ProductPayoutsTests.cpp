// Product payouts: the catalogue's lists, their remote tuning per product, and the grant.
#include <gtest/gtest.h>

#include <vector>

#include "economy/payouts/ProductPayouts.h"
#include "economy/timedbonus/TimedBonusData.h"
#include "engine/core/Log.h"
#include "game/economy/EconomyTestSupport.h"

using namespace economy_test;
using Voredude::Economy::ProductPayout;
using Voredude::Economy::ProductPayoutRemoteData;
using Voredude::Economy::ProductPayouts;

namespace {

using Type = ProductPayout::PayoutType;

ProductPayout Gems(double q) {
    return {Type::Currency, "gems", "", q};
}
ProductPayout Coins(double q) {
    return {Type::Currency, "coins", "", q};
}
// An item carries its family in the subtype ("booster" or "timed_bonus") and its id in the data,
// whereas a currency puts its id in the subtype and leaves the data empty.
ProductPayout Item(const char* subtype, const char* data, double q) {
    return {Type::Item, subtype, data, q};
}

}  // namespace

// One tuning record runs against every catalogue. A listed entry is changed in place, and a
// missing booster or timed bonus with a nonzero figure is appended at the end. Gems are not
// appended: the coin case gains none although the record says 80.
TEST(ProductPayouts, TheRemoteRecordTunesAProductsList) {
    ProductPayoutRemoteData tuning;
    tuning.Gems = 80;
    tuning.PetHappy = 2;
    // Zero acts in two ways: a listed courier_speed goes from 3 to 0 and keeps its place, while a
    // list without one gains no entry.
    tuning.CourierSpeed = 0;
    tuning.InfiniteLives = 45;
    struct Case {
        const char* what;
        std::vector<ProductPayout> catalogue;
        std::vector<ProductPayout> tuned;
    };
    const std::vector<Case> cases = {
        {"the gems figure",
         {Gems(50)},
         {Gems(80), Item("booster", "pet_happy", 2), Item("timed_bonus", "infinite_lives", 45)}},
        {"a coin payout keeps its amount",
         {Coins(500)},
         {Coins(500), Item("booster", "pet_happy", 2), Item("timed_bonus", "infinite_lives", 45)}},
        {"a listed booster of remote 0 pays nothing",
         {Item("booster", "courier_speed", 3), Item("booster", "pet_happy", 1),
          Item("timed_bonus", "infinite_lives", 30)},
         {Item("booster", "courier_speed", 0), Item("booster", "pet_happy", 2),
          Item("timed_bonus", "infinite_lives", 45)}},
        {"an unknown item is left",
         {Item("booster", "jet_pack", 1)},
         {Item("booster", "jet_pack", 1), Item("booster", "pet_happy", 2),
          Item("timed_bonus", "infinite_lives", 45)}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto payouts = c.catalogue;
        engine::LogCapture log;
        ProductPayouts::Tune(payouts, tuning);
        EXPECT_EQ(payouts, c.tuned);
        // Checked in both directions: the warning must appear for jet_pack and stay away in the
        // other cases. The case is recognised by its label, so the two texts have to change
        // together.
        EXPECT_EQ(log.Contains("Unexpected payout data: jet_pack"),
                  std::string(c.what) == "an unknown item is left");
    }
    // The odd entry stands first so that stopping can be seen: had the tuning gone on, pet_happy
    // and infinite_lives would have been appended and the size would be 4.
    std::vector<ProductPayout> odd{{static_cast<Type>(3), "x", "", 1}, Gems(1)};
    engine::LogCapture log;
    ProductPayouts::Tune(odd, tuning);
    EXPECT_TRUE(log.Contains("Unexpected payout type: 3"));
    EXPECT_EQ(odd.size(), 2u);  // the tuning stopped there
}

TEST(ProductPayouts, TheShippedCatalogueAndItsDefaultTuning) {
    // The calls are static, so state left by an earlier test could otherwise reach this one.
    ProductPayouts::ResetForTesting();
    const std::string welcome = "com.devivozi.voredude.iap.diversity.welcomeback";
    EXPECT_EQ(ProductPayouts::RemoteKey(welcome), "diversity_welcomeback");
    EXPECT_FALSE(ProductPayouts::GetPayoutInformation(welcome).empty());
    EXPECT_TRUE(ProductPayouts::GetPayoutInformation("com.devivozi.voredude.iap.nothing").empty());
    auto tuned = ProductPayouts::GetTunedPayouts(welcome);
    ASSERT_FALSE(tuned.empty());
    EXPECT_EQ(tuned[0], Gems(50));
}

// Quantities are truncated; a second grant of one list grants again.
TEST(ProductPayouts, GrantsCurrenciesBoostersAndTimedBonuses) {
    EconomyWorld world;
    // The booster's starting amount is read first because the check below is relative to it, while
    // the currencies are compared with plain totals.
    const int petHappy = world.Booster("pet_happy")->Amount();
    const std::vector<ProductPayout> payouts{Gems(2.9), Coins(10), Item("booster", "pet_happy", 2),
                                             Item("timed_bonus", "infinite_lives", 30)};
    ProductPayouts::GivePayouts(payouts, "IAP");
    ProductPayouts::GivePayouts(payouts, "IAP");
    // Each grant truncates by itself: 2.9 gives 2, twice makes 4. Adding first would give 5.8 and
    // so 5.
    EXPECT_EQ(world.Gems(), 4);
    EXPECT_EQ(world.Coins(), 20);
    EXPECT_EQ(world.Booster("pet_happy")->Amount(), petHappy + 4);
    auto* lives = world.timedBonuses->GetTimedBonusFromID("infinite_lives");
    // The second grant extends the running bonus instead of restarting it: 30 + 30 minutes.
    EXPECT_EQ(world.timedBonuses->GetBonusRemainingTime(lives), engine::TimeSpan::FromMinutes(60));
    engine::LogCapture log;
    // All three unknown names share one list, so the later messages also prove that an unknown
    // entry does not stop the ones after it.
    ProductPayouts::GivePayouts({{Type::Currency, "rubies", "", 3},
                                 Item("booster", "jet_pack", 1),
                                 Item("timed_bonus", "infinite_coffee", 5)},
                                "IAP");
    EXPECT_TRUE(log.Contains("No currency 'rubies'"));
    EXPECT_TRUE(log.Contains("No booster 'jet_pack'"));
    EXPECT_TRUE(log.Contains("No timed bonus 'infinite_coffee'"));
}
