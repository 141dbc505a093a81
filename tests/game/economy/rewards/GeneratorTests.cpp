// Reward generators (seeded: the game's random numbers), the gift milestones of a pet shop and
// the reward manager that builds them, gives the gift of a won level and announces unopened
// gifts again.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/ModularMechanic.h"
#include "core/ModularMechanicReference.h"
#include "economy/currencies/CurrencyLocation.h"
#include "economy/milestones/MilestoneManager.h"
#include "economy/rewards/Gift.h"
#include "economy/rewards/GiftEarnedEvent.h"
#include "economy/rewards/RewardKinds.h"
#include "economy/rewards/RewardManager.h"
#include "engine/core/Log.h"
#include "game/economy/EconomyTestSupport.h"

using namespace economy_test;
using namespace Voredude::Idle::Rewards;
using namespace Voredude::Idle::Milestones;
using Voredude::RemoteConfig::GiftRemoteData;
using Voredude::SaveService::RewardSaveData;

namespace {

std::shared_ptr<CurrencyReward> Currency(const char* currency, int amount) {
    auto reward = std::make_shared<CurrencyReward>(Voredude::Currencies::CurrencyProvider::Find(currency));
    reward->SetAmount(amount);
    return reward;
}

// A reward that cannot be drawn now: a timed bonus behind a switch that is off.
std::shared_ptr<TimedBonusReward> Locked(EconomyWorld& world) {
    return std::make_shared<TimedBonusReward>(
        world.timedBonuses->GetTimedBonusFromID("infinite_lives"),
        Voredude::ModularMechanicReference{"modular-mechanic", "SmileMechanic"}, 10);
}

class Announcements {
public:
    explicit Announcements(KVEventManager& bus) : bus_(bus) {
        bus_.AddEventListener<GiftEarnedEvent>(this, &Announcements::Heard);
    }
    ~Announcements() { bus_.RemoveEventListener<GiftEarnedEvent>(this, &Announcements::Heard); }
    void Heard(GiftEarnedEvent* e) { events.push_back(e->Share()); }
    std::vector<std::shared_ptr<GiftEarnedEvent>> events;

private:
    KVEventManager& bus_;
};

}  // namespace

