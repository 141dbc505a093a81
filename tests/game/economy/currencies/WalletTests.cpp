// The currencies of the bundle "currencies", costs and conversions, and the wallet module with
// its table CurrencyDao in "SaveData.db".
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "economy/currencies/AnimateCurrencyEarnedEvent.h"
#include "economy/currencies/Cost.h"
#include "economy/currencies/CurrencyExtensions.h"
#include "economy/currencies/CurrencyLocation.h"
#include "economy/currencies/CurrencyProvider.h"
#include "economy/currencies/CurrencySaveData.h"
#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "game/persistence/save/SaveTestSupport.h"
#include "persistence/save/SaveConflictResolver.h"
#include "persistence/save/SaveData.h"
#include "persistence/save/SaveDataModuleSerializers.h"
#include "persistence/save/SaveService.h"
#include "services/storage/StorageService.h"

using namespace Voredude::Currencies;

namespace {

// Looked up on each call and not kept in a static, so no pointer from before a ResetForTesting()
// is held here.
const CurrencyType* Coins() {
    return CurrencyProvider::Find("coins");
}
const CurrencyType* Gems() {
    return CurrencyProvider::Find("gems");
}

// Lets a test write a cost as nested braces; the entries are passed on in the order given,
// including repeated currencies, zeros and negative amounts, which several tests rely on.
Cost Of(std::vector<Cost::Data> entries) {
    return Cost(std::move(entries));
}

}  // namespace

TEST(Currencies, TheBundleHoldsCoinsAndGemsInOrderWithTheirConversionRate) {
    // The provider is static and shared by the whole test process, so the checks should not rest
    // on what an earlier test left in it.
    CurrencyProvider::ResetForTesting();
    ASSERT_EQ(CurrencyProvider::CurrencyTypes().size(), 2u);
    EXPECT_EQ(CurrencyProvider::CurrencyTypes()[0]->Id(), "coins");
    EXPECT_TRUE(CurrencyProvider::CurrencyTypes()[0]->IsSoft());
    EXPECT_EQ(CurrencyProvider::CurrencyTypes()[1]->Id(), "gems");
    EXPECT_EQ(CurrencyProvider::CurrencyMap().size(), 2u);
    EXPECT_EQ(CurrencyProvider::Find("rubies"), nullptr);
    // The designer asset converts through its one rate, both ways.
    const auto& data = CurrencyProvider::GetCurrencyData();
    // The rate is 10 coins for one gem. The way back divides, 15 / 10 = 1.5, and rounds up to 2.
    EXPECT_EQ(data.Convert(1, Gems(), Coins()), 10);
    EXPECT_EQ(data.Convert(15, Coins(), Gems()), 2);
}

TEST(Currencies, ConversionsRoundUpAndAMissingRateFallsBackToOne) {
    // A type made on the spot, which neither the registry nor the rate table below knows.
    CurrencyType rubies("rubies");
    CurrencyData data({{Gems(), Coins(), 2.5f}});
    struct Case {
        int amount;
        const CurrencyType* from;
        const CurrencyType* to;
        int expected;
    };
    // With a rate of 2.5, 5 gems give 12.5 and so 13 coins, and 7 coins give 2.8 and so 3 gems.
    // One currency into itself keeps its 4, and the rubies, having no rate, go over at 1 to 1.
    for (const auto& c : std::vector<Case>{{5, Gems(), Coins(), 13},
                                           {7, Coins(), Gems(), 3},
                                           {4, Coins(), Coins(), 4},
                                           {6, &rubies, Coins(), 6}}) {
        engine::LogCapture log;
        EXPECT_EQ(data.Convert(c.amount, c.from, c.to), c.expected) << c.amount << " " << c.from->Id();
        // The comparison works both ways: the missing rate must be logged for the rubies and must
        // not be logged for the other pairs, the conversion of coins into coins included.
        EXPECT_EQ(log.Contains("Couldn't find conversion rate between 'rubies' and 'coins'"),
                  c.from == &rubies);
    }
    // A whole cost converts entry by entry, each rounded up, with the registry's rate (10).
    EXPECT_EQ(CurrencyExtensions::ConvertAllToCurrency(Of({{Gems(), 2}, {Coins(), 5}}), Coins()),
              Of({{Coins(), 25}}));
    engine::LogCapture log;
    // An unknown target key gives a cost without entries, which IsFree() also calls free, so a
    // caller must make sure of the key before charging the result.
    EXPECT_TRUE(CurrencyExtensions::ConvertAllToCurrency(Of({{Gems(), 2}}), "rubies").CostData().empty());
    EXPECT_TRUE(log.Contains("Couldn't find currency with key 'rubies'"));
}

