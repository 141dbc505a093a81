// Rewards and gifts: each reward kind's give, a gift's announcement, pending mark and opening,
// and the table RewardSaveDao.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "content/BundleResources.h"
#include "core/ModularMechanic.h"
#include "core/ModularMechanicReference.h"
#include "economy/boosters/Booster.h"
#include "economy/currencies/CurrencyLocation.h"
#include "economy/rewards/Gift.h"
#include "economy/rewards/GiftEarnedEvent.h"
#include "economy/rewards/RewardKinds.h"
#include "economy/rewards/TimedBonusEarnedEvent.h"
#include "economy/timedbonus/TimedBonusData.h"
#include "engine/core/Log.h"
#include "game/economy/EconomyTestSupport.h"
#include "game/persistence/save/SaveTestSupport.h"
#include "persistence/save/SaveConflictResolver.h"
#include "persistence/save/SaveService.h"
#include "services/storage/StorageService.h"

using namespace economy_test;
using namespace Voredude::Idle::Rewards;
using Voredude::SaveService::RewardSaveDao;
using Voredude::SaveService::RewardSaveData;

namespace {

const Voredude::Currencies::CurrencyType* Coins() {
    return Voredude::Currencies::CurrencyProvider::Find("coins");
}

// The constructor takes just the currency; the amount has to be set afterwards.
std::shared_ptr<CurrencyReward> CoinReward(int amount) {
    auto reward = std::make_shared<CurrencyReward>(Coins());
    reward->SetAmount(amount);
    return reward;
}

// Every gift announced, kept as the gift screen keeps it.
class Announcements {
public:
    // The bus is given a raw pointer to this object, so the destructor must remove the same pair
    // of object and method. The bus has to outlive the listener, which is why tests declare it
    // after the world.
    explicit Announcements(KVEventManager& bus) : bus_(bus) {
        bus_.AddEventListener<GiftEarnedEvent>(this, &Announcements::Heard);
    }
    ~Announcements() { bus_.RemoveEventListener<GiftEarnedEvent>(this, &Announcements::Heard); }
    // Share() gives shared ownership, so a test can open the gift long after the dispatch that
    // delivered the event.
    void Heard(GiftEarnedEvent* e) { events.push_back(e->Share()); }
    std::vector<std::shared_ptr<GiftEarnedEvent>> events;

private:
    KVEventManager& bus_;
};

// Counts entries instead of asking whether one exists, because the same key may be pending several
// times.
int Pending(EconomyWorld& world, const std::string& key) {
    int n = 0;
    for (const auto& e : world.save.Get<RewardSaveData>()->PendingRewards()) n += e.Id == key;
    return n;
}

}  // namespace

TEST(Rewards, ACurrencyRewardAddsItsBonusInOneChangeAndKeepsItsFirstCost) {
    struct Case {
        int amount;
        float bonus;
        int added;
    };
    // The bonus is a fraction of the amount: 100 with 0.25 gives 125. For 3 with 0.5 the exact sum
    // is 4.5, and 4 is paid.
    for (const auto& c : std::vector<Case>{{100, 0.25f, 125}, {3, 0.5f, 4}, {40, 0, 40}}) {
        // A new world for each case starts both the balance and the change counter afresh.
        EconomyWorld world;
        auto reward = CoinReward(c.amount);
        reward->Give(Voredude::Currencies::CurrencyLocation::OneAdOneHc, c.bonus);
        EXPECT_EQ(world.Coins(), c.added) << c.amount << " x " << c.bonus;
        // Base and bonus must reach the save together; adding them separately would count two
        // changes.
        EXPECT_EQ(world.save.Changes<Voredude::Currencies::CurrencySaveData>(), 1);
        EXPECT_EQ(reward->SaveData(), world.save.SaveData());
    }
    auto reward = CoinReward(10);
    auto first = reward->GetCurrencyReward();
    // The first call to GetCurrencyReward fixes its answer, so an amount set later does not show
    // there. Set the amount before asking.
    reward->SetAmount(99);
    EXPECT_EQ(reward->GetCurrencyReward(), first);
    EXPECT_EQ(reward->RewardKey(), "coins");
}

