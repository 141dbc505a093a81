// Welcome back with a fake clock: the tier an absence reaches and what it gives, the test event
// that decides again, and the offer chosen for the active shop and its completed levels.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "core/IModularMechanicService.h"
#include "economy/rewards/Reward.h"
#include "economy/welcomeback/WelcomeBackManager.h"
#include "game/economy/EconomyTestSupport.h"
#include "idle/events/IdleEventCommands.h"
#include "idle/save/IdleSaveData.h"

using namespace economy_test;
using Voredude::Idle::Save::IdleSaveData;
using Voredude::Idle::WelcomeBack::WelcomeBackData;
using Voredude::Idle::WelcomeBack::WelcomeBackEvent;
using Voredude::Idle::WelcomeBack::WelcomeBackManager;
using Voredude::Idle::WelcomeBack::WelcomeBackTestEvent;

namespace {

// Checks what a WelcomeBackManager does on Setup with a given absence, and which offer id it picks
// for a shop and its completed levels. The in-memory mechanic service defined here decides whether
// boosters are on, and is registered before the manager is set up. Events sent over the bus land
// in the global gQueued, which has to be cleared before each decision, and Names turns their
// rewards into strings to compare. Both tests build a new EconomyWorld and manager for each case,
// so nothing given in one case counts in the next.
class Switches final : public Voredude::IModularMechanicService {
public:
    const std::vector<std::shared_ptr<Voredude::ModularMechanic>>& ModularMechanicData() const override {
        return none;
    }
    engine::Task<> Setup() override { co_return; }
    // Any key gets true together with a null mechanic, so the on/off state can only be learned
    // from GetMechanicState.
    bool TryGetMechanicData(const std::string&, Voredude::ModularMechanic*& m) const override {
        m = nullptr;
        return true;
    }
    void ToggleMechanic(const std::string& key, bool state) override { on[key] = state; }
    // A key that was never toggled reads as off, and asking does not add it to the map.
    bool GetMechanicState(const std::string& key) const override {
        auto it = on.find(key);
        return it != on.end() && it->second;
    }
    std::vector<std::shared_ptr<Voredude::ModularMechanic>> none;
    std::map<std::string, bool> on;
};

// The queued welcome-back events.
std::vector<std::shared_ptr<Voredude::Idle::IIdleEvent>> gQueued;
// Storing the shared pointer keeps the event alive after its dispatch is over, so the tests can
// inspect it later.
void Queued(Voredude::Idle::Events::IdleEventTriggered* e) {
    gQueued.push_back(e->Event);
}

// A null reward becomes "none", so it shows up as a plain mismatch in the comparison.
std::vector<std::string> Names(const std::vector<Voredude::Idle::WelcomeBack::RewardPtr>& rewards) {
    std::vector<std::string> names;
    for (const auto& r : rewards) names.push_back(r ? r->Name() : "none");
    return names;
}

}  // namespace