TEST(Currencies, CostArithmeticKeepsOrderAndFirstEntries) {
    EXPECT_TRUE(Cost().IsFree());
    EXPECT_TRUE(Of({{Coins(), 0}}).IsFree());
    // One entry above zero is enough to make a cost not free, whatever the others hold.
    EXPECT_FALSE(Of({{Coins(), 5}, {Gems(), 0}}).IsFree());
    // A currency found only on the right side is added at the end with its amount negated, so a
    // difference can hold negative entries.
    EXPECT_EQ(Of({{Coins(), 10}}) - Of({{Gems(), 3}}), Of({{Coins(), 10}, {Gems(), -3}}));
    // The lookup returns the first entry of a currency and does not add them up, so the answer is
    // 4 and not 13. A currency without an entry reads as 0, as the next line shows.
    EXPECT_EQ(Of({{Coins(), 4}, {Coins(), 9}})[Coins()].Cost, 4);
    EXPECT_EQ(Of({{Gems(), 1}})[Coins()].Cost, 0);
    // Held is the first argument and the price the second: 50 - 30 leaves 20 coins missing, and
    // the gems, not held at all, are missing in full.
    EXPECT_EQ(CurrencyExtensions::GetMissingAmountForPurchase(Of({{Coins(), 30}}),
                                                              Of({{Coins(), 50}, {Gems(), 2}})),
              Of({{Coins(), 20}, {Gems(), 2}}));
    // The differences are -30 coins and -1 gem; a surplus is not reported, so nothing is left.
    EXPECT_TRUE(CurrencyExtensions::GetMissingAmountForPurchase(Of({{Coins(), 80}, {Gems(), 3}}),
                                                                Of({{Coins(), 50}, {Gems(), 2}}))
                    .CostData()
                    .empty());
    Cost mixed = Of({{Coins(), -1}, {Gems(), 2}, {Coins(), 0}});
    // Takes out the entry of 0 as well as the negative one, despite the method's name.
    mixed.RemoveNegativeEntries();
    EXPECT_EQ(mixed, Of({{Gems(), 2}}));
}

namespace {

// What the wallet's analytics announce.
struct Transactions {
    // One parameter list for each transaction, in the order sent.
    std::vector<std::vector<ZizivodiVuruv::AnalyticsParameter>> sent;
    void On(const std::string& name, const std::vector<ZizivodiVuruv::AnalyticsParameter>& parameters) {
        EXPECT_EQ(name, "kv_virtual_transaction");
        sent.push_back(parameters);
    }
};

}  // namespace

