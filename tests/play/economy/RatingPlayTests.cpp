// The rating prompt through the real game: with "RateUsConfig" asking at the second completed
// level, the test player's next win opens the feedback screen; "Not really" leads to the survey
// screen, whose "No, thanks" ends the prompt for good (it never comes back at later counts).
#include <gtest/gtest.h>

#include <string>

#include "engine/backend/RemoteConfigBackend.h"
#include "engine/core/Preferences.h"
#include "play/economy/MapGame.h"
#include "ui/idle/offers/OfferScreens.h"
#include "ui/idle/offers/RatingScreens.h"

namespace {

using namespace map_game;
using autoplay_test::AutoPlayRun;
using Voredude::Idle::UI::FeedbackScreen;
using Voredude::Idle::UI::FeedbackSurveyScreen;
using Voredude::Idle::UI::RateUsManager;

}  // namespace

TEST(RatingPlay, TheFeedbackPromptComesAtItsCountAndTheSurveysNoEndsItForGood) {
    engine::Preferences::Instance().DeleteKey(RateUsManager::PressedRatingActionButtonKey);
    const fs::path folder = CopyOfPlayed();
    engine::backend::RemoteConfigBackend::DefaultInstance().SetRemoteValuesForTesting(
        std::map<std::string, std::string>{
            {"RateUsConfig", "{\"FirstTrigger\": 2, \"TriggerInterval\": 1}"}});
    {
        autoplay_test::AutoPlayRun run(folder);
        run.Start(Voredude::QA::AutoPlayMode::Play);
        ASSERT_TRUE(run.RunUntil(
            [] { return Screens() && Screens()->GetScreen<FeedbackScreen>() != nullptr; }, 60 * 60 * 6));
        run.RunFrames(2);
        Shoot("rating-feedback.png");
        ASSERT_TRUE(
            run.RunUntil([] { return Screens()->GetScreen<FeedbackSurveyScreen>() != nullptr; }, 600));
        run.RunFrames(2);
        Shoot("rating-survey.png");
        ASSERT_TRUE(run.RunUntil(
            [] {
                return !Screens()->GetScreen<FeedbackSurveyScreen>() &&
                       !Screens()->GetScreen<FeedbackScreen>();
            },
            600));
        EXPECT_TRUE(run.Log().Contains("Taps FeedbackSurveyScreen/Panel/NoButton"));
        EXPECT_EQ(engine::Preferences::Instance().GetInt(RateUsManager::PressedRatingActionButtonKey), 1);
        // Two more wins (counts 3 and 4, both asking) and no prompt.
        const int won = run.Levels().Won();
        // The starter bundle's one-time offer comes on the way (its switch opens after two levels).
        bool starterSeen = false;
        ASSERT_TRUE(run.RunUntil(
            [&] {
                if (!starterSeen && Screens()->GetScreen<Voredude::Idle::UI::StarterBundleOfferScreen>()) {
                    starterSeen = true;
                    Shoot("starter-offer.png");
                }
                return run.Levels().Won() >= won + 2;
            },
            60 * 60 * 8));
        EXPECT_TRUE(starterSeen);
        run.RunFrames(120);
        EXPECT_EQ(Screens()->GetScreen<FeedbackScreen>(), nullptr);
        EXPECT_EQ(run.Log().Count("Taps FeedbackScreen/Panel/NoButton"), 1u);
    }
    engine::backend::RemoteConfigBackend::DefaultInstance().SetRemoteValuesForTesting(std::nullopt);
    engine::Preferences::Instance().DeleteKey(RateUsManager::PressedRatingActionButtonKey);
}

TEST(RatingPlay, TheSurveyOpensOnlyAWellFormedHttpsAddress) {
    struct Case {
        const char* url;
        bool opens;
    };
    const Case cases[] = {
        {"https://example.com/petshop/feedback", true},
        {"https://survey.example.org:8443/a?b=c#d", true},
        {"http://example.com/feedback", false},
        {"", false},
        {"https://", false},
        {"https:///path", false},
        {"javascript:alert(1)", false},
        {"https://example.com/a b", false},
        {"https://user@example.com/", false},
        {"https://example.com/\"; rm -rf ~", false},
        {"file:///etc/passwd", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.url);
        EXPECT_EQ(FeedbackSurveyScreen::IsWellFormedHttps(c.url), c.opens);
    }
}
