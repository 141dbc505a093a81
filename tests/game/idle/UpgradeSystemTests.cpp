// Timed workstation upgrades on a fake UTC clock, over the real save modules, the wall-clock
// timers and the event bus.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "BuildPaths.h"
#include "IdleTestSupport.h"
#include "core/clocks/ClocksDatabase.h"
#include "core/clocks/RealWorldClocks.h"
#include "economy/currencies/CurrencyProvider.h"
#include "idle/events/IdleEventCommands.h"
#include "idle/petshop/IPetShopDataProvider.h"
#include "idle/petshop/PetShopData.h"
#include "idle/petshop/PetShopDataSet.h"
#include "idle/upgrades/UpgradeIdleEvents.h"
#include "idle/upgrades/UpgradeNotifications.h"
#include "idle/upgrades/UpgradeRequestEvents.h"
#include "idle/upgrades/UpgradeSystem.h"
#include "level/rules/events/UpgradeEvents.h"
#include "level/workstations/WorkstationDataSet.h"
#include "level/workstations/save/UpgradeSaveData.h"
#include "level/workstations/save/WorkstationSaveData.h"
#include "persistence/save/ISaveService.h"

namespace {

using ServiceLocator::GameServices;
using Voredude::Currencies::Cost;
using Voredude::Currencies::CurrencyProvider;
using Voredude::Gameplay::Save::UpgradeSaveData;
using Voredude::Gameplay::Save::WorkstationSaveData;
using Voredude::Gameplay::Workstations::WorkstationDataSet;
using Voredude::Idle::PetShop::PetShopData;
using Voredude::Idle::Upgrades::UpgradeSystem;

constexpr const char* kShop = "pet_shop_001";
// Stands for a shop that is not the active one, so the tests can tell an upgrade's own shop from
// the loaded one.
constexpr const char* kOtherShop = "pet_shop_002";

// A station kind of the first shop with its levels' coin prices and delivery times replaced
// (level 0 keeps no price).
std::shared_ptr<WorkstationDataSet> Station(const std::string& id, std::vector<int> coinPrices,
                                            int deliverySeconds = 3600) {
    // The shipped Grooming file is the template for each station, whatever its id, so the tests
    // need the source data folder at run time and a file with at least two levels.
    std::ifstream file(std::string(PETSHOP_SOURCE_DATA_DIR) +
                       "/Bundles/Android/pet_shop_001/workstations/Grooming.json");
    auto json = nlohmann::json::parse(file);
    json["id"] = id;
    // Copied out before the array is rebuilt below, which keeps level 0 alone. Each price then
    // appends one changed copy of this level, so {100, 200} gives three levels: 0, 1 and 2.
    auto level = json["levels"][1];
    json["levels"] = nlohmann::json::array({json["levels"][0]});
    for (int price : coinPrices) {
        level["deliveryTimeSeconds"] = deliverySeconds;
        // A price of 0 gives a level paid in gems with no coins entry at all, not one that is free
        // in coins.
        level["upgradeCost"] = price > 0 ? nlohmann::json::array({{{"currency", "coins"}, {"amount", price}}})
                                         : nlohmann::json::array({{{"currency", "gems"}, {"amount", 3}}});
        level["instantDeliveryCost"] = nlohmann::json::array({{{"currency", "gems"}, {"amount", 4}}});
        json["levels"].push_back(level);
    }
    return WorkstationDataSet::FromJson(json, id);
}

class Shops final : public Voredude::Idle::PetShop::IPetShopDataProvider {
public:
    // Tests replace this pointer to load another shop. ActivePetShop() reads it on each call, so
    // the system under test sees the change the next time it asks.
    std::shared_ptr<PetShopData> active;
    PetShopData* ActivePetShop() const override { return active.get(); }
    const Voredude::Idle::PetShop::PetShopDataSet& PetShopDataSet() const override { return *catalogue_; }
    bool IsPetShopUnlocked(const std::string&) override { return true; }
    std::string GetLastUnlockedPetShop() override { return kShop; }

private:
    std::shared_ptr<Voredude::Idle::PetShop::PetShopDataSet> catalogue_;
};

// Finds a module of the live save data through the service locator. The result is dereferenced
// unchecked, so the save service must already be registered. It is a reference into the save, not
// a copy: what the system writes there is what the tests read.
template <typename T>
T& Module() {
    return *GameServices::GetService<Voredude::SaveService::ISaveService>()->SaveData()->GetData<T>();
}

// The wall-clock timers over the save file, registered first, as the game starts them.
struct Timers {
    // Declared before the clocks, which are created over it, so that it is destroyed after them.
    std::unique_ptr<ZizivodiVuruv::Persistence::ClocksDatabase> database;
    std::unique_ptr<ZizivodiVuruv::Clock::RealWorldClocks> clocks;
    explicit Timers(idle_test::IdleHarness& idle)
        : database(std::make_unique<ZizivodiVuruv::Persistence::ClocksDatabase>(idle.Database())) {
        // Creation is asynchronous, so the engine has to run until the task completes; its result
        // can be moved out only then.
        auto create = ZizivodiVuruv::Clock::RealWorldClocks::Create(nullptr, *database);
        idle.Engine().RunUntil([&] { return create.IsCompleted(); }, 30);
        clocks = std::move(create.Result());
        // The locator gets a plain pointer while ownership stays in this struct. The destructor
        // body deregisters it before the members, and with them the clocks, are destroyed.
        GameServices::RegisterService<ZizivodiVuruv::Clock::IRealWorldClocks>(clocks.get());
    }
    ~Timers() { GameServices::DeregisterService<ZizivodiVuruv::Clock::IRealWorldClocks>(); }
};

// The member order matters: the harness comes first because the timers and the two save references
// are taken from its services, and the system is declared after what it works on. Destruction runs
// the other way round.
struct UpgradeFixture {
    idle_test::IdleHarness idle;
    Timers timers{idle};
    ZizivodiVuruv::Clock::RealWorldClocks& clocks = *timers.clocks;
    Shops shops;
    UpgradeSaveData& upgrades = Module<UpgradeSaveData>();
    WorkstationSaveData& stations = Module<WorkstationSaveData>();
    UpgradeSystem system;
    bool levelRunning = false;
    std::vector<UpgradeSaveData::Data> delivered;
    std::vector<std::shared_ptr<Voredude::Idle::IIdleEvent>> triggered;

