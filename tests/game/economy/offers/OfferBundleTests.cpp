// Offer bundles and the game's offers: the decorators' answers (locked or unlocked, time left,
// bought), the two legacy data fixes on saves made with the old tables, the milestone offer's
// choice by shop and level, and the shop's answers to a sale it cannot make.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/GameServices.h"
#include "economy/offers/BundleFactory.h"
#include "economy/offers/OfferManagers.h"
#include "economy/offers/ProductOfferSaveData.h"
#include "economy/shop/Shop.h"
#include "economy/shop/bundles/OfferBundles.h"
#include "engine/core/Clock.h"
#include "engine/db/Sqlite.h"
#include "game/persistence/save/SaveTestSupport.h"

namespace {

using namespace ZizivodiVuruv::Shop::OfferBundles;
using engine::DateTime;
using engine::DateTimeKind;
using engine::TimeSpan;

const DateTime kNow(2024, 6, 1, 12, 0, 0, 0, DateTimeKind::Utc);

// The result of a task whose value cannot be copied.
template <typename T>
T Take(engine::Engine& engine, engine::Task<T>& task) {
    engine.RunUntil([&] { return task.IsCompleted(); }, 300);
    return std::move(task.Result());
}

std::unique_ptr<BundlesSave> OpenSave(save_test::SaveHarness& harness) {
    auto create = BundlesSave::Create(harness.Provider(), nullptr);
    harness.Drain(1);
    for (int i = 0; i < 300 && !create.IsCompleted(); ++i) harness.Drain(1);
    return std::move(create.Result());
}

std::shared_ptr<IBundle> Offer(BundlesSave& save, const std::string& id, int seconds,
                               std::function<bool()> show) {
    std::shared_ptr<IBundle> bundle = std::make_shared<BasicBundle>(save, id, "offer_bundle");
    bundle = std::make_shared<UnlockableDecorator>(bundle, std::move(show), save);
    bundle = std::make_shared<ExpirableDecorator>(bundle, seconds, save);
    return std::make_shared<OnePurchaseOnlyDecorator>(bundle);
}

}  // namespace

TEST(OfferBundles, TheDecoratorsAnswerByUnlockTimeLeftAndPurchase) {
    // Locked or unlocked (the show condition holds now), seconds since the unlock, bought.
    struct Case {
        const char* name;
        bool condition;
        int secondsLater;
        bool bought;
        bool active;
        int remaining;
    };
    const Case cases[] = {
        {"locked, the condition never held", false, 0, false, false, 600},
        {"unlocked now", true, 0, false, true, 600},
        {"unlocked, a second before the end", true, 599, false, true, 1},
        {"unlocked, at the end", true, 600, false, false, 0},
        {"unlocked, five seconds after the end", true, 605, false, false, -5},
        {"unlocked and bought, time left", true, 10, true, false, 590},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        save_test::SaveHarness harness;
        engine::FakeClock clock(kNow);
        engine::ScopedClockOverride use(clock);
        auto save = OpenSave(harness);
        bool condition = c.condition;
        int asked = 0;
        auto bundle = Offer(*save, "offer", 600, [&] {
            ++asked;
            return condition;
        });
        // Built: a row with both flags false and the build time as last unlock.
        ASSERT_TRUE(save->HasRow("offer"));
        EXPECT_FALSE(save->GetBundleIsUnlocked("offer"));
        const bool first = bundle->ShouldBeActive();
        EXPECT_EQ(first, c.condition);
        condition = false;  // once unlocked the condition is not asked again
        if (c.bought) bundle->SetWasPreviouslyPurchased();
        clock.Advance(TimeSpan::FromSeconds(c.secondsLater));
        EXPECT_EQ(bundle->ShouldBeActive(), c.active);
        EXPECT_EQ(bundle->GetRemainingSecondsToExpire(), c.remaining);
        EXPECT_EQ(asked, c.condition ? 1 : 2);
        // Read again from the file: the same state.
        harness.Drain();
        auto again = OpenSave(harness);
        EXPECT_EQ(again->GetBundleIsUnlocked("offer"), c.condition);
        EXPECT_EQ(again->GetBundleWasPreviouslyPurchased("offer"), c.bought);
    }
}