// The wallet stands alone here, without a save service, so the test's own handlers are what count
// the changes, transactions and saves.
TEST(Wallet, EachEntryRaisesItsChangeAndTransactionAndTheModuleSavesOncePerCall) {
    CurrencySaveData wallet;
    std::vector<std::tuple<std::string, int, int>> changes;
    Transactions recorded;
    auto& transactions = recorded.sent;
    int saves = 0;
    auto c1 = wallet.OnCurrencyChanged.Connect([&](const CurrencyType* currency, int previous, int current) {
        changes.emplace_back(currency->Id(), previous, current);
    });
    wallet.Analytics().OnEventInvoked +=
        Voredude::Analytics::AnalyticsEvents::EventHandler::Of<&Transactions::On>(&recorded);
    auto c3 = wallet.OnChanged.Connect([&](Voredude::SaveService::SaveDataModule&) { ++saves; });

    // An empty wallet holds 0 of everything, and 0 covers a price of 0 or less.
    EXPECT_TRUE(wallet.CanAfford(Of({{Coins(), 0}, {Gems(), -2}})));
    EXPECT_EQ(wallet.GetAmount(Coins()), 0);

    // Two entries of one currency are booked one after the other, 0 to 30 and 30 to 50, and not
    // merged into a single step of 50; the save still comes once for the whole call.
    wallet.Add(Of({{Coins(), 30}, {Coins(), 20}}), CurrencyLocation::LevelReward);
    EXPECT_EQ(saves, 1);
    EXPECT_EQ(changes, (std::vector<std::tuple<std::string, int, int>>{{"coins", 0, 30}, {"coins", 30, 50}}));
    ASSERT_EQ(transactions.size(), 2u);
    const auto& second = transactions[1];
    ASSERT_EQ(second.size(), 5u);
    std::vector<std::string> keys;
    for (const auto& p : second) keys.push_back(p.parameterKey);
    // The order of the parameters is part of the check, and the lines below read them by position.
    EXPECT_EQ(keys, (std::vector<std::string>{"transaction_id", "transaction_credit", "credit_current",
                                              "credit_delta", "transaction_source"}));
    // Only checked for not being empty, as the test does not fix the id's value.
    EXPECT_FALSE(second[0].TextValue().empty());
    EXPECT_EQ(second[1].TextValue(), "coins");
    // The current credit is the balance after this entry, 30 + 20, while the delta is the entry's
    // own amount.
    EXPECT_EQ(second[2].NumberValue(), 50);
    EXPECT_EQ(second[3].NumberValue(), 20);
    EXPECT_EQ(second[4].TextValue(), "LevelReward");

    // No entry yet: the balance goes below zero, as the wallet does not clamp.
    wallet.Subtract(Of({{Gems(), 10}}), CurrencyLocation::RewardedAd("Shop"));
    EXPECT_EQ(wallet.GetAmount(Gems()), -10);
    EXPECT_EQ(changes.back(), std::make_tuple(std::string("gems"), 0, -10));
    // The placement given to RewardedAd is joined to the source name with an underscore.
    EXPECT_EQ(transactions.back()[4].TextValue(), "RewardedAd_Shop");
    EXPECT_FALSE(wallet.CanAfford(Of({{Gems(), 1}})));

    // A change of 0 still raises its event and saves, but reports no transaction.
    wallet.Add(Coins(), 0, CurrencyLocation::QaTools);
    // One save for each call so far: the double Add, the Subtract and this Add of 0. The changes
    // count entries instead, 2 + 1 + 1 = 4.
    EXPECT_EQ(saves, 3);
    EXPECT_EQ(changes.size(), 4u);
    EXPECT_EQ(transactions.size(), 3u);
    EXPECT_EQ(wallet.GetCurrenciesAsCost(), Of({{Coins(), 50}, {Gems(), -10}}));
    // The map sorts by id, while the cost above keeps the order in which the currencies entered
    // the wallet; here the two happen to agree.
    EXPECT_EQ(wallet.GetCurrenciesAmount(), (std::map<std::string, int64_t>{{"coins", 50}, {"gems", -10}}));
}

namespace {

// Runs the wallet through the real save service and a database file.
class WalletSaveTest : public ::testing::Test {
protected:
    // The serializer has to be in the table before Start() sets the service up, or the save would
    // have no wallet module to hand out.
    WalletSaveTest()
        : registration_(Voredude::SaveService::SaveDataModuleSerializers::Add<CurrencySaveDataSerializer>()) {
    }
    // The table of serializers is static, so an entry left behind would reach the tests that run
    // later in the same process.
    ~WalletSaveTest() override { Voredude::SaveService::SaveDataModuleSerializers::Remove(registration_); }