    // Puts the given stations into the first shop's catalogue and starts the system over the real
    // save modules. The provider is registered and the level check replaced before Setup, so both
    // are in place from the system's first call. An empty list leaves the shop with no stations.
    explicit UpgradeFixture(std::vector<std::shared_ptr<WorkstationDataSet>> catalogue = {}) {
        GameServices::RegisterService<Voredude::Idle::PetShop::IPetShopDataProvider>(&shops);
        Voredude::Idle::PetShop::UpgradeCatalogueData items;
        for (auto& dataSet : catalogue) items.Items.push_back({dataSet->Id(), dataSet});
        shops.active = std::make_shared<PetShopData>(kShop);
        shops.active->SetCatalogueData(items);
        // Reads the flag at each call, so a test starts or ends a level just by setting
        // levelRunning.
        system._isLevelInProgress = [this] { return levelRunning; };
        system.Setup(upgrades, stations);
        // The listeners are bound to this object, so the destructor must remove the same pairs
        // before the fixture goes away.
        idle.Bus().AddEventListener<Voredude::Gameplay::Events::UpgradeDeliveredEvent>(
            this, &UpgradeFixture::OnDelivered);
        idle.Bus().AddEventListener<Voredude::Idle::Events::IdleEventTriggered>(this,
                                                                                &UpgradeFixture::OnTriggered);
    }
    ~UpgradeFixture() {
        idle.Bus().RemoveEventListener<Voredude::Gameplay::Events::UpgradeDeliveredEvent>(
            this, &UpgradeFixture::OnDelivered);
        idle.Bus().RemoveEventListener<Voredude::Idle::Events::IdleEventTriggered>(
            this, &UpgradeFixture::OnTriggered);
        GameServices::DeregisterService<Voredude::Idle::PetShop::IPetShopDataProvider>();
        idle.Drain();
    }
    void OnDelivered(Voredude::Gameplay::Events::UpgradeDeliveredEvent* e) {
        delivered.push_back(e->Upgrade());
    }
    void OnTriggered(Voredude::Idle::Events::IdleEventTriggered* e) { triggered.push_back(e->Event); }
    // Moves the fake clock and nothing else; the tests call DeliveryTick themselves when a due
    // upgrade should be handed over.
    void Pass(double seconds) { idle.Clock().Advance(engine::TimeSpan::FromSeconds(seconds)); }
    double Remaining(const WorkstationDataSet& station, const std::string& shop = kShop) {
        return system.RemainingSeconds(station, shop);
    }
    int64_t Coins() { return idle.Wallet().GetAmount(CurrencyProvider::Find("coins")); }
    Cost CoinsCost(int amount) { return Cost({{CurrencyProvider::Find("coins"), amount}}); }
};

}  // namespace

