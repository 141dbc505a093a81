// The ad mediation wrapper over the engine's ad stand-in: loads tried again with a growing
// wait, the interstitial gate, and every show request answered exactly once whatever the
// stand-in is told to do wrong.
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "engine/sdk/AdStandInPanel.h"
#include "engine/ui/Button.h"
#include "game/economy/ads/AdsTestSupport.h"

using ads_test::AdsWorld;
using engine::sdk::AdFailure;
using engine::sdk::AdKind;

TEST(Ads, AFailedLoadIsTriedAgainAfterTwoToSixtyFourSecondsAndALoadedOneStartsTheRowAgain) {
    AdsWorld world;
    world.Sdk().SetFailure(AdKind::Rewarded, AdFailure::FailToLoad);
    world.scheduler.delays.clear();
    world.ads->LoadRewardedAd();
    for (int i = 0; i < 8; ++i) {
        world.engine.RunFrames(1);  // the load fails
        ASSERT_EQ(world.scheduler.delays.size(), static_cast<size_t>(i + 1));
        world.scheduler.Advance(world.scheduler.delays.back());  // and is tried again
    }
    EXPECT_EQ(world.scheduler.delays, (std::vector<double>{2, 4, 8, 16, 32, 64, 64, 64}));
    EXPECT_EQ(world.ads->Rewarded()->RetryAttempt(), 8);

    world.Sdk().SetFailure(AdKind::Rewarded, AdFailure::None);
    world.engine.RunFrames(1);  // the pending try loads
    EXPECT_EQ(world.ads->Rewarded()->RetryAttempt(), 0);
    EXPECT_TRUE(world.ads->HasRewardedAvailable());
    world.Sdk().SetFailure(AdKind::Rewarded, AdFailure::FailToLoad);
    world.scheduler.delays.clear();
    world.ads->LoadRewardedAd();
    world.engine.RunFrames(1);
    EXPECT_EQ(world.scheduler.delays, std::vector<double>{2});
}

TEST(Ads, InterstitialsWaitSixtySecondsAfterAnInterstitialAndThreeMinutesAfterAWatchedRewardedAd) {
    AdsWorld world;
    int answered = 0;
    auto show = [&](bool bypass) {
        bool shown = world.ads->ShowInterstitial(
            "level_end", [&] { ++answered; }, bypass);
        if (shown) world.Sdk().CloseAd();
        return shown;
    };
    EXPECT_TRUE(show(false));
    world.scheduler.Advance(59);
    EXPECT_FALSE(show(false));  // refused, reported as a lost impression, answered once
    EXPECT_EQ(world.analytics.Count("kv_ads_lost_impression"), 1u);
    EXPECT_TRUE(show(true));
    world.scheduler.Advance(1.5);
    EXPECT_FALSE(show(false));  // the bypassed one held the gate again
    world.scheduler.Advance(60);
    EXPECT_TRUE(show(false));
    EXPECT_EQ(answered, 5);

    // A rewarded ad watched to its reward holds interstitials back for 180 s.
    world.scheduler.Advance(61);
    std::optional<bool> watched;
    world.ads->ShowRewarded("booster", [&](bool completed) { watched = completed; });
    world.Sdk().CloseAd();
    ASSERT_EQ(watched, true);
    world.scheduler.Advance(179);
    EXPECT_FALSE(show(false));
    world.scheduler.Advance(1.5);
    EXPECT_TRUE(show(false));
}

TEST(Ads, EveryShowRequestIsAnsweredExactlyOnceAlsoWhenTheStandInFailsOnDemand) {
    struct Case {
        const char* name;
        AdFailure failure;
        double adSeconds;  // the countdown; closed at its end unless `closeEarly`
        bool closeEarly;
        std::optional<bool> rewarded;  // the rewarded answer
    };
    const std::vector<Case> cases = {
        {"watched", AdFailure::None, 0, false, true},
        {"skipped", AdFailure::None, 5, true, false},
        {"no ad loaded", AdFailure::FailToLoad, 0, false, false},
        {"display fails", AdFailure::FailToShow, 0, false, false},
        {"never ends", AdFailure::NeverEnd, 0, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        AdsWorld world;
        world.Sdk().SetAdSeconds(c.adSeconds);
        world.Sdk().SetFailure(AdKind::Rewarded, c.failure);
        world.Sdk().SetFailure(AdKind::Interstitial, c.failure);
        std::vector<bool> rewarded;
        int interstitial = 0;
        world.ads->ShowRewarded("booster", [&](bool completed) { rewarded.push_back(completed); });
        world.engine.RunFrames(2);
        if (world.Sdk().Showing()) {
            EXPECT_NE(engine::sdk::AdStandInPanel::Current(), nullptr);
            if (!c.closeEarly) world.engine.RunFrames(1);
            world.Sdk().CloseAd();
        }
        world.ads->ShowInterstitial(
            "level_end", [&] { ++interstitial; }, true);
        world.engine.RunFrames(2);
        world.Sdk().CloseAd();
        world.engine.RunFrames(2);
        // An ad that never reports its end is answered at the time limit.
        world.scheduler.Advance(ZizivodiVuruv::Ads::Ads::AnswerTimeoutSeconds + 1);
        world.engine.RunFrames(2);
        ASSERT_EQ(rewarded.size(), 1u);
        EXPECT_EQ(rewarded[0], *c.rewarded);
        EXPECT_EQ(interstitial, 1);
        EXPECT_FALSE(world.ads->Rewarded()->HasPending());
    }
}

TEST(Ads, TheStandInPanelCountsDownAndItsCloseButtonEndsTheAd) {
    AdsWorld world;
    world.Sdk().SetAdSeconds(1);
    auto* panel = engine::sdk::AdStandInPanel::Current();
    ASSERT_NE(panel, nullptr);
    EXPECT_FALSE(panel->IsShown());
    std::optional<bool> answer;
    world.ads->ShowRewarded("booster", [&](bool completed) { answer = completed; });
    EXPECT_TRUE(panel->IsShown());
    world.engine.RunFrames(2);
    EXPECT_EQ(panel->CountdownText(), "Ends in 1 s");
    world.engine.RunFrames(60);
    EXPECT_EQ(panel->CountdownText(), "Watched: the reward is yours");
    panel->CloseButton()->OnClick().Invoke();
    EXPECT_FALSE(panel->IsShown());
    EXPECT_EQ(answer, true);
}
