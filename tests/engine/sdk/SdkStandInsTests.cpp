/*
 * Checks the local versions of the ad, notification, store, sign-in, attribution and backend
 * services, which are process-wide singletons. The fixture points the data folder at a temporary
 * directory and resets the singletons before and after a test, so that settings and records do not
 * leak into the next one. The asynchronous tests follow one path: configure an answer or delay,
 * start an operation, run engine frames, then read the task, callback or record. Frames last 1/60
 * s, so a delay in milliseconds is tested as a frame count.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Folders.h"
#include "engine/core/Log.h"
#include "engine/core/Task.h"
#include "engine/sdk/AdMediation.h"
#include "engine/sdk/Attribution.h"
#include "engine/sdk/MobileBackend.h"
#include "engine/sdk/Notifications.h"
#include "engine/sdk/StoreReview.h"
#include "engine/sdk/StoreSignIn.h"

using namespace engine;
using namespace engine::sdk;

namespace {

void ResetAll() {
    MobileBackend::Instance().Reset();
    AdMediation::Instance().Reset();
    Notifications::Instance().Reset();
    StoreReview::Instance().Reset();
    Attribution::Instance().Reset();
    StoreSignIn::Instance().Reset();
}

class SdkStandIns : public ::testing::Test {
protected:
    // The stand-ins record what they are sent in the data folder: keep that in a folder of
    // the test's own.
    void SetUp() override {
        // mkdtemp overwrites the six X's in place, so the pattern has to be a writable string.
        std::string pattern = (std::filesystem::temp_directory_path() / "petshop-sdk-XXXXXX").string();
        dir_ = mkdtemp(pattern.data());
        // Set before the resets, so that anything they write lands in the test's own folder.
        Folders::SetPersistentDataPath(dir_);
        ResetAll();
    }
    void TearDown() override {
        ResetAll();
        Folders::SetPersistentDataPath({});
        std::error_code ignored;
        std::filesystem::remove_all(dir_, ignored);
    }
    Engine engine;  // 1/60 s per frame
    std::filesystem::path dir_;
};

// A value-returning function cannot use ASSERT, which returns void, so an unfinished task is
// reported and execution goes on to Result(). Taking the task by reference leaves it with the
// caller.
template <typename T>
T Now(Task<T>& task) {
    EXPECT_TRUE(task.IsCompleted());
    return task.Result();
}

}  // namespace

TEST_F(SdkStandIns, BackendLogLevelIsKeptUntilReset) {
    auto& backend = MobileBackend::Instance();
    backend.SetLogLevel(BackendLogLevel::Assert);
    EXPECT_EQ(backend.LogLevel(), BackendLogLevel::Assert);
    backend.Reset();
    EXPECT_EQ(backend.LogLevel(), BackendLogLevel::Info);
}

TEST_F(SdkStandIns, AdMediationReportsInitialisedAfterTheConfiguredDelayOrNever) {
    struct Case {
        std::optional<int> delayMs;
        int framesBefore;  // still not initialised after this many frames
        int framesAfter;   // initialised after this many in all (-1: never)
    };
    // 200 ms is 12 frames at 1/60 s, so 11 must be too early and 13 enough, with one frame of
    // slack on either side for rounding. Delay 0 must finish inside Initialize, with no frame run.
    // No value means never, tried for 10000 frames (about 167 s).
    const std::vector<Case> cases = {{0, 0, 0}, {200, 11, 13}, {std::nullopt, 10000, -1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.delayMs.value_or(-1));
        auto& ads = AdMediation::Instance();
        ads.Reset();
        ads.SetInitializationDelayMs(c.delayMs);
        int raised = 0;
        // Connected before Initialize, because a zero delay raises the signal during that call.
        // The scoped connection ends with each round, before the counter it refers to goes away.
        ScopedConnection counter = ads.Initialized.Connect([&] { ++raised; });
        ads.Initialize("sdk-key", {"inter-1", "reward-1"});
        EXPECT_TRUE(ads.IsInitializationStarted());
        if (c.framesAfter != 0) {
            engine.RunFrames(c.framesBefore);
            EXPECT_FALSE(ads.IsInitialized());
            EXPECT_FALSE(ads.IsInterstitialReady("inter-1"));
        }
        if (c.framesAfter >= 0) {
            engine.RunFrames(c.framesAfter - c.framesBefore);
            EXPECT_TRUE(ads.IsInitialized());
            EXPECT_EQ(raised, 1);
        }
    }
}

TEST_F(SdkStandIns, AdMediationKeepsTheFirstStartAndForgetsAPendingOneOnReset) {
    auto& ads = AdMediation::Instance();
    ads.SetInitializationDelayMs(100);
    ads.Initialize("first", {"a", "b"});
    // Ignored: the key and ad units of the first call stay.
    ads.Initialize("second", {"c"});
    EXPECT_EQ(ads.SdkKey(), "first");
    EXPECT_EQ(ads.AdUnitIds(), (std::vector<std::string>{"a", "b"}));
    ads.Reset();
    // 60 frames are 1 s, ten times the delay, so the start dropped by Reset would have shown by
    // now.
    engine.RunFrames(60);
    EXPECT_FALSE(ads.IsInitialized());
    EXPECT_FALSE(ads.IsInitializationStarted());
}

TEST_F(SdkStandIns, AdMediationConsentFlagsAvailabilityAndRecordedShows) {
    auto& ads = AdMediation::Instance();
    // Unset is a third state, distinct from a player's refusal.
    EXPECT_FALSE(ads.HasUserConsent().has_value());
    EXPECT_FALSE(ads.DoNotSell().has_value());
    ads.SetHasUserConsent(false);
    ads.SetDoNotSell(true);
    EXPECT_EQ(ads.HasUserConsent(), false);
    EXPECT_EQ(ads.DoNotSell(), true);

    auto early = ads.ShowRewardedAd("reward-1", "before-start");
    ads.Initialize("key", {"inter-1", "reward-1"});
    EXPECT_TRUE(ads.IsInterstitialReady("inter-1"));
    EXPECT_TRUE(ads.IsRewardedAdReady("reward-1"));
    auto watched = ads.ShowInterstitial("inter-1", "level_end");
    // Applies to later shows: the interstitial already asked for still ends as Completed.
    ads.SetShowResult(AdShowResult::Skipped);
    auto skipped = ads.ShowRewardedAd("reward-1", "booster");
    ads.SetRewardedAvailable(false);
    EXPECT_FALSE(ads.IsRewardedAdReady("reward-1"));
    EXPECT_TRUE(ads.IsInterstitialReady("inter-1"));
    auto unavailable = ads.ShowRewardedAd("reward-1", "booster");

    EXPECT_FALSE(watched.IsCompleted());  // an ad takes at least a frame
    engine.RunFrame();
    EXPECT_EQ(Now(early), AdShowResult::Failed);
    EXPECT_EQ(Now(watched), AdShowResult::Completed);
    EXPECT_EQ(Now(skipped), AdShowResult::Skipped);
    EXPECT_EQ(Now(unavailable), AdShowResult::Failed);
    // All four attempts are recorded in call order, failed ones included, so index 1 is the
    // interstitial and index 3 the unavailable rewarded ad.
    ASSERT_EQ(ads.Shows().size(), 4u);
    EXPECT_EQ(ads.Shows()[1].kind, AdKind::Interstitial);
    EXPECT_EQ(ads.Shows()[1].adUnitId, "inter-1");
    EXPECT_EQ(ads.Shows()[1].placement, "level_end");
    EXPECT_EQ(ads.Shows()[3].kind, AdKind::Rewarded);
}

TEST_F(SdkStandIns, NotificationAuthorisationIsAnsweredAfterTheConfiguredDelay) {
    struct Case {
        std::optional<int> delayMs;
        bool grants;
        int frames;  // to the answer; -1: never
        AuthorizationStatus answer;
    };
    // At 1/60 s per frame, 500 ms is 30 frames and 100 ms is 6. The count given is one more, and
    // the request is also checked two frames earlier: at 29 it must be pending, at 31 answered.
    const std::vector<Case> cases = {
        {0, true, 0, AuthorizationStatus::Authorized},
        {500, true, 31, AuthorizationStatus::Authorized},
        {100, false, 7, AuthorizationStatus::Denied},
        {std::nullopt, true, -1, AuthorizationStatus::NotDetermined},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.delayMs.value_or(-1));
        auto& notifications = Notifications::Instance();
        notifications.Reset();
        notifications.SetAuthorizationDelayMs(c.delayMs);
        notifications.SetAuthorizationAnswer(c.grants);
        auto request = notifications.RequestAuthorization();
        if (c.frames < 0) {
            engine.RunFrames(5000);
            EXPECT_FALSE(request.IsCompleted());
            notifications.Reset();  // ends the pending request
            EXPECT_TRUE(request.IsCanceled());
        } else {
            if (c.frames > 0) {
                engine.RunFrames(c.frames - 2);
                EXPECT_FALSE(request.IsCompleted());
                engine.RunFrames(2);
            }
            EXPECT_EQ(Now(request), c.answer);
        }
        EXPECT_EQ(notifications.Authorization(), c.answer);
    }
}

TEST_F(SdkStandIns, NotificationChannelsAndScheduledNotificationsAreRecorded) {
    auto& n = Notifications::Instance();
    n.CreateChannel({"Main", "Main", "first"});
    n.CreateChannel({"Main", "Main", "Default notification channel for in game actions"});
    ASSERT_EQ(n.Channels().size(), 1u);
    EXPECT_EQ(n.Channels()[0].description, "Default notification channel for in game actions");

    const DateTime at(2024, 5, 1, 12, 0, 0, 0, DateTimeKind::Utc);
    n.Schedule({1, "Main", "Upgrade", "done", at});
    n.Schedule({2, "Main", "Coins", "full", at});
    // Rescheduling id 1 drops the old entry and puts the new one at the end, so the order becomes
    // 2, 1.
    n.Schedule({1, "Main", "Upgrade", "again", at});
    ASSERT_EQ(n.Scheduled().size(), 2u);
    EXPECT_EQ(n.Scheduled()[1].text, "again");
    n.Cancel(2);
    ASSERT_EQ(n.Scheduled().size(), 1u);
    n.CancelAll();
    EXPECT_TRUE(n.Scheduled().empty());
    // CancelAll adds the ids still pending, here 1, after the one cancelled singly. Replacing id 1
    // earlier did not count as a cancellation.
    EXPECT_EQ(n.CancelledIds(), (std::vector<int>{2, 1}));
}

TEST_F(SdkStandIns, StoreReviewAnswersEachOperationOnTheNextFrame) {
    auto& review = StoreReview::Instance();
    // Only the launch step is set to fail; the request started beside it must still succeed.
    review.SetLaunchError(ReviewErrorCode::InternalError);
    auto request = review.RequestReviewFlow();
    auto launch = review.LaunchReviewFlow();
    EXPECT_FALSE(request->isDone);
    engine.RunFrame();
    EXPECT_TRUE(request->isDone);
    EXPECT_EQ(request->error, ReviewErrorCode::NoError);
    EXPECT_EQ(launch->error, ReviewErrorCode::InternalError);
    review.SetRequestOutcome(StoreReview::Outcome::Never);
    auto never = review.RequestReviewFlow();
    engine.RunFrames(30);
    EXPECT_FALSE(never->isDone);
    EXPECT_EQ(review.RequestCount(), 2);
    EXPECT_EQ(review.LaunchCount(), 1);
}

TEST_F(SdkStandIns, AttributionKeepsItsCredentialsOutOfTheLogAndRecordsEvents) {
    LogCapture capture;
    auto& attribution = Attribution::Instance();
    // Events are recorded even before Initialize, so this one is at index 0.
    attribution.Event("early");
    attribution.Initialize("placeholder-key-0001", "0123456789abcdef0123456789abcdef");
    attribution.SetCustomUserId("user-7");
    attribution.Event("level_up", {{"level", "3"}});
    EXPECT_TRUE(attribution.UsesCredentials("placeholder-key-0001", "0123456789abcdef0123456789abcdef"));
    EXPECT_FALSE(attribution.UsesCredentials("placeholder-key-0001", "other"));
    ASSERT_EQ(attribution.Events().size(), 2u);
    EXPECT_EQ(attribution.Events()[1].attributes.at("level"), "3");
    EXPECT_EQ(attribution.CustomUserId(), "user-7");
    EXPECT_FALSE(capture.Contains("placeholder-key-0001"));
    // Looks for just the first half of the token, which also catches a shortened form in the log.
    EXPECT_FALSE(capture.Contains("0123456789abcdef"));
}

TEST_F(SdkStandIns, StoreSignInAnswersOnTheNextFrameAndHandsOutCodesOnlyWhenSignedIn) {
    auto& signIn = StoreSignIn::Instance();
    std::vector<std::string> codes;
    std::vector<SignInStatus> statuses;
    auto code = [&](const std::string& c) { codes.push_back(c); };
    auto status = [&](SignInStatus s) { statuses.push_back(s); };
    // Not signed in yet, so the callback comes with an empty code instead of being left out.
    signIn.RequestServerSideAccess(true, code);
    signIn.Authenticate(status);  // not signed in on the device: fails silently
    EXPECT_TRUE(codes.empty());
    engine.RunFrame();
    EXPECT_EQ(codes, std::vector<std::string>{""});
    EXPECT_EQ(statuses, std::vector<SignInStatus>{SignInStatus::InternalError});

    signIn.ManuallyAuthenticate(status);
    // Sent in the same frame as the sign-in and still given codes, as the sign-in takes effect
    // first. Their suffixes are 2 and 3, matching their place among the access requests.
    signIn.RequestServerSideAccess(true, code);
    signIn.RequestServerSideAccess(true, code);
    engine.RunFrame();
    EXPECT_EQ(statuses.back(), SignInStatus::Success);
    EXPECT_TRUE(signIn.IsAuthenticated());
    EXPECT_EQ(codes, (std::vector<std::string>{"", "local-player:2", "local-player:3"}));

    // Cancelled by the player; a platform that never calls back.
    signIn.Reset();
    signIn.SetSignInStatus(SignInStatus::Canceled);
    signIn.ManuallyAuthenticate(status);
    engine.RunFrame();
    EXPECT_EQ(statuses.back(), SignInStatus::Canceled);
    EXPECT_FALSE(signIn.IsAuthenticated());
    signIn.SetCallbacksNever(true);
    // Earlier callbacks are already in the list, so silence is shown by an unchanged size.
    const auto before = statuses.size();
    signIn.ManuallyAuthenticate(status);
    engine.RunFrames(10);
    EXPECT_EQ(statuses.size(), before);
}