TEST(UpgradeSystem, AnAdvertisementDividesTheTimeLeftAndAShortRemainderIsDeliveredAtOnce) {
    struct Case {
        double remainingBefore;
        double remainingAfter;  // 0: delivered on the next frame
    };
    for (Case c : {Case{1300, 650}, Case{1199, 0}, Case{1200, 600}, Case{5000, 2500}}) {
        // The 100 extra seconds are let pass before the boost, so it meets a timer already
        // running: 1300 is ordered as 1400, has 1300 left after the wait and 650 after the boost.
        // The cases 1199 and 1200 pin the limit: 1200 is halved to 600, while 1199, whose half
        // would be 599.5, drops to 0.
        auto grooming = Station("grooming", {100}, static_cast<int>(c.remainingBefore) + 100);
        UpgradeFixture f({grooming});
        f.system.AddUpgrade(*grooming, kShop);
        f.Pass(100);
        EXPECT_NEAR(f.Remaining(*grooming), c.remainingBefore, 0.01);
        f.system.BoostUpgrade(*grooming, kShop);
        UpgradeSaveData::Data upgrade;
        // Even with nothing left the upgrade is still in the save here: the boost shortens the
        // time, and the tick below makes the delivery and raises the station's level.
        ASSERT_TRUE(f.upgrades.TryGetUpgrade("grooming", kShop, upgrade)) << c.remainingBefore;
        EXPECT_TRUE(upgrade.AdRush);
        EXPECT_NEAR(upgrade.RemainingSeconds(), c.remainingAfter, 0.01) << c.remainingBefore;
        f.system.DeliveryTick();
        EXPECT_EQ(f.delivered.size(), c.remainingAfter == 0 ? 1u : 0u) << c.remainingBefore;
        EXPECT_EQ(f.stations.GetWorkstationLevel("grooming", kShop), c.remainingAfter == 0 ? 1 : 0);
    }
}

TEST(UpgradeSystem, ADeliveryComesByTheClockAndAnInstantOneAtOnceLeavingNoTimerBehind) {
    auto shower = Station("shower", {100, 200}, 600);
    UpgradeFixture f({shower});
    f.system.AddUpgrade(*shower, kShop);
    // One second short of the 600, then exactly on it: an upgrade is due as soon as its time is
    // used up, not a moment later.
    f.Pass(599);
    f.system.DeliveryTick();
    EXPECT_TRUE(f.delivered.empty());
    f.Pass(1);
    f.system.DeliveryTick();
    ASSERT_EQ(f.delivered.size(), 1u);
    EXPECT_EQ(f.delivered[0].Level, 1);
    EXPECT_FALSE(f.delivered[0].InstantDelivery);
    EXPECT_EQ(f.stations.GetWorkstationLevel("shower", kShop), 1);

    f.system.AddUpgrade(*shower, kShop);
    // No tick is needed in between: the event has arrived by the time the call returns.
    f.system.DeliverInstantly(*shower, kShop);
    ASSERT_EQ(f.delivered.size(), 2u) << "one event for the instant delivery";
    EXPECT_TRUE(f.delivered[1].InstantDelivery);
    EXPECT_EQ(f.delivered[1].Level, 2);
    EXPECT_TRUE(f.upgrades.Upgrades().empty());
    // The timer has to go together with the saved upgrade. The further tick below shows that
    // nothing is left to deliver the same upgrade twice.
    EXPECT_FALSE(f.clocks.GetClock(UpgradeSaveData::FormatClockId("shower", kShop)).has_value());
    f.system.DeliveryTick();
    EXPECT_EQ(f.delivered.size(), 2u);
}

TEST(UpgradeSystem, AnUpgradeOfAnotherShopWaitsUntilThatShopIsLoaded) {
    auto grooming = Station("grooming", {100}, 10);
    UpgradeFixture f({grooming});
    // Ordered for a shop that is not active. It is long overdue after 3600 seconds with a delivery
    // time of 10, yet the tick must leave it in the save.
    f.system.AddUpgrade(*grooming, kOtherShop);
    f.Pass(3600);
    f.system.DeliveryTick();
    EXPECT_TRUE(f.delivered.empty());
    EXPECT_EQ(f.upgrades.Upgrades().size(), 1u);
    // This shop gets no catalogue, so the delivery has to work from the saved upgrade and its shop
    // key. The level is raised under that key and the first shop's station of the same id stays at
    // 0.
    f.shops.active = std::make_shared<PetShopData>(kOtherShop);
    f.system.DeliveryTick();
    ASSERT_EQ(f.delivered.size(), 1u);
    EXPECT_EQ(f.delivered[0].PetShopKey, kOtherShop);
    EXPECT_EQ(f.stations.GetWorkstationLevel("grooming", kOtherShop), 1);
    EXPECT_EQ(f.stations.GetWorkstationLevel("grooming", kShop), 0);
}