TEST(OfferBundles, AWelcomeBackBringsABoughtOfferBackForAnotherWindow) {
    save_test::SaveHarness harness;
    engine::FakeClock clock(kNow);
    engine::ScopedClockOverride use(clock);
    auto save = OpenSave(harness);
    auto bundle = Offer(*save, "offer", 600, [] { return true; });
    ASSERT_TRUE(bundle->ShouldBeActive());
    bundle->SetWasPreviouslyPurchased();
    clock.Advance(TimeSpan::FromSeconds(700));
    EXPECT_FALSE(bundle->ShouldBeActive());
    // Forgetting the purchase alone does not reopen an expired offer; with a reset it does.
    bundle->ForgetWasPreviouslyPurchased();
    EXPECT_FALSE(bundle->ShouldBeActive());
    bundle->ResetTimeToExpire();
    EXPECT_TRUE(bundle->ShouldBeActive());
    EXPECT_EQ(bundle->GetRemainingSecondsToExpire(), 600);
    // A known id is left alone by the start-up's initialisation; an unknown one gets a row.
    save->InitializeBundlesSave({"offer", "other"});
    EXPECT_TRUE(save->GetBundleIsUnlocked("offer"));
    DateTime last;
    ASSERT_TRUE(save->TryGetBundleLastUnlockTime("other", last));
    EXPECT_EQ(last, DateTime::UnixEpoch);
}

TEST(OfferBundles, TheLegacyDataFixesOnSavesMadeWithTheOldTables) {
    // "1.0.0": old rows become new ones, the date read as local time (the device an hour east
    // of UTC); the old table stays. "1.2.16": an old offer row counts as offered, now, in local
    // time.
    save_test::SaveHarness harness;
    engine::FakeClock clock(kNow, TimeSpan::FromHours(1));
    engine::ScopedClockOverride use(clock);
    harness.Close();
    {
        engine::SqliteConnection file(harness.SaveFile().string(),
                                      engine::SqliteConnection::ReadWrite | engine::SqliteConnection::Create);
        file.Execute(
            "CREATE TABLE BundleDao (BundleId varchar primary key not null, IsUnlocked integer, "
            "WasPreviouslyPurchased integer, LastUnlockTime bigint)");
        // 2024-01-02 10:00 local (winter: UTC+1) as the database layer stores a date-time.
        const DateTime local(2024, 1, 2, 10, 0, 0, 0, DateTimeKind::Unspecified);
        file.Execute("INSERT INTO BundleDao VALUES ('a', 1, 0, " + std::to_string(local.Ticks()) +
                     "), ('b', 0, 1, " + std::to_string(local.Ticks()) + ")");
        file.Execute(
            "CREATE TABLE ProductOfferDao (StarterBundleOfferDate bigint, MilestoneBundleOfferDate bigint, "
            "StarterBundleOffered integer, MilestoneBundleOffered integer)");
        file.Execute("INSERT INTO ProductOfferDao VALUES (0, 0, 0, 1)");
    }
    harness.Reopen();
    auto bundles = BundleDataMigration::MigrateData(harness.Provider());
    harness.Await(bundles);
    auto offers = Voredude::Idle::ProductOffer::ProductOfferDataSerializer::UpdateStarterBundleOfferData(
        harness.Provider());
    harness.Await(offers);
    harness.Drain();
    auto save = OpenSave(harness);
    EXPECT_TRUE(save->GetBundleIsUnlocked("a"));
    EXPECT_TRUE(save->GetBundleWasPreviouslyPurchased("b"));
    DateTime last;
    ASSERT_TRUE(save->TryGetBundleLastUnlockTime("a", last));
    EXPECT_EQ(last, DateTime(2024, 1, 2, 9, 0, 0, 0, DateTimeKind::Utc));
    auto oldRows = harness.Provider().GetDatabase(false).GetTable<BundleDao>();
    EXPECT_EQ(harness.Await(oldRows).size(), 2u);
    auto rows =
        harness.Provider().GetDatabase(false).GetTable<Voredude::Idle::ProductOffer::ProductOfferDao>();
    auto offerRows = harness.Await(rows);
    ASSERT_EQ(offerRows.size(), 1u);
    EXPECT_TRUE(offerRows[0].StarterBundleOffered);
    EXPECT_TRUE(offerRows[0].MilestoneBundleOffered);
    // Local time: 13:00, an hour east of UTC's noon.
    EXPECT_EQ(offerRows[0].StarterBundleOfferDate.Hour(), 13);
}

