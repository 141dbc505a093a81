// The attribution sink through the facade, over the attribution SDK's stand-in.
#include <gtest/gtest.h>

#include <fstream>

#include "AnalyticsTestSupport.h"
#include "core/buildconfig/BuildConfig.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "services/analytics/AnalyticsService.h"
#include "services/analytics/FirebaseAnalytics.h"
#include "services/analytics/SingularAnalytics.h"

namespace {

using analytics_test::AnalyticsHarness;
using engine::backend::BackendAuth;
using engine::backend::SignInOutcome;
using engine::sdk::Attribution;
using ZizivodiVuruv::AnalyticsParameter;
using ZizivodiVuruv::AnalyticsService;
using ZizivodiVuruv::BuildSetuper::Runtime::BuildConfig;
using ZizivodiVuruv::Firebase::Analytics::Wrappers::FirebaseAnalytics;
using ZizivodiVuruv::SingularAnalytics::SingularAnalytics;

// Wires the backend sink and the attribution sink to one facade. The attribution sink takes its
// user id from the backend sink, so backend_ is declared first and destroyed after it.
class AttributionSink : public ::testing::Test {
protected:
    AttributionSink() {
        facade_.AddAnalyticsSystem(backend_);
        facade_.AddAnalyticsSystem(singular_);
    }
    bool SdkStarted() { return Attribution::Instance().IsInitialized(); }

