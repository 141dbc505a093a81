// The rewarded-ad milestone track of the shipped "rewards" bundle (three steps of 60, 120 and
// 300 s, then a gift of 3600 s) with a fake clock: progress, cooldowns, the currency bonus per
// pet shop, the gift drawn once and kept across a restart, and the table AdMilestoneDao.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/BundleResources.h"
#include "economy/admilestones/AdMilestonesProgressData.h"
#include "economy/admilestones/AdMilestonesSaveData.h"
#include "economy/rewards/Gift.h"
#include "economy/rewards/GiftEarnedEvent.h"
#include "economy/rewards/RewardSaveData.h"
#include "game/economy/EconomyTestSupport.h"

using namespace economy_test;
using Voredude::Idle::OneAdOneHc::AdMilestonesProgressData;
using Voredude::Idle::OneAdOneHc::OneAdOneHcService;
using Voredude::Idle::Save::AdMilestoneDao;
using Voredude::Idle::Save::AdMilestonesSaveData;
using Voredude::Idle::Save::AdMilestonesSaveDataSerializer;

namespace {

// Loads the track by its asset name. The track is not tied to a save yet, so each test calls Setup
// with one before it reads progress or gives a reward.
std::shared_ptr<AdMilestonesProgressData> Track() {
    return ZizivodiVuruv::AssetBundleSimplified::BundleResources::LoadAsset<AdMilestonesProgressData>(
        "rewards", AdMilestonesProgressData::AssetName);
}

}  // namespace

TEST(AdMilestoneTrack, StepsCoolDownByTheirOwnTimeAndTheGiftStartsTheTrackOver) {
    EconomyWorld world;
    auto track = Track();
    ASSERT_NE(track, nullptr);
    auto* save = world.save.Get<AdMilestonesSaveData>();
    track->Setup(save);
    EXPECT_EQ(track->Progress(), 0);
    EXPECT_FALSE(track->IsOnCooldown());
    EXPECT_FALSE(track->IsGiftOpened());
    EXPECT_FLOAT_EQ(track->ProgressRatio(), 0);
    // Setup has already drawn the gift booster and stored its id in the save, long before the gift
    // step is reached.
    ASSERT_TRUE(save->GiftBoosterId().has_value());

    std::string shop = "pet_shop_001";
    OneAdOneHcService service(save, track.get(), [&] { return shop; });
    const std::vector<int64_t> waits = {60, 120, 300, 3600};
    for (int step = 0; step < 4; ++step) {
        SCOPED_TRACE(step);
        ASSERT_FALSE(track->IsOnCooldown());
        service.GiveReward(track->CurrentMilestone());
        // Progress counts 1, 2, 3 and then wraps to 0 when the fourth reward, the gift, is given.
        EXPECT_EQ(track->Progress(), (step + 1) % 4);
        EXPECT_TRUE(track->IsOnCooldown());
        EXPECT_EQ(track->GetRemainingTime(), waits[step]);
        // Stops one second short, for example at 59 of 60, to show the cooldown still holds. The
        // last second passes at the end of the loop body, and the next round asserts that the
        // track is free again.
        world.clock.Advance(engine::TimeSpan::FromSeconds(static_cast<double>(waits[step]) - 1));
        EXPECT_TRUE(track->IsOnCooldown());
        // Progress is already back to 0 here, yet while the gift's own 3600 s wait runs the track
        // still reports itself as full, with the gift opened and the last step retrieved.
        if (step == 3) {
            EXPECT_TRUE(track->IsGiftOpened());
            EXPECT_FLOAT_EQ(track->ProgressRatio(), 1);
            EXPECT_TRUE(track->IsRewardRetrieved(2));
        }
        world.clock.Advance(engine::TimeSpan::FromSeconds(1));
    }
    EXPECT_FALSE(save->GiftBoosterId().has_value());  // given; drawn again at the next set-up
    EXPECT_TRUE(world.save.Get<Voredude::SaveService::RewardSaveData>()->HasPendingReward(
        track->GiftMilestoneData().Gift()->Key()));
    track->Setup(save);
    EXPECT_TRUE(save->GiftBoosterId().has_value());
}

TEST(AdMilestoneTrack, ACurrencyStepAddsThePetShopsBonus) {
    // The bonus is applied to 50 coins: 50 * 1.25 = 62.5, credited as 62. The first shop has no
    // bonus and gives the plain 50.
    for (const auto& [shop, coins] :
         std::vector<std::pair<std::string, int>>{{"pet_shop_002", 62}, {"pet_shop_001", 50}}) {
        EconomyWorld world;
        auto track = Track();
        auto* save = world.save.Get<AdMilestonesSaveData>();
        track->Setup(save);
        // The service asks this callback for the shop; the lambda holds its own copy of the id.
        OneAdOneHcService service(save, track.get(), [shop = shop] { return shop; });
        service.GiveReward(track->CurrentMilestone());  // 50 coins, +25 % in the second shop
        EXPECT_EQ(world.Coins(), coins) << shop;
    }
}

TEST(AdMilestoneTrack, TheDrawnGiftSurvivesARestartAndTheRowRoundTrips) {
    EconomyWorld world;
    auto track = Track();
    auto* save = world.save.Get<AdMilestonesSaveData>();
    track->Setup(save);
    const std::string drawn = *save->GiftBoosterId();
    AdMilestonesSaveDataSerializer serializer;
    std::vector<AdMilestoneDao> rows;
    serializer.Serialize(*save, rows);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].GiftBoosterId, drawn);
    // A row with a foreign id and different values is added to show that Deserialize picks the
    // track's own row and is not misled by others.
    rows.push_back({"other", 2, 5});
    auto restored = serializer.Deserialize(rows);
    EXPECT_EQ(*restored->GiftBoosterId(), drawn);
    auto again = Track();
    // The restored save already names a booster, so Setup must keep it and not draw anew.
    again->Setup(restored.get());
    EXPECT_EQ(again->GiftMilestoneData().GetRewardBoosterId(), drawn);
    // An empty table is valid input and gives a track at its start.
    EXPECT_EQ(serializer.Deserialize({})->Progress(), 0);
}