TEST(Rewards, BoosterRewardsAddUnitsOrFragmentsOfADrawnBooster) {
    EconomyWorld world;
    auto* petHappy = world.Booster("pet_happy");
    auto* clean = world.Booster("clean_station");
    BoosterReward units(petHappy);
    units.SetAmount(2);
    units.Give("test");
    EXPECT_EQ(petHappy->Amount(), petHappy->DefaultAmount() + 2);
    EXPECT_EQ(units.EarnedBooster(), petHappy);
    // The fragment reward holds candidates, not one booster. Each Give draws one of them, and
    // EarnedBooster names the latest draw.
    BoosterFragmentReward fragments({petHappy, clean});
    fragments.SetAmount(3);
    int drawn[2] = {0, 0};
    for (int i = 0; i < 20; ++i) {
        fragments.Give("test");
        // The comparison serves as the index: 0 counts pet_happy, 1 counts clean_station.
        drawn[fragments.EarnedBooster() == clean]++;
    }
    EXPECT_GT(drawn[0], 0);  // both can be drawn
    EXPECT_GT(drawn[1], 0);
    // Twenty gives of 3 fragments make 60 however the draws fall, so the sum is checked and not
    // the share of each booster.
    EXPECT_EQ(petHappy->Fragments() + clean->Fragments(), 60);
    EXPECT_EQ(fragments.RewardKey(), "booster_fragments");
    // The clone is asked for its key to show that copying keeps the kind of reward.
    EXPECT_EQ(fragments.Clone()->RewardKey(), "booster_fragments");
}

// The bonus of a timed-bonus reward runs from the moment it is given, so a game closed before
// the map shows it keeps it; the map hears of it for the showing.
TEST(Rewards, ATimedBonusRewardStartsItsBonusAtTheGive) {
    EconomyWorld world;
    auto* bonus = world.timedBonuses->GetTimedBonusFromID("infinite_lives");
    InfiniteLivesReward reward(bonus, std::nullopt, 30);
    EXPECT_EQ(reward.SerializedRewardId(), "timed_bonus_infinite_lives");
    EXPECT_TRUE(reward.CanBeGenerated());
    // For a timed bonus, setting the amount sets the minutes: the duration goes from 30 to 45
    // while Amount() stays 0.
    reward.SetAmount(45);
    EXPECT_FLOAT_EQ(reward.DurationInMinutes(), 45);
    EXPECT_EQ(reward.Amount(), 0);  // the designer's amount stays
    struct Listener {
        void Heard(TimedBonusEarnedEvent* e) { heard = e->Reward(); }
        TimedBonusReward* heard = nullptr;
    } listener;
    world.bus.AddEventListener<TimedBonusEarnedEvent>(&listener, &Listener::Heard);
    reward.Give("LevelMilestoneReached");
    // Removed straight after the give, since the bus would otherwise keep a pointer to a local
    // object.
    world.bus.RemoveEventListener<TimedBonusEarnedEvent>(&listener, &Listener::Heard);
    EXPECT_TRUE(bonus->IsActive());
    EXPECT_EQ(world.timedBonuses->GetBonusRemainingTime(bonus), engine::TimeSpan::FromMinutes(45));
    // The running bonus is already in the save data here, before anything has shown it; that is
    // what lets it outlast a closed game.
    ASSERT_EQ(world.save.Get<Voredude::TimedBonus::Save::TimedBonusSaveData>()->BonusDatas().size(), 1u);
    EXPECT_EQ(listener.heard, &reward);

    // Behind a switch that is off it cannot be drawn.
    auto* mechanic = Voredude::ModularMechanicReference{"modular-mechanic", "BoosterMechanic"}.Load();
    ASSERT_NE(mechanic, nullptr);
    // The switch is loaded, not made by this test, so its state is remembered and put back at the
    // end. The checks after this point are EXPECTs, which do not return early, so the restore is
    // reached.
    const bool was = mechanic->IsEnabled();
    TimedBonusReward locked(bonus, Voredude::ModularMechanicReference{"modular-mechanic", "BoosterMechanic"},
                            10);
    mechanic->SetIsEnabled(false);
    EXPECT_FALSE(locked.CanBeGenerated());
    // The same reward object changes its answer, so the switch is read at each call and not once
    // at construction.
    mechanic->SetIsEnabled(true);
    EXPECT_TRUE(locked.CanBeGenerated());
    mechanic->SetIsEnabled(was);
}