TEST(UpgradeSystem, ADeliveryDueDuringALevelWaitsForItsEnd) {
    // Two paid levels, so the second request below is refused because an upgrade is pending and
    // not because the station has run out of levels.
    auto grooming = Station("grooming", {100, 100}, 60);
    UpgradeFixture f({grooming});
    f.system.AddUpgrade(*grooming, kShop);
    f.levelRunning = true;
    f.Pass(120);
    f.system.DeliveryTick();
    EXPECT_TRUE(f.delivered.empty()) << "the stations of the level in progress stay as they are";
    f.system.AddUpgrade(*grooming, kShop);  // refused: one is on its way
    // During a level this delivers nothing but is not lost: the upgrade is marked, and the first
    // tick after the level delivers it with InstantDelivery set.
    f.system.DeliverInstantly(*grooming, kShop);
    EXPECT_TRUE(f.delivered.empty());
    f.levelRunning = false;
    f.system.DeliveryTick();
    ASSERT_EQ(f.delivered.size(), 1u);
    EXPECT_TRUE(f.delivered[0].InstantDelivery);
    // Level 1 and not 2: the refused request was not kept for later.
    EXPECT_EQ(f.stations.GetWorkstationLevel("grooming", kShop), 1);
}

TEST(UpgradeSystem, RefusedRequestsChangeNothingAndGiveBackWhatWasPaid) {
    auto grooming = Station("grooming", {100}, 60);  // two levels: 0 and 1
    UpgradeFixture f({grooming});
    f.idle.Wallet().Add(f.CoinsCost(1000), "Test");
    struct Case {
        const char* what;
        std::function<void()> request;
        size_t pendingAfter;
        int64_t coinsAfter;
    };
    // The price leaves the wallet before the event is sent, so a refusal has to pay it back. A
    // refused purchase at 900 coins goes down to 800 and returns to 900.
    auto purchase = [&](int paid) {
        f.idle.Wallet().Subtract(f.CoinsCost(paid), "Test");
        Voredude::Idle::Events::UpgradePurchasedEvent e(grooming, kShop, f.CoinsCost(paid));
        f.idle.Bus().DispatchEvent(e);
    };
    auto instant = [&](int paid) {
        f.idle.Wallet().Subtract(f.CoinsCost(paid), "Test");
        Voredude::Idle::Events::UpgradeInstantDeliveryRequestEvent e(grooming, kShop, f.CoinsCost(paid));
        f.idle.Bus().DispatchEvent(e);
    };
    // The cases share one fixture and run as a sequence, so their order counts. The accepted
    // purchase takes 1000 to 900, the direct delivery costs nothing and brings the station to
    // level 1, its last, and the final purchase is refused and refunded for that reason.
    for (const Case& c : {
             Case{"boost with nothing on its way", [&] { f.system.BoostUpgrade(*grooming, kShop); }, 0, 1000},
             Case{"instant delivery with nothing on its way", [&] { instant(40); }, 0, 1000},
             Case{"a purchase", [&] { purchase(100); }, 1, 900},
             Case{"a second purchase while one is on its way", [&] { purchase(100); }, 1, 900},
             Case{"the delivery", [&] { f.system.DeliverInstantly(*grooming, kShop); }, 0, 900},
             Case{"a purchase at the last level", [&] { purchase(100); }, 0, 900},
         }) {
        c.request();
        EXPECT_EQ(f.upgrades.Upgrades().size(), c.pendingAfter) << c.what;
        EXPECT_EQ(f.Coins(), c.coinsAfter) << c.what;
    }
    EXPECT_EQ(f.stations.GetWorkstationLevel("grooming", kShop), 1);
    EXPECT_EQ(f.delivered.size(), 1u);
}

