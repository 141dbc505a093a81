// The game's analytics hub between feature objects and the real facade.
#include <gtest/gtest.h>

#include "AnalyticsTestSupport.h"
#include "core/GameServices.h"
#include "services/analytics/AnalyticsService.h"
#include "services/analytics/hub/AnalyticsService.h"

namespace {

using analytics_test::AnalyticsHarness;
using analytics_test::RecordingSink;
using ServiceLocator::GameServices;
using Voredude::Analytics::AnalyticsEvents;
using ZizivodiVuruv::AnalyticsParameter;
using ZizivodiVuruv::IAnalytics;

// A feature's analytics object, as the features derive them.
class ShopAnalytics : public AnalyticsEvents {
public:
    // The feature only announces the event. It holds no reference to the hub or the facade, so
    // whether anyone hears it depends on registration.
    void Purchased(const std::string& item) {
        EventInvoke("shop_purchase", {AnalyticsParameter("item", item)});
    }
};

// Sets up the whole path: feature object, hub, real facade, recording sink. Tests read the far end
// of it in calls_.
class AnalyticsHub : public ::testing::Test {
protected:
    AnalyticsHub() {
        facade_.AddAnalyticsSystem(sink_);
        // Registration has to come before the hub is made, because the hub looks up the facade
        // while it is constructed. That is also why hub_ is a pointer filled in the body.
        GameServices::RegisterService<IAnalytics>(&facade_);
        hub_ = std::make_unique<Voredude::Analytics::AnalyticsService>();
    }
    // The body runs before the members are destroyed, so the locator gives up its pointer while
    // the facade still exists.
    ~AnalyticsHub() override { GameServices::DeregisterService<IAnalytics>(); }

    // The order of the members matters: the facade takes the harness's logger and the sink takes
    // calls_, so both sources come first. The hub is last and is therefore destroyed before the
    // facade.
    AnalyticsHarness harness_;
    std::vector<std::string> calls_;
    RecordingSink sink_{"sink", calls_};
    ZizivodiVuruv::AnalyticsService facade_{harness_.Logger()};
    std::unique_ptr<Voredude::Analytics::AnalyticsService> hub_;
};

TEST_F(AnalyticsHub, RegisteredObjectsReachTheFacadeAndOthersReachNobody) {
    ShopAnalytics shop, other;
    // Announcing while unregistered is no error: no sink is reached and nothing is logged.
    shop.Purchased("never registered");
    shop.ScreenInvoke("Shop");
    EXPECT_TRUE(calls_.empty());
    EXPECT_TRUE(harness_.Log().Entries().empty());

    hub_->RegisterEvent(shop);
    hub_->RegisterEvent(other);
    shop.Purchased("gems");
    shop.ScreenInvoke("Shop");
    shop.UserPropertyInvoke("current_hc", "12");
    shop.IncrementUserPropertyInvoke("cumulative_sessions", 2);
    // The four kinds of announcement arrive in the order they were made, and none comes from
    // other, which is registered too but silent.
    EXPECT_EQ(calls_, (std::vector<std::string>{"sink: SendEvent shop_purchase", "sink: SetScreen Shop",
                                                "sink: SetUserProperty current_hc=12",
                                                "sink: IncrementUserProperty cumulative_sessions+2"}));
    EXPECT_EQ(sink_.parameters.back(), std::vector<AnalyticsParameter>{AnalyticsParameter("item", "gems")});

    // Registered twice: every announcement twice; one unregistration leaves one.
    calls_.clear();
    // Registrations add up instead of being merged. With two in place one purchase arrives twice;
    // each unregistration takes one away, so the counts go 2, 1, 0.
    hub_->RegisterEvent(shop);
    shop.Purchased("coins");
    EXPECT_EQ(calls_.size(), 2u);
    calls_.clear();
    hub_->UnregisterEvent(shop);
    shop.Purchased("coins");
    EXPECT_EQ(calls_.size(), 1u);
    calls_.clear();
    hub_->UnregisterEvent(shop);
    shop.Purchased("coins");
    shop.ScreenInvoke("Shop");
    EXPECT_TRUE(calls_.empty());
    // Another registered object is not affected.
    other.Purchased("booster");
    EXPECT_EQ(calls_, std::vector<std::string>{"sink: SendEvent shop_purchase"});
}

TEST_F(AnalyticsHub, AnEventOverALimitIsDroppedByTheFacadeAndTheFeatureGoesOn) {
    ShopAnalytics shop;
    hub_->RegisterEvent(shop);
    // The value is one character over the limit of 100. The facade logs the error and the
    // feature's call returns normally.
    EXPECT_NO_THROW(shop.Purchased(std::string(101, 'x')));
    EXPECT_TRUE(calls_.empty());
    EXPECT_TRUE(harness_.Log().Contains(engine::LogLevel::Error,
                                        ZizivodiVuruv::AnalyticsService::ParameterValueTooLong));
    // shop is a local and is destroyed before the fixture's hub, so it is taken off the hub first.
    hub_->UnregisterEvent(shop);
}

TEST(AnalyticsHubUniqueString, IsExactlyTheFacadesString) {
    // Only GenerateUniqueString matters here; the empty overrides are needed to make the class
    // concrete. The fixed text lets the test compare the whole string, which a real facade's
    // changing one would not.
    struct FixedFacade : IAnalytics {
        void SetScreen(const std::string&) override {}
        void SetUserProperty(const std::string&, const std::string&) override {}
        void IncrementUserProperty(const std::string&, int) override {}
        void SendEvent(const std::string&, const std::vector<AnalyticsParameter>&) override {}
        void LogAdImpression(double, const std::string&, const std::string&, const std::string&,
                             const std::string&) override {}
        std::string GenerateUniqueString() override { return "device05/01/2024 10:00:00abcdefghij"; }
    } facade;
    GameServices::RegisterService<IAnalytics>(&facade);
    Voredude::Analytics::AnalyticsService hub;
    // The facade is gone from the locator before the hub is asked, so the answer can only be a
    // kept copy.
    GameServices::DeregisterService<IAnalytics>();
    // Read once, when the hub was made.
    EXPECT_EQ(hub.GenerateUniqueString(), "device05/01/2024 10:00:00abcdefghij");
    // A hub made while no facade is registered can still be built, and it answers with an empty
    // string.
    Voredude::Analytics::AnalyticsService withoutFacade;
    EXPECT_EQ(withoutFacade.GenerateUniqueString(), "");
}

}  // namespace