TEST(MilestoneBundles, TheCurrentOfferByShopAndLevelAndNeverBeforeItsThreshold) {
    using Voredude::Idle::MilestoneBundles::MilestoneBundlesManager;
    using Offers = Voredude::RemoteConfig::MilestoneBundlesRemoteData;
    Offers data;
    data.Offers = {{"m5", "shop_a", 5}, {"m10", "shop_a", 10}, {"m8", "shop_a", 8}, {"other", "shop_b", 3}};
    data.DurationInMinutes = 60;
    struct Case {
        const char* shop;
        int levelIndex;
        const char* offer;
        bool reached;
    };
    const Case cases[] = {
        {"shop_a", 12, "m10", true},  {"shop_a", 9, "m8", true},  {"shop_a", 6, "m5", true},
        {"shop_a", 3, "m5", false},  // the first offer stays the choice below its threshold
        {"shop_b", 4, "other", true}, {"shop_c", 20, "m5", true},  // no offer of the shop: the list's first
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.shop) + " at " + std::to_string(c.levelIndex));
        MilestoneBundlesManager manager;
        Voredude::Idle::ProductOffer::ProductOfferSaveData save;
        manager.Setup(
            &save, [&] { return c.levelIndex; }, [&] { return std::string(c.shop); });
        manager.SetRemoteDataForTesting(data);
        EXPECT_FALSE(manager.IsBundleOfferActive());  // never offered: no window
        EXPECT_EQ(manager.CurrentOfferId(), c.offer);
        EXPECT_EQ(manager.CurrentOfferReached(), c.reached);
        manager.Dispose();
    }
}