TEST(UpgradeSystem, TheAffordableUpgradeIsTheDearestTheCoinsPayForNow) {
    struct Case {
        const char* what;
        int64_t coins;
        // Each price makes a station with levels 0 and 1, named by its index, so one upgrade
        // brings it to its last level.
        std::vector<int> prices;  // next-level coin price of each station; 0: no coins entry
        int atMax = -1;           // a station at its last level
        int pending = -1;         // a station with an upgrade on its way
        int expected;             // index of the named station, -1: none
    };
    // A price equal to the coins counts as affordable: 500 coins choose 500 out of 300, 500 and
    // 700, while 299 do not reach 300. With 1000 coins the station at 500 would win, so making it
    // maxed or pending must move the choice to the one at 300.
    for (const Case& c : {Case{"the dearest affordable", 500, {300, 500, 700}, -1, -1, 1},
                          Case{"ties keep the earlier", 400, {400, 400}, -1, -1, 0},
                          Case{"no coins entry is never named", 10000, {0, 0}, -1, -1, -1},
                          Case{"a station at its last level", 1000, {300, 500}, 1, -1, 0},
                          Case{"a station with an upgrade on its way", 1000, {300, 500}, -1, 1, 0},
                          Case{"too poor", 299, {300, 500}, -1, -1, -1}}) {
        std::vector<std::shared_ptr<WorkstationDataSet>> catalogue;
        for (size_t i = 0; i < c.prices.size(); ++i)
            catalogue.push_back(Station("station" + std::to_string(i), {c.prices[i]}));
        UpgradeFixture f(catalogue);
        f.idle.Wallet().Add(Cost({{CurrencyProvider::Find("coins"), static_cast<int32_t>(c.coins)}}), "Test");
        // Written straight into the save, which leaves no pending upgrade behind, so this case
        // tests the last level alone.
        if (c.atMax >= 0) f.stations.UpdateLevel(catalogue[c.atMax]->Id(), 1, kShop);
        if (c.pending >= 0) f.system.AddUpgrade(*catalogue[c.pending], kShop);
        const WorkstationDataSet* named = nullptr;
        EXPECT_EQ(f.system.TryGetAffordableUpgrade(named), c.expected >= 0) << c.what;
        // When nothing is affordable the pointer must still be null, as it was before the call.
        EXPECT_EQ(named, c.expected >= 0 ? catalogue[c.expected].get() : nullptr) << c.what;
        // Queues one nudge for the whole shop, however many stations are affordable, and none when
        // there is nothing to name.
        f.system.CheckAffordability();
        EXPECT_EQ(f.triggered.size(), c.expected >= 0 ? 1u : 0u) << c.what;
    }
}

TEST(UpgradeSystem, TheNudgeOpensTheScreenOnlyWhileAnUpgradeIsStillAffordable) {
    auto grooming = Station("grooming", {300});
    UpgradeFixture f({grooming});
    int opened = 0;
    f.system._openUpgradeScreen = [&] { ++opened; };
    int finished = 0;
    auto* nudge = f.system.AffordableUpgradeEvent();
    nudge->OnFinished().Connect([&](Voredude::Idle::IIdleEvent*) { ++finished; });
    // Affordability is checked again when the event runs, since the coins may be spent while it
    // waits. It must finish even without opening the screen, and so both runs count in the total
    // of 2.
    nudge->Execute();  // nothing affordable by the time it runs
    EXPECT_EQ(opened, 0);
    f.idle.Wallet().Add(f.CoinsCost(300), "Test");
    nudge->Execute();
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(finished, 2);
}

TEST(UpgradesDelivered, ShowsTheQueueOldestFirstAndFinishesAtOnceWhenEmpty) {
    struct Handler final : Voredude::Idle::Upgrades::IUpgradeDeliveryHandler {
        int shown = 0;
        void DisplayDeliveryScreen() override { ++shown; }
    } handler;
    // The event is given a plain pointer to the handler, which is declared first and so outlives
    // it.
    Voredude::Idle::Events::UpgradesDelivered event(&handler);
    int finished = 0;
    event.OnFinished().Connect([&](Voredude::Idle::IIdleEvent*) { ++finished; });
    event.Execute();
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(handler.shown, 0);
    UpgradeSaveData::Data a, b;
    a.DataSetId = "a";
    b.DataSetId = "b";
    event.AddUpgrade(a);
    event.AddUpgrade(b);
    EXPECT_TRUE(event.HasUpgrades());
    // Asks for the screen once for both upgrades and does not finish by itself: the count reaches
    // 2 through the Finish call below, after the queue has been emptied.
    event.Execute();
    EXPECT_EQ(handler.shown, 1);
    // Looking at the unclaimed upgrades takes none away; Dequeue then removes them one by one, in
    // the order they were added.
    ASSERT_EQ(event.GetUnclaimed().size(), 2u);
    EXPECT_EQ(event.Dequeue().DataSetId, "a");
    EXPECT_EQ(event.Dequeue().DataSetId, "b");
    event.Finish();
    EXPECT_EQ(finished, 2);
}