// Follows one gift through its required order: draw the rewards, announce them, then open through
// the event. Announcing adds the pending mark, and opening grants the coins and removes it.
TEST(Gifts, AGiftIsPendingFromItsAnnouncementAndOpenedOnce) {
    EconomyWorld world;
    Announcements heard(world.bus);
    auto generator = std::make_shared<PredefinedRewardGenerator>(RewardList{CoinReward(30)});
    auto gift = std::make_shared<Gift>("small_gift", generator, nullptr, Gift::GiftVisuals{});
    engine::LogCapture log;
    // Giving before anything was drawn just logs. The single event counted below shows that
    // nothing was announced here.
    gift->Give("test");
    EXPECT_TRUE(log.Contains("Rewards must be generated before calling this method. Location: 'test'."));
    gift->GenerateGiftRewards();
    gift->GiveGift(Voredude::Currencies::CurrencyLocation::LevelMilestoneReached);
    ASSERT_EQ(heard.events.size(), 1u);
    EXPECT_EQ(Pending(world, "small_gift"), 1);
    EXPECT_EQ(world.Coins(), 0);  // announced, not granted
    std::vector<Gift*> claimed;
    // The connection is declared after the vector its lambda fills, so it is cut before the vector
    // is destroyed.
    engine::ScopedConnection c =
        heard.events[0]->OnGiftClaimed.Connect([&](Gift* g) { claimed.push_back(g); });
    heard.events[0]->GiveGift();
    // The second opening is deliberate: the balance stays at 30, the claim signal has fired once,
    // and just a message is logged.
    heard.events[0]->GiveGift();
    EXPECT_EQ(world.Coins(), 30);
    EXPECT_EQ(Pending(world, "small_gift"), 0);
    EXPECT_EQ(claimed, std::vector<Gift*>{gift.get()});
    EXPECT_FALSE(gift->IsRewardsQueued());
    EXPECT_TRUE(log.Contains("was opened already"));
}

// One gift object announced twice (two unopened gifts of a kind, or a gift queued twice): each
// announcement keeps the rewards drawn for it and grants them once; an announcement of an
// entry that was opened already grants nothing.
TEST(Gifts, EachAnnouncementOfASharedGiftGrantsItsOwnDrawOnce) {
    EconomyWorld world(11);
    Announcements heard(world.bus);
    // The amounts lie far apart, so paying one announcement with the other's draw would show in
    // the balance whenever the draws differ.
    auto table = std::make_shared<RandomRewardGenerator>(
        std::vector<RewardWeight>{{CoinReward(10), 1}, {CoinReward(1000), 1}}, 1);
    auto gift = std::make_shared<Gift>("small_gift", table, nullptr, Gift::GiftVisuals{});
    // QueueRewards draws and announces in one call, without a GenerateGiftRewards before it. The
    // second call draws again on the same gift object, so the first draw has to live in its event.
    gift->QueueRewards("DailyLogin");
    gift->QueueRewards("DailyLogin");
    ASSERT_EQ(heard.events.size(), 2u);
    EXPECT_EQ(Pending(world, "small_gift"), 2);
    const int first = heard.events[0]->Rewards().at(0)->Amount();
    const int second = heard.events[1]->Rewards().at(0)->Amount();
    heard.events[0]->GiveGift();
    EXPECT_EQ(world.Coins(), first);
    // Opening one announcement takes away one of the two equal marks, not both.
    EXPECT_EQ(Pending(world, "small_gift"), 1);
    heard.events[1]->GiveGift();
    EXPECT_EQ(world.Coins(), first + second);
    EXPECT_EQ(Pending(world, "small_gift"), 0);

    gift->GenerateGiftRewards();
    gift->GiveGift("test");  // then announced again for the same entry before it was opened
    // Kept before the next announcement, because back() then refers to the newer event.
    auto again = heard.events.back();
    // Announcing again sends an event but adds no pending mark, so two events now stand for one
    // entry and whichever is opened first uses it up.
    gift->AnnounceAgain("test");
    const int before = world.Coins();
    heard.events.back()->GiveGift();
    const int granted = world.Coins() - before;
    // The repeated announcement has to pay what the earlier one drew, not a new draw.
    EXPECT_EQ(granted, again->Rewards().at(0)->Amount());
    engine::LogCapture log;
    // This event was never opened itself, yet its entry is gone, so the pending list decides and
    // the balance stays as it was.
    again->GiveGift();
    EXPECT_TRUE(log.Contains("The gift 'small_gift' is not pending any more; nothing is given"));
    EXPECT_EQ(world.Coins(), before + granted);
}