    AnalyticsHarness harness_;
    FirebaseAnalytics backend_{harness_.Logger()};
    SingularAnalytics singular_{harness_.Logger(), backend_};
    AnalyticsService facade_{harness_.Logger()};
};

TEST_F(AttributionSink, StartsTheSdkWithTheBuildCredentialsOnceTheUserIdIsKnown) {
    // The host object is there before Initialize: the sink's constructor makes it, in the
    // persistent scene, where a change of scene does not take it away.
    auto* host = singular_.HostObject();
    ASSERT_NE(host, nullptr);
    EXPECT_EQ(host->Name(), "Singular SDK");
    EXPECT_EQ(host->GetScene(), &harness_.Engine().Scenes().PersistentScene());

    facade_.Initialize();  // the sign-in answers on the backend's worker thread
    BackendAuth::WaitForCompletions();
    // 120 frames are two seconds, far below the thirty-second limit, so a start within them comes
    // from the user id and not from the wait running out.
    ASSERT_TRUE(harness_.RunUntil([&] { return SdkStarted(); }, 120));
    const auto& config = BuildConfig::Get();
    EXPECT_TRUE(Attribution::Instance().UsesCredentials(config.SingularSdkKey(), config.SingularSdkSecret()));
    EXPECT_EQ(Attribution::Instance().CustomUserId(), backend_.GetUserId());
    EXPECT_EQ(singular_.UserId(), backend_.GetUserId());
    auto* sdk = host->GetComponent<engine::sdk::AttributionSdkComponent>();
    ASSERT_NE(sdk, nullptr);
    EXPECT_EQ(engine::sdk::AttributionSdkComponent::Instance(), sdk);
    // The component must not start the SDK by itself; the sink does that once it has the id to
    // pass along.
    EXPECT_FALSE(sdk->InitializeOnAwake);
    EXPECT_FALSE(sdk->EnableLogging);
    // The credentials are settings, never written to the log nor to the SDK's record.
    EXPECT_FALSE(harness_.Log().Contains(config.SingularSdkSecret()));
    std::ifstream record(harness_.Dir() / Attribution::RecordFileName);
    std::string text((std::istreambuf_iterator<char>(record)), {});
    // Finding the start line proves that the record was written and read. Without it the two
    // searches for the credentials would pass on an empty text.
    EXPECT_NE(text.find(" start"), std::string::npos);
    EXPECT_EQ(text.find(config.SingularSdkKey()), std::string::npos);
    EXPECT_EQ(text.find(config.SingularSdkSecret()), std::string::npos);
}

// Starting without a user is the fallback: the SDK runs with an empty id, which is filled in when
// a sign-in succeeds later.
TEST_F(AttributionSink, WithoutAUserItWaitsThirtySecondsOfGameTimeAndAdoptsTheIdLater) {
    BackendAuth::SetCompletionOnWorkerThread(false);
    BackendAuth::SetSignInOutcome(SignInOutcome::Never);
    facade_.Initialize();
    // 29 * 60 frames are 29 seconds at 60 frames a second. The run below adds at most two more, so
    // the start must fall between second 29 and second 31.
    harness_.Engine().RunFrames(29 * 60);
    EXPECT_FALSE(SdkStarted());
    ASSERT_TRUE(harness_.RunUntil([&] { return SdkStarted(); }, 2 * 60));
    EXPECT_EQ(Attribution::Instance().CustomUserId(), "");

    // The backend sink adopts a user later: the attribution SDK hears of it.
    BackendAuth::SetSignInOutcome(SignInOutcome::Succeed);
    backend_.Initialize();
    ASSERT_FALSE(backend_.GetUserId().empty());
    // No frame runs between the sign-in and this check, so the id has to be passed on within the
    // call, not picked up by a later look.
    EXPECT_EQ(Attribution::Instance().CustomUserId(), backend_.GetUserId());
}

// Initialize is not called, so this sink hands events over without waiting for the SDK to start,
// unlike the backend sink, which queues them until a user is known.
TEST_F(AttributionSink, EventsScreensAndAdRevenueReachTheSdk) {
    // The name "level" is given twice on purpose. Attributes form a map of texts in which the
    // later value replaces the earlier, so 3 gives way to "later", and true is written as "1".
    facade_.SendEvent("upgrade_finished",
                      {AnalyticsParameter("level", 3), AnalyticsParameter("rushed_Ad", true),
                       AnalyticsParameter("level", "later")});
    facade_.SetScreen("Shop");
    facade_.LogAdImpression(0.015, "USD", "NetworkA", "unit-1", "placement-1");
    auto events = Attribution::Instance().Events();
    // Two events from three calls: the screen becomes an event named set_screen, while the ad
    // impression goes to the separate list of revenues.
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].name, "upgrade_finished");
    EXPECT_EQ(events[0].attributes,
              (std::map<std::string, std::string>{{"level", "later"}, {"rushed_Ad", "1"}}));
    EXPECT_EQ(events[1].name, "set_screen");
    EXPECT_EQ(events[1].attributes, (std::map<std::string, std::string>{{"screen_name", "Shop"}}));
    auto revenues = Attribution::Instance().AdRevenues();
    ASSERT_EQ(revenues.size(), 1u);
    EXPECT_EQ(revenues[0].adNetwork, "NetworkA");
    // Compared exactly, as the amount has to pass through without rounding or a change of unit.
    EXPECT_EQ(revenues[0].value, 0.015);
    EXPECT_EQ(revenues[0].placementId, "placement-1");
    EXPECT_EQ(revenues[0].unitId, "unit-1");
    EXPECT_TRUE(harness_.Log().Contains("[Analytics][Singular] Sending event upgrade_finished"));
    EXPECT_TRUE(harness_.Log().Contains("[Analytics][Singular] Logging ad of network NetworkA"));
}

// An exception from the SDK must not reach the game code that sent the event. All three kinds of
// call are tried, and each must leave one log line, so the count is 3.
TEST_F(AttributionSink, AFailingSdkIsLoggedAndPlayGoesOn) {
    Attribution::Instance().SetFailure("attribution service unavailable");
    EXPECT_NO_THROW(facade_.SendEvent("kv_install", {}));
    EXPECT_NO_THROW(facade_.SetScreen("Shop"));
    EXPECT_NO_THROW(facade_.LogAdImpression(0.01, "USD", "NetworkA", "u", "p"));
    EXPECT_EQ(harness_.Log().Count("[Analytics]attribution service unavailable"), 3u);
}

}  // namespace