    // Waits for the setup to finish, so the returned service has its save data loaded. Called
    // again after a Reopen(), it plays the next start of the game.
    std::unique_ptr<Voredude::SaveService::SaveService> Start() {
        auto service = std::make_unique<Voredude::SaveService::SaveService>(
            harness_.Provider(), std::make_unique<Voredude::SaveService::SaveConflictResolver>(), storage_);
        auto setup = service->SetupAsync();
        harness_.Await(setup);
        return service;
    }

    int registration_;
    save_test::SaveHarness harness_;
    Voredude::Storage::StorageService storage_;
};

}  // namespace

TEST_F(WalletSaveTest, AChangeIsWrittenAtOnceAndReadBackAtTheNextStart) {
    auto service = Start();
    auto* wallet = service->SaveData()->GetData<CurrencySaveData>();
    ASSERT_NE(wallet, nullptr);
    // A new save has no currency entries at all, not entries of 0.
    EXPECT_TRUE(wallet->CurrencyData().empty());

    wallet->Add(Of({{Gems(), 7}, {Coins(), 120}}), CurrencyLocation::LevelReward);
    // The write is queued by the change itself; draining the queue makes sure it has reached the
    // file before the table is read past the service.
    harness_.Drain();
    auto rows = save_test::ReadTable<CurrencyDao>(harness_.SaveFile());
    ASSERT_EQ(rows.size(), 2u);
    // Gems were named first in the cost, so their row comes first: the table keeps the wallet's
    // order and does not sort by id.
    EXPECT_EQ(rows[0].Id, "gems");
    EXPECT_EQ(rows[0].Amount, 7);
    EXPECT_EQ(rows[1].Id, "coins");
    EXPECT_EQ(rows[1].Amount, 120);

    wallet->Subtract(Of({{Coins(), 20}}), CurrencyLocation::Iap);
    harness_.Drain();
    // The service goes before the harness reopens the database under it. `wallet` belonged to its
    // save data and must be fetched again from the new service.
    service.reset();
    harness_.Reopen();
    service = Start();
    wallet = service->SaveData()->GetData<CurrencySaveData>();
    ASSERT_NE(wallet, nullptr);
    EXPECT_EQ(wallet->GetCurrenciesAsCost(), Of({{Gems(), 7}, {Coins(), 100}}));
}

TEST_F(WalletSaveTest, AnUnknownCurrencyIsLoggedAndKeptAndASecondRowOfOneCurrencyIsLeftOut) {
    harness_.Close();
    {
        // A wallet table made without a primary key, as an old or foreign file may have it.
        ZizivodiVuruv::Database::ObjectTableConnection raw(harness_.SaveFile().string());
        // With a primary key on Id the second row of coins below would be rejected, so the table
        // is made by hand without one.
        raw.Sqlite().Execute("CREATE TABLE CurrencyDao (Id varchar, Amount bigint)");
        raw.Sqlite().Execute(
            "INSERT INTO CurrencyDao VALUES ('rubies', 3), ('coins', 40), ('coins', 900), ('gems', 2)");
    }
    harness_.Reopen();
    // The messages appear while the save is loading, so the capture must be in place before
    // Start().
    engine::LogCapture log;
    auto service = Start();
    EXPECT_TRUE(log.Contains("Currency type 'rubies' found in database, but doesn't exist"));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning,
                             "Currency 'coins' has more than one row in the save; the first is read"));
    auto* wallet = service->SaveData()->GetData<CurrencySaveData>();
    ASSERT_NE(wallet, nullptr);
    // Coins are 40, from the first row, and not 900 or 940. The rubies are kept aside and do not
    // show up as a balance.
    EXPECT_EQ(wallet->GetCurrenciesAsCost(), Of({{Coins(), 40}, {Gems(), 2}}));

    // The next save keeps the currency this build does not know, and one row per currency.
    wallet->Add(Coins(), 5, CurrencyLocation::QaTools);
    harness_.Drain();
    auto rows = save_test::ReadTable<CurrencyDao>(harness_.SaveFile());
    std::map<std::string, int64_t> saved;
    // Adding up instead of assigning makes a leftover second row of coins visible in the total,
    // besides the count of rows.
    for (const auto& row : rows) saved[row.Id] += row.Amount;
    EXPECT_EQ(rows.size(), 3u);
    EXPECT_EQ(saved, (std::map<std::string, int64_t>{{"coins", 45}, {"gems", 2}, {"rubies", 3}}));
}