// Weights, counts and refused draws of a random table, with the game's seeded random numbers.
TEST(Generators, RandomTablesDrawByWeightAndGiveUpOnATableThatCannotGive) {
    EconomyWorld world(5);
    auto* smile = Voredude::ModularMechanicReference{"modular-mechanic", "SmileMechanic"}.Load();
    ASSERT_NE(smile, nullptr);
    const bool smileWas = smile->IsEnabled();
    smile->SetIsEnabled(false);
    struct Case {
        const char* what;
        std::vector<RewardWeight> table;
        int count;
        RewardList already;
        size_t produced;
        int lockedDrawn;
        bool refused;
    };
    auto one = Currency("coins", 1);
    const std::vector<Case> cases = {
        {"three from two entries", {{Currency("coins", 1), 1}, {Currency("gems", 3), 3}}, 3, {}, 3, 0, false},
        {"a reward already in the list counts", {{Currency("coins", 1), 1}}, 2, {one}, 1, 0, false},
        {"a locked entry is drawn again",
         {{Locked(world), 5}, {Currency("coins", 1), 1}},
         4,
         {},
         4,
         0,
         false},
        {"nothing can be given", {{Locked(world), 1}}, 2, {}, 0, 0, true},
        {"an empty table", {}, 1, {}, 0, 0, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        RandomRewardGenerator generator(c.table, c.count);
        RewardList rewards = c.already;
        engine::LogCapture log;
        generator.GenerateRewards(rewards);
        EXPECT_EQ(rewards.size() - c.already.size(), c.produced);
        for (const auto& r : rewards) EXPECT_EQ(dynamic_cast<TimedBonusReward*>(r.get()), nullptr);
        EXPECT_EQ(log.Contains("found no reward it can give"), c.refused);
        // Each draw is a copy of its entry's reward.
        for (size_t i = c.already.size(); i < rewards.size(); ++i) {
            bool isEntry = false;
            for (const auto& e : c.table) isEntry |= e.Reward == rewards[i];
            EXPECT_FALSE(isEntry);
        }
    }
    // About three quarters of the draws of weights 1 and 3 give the second reward.
    RandomRewardGenerator generator({{Currency("coins", 1), 1}, {Currency("gems", 3), 3}}, 4000);
    RewardList rewards;
    generator.GenerateRewards(rewards);
    int gems = 0;
    for (const auto& r : rewards) gems += r->RewardKey() == "gems";
    EXPECT_NEAR(gems / 4000.0, 0.75, 0.03);
    EXPECT_FLOAT_EQ(generator.TotalWeight(), 4);
    EXPECT_EQ(generator.GetRewardPool().size(), 2u);
    EXPECT_EQ(generator.GenerateReward(1)->RewardKey(), "coins");
    EXPECT_EQ(generator.GenerateReward(1.01f)->RewardKey(), "gems");
    EXPECT_THROW(generator.GenerateReward(4.5f), std::runtime_error);
    smile->SetIsEnabled(smileWas);
}

// The thresholds of a currency decide which reward (and icon) stands for an amount.
TEST(Generators, RemoteDescriptionsPickTheRewardOfTheFirstThresholdReachingTheAmount) {
    EconomyWorld world;
    // Told apart by their kinds: the small amount in coins, the pile in gems, the bag a booster.
    std::shared_ptr<Voredude::Idle::Rewards::Reward> small = Currency("coins", 1), pile = Currency("gems", 2);
    std::shared_ptr<Voredude::Idle::Rewards::Reward> bag =
        std::make_shared<BoosterReward>(world.Booster("pet_happy"));
    struct Case {
        int amount;
        std::string shown;
        bool warned;
    };
    for (const auto& c : std::vector<Case>{{300, "gems", false},
                                           {100, "coins", false},
                                           {40, "coins", false},
                                           {1000, "booster_reward", false},
                                           {5000, "booster_reward", true}}) {
        SCOPED_TRACE(c.amount);
        // Stored out of order: they are sorted first.
        std::vector<CurrencyRewardThreshold> thresholds{{1000, bag}, {100, small}, {500, pile}};
        engine::LogCapture log;
        auto reward = RemoteConfigRewardGenerator::GetCurrencyReward(c.amount, thresholds);
        ASSERT_NE(reward, nullptr);
        EXPECT_EQ(reward->Amount(), c.amount);
        EXPECT_EQ(reward->RewardKey(), c.shown);
        EXPECT_EQ(log.Contains("is above every threshold"), c.warned);
        EXPECT_EQ(thresholds.front().Threshold, 100);
    }
    std::vector<CurrencyRewardThreshold> none;
    EXPECT_EQ(RemoteConfigRewardGenerator::GetCurrencyReward(5, none), nullptr);

    auto coins = std::make_shared<RemoteCurrencyRewardType>(
        "coins",
        std::vector<CurrencyRewardThreshold>{{100, Currency("coins", 1)}, {500, Currency("coins", 2)}});
    auto lives = std::make_shared<InfiniteLivesReward>(
        world.timedBonuses->GetTimedBonusFromID("infinite_lives"), std::nullopt, 30);
    RemoteConfigRewardGenerator generator({coins},
                                          {std::make_shared<RemoteRewardType>("infinite_lives", lives)});
    GiftRemoteData data;
    data.CurrencyRewardList = {{"coins", 250}, {"rubies", 3}};
    data.RewardList = {{"infinite_lives", 90}, {"jet_pack", 1}};
    RewardList rewards;
    engine::LogCapture log;
    generator.GenerateRewardsFromRemoteData(rewards, data);
    EXPECT_TRUE(log.Contains("Unexpected GiftRewardRemoteData Id: rubies !"));
    EXPECT_TRUE(log.Contains("Unexpected GiftRewardRemoteData Id: jet_pack !"));
    ASSERT_EQ(rewards.size(), 2u);
    EXPECT_EQ(rewards[0]->Amount(), 250);
    auto* timed = dynamic_cast<InfiniteLivesReward*>(rewards[1].get());
    ASSERT_NE(timed, nullptr);
    EXPECT_FLOAT_EQ(timed->DurationInMinutes(), 90);
    EXPECT_FLOAT_EQ(lives->DurationInMinutes(), 30);  // the designer's reward is untouched
    EXPECT_EQ(generator.GetRewardPool(), RewardList{lives});
}

TEST(Milestones, RangesAndLookupsOverATrack) {
    auto gift = std::make_shared<Gift>("small_gift", nullptr, nullptr, Gift::GiftVisuals{});
    MilestoneTrack track{std::make_shared<GiftMilestone>(gift, 5),
                         std::make_shared<PetAppearanceMilestone>("cat", "lock", 10),
                         std::make_shared<GiftMilestone>(gift, 12)};
    struct Case {
        int level, range;
        std::vector<int> levels;
    };
    for (const auto& c : std::vector<Case>{{10, 10, {5, 10}}, {11, 10, {12}}, {20, 10, {12}}, {3, 5, {5}}}) {
        std::vector<int> levels;
        for (auto* m : MilestoneManager::GetMilestonesInRange(track, c.level, c.range))
            levels.push_back(m->UnlockLevel());
        EXPECT_EQ(levels, c.levels) << c.level << "/" << c.range;
    }
    std::shared_ptr<Gift> found;
    EXPECT_TRUE(MilestoneManager::TryGetGift(&track, 12, found));
    EXPECT_EQ(found, gift);
    EXPECT_FALSE(MilestoneManager::TryGetGift(&track, 10, found));
    EXPECT_TRUE(MilestoneManager::TryGetGift(&track, std::string("small_gift"), found));
    EXPECT_FALSE(MilestoneManager::TryGetGift(&track, std::string("big_gift"), found));
    engine::LogCapture log;
    EXPECT_FALSE(MilestoneManager::TryGetGift(nullptr, 5, found));
    EXPECT_TRUE(log.Contains("Group cannot be null!"));
    EXPECT_EQ(MilestoneManager::GetMilestonesOfType<GiftMilestone>(track).size(), 2u);
}

// The first shop's gift levels come from its remote values ("Shop_001_GiftLevels" and
// "Shop_001_Gift_NNN", here their shipped defaults); the second shop has a designer milestone.
TEST(RewardManagerTest, AShopsGiftMilestonesAreBuiltOnceAndTheLevelJustWonGivesItsGift) {
    EconomyWorld world;
    Announcements heard(world.bus);
    int levelIndex = 2;
    RewardManager manager;
    manager.Setup([&] { return levelIndex; });
    EXPECT_EQ(ServiceLocator::GameServices::GetService<IRewardManager>(), &manager);
    MilestoneTrack first, second;
    first.push_back(std::make_shared<PetAppearanceMilestone>("cat", "lock", 4));
    for (int load = 0; load < 2; ++load) manager.HandlePetShopLoaded(0, "pet_shop_001", first);
    auto gifts = MilestoneManager::GetMilestonesOfType<GiftMilestone>(first);
    ASSERT_EQ(gifts.size(), 3u);  // not six after the second load
    EXPECT_EQ(first.size(), 4u);
    EXPECT_EQ(gifts[0]->UnlockLevel(), 3);
    EXPECT_EQ(gifts[0]->Gift()->Key(), "small_gift");
    EXPECT_TRUE(gifts[0]->Gift()->RemoteData().has_value());   // described remotely
    EXPECT_FALSE(gifts[1]->Gift()->RemoteData().has_value());  // "IsRandom": its own draw
    EXPECT_EQ(gifts[2]->Gift()->Key(), "big_gift");
    EXPECT_NE(gifts[0]->Gift(), gifts[1]->Gift());  // copies of the template

    manager.HandlePetShopLoaded(1, "pet_shop_002", second);
    auto custom = MilestoneManager::GetMilestonesOfType<GiftMilestone>(second);
    ASSERT_EQ(custom.size(), 1u);
    EXPECT_EQ(custom[0]->UnlockLevel(), 5);

    manager.HandlePetShopLoaded(0, "pet_shop_001", first);
    gifts = MilestoneManager::GetMilestonesOfType<GiftMilestone>(first);
    EXPECT_FALSE(manager.GiftWasRewarded(3));
    auto gift = manager.TryRewardPlayer();  // level index 2: the third level was won
    ASSERT_NE(gift, nullptr);
    EXPECT_EQ(gift, gifts[0]->Gift());
    ASSERT_EQ(heard.events.size(), 1u);
    EXPECT_EQ(heard.events[0]->TransactionSource(), "LevelMilestoneReached");
    ASSERT_EQ(heard.events[0]->Rewards().size(), 1u);
    EXPECT_EQ(heard.events[0]->Rewards()[0]->Amount(), 100);  // the remote description's coins
    EXPECT_EQ(world.save.Get<RewardSaveData>()->PendingRewards().size(), 1u);
    levelIndex = 3;
    EXPECT_TRUE(manager.GiftWasRewarded(3));
    EXPECT_EQ(manager.TryRewardPlayer(), nullptr);  // the fourth level has no gift
    manager.AwardCoins(40);
    EXPECT_EQ(world.Coins(), 40);
    manager.Dispose();
    EXPECT_EQ(ServiceLocator::GameServices::GetService<IRewardManager>(), nullptr);
}

// Gifts announced before the game was closed are announced once more when their shop loads and
// stay pending (the save is not touched, so no write can lose them); ids the shop's track does
// not know stay as they are.
TEST(RewardManagerTest, UnopenedGiftsAreAnnouncedAgainWhenTheirShopLoads) {
    EconomyWorld world;
    Announcements heard(world.bus);
    auto* pending = world.save.Get<RewardSaveData>();
    for (const char* id : {"small_gift", "ad_gift", "big_gift"}) pending->AddPendingReward(id);
    const int writes = world.save.Changes<RewardSaveData>();
    RewardManager manager;
    manager.Setup([] { return 0; });
    MilestoneTrack track;
    manager.HandlePetShopLoaded(0, "pet_shop_001", track);
    ASSERT_EQ(heard.events.size(), 2u);
    EXPECT_EQ(heard.events[0]->Gift()->Key(), "small_gift");
    EXPECT_EQ(heard.events[1]->Gift()->Key(), "big_gift");
    EXPECT_EQ(world.save.Changes<RewardSaveData>(), writes);
    ASSERT_EQ(pending->PendingRewards().size(), 3u);
    heard.events[1]->GiveGift();
    EXPECT_EQ(pending->PendingRewards().size(), 2u);
    EXPECT_FALSE(pending->HasPendingReward("big_gift"));
}
