// The upgrade, daily-login and bundle analytics and the booster stock properties, each through
// the real analytics hub over a recording facade, fed by the events and announcements their
// features make.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/GameServices.h"
#include "core/KVEventManager.h"
#include "economy/boosters/BoosterSaveData.h"
#include "economy/boosters/InGameBooster.h"
#include "economy/boosters/PreGameBooster.h"
#include "game/economy/EconomyTestSupport.h"
#include "idle/analytics/DailyRewardAnalytics.h"
#include "idle/analytics/IAPAnalytics.h"
#include "idle/analytics/UpgradeAnalytics.h"
#include "idle/analytics/UserAnalytics.h"
#include "idle/levels/ILevelStarter.h"
#include "idle/upgrades/UpgradeRequestEvents.h"
#include "level/rules/events/OfferEvents.h"
#include "level/rules/events/UpgradeEvents.h"
#include "level/workstations/WorkstationDataSet.h"
#include "level/workstations/save/WorkstationSaveData.h"
#include "persistence/save/ISaveService.h"
#include "persistence/save/SaveData.h"
#include "services/analytics/IAnalytics.h"
#include "services/analytics/hub/AnalyticsService.h"

namespace {

using ServiceLocator::GameServices;
using ZizivodiVuruv::AnalyticsParameter;

// Keeps what the hub sends as text, in call order: a property as name=value and an event as its
// name followed by its parameters. The tests compare these strings whole, so a changed key, value
// or order makes them fail. The other calls are accepted and dropped.
class RecordingFacade final : public ZizivodiVuruv::IAnalytics {
public:
    void SetScreen(const std::string&) override {}
    void SetUserProperty(const std::string& name, const std::string& value) override {
        properties.push_back(name + "=" + value);
    }
    void IncrementUserProperty(const std::string&, int) override {}
    void SendEvent(const std::string& name, const std::vector<AnalyticsParameter>& parameters) override {
        std::string line = name;
        // Parameters are appended in the order they were given, so an expected line fixes their
        // order as well as their values.
        for (const auto& p : parameters) line += " " + p.ToString();
        events.push_back(line);
    }
    void LogAdImpression(double, const std::string&, const std::string&, const std::string&,
                         const std::string&) override {}
    std::string GenerateUniqueString() override { return "id"; }
    std::vector<std::string> properties;
    std::vector<std::string> events;
};

// The hub over the recording facade (which the hub finds when it is made), registered for the
// fixture's life.
struct Hub {
    RecordingFacade facade;
    // Members are initialised in declaration order, so this initializer runs after the facade is
    // built and before the hub is. The flag itself is not read; it exists to run the registration
    // at that moment. Moved below the hub, or into the constructor's body, the registration would
    // come after the hub had already looked for its facade.
    bool registered = [this] {
        GameServices::RegisterService<ZizivodiVuruv::IAnalytics>(&facade);
        return true;
    }();
    Voredude::Analytics::AnalyticsService hub;
    // The body runs once all members exist, so the hub is registered only when it is fully built.
    Hub() { GameServices::RegisterService<Voredude::Analytics::IAnalyticsService>(&hub); }
    // A destructor's body runs before its members are destroyed, so both services leave the
    // locator while the objects behind them are still alive.
    ~Hub() {
        GameServices::DeregisterService<Voredude::Analytics::IAnalyticsService>();
        GameServices::DeregisterService<ZizivodiVuruv::IAnalytics>();
    }
};

// A save of the station levels only, as the upgrades keep them.
class StationSave final : public Voredude::SaveService::ISaveService {
public:
    // Builds a save with a single module and registers both itself and its event bus. The members
    // are complete before this body runs, so the bus is usable as soon as it can be found.
    StationSave() {
        std::vector<std::unique_ptr<Voredude::SaveService::SaveDataModule>> modules;
        modules.push_back(std::make_unique<Voredude::Gameplay::Save::WorkstationSaveData>());
        save = std::make_shared<Voredude::SaveService::SaveData>(std::move(modules));
        GameServices::RegisterService<Voredude::SaveService::ISaveService>(this);
        GameServices::RegisterService<Voredude::IEventManager>(&bus);
    }
    // Takes back both registrations in reverse order, before the bus and the save are destroyed.
    ~StationSave() override {
        GameServices::DeregisterService<Voredude::IEventManager>();
        GameServices::DeregisterService<Voredude::SaveService::ISaveService>();
    }
    // Hands out a plain pointer; the shared pointer in this object keeps the ownership, so the
    // result must not be kept beyond the fixture's life.
    Voredude::SaveService::SaveData* SaveData() const override { return save.get(); }
    engine::Task<> SetupAsync() override { co_return; }
    engine::Task<Voredude::SaveService::SaveDataPtr> DownloadRemoteSaveAsync() override { co_return nullptr; }
    engine::Task<Voredude::SaveService::SaveConflictInfo> TryAutoResolveSaveConflict() override {
        co_return Voredude::SaveService::SaveConflictInfo::CreateConflict(save, nullptr);
    }
    void ApplyConflictResolve(Voredude::SaveService::SaveConflictInfo) override {}
    void Save() override {}
    void Upload() override {}
    // Finds the module by its type. The tests set the saved level through it before they dispatch
    // an upgrade event.
    Voredude::Gameplay::Save::WorkstationSaveData* Stations() const {
        return save->GetData<Voredude::Gameplay::Save::WorkstationSaveData>();
    }
    Voredude::SaveService::SaveDataPtr save;
    Voredude::KVEventManager bus;
};

// A level starter frozen at one index: it has no current level object and refuses to begin a
// level, so an analytics class given it can learn little more than the index and the count.
class FixedLevel final : public Voredude::Idle::Levels::ILevelStarter {
public:
    explicit FixedLevel(int index) : index_(index) {}
    LevelChangeHandler& OnCurrentLevelChanged() override { return changed_; }
    Voredude::Gameplay::Levels::LevelState* CurrentLevel() const override { return nullptr; }
    int CurrentLevelIndex() const override { return index_; }
    int LevelCount() const override { return 12; }
    bool BeginLevel(const std::vector<Voredude::Boosters::PreGameBooster*>&) override { return false; }

private:
    int index_;
    LevelChangeHandler changed_;
};

}  // namespace

