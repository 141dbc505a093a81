// The boosters a gift brings, as analytics hears them: the reward manager's analytics object,
// registered with the real hub over a recording facade, reports a booster that gets its first
// fragments from an opened gift, by the booster's kind, and nothing else.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/GameServices.h"
#include "economy/boosters/Booster.h"
#include "economy/currencies/CurrencyProvider.h"
#include "economy/rewards/Gift.h"
#include "economy/rewards/GiftEarnedEvent.h"
#include "economy/rewards/RewardGenerator.h"
#include "economy/rewards/RewardKinds.h"
#include "economy/rewards/RewardManager.h"
#include "game/economy/EconomyTestSupport.h"
#include "services/analytics/IAnalytics.h"
#include "services/analytics/hub/AnalyticsService.h"

namespace {

using namespace economy_test;
using namespace Voredude::Idle::Rewards;
using ServiceLocator::GameServices;

// Keeps every event with its parameters as one line; picking out the booster events is left to the
// function below.
class RecordingFacade final : public ZizivodiVuruv::IAnalytics {
public:
    void SetScreen(const std::string&) override {}
    void SetUserProperty(const std::string&, const std::string&) override {}
    void IncrementUserProperty(const std::string&, int) override {}
    void SendEvent(const std::string& name,
                   const std::vector<ZizivodiVuruv::AnalyticsParameter>& p) override {
        std::string line = name;
        for (const auto& parameter : p) line += " " + parameter.ToString();
        events.push_back(line);
    }
    void LogAdImpression(double, const std::string&, const std::string&, const std::string&,
                         const std::string&) override {}
    std::string GenerateUniqueString() override { return "id"; }
    std::vector<std::string> events;
};

// The events the booster-earned analytics sent, leaving out the wallet's and others.
std::vector<std::string> BoosterEvents(const RecordingFacade& facade) {
    std::vector<std::string> found;
    // A search from position 0 matches only at the start of the line, so the text inside a
    // parameter cannot pass for an event name.
    for (const auto& e : facade.events)
        if (e.rfind("PreGame_booster_earned", 0) == 0 || e.rfind("inGame_booster_earned", 0) == 0)
            found.push_back(e);
    return found;
}

}  // namespace

TEST(RewardsAnalytics, AGiftReportsEachBoosterItGivesItsFirstFragments) {
    struct Case {
        const char* what;
        const char* booster;  // none: a gift of coins only
        int fragmentsBefore;
        std::vector<std::string> expected;
    };
    // The booster's kind decides the event's name. In the third case the booster goes from 1
    // fragment to 3, so the gift does not bring its first ones and nothing is expected; the last
    // case has no booster at all.
    const std::vector<Case> cases = {
        {"a pre-game booster's first fragments",
         "courier_speed",
         0,
         {"PreGame_booster_earned source=Reward location=endLevel booster=courier_speed"}},
        {"an in-game booster's first fragments",
         "clean_station",
         0,
         {"inGame_booster_earned source=Reward location=endLevel booster=clean_station"}},
        {"a booster that had fragments already", "pet_happy", 1, {}},
        {"a gift without fragments", nullptr, 0, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A new world for each case, so fragments given in one case cannot count as already owned
        // in the next.
        EconomyWorld world;
        RecordingFacade facade;
        // Registered before the hub is constructed, because the hub looks for its facade at that
        // point.
        GameServices::RegisterService<ZizivodiVuruv::IAnalytics>(&facade);
        Voredude::Analytics::AnalyticsService hub;
        GameServices::RegisterService<Voredude::Analytics::IAnalyticsService>(&hub);
        {
            // The inner block makes the manager end before the two services are deregistered.
            RewardManager manager;
            manager.Setup([] { return 0; });
            RewardList rewards;
            if (c.booster) {
                auto* booster = world.Booster(c.booster);
                ASSERT_NE(booster, nullptr);
                // Given before the gift exists. These fragments are not reported either, since
                // they do not come from a gift; the check for an empty list before the opening
                // covers them too.
                if (c.fragmentsBefore) booster->AddFragments(c.fragmentsBefore);
                auto fragments = std::make_shared<BoosterFragmentReward>(
                    std::vector<Voredude::Boosters::Booster*>{booster});
                // Two fragments in one reward still give a single line: what is reported is the
                // booster, not each fragment.
                fragments->SetAmount(2);
                rewards.push_back(fragments);
            } else {
                auto coins =
                    std::make_shared<CurrencyReward>(Voredude::Currencies::CurrencyProvider::Find("coins"));
                coins->SetAmount(10);
                rewards.push_back(coins);
            }
            // The generator is given a ready list, so the gift's content is fixed by the case and
            // not drawn by chance.
            auto gift =
                std::make_shared<Gift>("small_gift", std::make_shared<PredefinedRewardGenerator>(rewards),
                                       nullptr, Gift::GiftVisuals{});
            // The gift's announcement, kept as the gift screen keeps it.
            struct Kept {
                std::shared_ptr<GiftEarnedEvent> event;
                // Sharing the event gives this struct its own hold on it, so it is still alive
                // after the dispatch has returned and can be opened later.
                void Heard(GiftEarnedEvent* e) { event = e->Share(); }
            } kept;
            world.bus.AddEventListener<GiftEarnedEvent>(&kept, &Kept::Heard);
            gift->GenerateGiftRewards();
            // Giving the gift only announces it. The rewards are paid when the kept event is told
            // to give them, which is why the list must still be empty in between.
            gift->GiveGift("test");
            // The event is used through this pointer below, so the case cannot go on if no
            // announcement was heard.
            ASSERT_NE(kept.event, nullptr);
            EXPECT_TRUE(BoosterEvents(facade).empty()) << "nothing before the gift is opened";
            kept.event->GiveGift();
            // The lines carry source=Reward and location=endLevel, not the "test" that the gift
            // was given with.
            EXPECT_EQ(BoosterEvents(facade), c.expected);
            // The listener is a local object, so it must leave the bus before the block ends.
            world.bus.RemoveEventListener<GiftEarnedEvent>(&kept, &Kept::Heard);
            manager.Dispose();
            // Unregistered with the manager's dispose: a later gift is not reported.
            facade.events.clear();
            gift->GenerateGiftRewards();
            gift->GiveGift("test");
            EXPECT_TRUE(BoosterEvents(facade).empty());
        }
        GameServices::DeregisterService<Voredude::Analytics::IAnalyticsService>();
        GameServices::DeregisterService<ZizivodiVuruv::IAnalytics>();
    }
}