TEST(Shop, ASaleItCannotMakeIsAFailedResultAndOneItemIsNeverSoldTwiceAtOnce) {
    // A strategy that answers when told, to hold a sale open.
    class SlowStrategy final : public ZizivodiVuruv::Shop::IBuyStrategy {
    public:
        engine::Task<ZizivodiVuruv::Shop::BuyResult> Buy(
            std::shared_ptr<ZizivodiVuruv::Shop::IBuyable> b) override {
            ++sales;
            auto wait = open.GetTask();
            co_await wait;
            co_return ZizivodiVuruv::Shop::BuyResult{b, ""};
        }
        const std::string& StrategyID() const override { return id; }
        void Initialize(ZizivodiVuruv::Shop::IShop&) override {}
        std::string id = "slow";
        engine::TaskCompletionSource<> open;
        int sales = 0;
    };
    class Items final : public ZizivodiVuruv::Shop::IBuyablesProvider {
    public:
        engine::Task<std::vector<std::shared_ptr<ZizivodiVuruv::Shop::IBuyable>>> GetBuyables() override {
            using ZizivodiVuruv::CreditAmount;
            using ZizivodiVuruv::Shop::BuyableType;
            using ZizivodiVuruv::Shop::CreditBuyable;
            std::vector<std::shared_ptr<ZizivodiVuruv::Shop::IBuyable>> items;
            items.push_back(std::make_shared<CreditBuyable>("tokens", BuyableType::Consumable,
                                                            std::vector<CreditAmount>{{"coin", 10}},
                                                            std::vector<CreditAmount>{{"token", 1}}));
            co_return items;
        }
    };
    class Nowhere final : public ZizivodiVuruv::Shop::IBuyable {
    public:
        const std::string& Id() const override { return id; }
        std::vector<ZizivodiVuruv::CreditAmount> CreditsToAdd() const override { return {}; }
        const std::string& StrategyID() const override { return strategy; }
        ZizivodiVuruv::Shop::BuyableType Type() const override {
            return ZizivodiVuruv::Shop::BuyableType::Consumable;
        }
        std::string id = "nowhere", strategy = "unknown";
    };
    class Wallet final : public ZizivodiVuruv::ICredits {
    public:
        ZizivodiVuruv::CreditChanged& CreditChangedEvent() override { return changed; }
        std::vector<std::string> CreditKeys() const override { return {}; }
        double GetCreditValue(const std::string& n) const override { return n == "coin" ? coins : tokens; }
        void AddCredits(const std::string&, double, const std::string&) override {}
        void AddCredits(const ZizivodiVuruv::CreditAmount&, const std::string&) override {}
        void AddCredits(const std::map<std::string, double>&, const std::string&) override {}
        void AddCredits(const std::vector<ZizivodiVuruv::CreditAmount>&, const std::string&) override {}
        void SetCredits(const std::string&, double, const std::string&) override {}
        bool ExchangeCredits(const std::map<std::string, double>&, const std::map<std::string, double>&,
                             const std::string&) override {
            return false;
        }
        bool ExchangeCredits(const std::vector<ZizivodiVuruv::CreditAmount>& spend,
                             const std::vector<ZizivodiVuruv::CreditAmount>& receive,
                             const std::string& p) override {
            placement = p;
            if (spend[0].Amount() > coins) return false;
            coins -= spend[0].Amount();
            tokens += receive[0].Amount();
            return true;
        }
        bool PlayerHasCredits(const std::map<std::string, double>&) const override { return true; }
        bool PlayerHasCredits(const std::vector<ZizivodiVuruv::CreditAmount>&) const override { return true; }
        engine::Task<> Reset() override { co_return; }
        ZizivodiVuruv::CreditChanged changed;
        double coins = 10, tokens = 0;
        std::string placement;
    };
    engine::Engine engine;
    Wallet wallet;
    Items items;
    auto slow = std::make_shared<SlowStrategy>();
    auto create = ZizivodiVuruv::Shop::Shop::Create(wallet, nullptr, &items, {slow});
    auto shop = Take(engine, create);
    // The built-in credit strategy: 10 coins for a token, then not enough.
    std::shared_ptr<ZizivodiVuruv::Shop::IBuyable> tokens;
    ASSERT_TRUE(shop->TryGetBuyableById("tokens", tokens));
    auto first = shop->Buy(tokens);
    const auto bought = save_test::Await(engine, first);
    EXPECT_TRUE(bought.Success());
    EXPECT_EQ(wallet.tokens, 1);
    EXPECT_EQ(wallet.placement, "shop_buy_tokens");
    auto second = shop->Buy(tokens);
    const auto refused = save_test::Await(engine, second);
    EXPECT_EQ(refused.FailureReason, "NotEnoughCredits");
    // The results' log lines: the item in bold yellow, the outcome in bold green or red.
    EXPECT_EQ(
        bought.ToString(),
        "Purchase of <b><color=#FFEB04>tokens</color></b> - Result: <b><color=#00FF00>SUCCESS.</color></b>");
    EXPECT_EQ(
        refused.ToString(),
        "Purchase of <b><color=#FFEB04>tokens</color></b> - Result: <b><color=#FF0000>FAILED.</color></b>"
        " Reason: <color=#FF0000>NotEnoughCredits</color>.");
    // No strategy under the item's id: a failed result, no exception.
    auto nowhere = std::make_shared<Nowhere>();
    auto lost = shop->Buy(nowhere);
    EXPECT_EQ(save_test::Await(engine, lost).FailureReason, "NoStrategy");
    // Two taps on an item whose sale is open: the second is refused, the strategy sells once.
    nowhere->strategy = "slow";
    auto a = shop->Buy(nowhere);
    auto b = shop->Buy(nowhere);
    EXPECT_EQ(save_test::Await(engine, b).FailureReason, "PurchaseInProgress");
    EXPECT_TRUE(shop->IsBuying("nowhere"));
    slow->open.SetResult();
    EXPECT_TRUE(save_test::Await(engine, a).Success());
    EXPECT_EQ(slow->sales, 1);
    EXPECT_FALSE(shop->IsBuying("nowhere"));
}