TEST(WelcomeBack, TheAbsencesTierGivesItsRewardsOnceAndTheTestEventDecidesAgain) {
    auto data = WelcomeBackData::Load();
    ASSERT_NE(data, nullptr);
    ASSERT_EQ(data->RewardPools().size(), 3u);
    struct Case {
        const char* name;
        double hoursAway;
        bool boosters;
        std::vector<std::string> rewards;
    };
    // 30, 100 and 200 hours each land in a different one of the three pools. A list that is not
    // empty needs two entries, because the checks below read rewards[1].
    const std::vector<Case> cases = {
        {"20 hours: below the threshold", 20, true, {}},
        {"30 hours, boosters off: the coins instead", 30, false, {"InfiniteLivesReward", "CoinsPile"}},
        {"30 hours", 30, true, {"InfiniteLivesReward", "PetHappyReward"}},
        {"100 hours", 100, true, {"InfiniteLivesRewardLong", "CleanStationReward"}},
        {"200 hours", 200, true, {"InfiniteLivesRewardWeek", "BackToTheStationReward"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EconomyWorld world;
        Switches switches;
        // Set before Setup, because the manager makes its decision inside that call and the
        // booster switch changes the second reward.
        switches.on[WelcomeBackManager::BoosterMechanicKey] = c.boosters;
        ServiceLocator::GameServices::RegisterService<Voredude::IModularMechanicService>(&switches);
        world.bus.AddEventListener<Voredude::Idle::Events::IdleEventTriggered>(&Queued);
        gQueued.clear();
        // The last shut-off lies hoursAway before kStart, the time the world's clock starts at, so
        // the absence is exactly the case's hours.
        IdleSaveData idle("PlayerName", "pet_shop_001", 5, 5, kStart,
                          kStart - engine::TimeSpan::FromHours(c.hoursAway), false);
        // The balances are read before Setup, since the rewards are already given when it returns.
        // The checks below compare differences, without the queued event ever being executed.
        const int coins = world.Coins();
        const int petHappy = world.Booster("pet_happy")->Amount();
        WelcomeBackManager manager;
        manager.Setup([&] { return &idle; }, [] { return 0; }, data, nullptr);
        if (c.rewards.empty()) {
            EXPECT_TRUE(gQueued.empty());
        } else {
            ASSERT_EQ(gQueued.size(), 1u);
            auto* event = dynamic_cast<WelcomeBackEvent*>(gQueued[0].get());
            ASSERT_NE(event, nullptr);
            EXPECT_EQ(Names(event->Rewards()), c.rewards);
        }
        const bool coinsGiven = !c.rewards.empty() && c.rewards[1] == "CoinsPile";
        EXPECT_EQ(world.Coins(), coins + (coinsGiven ? 150 : 0));
        const bool happyGiven = !c.rewards.empty() && c.rewards[1] == "PetHappyReward";
        EXPECT_EQ(world.Booster("pet_happy")->Amount(), petHappy + (happyGiven ? 1 : 0));
        // The QA tools' test event: decided again as if 48 hours later than the last shut-off.
        gQueued.clear();
        // Counted from kStart, 48 hours reach the same tier as the 30-hour cases in every round,
        // whatever hoursAway was. Only the first reward is compared, because the second depends on
        // the booster switch.
        idle.SetLastShutOffTime(kStart);
        WelcomeBackTestEvent later(48);
        world.bus.DispatchEvent(later);
        ASSERT_EQ(gQueued.size(), 1u);
        EXPECT_EQ(Names(dynamic_cast<WelcomeBackEvent*>(gQueued[0].get())->Rewards()).front(),
                  "InfiniteLivesReward");
        manager.Dispose();
        world.bus.RemoveEventListener<Voredude::Idle::Events::IdleEventTriggered>(&Queued);
        // The locator holds a pointer to the local switches, so the registration has to go before
        // the round ends.
        ServiceLocator::GameServices::DeregisterService<Voredude::IModularMechanicService>();
    }
}

TEST(WelcomeBack, TheOfferOfTheActiveShopByItsCompletedLevelsAndNeverBeforeItsThreshold) {
    using Offers = Voredude::RemoteConfig::WelcomeBackRemoteData;
    Offers data;
    data.Offers = {{"w0", "shop_a", 0}, {"w10", "shop_a", 10}, {"w20", "shop_a", 20}, {"b5", "shop_b", 5}};
    struct Case {
        const char* shop;
        int completed;
        const char* offer;
        bool reached;
    };
    // The shop's highest threshold not above the completed levels wins: with 15 levels shop_a
    // passes 0 and 10 but not 20, giving w10. With 3 levels shop_b has passed none, so its b5 is
    // still chosen but reported as not reached. shop_c has no offers of its own and gets w0, whose
    // threshold of 0 is reached.
    const Case cases[] = {{"shop_a", 15, "w10", true},
                          {"shop_a", 5, "w0", true},
                          {"shop_a", 0, "w0", true},
                          {"shop_b", 3, "b5", false},
                          {"shop_c", 9, "w0", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.shop) + " with " + std::to_string(c.completed));
        EconomyWorld world;
        IdleSaveData idle("PlayerName", c.shop, 5, 5, kStart, kStart, false);
        WelcomeBackManager manager;
        manager.Setup([&] { return &idle; }, [&] { return c.completed; }, nullptr, nullptr);
        // The offers go in before the choice is made. The choice then takes the shop from the save
        // and the level count from the second callback given to Setup.
        manager.SetRemoteDataForTesting(data);
        manager.SetupWelcomeBackOfferId();
        EXPECT_EQ(manager.GetCurrentOfferId(), c.offer);
        EXPECT_EQ(manager.CurrentOfferReached(), c.reached);
        manager.Dispose();
    }
}
