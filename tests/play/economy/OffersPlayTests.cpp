// The offers through the real boot, by taps only: a player back after 30 hours sees the
// welcome-back screen with the tier's rewards (granted once), collects, and is offered the
// welcome-back bundle, which bought through the store stand-in pays its gems and boosters once
// and is then withdrawn; a restart shortly after gives no second welcome back.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "economy/offers/BundleFactory.h"
#include "economy/shop/Shop.h"
#include "economy/timedbonus/ITimedBonusService.h"
#include "engine/core/Clock.h"
#include "engine/db/Sqlite.h"
#include "engine/sdk/Notifications.h"
#include "engine/sdk/StorePurchasePanel.h"
#include "play/economy/MapGame.h"
#include "ui/idle/IdleHudWidgets.h"
#include "ui/idle/IdleScreen.h"
#include "ui/idle/offers/OfferScreens.h"
#include "ui/idle/offers/WelcomeBackScreen.h"

namespace {

using namespace map_game;
using Voredude::Idle::UI::WelcomeBackBundleScreen;
using Voredude::Idle::UI::WelcomeBackScreen;

bool InfiniteLives() {
    auto* bonuses = GameServices::GetService<Voredude::TimedBonus::ITimedBonusService>();
    auto* lives = bonuses ? bonuses->GetTimedBonusFromID("infinite_lives") : nullptr;
    return lives && bonuses->GetBonusRemainingTime(lives) > engine::TimeSpan::Zero;
}

bool WelcomeBackBought() {
    auto* shop = GameServices::GetService<ZizivodiVuruv::Shop::IShop>();
    std::shared_ptr<ZizivodiVuruv::Shop::OfferBundles::IBundle> bundle;
    return shop && shop->TryGetBuyableById(Voredude::Idle::Bundles::BundleIds::WelcomeBack, bundle) &&
           bundle->WasPreviouslyPurchased();
}

}  // namespace

TEST(OffersPlay, AWelcomeBackGivesItsTierOnceAndItsBundleIsBoughtThroughTheStore) {
    const fs::path folder = CopyOfPlayed();
    {
        // Six levels of the first shop done: the welcome-back offer's switch and threshold passed.
        engine::SqliteConnection file((folder / "SaveData.db").string(), engine::SqliteConnection::ReadWrite);
        file.Execute("UPDATE PetShopDao SET LevelsCompleted = 6 WHERE PetShopKey = 'pet_shop_001'");
    }
    engine::FakeClock clock(engine::Clock::System().UtcNow() + engine::TimeSpan::FromHours(30));
    engine::ScopedClockOverride use(clock);
    {
        Game game(folder);
        ASSERT_TRUE(game.EnterTheMap());
        // The absence notifications are scheduled with the map, 24, 72 and 168 hours ahead.
        std::map<int, std::string> absence;
        for (const auto& n : engine::sdk::Notifications::Instance().Scheduled())
            if (n.id >= 10 && n.id <= 12) absence[n.id] = n.title;
        ASSERT_EQ(absence.size(), 3u);
        EXPECT_EQ(absence[10], "🎁 Your pets miss you 🎁");
        EXPECT_EQ(absence[12], "😿 The pets are lonely 😿");
        const int happy = Boosters("pet_happy");
        auto* welcome = game.WaitFor<WelcomeBackScreen>();
        ASSERT_NE(welcome, nullptr);
        // The 24-hour tier: half an hour of infinite lives and a happy-pet booster, already given.
        EXPECT_EQ(welcome->ItemTexts(), (std::vector<std::string>{"30m", "x1"}));
        EXPECT_TRUE(InfiniteLives());
        // The HUD counts down what is left of the infinite lives, never the time to full lives
        // (over, and negative, while the lives are full).
        {
            auto* hud = Screens()->GetScreen<Voredude::UI::IdleScreen>();
            ASSERT_TRUE(hud && hud->Lives());
            game.launch.RunFrames(2);
            const std::string shown = hud->Lives()->CountdownText();
            EXPECT_TRUE(hud->Lives()->InfiniteShown());
            EXPECT_EQ(shown.find('-'), std::string::npos) << shown;
            EXPECT_TRUE(shown.find("29") != std::string::npos || shown.find("30") != std::string::npos)
                << shown;
        }
        Shoot("welcome-back.png");
        ASSERT_TRUE(game.Tap(welcome, "WelcomeBackScreen/Panel/CollectButton"));
        auto* offer = game.WaitFor<WelcomeBackBundleScreen>();
        ASSERT_NE(offer, nullptr);
        EXPECT_EQ(offer->Origin(), "welcome_back");
        Shoot("welcome-back-offer.png");
        EXPECT_EQ(Boosters("pet_happy"), happy);  // collecting gives nothing more

        // A cancelled purchase leaves the offer open and says so; the bought one pays once.
        const int64_t gems = Gems();
        ASSERT_TRUE(game.Tap(offer, "WelcomeBackBundleScreen/Panel/Offer/ProductView/BuyButton"));
        ASSERT_TRUE(game.Panel("CancelButton"));
        game.launch.RunFrames(3);
        ASSERT_NE(Screens()->GetScreen<WelcomeBackBundleScreen>(), nullptr);
        EXPECT_EQ(Gems(), gems);
        ASSERT_TRUE(game.Tap(offer, "WelcomeBackBundleScreen/Panel/Offer/ProductView/BuyButton"));
        ASSERT_TRUE(game.Panel("BuyButton"));
        game.launch.RunUntil([] { return Screens()->GetScreen<WelcomeBackBundleScreen>() == nullptr; }, 120);
        EXPECT_EQ(Screens()->GetScreen<WelcomeBackBundleScreen>(), nullptr);
        EXPECT_EQ(Gems(), gems + 50);
        EXPECT_EQ(Boosters("pet_happy"), happy + 1);
        EXPECT_TRUE(WelcomeBackBought());
        game.launch.RunFrames(60);
    }
    clock.Advance(engine::TimeSpan::FromMinutes(5));
    {
        // Back five minutes later: no second welcome back, the purchase stays paid once.
        Game game(folder);
        ASSERT_TRUE(game.EnterTheMap());
        game.launch.RunFrames(120);
        EXPECT_EQ(Screens()->GetScreen<WelcomeBackScreen>(), nullptr);
        EXPECT_TRUE(WelcomeBackBought());
    }
}