// Bought at a saved level, the next one starts; delivered, the saved (delivered) level is sent
// with how it was sped up. Gone, the analytics hears nothing more.
TEST(UpgradeAnalytics, TheBoughtLevelStartsAndTheDeliveredOneFinishesWithHowItWasSpedUp) {
    // The hub and the save come first, so that the locator can already give out the analytics
    // service, the save and the bus when the analytics object is made. They also outlive it.
    Hub hub;
    StationSave save;
    auto dataSet = std::make_shared<Voredude::Gameplay::Workstations::WorkstationDataSet>(
        "shower", std::vector<std::shared_ptr<Voredude::Gameplay::Workstations::WorkstationData>>{});
    // The saved level is 2 when the purchase is heard, and the start is expected as level=3, that
    // is, the saved level plus one.
    save.Stations()->UpdateLevel("shower", 2, "pet_shop_001");
    {
        Voredude::Idle::Analytics::UpgradeAnalytics analytics;
        hub.hub.RegisterEvent(analytics);
        Voredude::Idle::Events::UpgradePurchasedEvent bought(dataSet, "pet_shop_001");
        save.bus.DispatchEvent(bought);
        // Each case pairs the two speed-up flags of a delivery with the end of the line they
        // should produce; with neither flag set, both values are written as 0 and not left out.
        struct Case {
            bool adRush, instant;
            const char* flags;
        };
        for (const Case& c :
             {Case{true, false, "rushed_Ad=1 rushed_HC=0"}, Case{false, true, "rushed_Ad=0 rushed_HC=1"},
              Case{false, false, "rushed_Ad=0 rushed_HC=0"}}) {
            // From here both the save and the delivered record say level 3, and the finish is
            // expected as level=3, without the plus one that a start gets. Setting the same level
            // again in later rounds changes nothing in the expectation.
            save.Stations()->UpdateLevel("shower", 3, "pet_shop_001");
            Voredude::Gameplay::Save::UpgradeSaveData::Data upgrade;
            upgrade.DataSetId = "shower";
            upgrade.PetShopKey = "pet_shop_001";
            upgrade.Level = 3;
            upgrade.AdRush = c.adRush;
            upgrade.InstantDelivery = c.instant;
            Voredude::Gameplay::Events::UpgradeDeliveredEvent delivered(upgrade);
            save.bus.DispatchEvent(delivered);
            // Guards the call below, since back() on an empty vector is undefined behaviour.
            ASSERT_FALSE(hub.facade.events.empty());
            EXPECT_EQ(hub.facade.events.back(),
                      std::string("upgrade_finished world= station=shower level=3 petShop=pet_shop_001 ") +
                          c.flags);
        }
        // One start and three finishes make 4 lines. The count also shows that no event was sent
        // twice, and the assertion stops the test before index 0 is read from a list of another
        // size.
        ASSERT_EQ(hub.facade.events.size(), 4u);
        EXPECT_EQ(hub.facade.events[0], "upgrade_started world= station=shower level=3 petShop=pet_shop_001");
        // The hub was given a reference to this object, so it is unregistered before the block
        // ends and destroys it.
        hub.hub.UnregisterEvent(analytics);
    }
    // The analytics object is gone by now, but the bus lives on. A listener left behind would be
    // called on a destroyed object or add a fifth line; the count staying at 4 shows the purchase
    // went unheard.
    Voredude::Idle::Events::UpgradePurchasedEvent again(dataSet, "pet_shop_001");
    save.bus.DispatchEvent(again);
    EXPECT_EQ(hub.facade.events.size(), 4u);
}

