// The player's user properties as analytics hears them, through the real hub over a recording
// facade: the balances follow the wallet; the play time is written as a duration.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/GameServices.h"
#include "economy/currencies/CurrencyProvider.h"
#include "economy/currencies/CurrencySaveData.h"
#include "game/economy/EconomyTestSupport.h"
#include "idle/analytics/UserAnalytics.h"
#include "services/analytics/IAnalytics.h"
#include "services/analytics/hub/AnalyticsService.h"

namespace {

using namespace economy_test;
using ServiceLocator::GameServices;
using Voredude::Idle::Analytics::UserAnalytics;

// Keeps only the user properties, as name=value in the order they were set; the events that the
// wallet's changes may cause are ignored.
class RecordingFacade final : public ZizivodiVuruv::IAnalytics {
public:
    void SetScreen(const std::string&) override {}
    void SetUserProperty(const std::string& name, const std::string& value) override {
        properties.push_back(name + "=" + value);
    }
    void IncrementUserProperty(const std::string&, int) override {}
    void SendEvent(const std::string&, const std::vector<ZizivodiVuruv::AnalyticsParameter>&) override {}
    void LogAdImpression(double, const std::string&, const std::string&, const std::string&,
                         const std::string&) override {}
    std::string GenerateUniqueString() override { return "id"; }
    std::vector<std::string> properties;
};

}  // namespace

TEST(UserAnalytics, TheBalancesFollowTheWalletWhileItIsRegistered) {
    EconomyWorld world;
    RecordingFacade facade;
    // The facade must be registered before the hub on the next line is constructed, or the hub
    // would not find it.
    GameServices::RegisterService<ZizivodiVuruv::IAnalytics>(&facade);
    Voredude::Analytics::AnalyticsService hub;
    GameServices::RegisterService<Voredude::Analytics::IAnalyticsService>(&hub);
    {
        // Lives in a block of its own, so that the last part of the test runs with the object
        // destroyed while the wallet and the services remain.
        UserAnalytics analytics;
        hub.RegisterEvent(analytics);
        auto* wallet = world.save.Get<Voredude::Currencies::CurrencySaveData>();
        wallet->Add(Voredude::Currencies::CurrencyProvider::Find("coins"), 120, "test");
        wallet->Add(Voredude::Currencies::CurrencyProvider::Find("gems"), 3, "test");
        // Each addition sends the new balance of its own currency only: coins as current_sc, gems
        // as current_hc. The exact list also shows that registering sends no balance.
        EXPECT_EQ(facade.properties, (std::vector<std::string>{"current_sc=120", "current_hc=3"}));
        hub.UnregisterEvent(analytics);
        analytics.Dispose();
    }
    // Emptied so that the check below sees only what the next addition causes.
    facade.properties.clear();
    world.save.Get<Voredude::Currencies::CurrencySaveData>()->Add(
        Voredude::Currencies::CurrencyProvider::Find("coins"), 1, "test");
    EXPECT_TRUE(facade.properties.empty());
    GameServices::DeregisterService<Voredude::Analytics::IAnalyticsService>();
    GameServices::DeregisterService<ZizivodiVuruv::IAnalytics>();
}

TEST(UserAnalytics, TheDailyPlayTimeIsADurationWithDaysFromOneDayOn) {
    // 3661 is one hour, one minute and one second. 86399 is the last second before a full day and
    // has no day part, while 90061 is 86400 + 3661 and puts 1. in front. A negative time is
    // written as zero.
    const std::vector<std::pair<int, std::string>> cases = {{0, "00:00:00"},       {59, "00:00:59"},
                                                            {3661, "01:01:01"},    {86399, "23:59:59"},
                                                            {90061, "1.01:01:01"}, {-5, "00:00:00"}};
    // The seconds are printed with a failure, which tells the cases apart.
    for (const auto& [seconds, text] : cases)
        EXPECT_EQ(UserAnalytics::DurationText(seconds), text) << seconds;
}