TEST(Wallet, AmountsAre64BitAndStopAtTheLimitInsteadOfWrapping) {
    CurrencySaveData wallet;
    engine::LogCapture log;
    // Past the 32-bit range: a win on a wallet near 2^31 adds up as it should.
    wallet.Add(Coins(), 2147483647 - 5, CurrencyLocation::QaTools);
    // The balance is 2147483642 at this point, and 10 more makes 2147483652, which is 5 above the
    // largest 32-bit value.
    wallet.Add(Coins(), 10, CurrencyLocation::LevelReward);
    EXPECT_EQ(wallet.GetAmount(Coins()), 2147483652LL);
    EXPECT_FALSE(log.Contains(engine::LogLevel::Warning, "would pass the limit"));
    // At the limit it stops there, with a line saying so.
    wallet.Add(Coins(), CurrencySaveData::MaxAmount, CurrencyLocation::QaTools);
    // The balance was above zero already, so adding the whole limit had to overshoot; it stays
    // exactly at the limit.
    EXPECT_EQ(wallet.GetAmount(Coins()), CurrencySaveData::MaxAmount);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "would pass the limit of 999999999999999"));
    wallet.Subtract(Of({{Gems(), 2147483647}}), CurrencyLocation::QaTools);
    wallet.Subtract(Of({{Gems(), 2147483647}}), CurrencyLocation::QaTools);
    // Twice -2147483647, reached in two steps, lies below the 32-bit range, so the balance keeps
    // it but the cost stops at its lowest value. That value is written as -2147483647 - 1 because
    // 2147483648 does not fit an int.
    EXPECT_EQ(wallet.GetAmount(Gems()), -4294967294LL);
    // A cost shows what it can hold.
    EXPECT_EQ(wallet.GetCurrenciesAsCost(), Of({{Coins(), 2147483647}, {Gems(), -2147483647 - 1}}));
}

TEST(Currencies, AnEarnedAmountFliesFromARectangleCentredOnItsOrigin) {
    // Has to exist before the object is created, and outlives the event that reads its rectangle.
    engine::Engine engine;
    auto* object = engine::GameObject::Create("Chest");
    auto* rect = object->AddComponent<engine::ui::RectTransform>();
    rect->SetSizeDelta({120, 80});
    // The position is the middle of the rectangle while the origin is given by its corner: 300 -
    // 120 / 2 = 240 and 500 - 80 / 2 = 460.
    rect->SetPosition({300, 500, 0});
    bool completed = false;
    AnimateCurrencyEarnedEvent earned(Of({{Coins(), 25}}), *rect, [&completed] { completed = true; });
    EXPECT_EQ(earned.Amount(), Of({{Coins(), 25}}));
    EXPECT_FLOAT_EQ(earned.Origin().x, 240);
    EXPECT_FLOAT_EQ(earned.Origin().y, 460);
    EXPECT_FLOAT_EQ(earned.Origin().width, 120);
    EXPECT_FLOAT_EQ(earned.Origin().height, 80);
    // The test plays the part of the listener here and runs the callback itself, which shows that
    // the event hands on the one it was given.
    earned.CompleteCallback()();
    EXPECT_TRUE(completed);
}
