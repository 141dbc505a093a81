// The analytics services as the services initialiser makes and wires them.
#include <gtest/gtest.h>

#include "core/GameServices.h"
#include "engine/backend/BackendAnalytics.h"
#include "engine/backend/BackendAuth.h"
#include "game/startup/StartupTestSupport.h"
#include "services/analytics/FirebaseAnalytics.h"
#include "services/analytics/IAnalytics.h"
#include "services/analytics/hub/IAnalyticsService.h"
#include "services/consent/IPrivacyPolicyGDPR.h"
#include "startup/ServicesInitializator.h"

namespace {

using engine::backend::BackendAnalytics;
using engine::backend::BackendParameter;
using ServiceLocator::GameServices;
using Voredude::Master::Base::ServicesInitializator;

// The whole start-up runs inside the harness, and the log lines it leaves are the evidence: their
// order shows which service was made when. After that the service locator is asked for the wired
// services, and one consent answer is followed until it shows up as a backend event.
TEST(AnalyticsStartup, TheFacadeComesBeforeConsentAndTheHubOpensTheGamePart) {
    startup_test::StartupHarness harness;
    auto task = ServicesInitializator::ServicesStart();
    // The start-up task moves on with frames. The result of this run is not looked at here; if
    // 3000 frames are not enough, the IsDone check below stops the test.
    harness.Engine().RunUntil([&] { return task.IsCompleted(); }, 3000);
    ASSERT_TRUE(ServicesInitializator::IsDone());
    std::vector<std::string> steps;
    for (const auto& e : harness.Log().Entries()) {
        // rfind with position 0 matches just at the start of the text, so lines that merely
        // mention the initialiser are left out. The kept steps stay in log order, which lets
        // neighbouring indices stand for consecutive steps.
        if (e.message.rfind("[ServicesInitializator] ", 0) == 0) steps.push_back(e.message);
    }
    // A line that was never logged gives steps.size(), an index past the last step, not an error.
    auto at = [&](const std::string& line) {
        return std::find(steps.begin(), steps.end(), line) - steps.begin();
    };
    const auto hub = at("[ServicesInitializator] InitPetShopAnalyticsService done, progress 0.5");
    // Without this check a missing hub line would get the index steps.size(), and the comparison
    // below would then pass for any earlier step that was found.
    ASSERT_LT(hub, static_cast<long>(steps.size()));
    EXPECT_LT(at("[ServicesInitializator] InitNativeReviewService done, progress 0.45"), hub);
    // The game part goes on with sign-in, then the input.
    EXPECT_EQ(at("[ServicesInitializator] InitLoginService done, progress 0.53"), hub + 1);
    EXPECT_EQ(at("[ServicesInitializator] InitInputService done, progress 0.56"), hub + 2);

    ASSERT_NE(GameServices::GetService<ZizivodiVuruv::IAnalytics>(), nullptr);
    ASSERT_NE(GameServices::GetService<Voredude::Analytics::IAnalyticsService>(), nullptr);
    EXPECT_NE(GameServices::GetService<ZizivodiVuruv::Firebase::Analytics::Wrappers::FirebaseAnalytics>(),
              nullptr);

    // The consent service reports an answer through the facade to the backend.
    engine::backend::BackendAuth::WaitForCompletions();
    auto* consent = GameServices::GetService<ZizivodiVuruv::IPrivacyPolicyGDPR>();
    ASSERT_NE(consent, nullptr);
    auto answered = consent->SetConsent(true);
    // A completed SetConsent task does not prove that the event has gone out, since the backend
    // sink can still hold it in its queue. The wait below therefore asks for both.
    auto consentSent = [] {
        for (const auto& e : BackendAnalytics::Events())
            if (e.name == "gdpr_consent_changed") return true;
        return false;
    };
    ASSERT_TRUE(harness.Engine().RunUntil([&] { return answered.IsCompleted() && consentSent(); }, 120));
    for (const auto& e : BackendAnalytics::Events()) {
        if (e.name != "gdpr_consent_changed") continue;
        // The player had not answered before, so the event carries the step from 0 to 1, both as
        // numbers and in this order.
        EXPECT_EQ(e.parameters, (std::vector<BackendParameter>{BackendParameter::Number("old_consent", 0),
                                                               BackendParameter::Number("new_consent", 1)}));
    }
}

}  // namespace