TEST(Gifts, AnAssortedGiftAddsItsFixedRewardsAndCanRepeatARememberedDraw) {
    EconomyWorld world;
    auto pool = std::make_shared<PredefinedRewardGenerator>(RewardList{CoinReward(5), CoinReward(7)});
    auto* bonus = world.timedBonuses->GetTimedBonusFromID("infinite_double_profit");
    auto timed = std::make_shared<InfiniteDoubleProfitReward>(bonus, std::nullopt, 15);
    AssortedGift gift("ad_gift", std::make_shared<PredefinedRewardGenerator>(RewardList{timed}), nullptr, {},
                      RewardList{CoinReward(1)});
    // The pool counts both sources: one reward from the generator and one fixed.
    EXPECT_EQ(gift.RewardPool().size(), 2u);
    gift.GenerateGiftRewards();
    ASSERT_EQ(gift.Rewards().size(), 2u);
    // The fixed reward follows the drawn one, so it sits at index 1.
    EXPECT_EQ(gift.Rewards()[1]->Amount(), 1);
    // Remembered draws are named by their serialized reward ids. The override replaces the current
    // rewards and adds the fixed ones again: 1 + 1, not 4.
    gift.OverrideRewards({"timed_bonus_infinite_double_profit"});
    EXPECT_EQ(gift.Rewards().size(), 2u);
    // An id that matches no reward in the pool is left out, yet the gift still counts as queued
    // because its fixed reward remains.
    gift.OverrideRewards({"nothing"});
    ASSERT_EQ(gift.Rewards().size(), 1u);  // only the fixed ones
    EXPECT_TRUE(gift.IsRewardsQueued());
    // A clone takes the key and the assorted kind but not the drawn rewards, so it must draw its
    // own before it is given.
    auto copy = gift.Clone();
    EXPECT_EQ(copy->Key(), "ad_gift");
    EXPECT_FALSE(copy->IsRewardsQueued());
    EXPECT_NE(dynamic_cast<AssortedGift*>(copy.get()), nullptr);
}

TEST(Gifts, TheShippedGiftTypesNameTheirGifts) {
    Voredude::Economy::EconomyAssetTypes::Register();
    auto types = ZizivodiVuruv::AssetBundleSimplified::BundleResources::LoadAllAssets<GiftTypes>("rewards");
    ASSERT_EQ(types.size(), 1u);
    EXPECT_EQ(types[0]->SmallGift()->Key(), "small_gift");
    EXPECT_EQ(types[0]->BigGift()->Key(), "big_gift");
    EXPECT_EQ(types[0]->AdGift()->Key(), "ad_gift");
    EXPECT_FALSE(types[0]->SmallGift()->RewardPool().empty());
}

namespace {

// The module's serializer is in the game's table already, as every save module's.
class RewardSaveTest : public ::testing::Test {
protected:
    // Waits for the setup to finish, so the caller can read the save data at once. The harness and
    // storage belong to the fixture and outlive each service, which lets one test start a second
    // service on the same file.
    std::unique_ptr<Voredude::SaveService::SaveService> Start() {
        auto service = std::make_unique<Voredude::SaveService::SaveService>(
            harness_.Provider(), std::make_unique<Voredude::SaveService::SaveConflictResolver>(), storage_);
        auto setup = service->SetupAsync();
        harness_.Await(setup);
        return service;
    }
    save_test::SaveHarness harness_;
    Voredude::Storage::StorageService storage_;
};

}  // namespace

// Two unopened gifts of one kind are both pending after a restart: the key is not unique.
TEST_F(RewardSaveTest, PendingGiftsOfOneKeyTwiceSurviveARestartInOrder) {
    // With the key as primary key, the two small_gift rows could not both be stored.
    EXPECT_FALSE(ZizivodiVuruv::Database::DescriptorOf<RewardSaveDao>().HasPrimaryKey());
    auto service = Start();
    auto* pending = service->SaveData()->GetData<RewardSaveData>();
    ASSERT_NE(pending, nullptr);
    engine::LogCapture log;
    // An empty id and an id that is not pending are each refused with a message; the three rows
    // counted below show that neither left an entry.
    pending->AddPendingReward("");
    pending->RemovePendingReward("big_gift");
    EXPECT_TRUE(log.Contains("Reward id is invalid."));
    EXPECT_TRUE(log.Contains("Reward not found."));
    for (const char* id : {"small_gift", "big_gift", "small_gift"}) pending->AddPendingReward(id);
    // Lets outstanding writes finish before the file is read directly.
    harness_.Drain();
    EXPECT_EQ(save_test::ReadTable<RewardSaveDao>(harness_.SaveFile()).size(), 3u);
    // The old service goes before the file is reopened. The pointer in pending belongs to its
    // data, so it must be fetched again from the new service before use.
    service.reset();
    harness_.Reopen();
    service = Start();
    pending = service->SaveData()->GetData<RewardSaveData>();
    ASSERT_EQ(pending->PendingRewards().size(), 3u);
    EXPECT_EQ(pending->PendingRewards()[0].Id, "small_gift");
    EXPECT_EQ(pending->PendingRewards()[1].Id, "big_gift");
    EXPECT_EQ(pending->PendingRewards()[2].Id, "small_gift");
    // Removal takes the first match and keeps the order of the rest: small, big, small becomes
    // big, small, in the file as well.
    pending->RemovePendingReward("small_gift");  // the first of the two
    harness_.Drain();
    auto rows = save_test::ReadTable<RewardSaveDao>(harness_.SaveFile());
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].Id, "big_gift");
    EXPECT_EQ(rows[1].Id, "small_gift");
}