// A bundle taken at level index 0 is sent as level 1, with where it was offered.
TEST(IAPAnalytics, TheBundlesAreSentWithTheLevelFromOneAndTheirPlace) {
    Hub hub;
    StationSave save;
    // Index 0 is the first level, so the lines below must say level=1: the index plus one.
    FixedLevel level(0);
    Voredude::Idle::Analytics::IAPAnalytics analytics(&level, nullptr);
    hub.hub.RegisterEvent(analytics);
    Voredude::Gameplay::Events::WelcomeBackBundlePurchasedEvent welcome("welcome_back");
    save.bus.DispatchEvent(welcome);
    Voredude::Gameplay::Events::StruggleBundlePurchasedEvent struggle("lose_screen");
    save.bus.DispatchEvent(struggle);
    // Comparing the whole list checks the order of the two events and also that nothing else was
    // sent. The location is the text each event was made with.
    EXPECT_EQ(hub.facade.events,
              (std::vector<std::string>{"welcome_back_bundle_purchased world= level=1 location=welcome_back",
                                        "struggle_bundle_purchased world= level=1 location=lose_screen"}));
    // Leaving the hub and disposing are separate steps, and both are done before the same event is
    // dispatched again. The object itself still exists here, so the unchanged count of 2 comes
    // from these calls and not from its destruction.
    hub.hub.UnregisterEvent(analytics);
    analytics.Dispose();
    save.bus.DispatchEvent(struggle);
    EXPECT_EQ(hub.facade.events.size(), 2u);
}

// The time of day of the daily claim is written in the long time form.
TEST(DailyRewardAnalytics, TheTimeOfDayHasTwoDigitsEach) {
    using Voredude::Idle::Analytics::DailyRewardAnalytics;
    // Hours, minutes and seconds below ten each get a leading zero: 8, 5, 9 becomes 08:05:09.
    EXPECT_EQ(DailyRewardAnalytics::TimeOfDayText(8, 5, 9), "08:05:09");
    EXPECT_EQ(DailyRewardAnalytics::TimeOfDayText(23, 59, 0), "23:59:00");
}

// A change of any booster's amount sends the stock of its kind (pre-game or in-game).
TEST(UserAnalytics, TheBoosterStocksFollowTheirKindsAmounts) {
    // Declared before the hub, so the world with its boosters and bus is destroyed last, after the
    // analytics and the hub.
    economy_test::EconomyWorld world;
    Hub hub;
    auto* boosters = world.save.Get<Voredude::Boosters::Save::BoosterSaveData>();
    // The stocks are summed before the analytics is made, so the expectations are built on
    // whatever amounts the world starts with and not on fixed numbers.
    long long preGame = 0, inGame = 0;
    Voredude::Boosters::Booster* aPreGame = nullptr;
    Voredude::Boosters::Booster* anInGame = nullptr;
    // The kind is found by a cast, which gives null for a booster of another type. The first
    // booster of each kind is kept to be changed later.
    for (auto* booster : boosters->Boosters()) {
        if (dynamic_cast<Voredude::Boosters::PreGameBooster*>(booster)) {
            preGame += booster->Amount();
            if (!aPreGame) aPreGame = booster;
        }
        if (dynamic_cast<Voredude::Boosters::InGameBooster*>(booster)) {
            inGame += booster->Amount();
            if (!anInGame) anInGame = booster;
        }
    }
    // Both pointers are used below, so the test stops here if the world holds no booster of one
    // kind.
    ASSERT_NE(aPreGame, nullptr);
    ASSERT_NE(anInGame, nullptr);
    Voredude::Idle::Analytics::UserAnalytics analytics;
    hub.hub.RegisterEvent(analytics);
    aPreGame->IncreaseAmount(3);
    anInGame->IncreaseAmount(2);
    anInGame->DecreaseAmount();
    // Each change sends one property holding the total of the whole kind, not the amount of the
    // one booster. If the in-game boosters summed to 6, adding 2 would send 8 and spending 1 would
    // then send 7. An exact match of three entries also means that registering the analytics sent
    // no property by itself.
    EXPECT_EQ(hub.facade.properties,
              (std::vector<std::string>{"current_pregame_boosters=" + std::to_string(preGame + 3),
                                        "current_ingame_boosters=" + std::to_string(inGame + 2),
                                        "current_ingame_boosters=" + std::to_string(inGame + 1)}));
    // Done while the hub and the world still exist; at the end of the test the analytics, the hub
    // and the world are destroyed in that order.
    hub.hub.UnregisterEvent(analytics);
    analytics.Dispose();
}
