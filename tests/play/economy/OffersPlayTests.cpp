// The offers through the real boot, by taps only: a player back after 30 hours sees the
// welcome-back screen with the tier's rewards (granted once), collects, and is offered the
// welcome-back bundle, which bought through the store stand-in pays its gems and boosters once
// and is then withdrawn; a restart shortly after gives no second welcome back. A game killed
// during that purchase, or whose disk is full at that moment, keeps the payout and the offer's
// withdrawal together: both on disk or neither, and after a restart paid once and withdrawn.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <map>
#include <optional>
#include <string>

#include "economy/offers/BundleFactory.h"
#include "economy/shop/Shop.h"
#include "economy/timedbonus/ITimedBonusService.h"
#include "engine/core/AtomicFile.h"
#include "engine/core/Clock.h"
#include "engine/db/Sqlite.h"
#include "engine/sdk/Notifications.h"
#include "engine/sdk/StoreBilling.h"
#include "engine/sdk/StorePurchasePanel.h"
#include "engine/ui/Text.h"
#include "persistence/save/SaveService.h"
#include "play/economy/MapGame.h"
#include "ui/idle/IdleHudWidgets.h"
#include "ui/idle/IdleScreen.h"
#include "ui/idle/offers/OfferScreens.h"
#include "ui/idle/offers/WelcomeBackScreen.h"
#include "ui/idle/store/IAPItemView.h"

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

constexpr const char* kKillFrames = "PETSHOP_OFFER_KILL_FRAMES";
constexpr const char* kKillFolder = "PETSHOP_OFFER_KILL_FOLDER";
constexpr const char* kKillDiskFull = "PETSHOP_OFFER_KILL_DISK_FULL";
constexpr const char* kBuyButton = "WelcomeBackBundleScreen/Panel/Offer/ProductView/BuyButton";

// A copy of the played save with six levels of the first shop done: the welcome-back offer's
// switch and threshold passed.
fs::path WelcomeBackFolder() {
    const fs::path folder = CopyOfPlayed();
    engine::SqliteConnection file((folder / "SaveData.db").string(), engine::SqliteConnection::ReadWrite);
    file.Execute("UPDATE PetShopDao SET LevelsCompleted = 6 WHERE PetShopKey = 'pet_shop_001'");
    return folder;
}

// What the file holds of the offer's purchase: its payout record and the offer's bought flag.
struct OnDisk {
    size_t paidOut = 0;
    bool withdrawn = false;
    int64_t gems = 0;
};

OnDisk ReadDisk(const fs::path& folder) {
    const fs::path file = folder / "SaveData.db";
    OnDisk disk;
    disk.paidOut = boot_test::Rows(file, "SELECT Token FROM StorePurchaseDao").size();
    const auto flag = boot_test::Rows(
        file, std::string("SELECT WasPreviouslyPurchased FROM OfferBundleDao WHERE BundleId = '") +
                  Voredude::Idle::Bundles::BundleIds::WelcomeBack + "'");
    disk.withdrawn = !flag.empty() && flag[0][0] == "1";
    const auto gems = boot_test::Rows(file, "SELECT Amount FROM CurrencyDao WHERE Id = 'gems'");
    disk.gems = gems.empty() ? 0 : std::stoll(gems[0][0]);
    return disk;
}

}  // namespace

// The child's part of the kill test: back after 30 hours, collects, confirms the welcome-back
// offer's purchase, runs the given number of frames (with every write of the data folder failing
// from the confirmation on, when asked), then dies at once.
TEST(OfferKillRole, BuysTheWelcomeBackOfferAndDies) {
    const char* frames = std::getenv(kKillFrames);
    const char* folder = std::getenv(kKillFolder);
    if (!frames || !folder) GTEST_SKIP() << "only run as the child of the kill test";
    engine::FakeClock clock(engine::Clock::System().UtcNow() + engine::TimeSpan::FromHours(30));
    engine::ScopedClockOverride use(clock);
    Game game{fs::path(folder)};
    ASSERT_TRUE(game.EnterTheMap());
    auto* welcome = game.WaitFor<WelcomeBackScreen>();
    ASSERT_NE(welcome, nullptr);
    ASSERT_TRUE(game.Tap(welcome, "WelcomeBackScreen/Panel/CollectButton"));
    auto* offer = game.WaitFor<WelcomeBackBundleScreen>();
    ASSERT_NE(offer, nullptr);
    // Everything up to the purchase is on disk (the time of this visit too, so the restart is no
    // second welcome back).
    auto* save = dynamic_cast<Voredude::SaveService::SaveService*>(
        GameServices::GetService<Voredude::SaveService::ISaveService>());
    ASSERT_NE(save, nullptr);
    ASSERT_TRUE(game.launch.RunUntil([&] { return !save->HasUnsavedChanges(); }, 600));
    ASSERT_TRUE(game.Tap(offer, kBuyButton));
    std::optional<engine::ScopedFileWriteFault> full;
    ASSERT_TRUE(engine::ui::ClickNode(game.launch.Engine().Scenes().PersistentScene(),
                                      "StorePurchasePanel/Content/Card/BuyButton"));
    // The store has recorded the purchase; the game's own writes are still to come.
    if (std::getenv(kKillDiskFull)) full.emplace(fs::path(folder), ENOSPC);
    game.launch.RunFrames(std::atoi(frames));
    ::kill(::getpid(), SIGKILL);
}

TEST(OffersPlay, AGameKilledOrOutOfDiskDuringTheWelcomeBackOfferPaysOnceAndWithdrawsIt) {
    struct Case {
        int frames;  // run after the confirmation before the kill
        bool diskFull;
    };
    // At once (the payout in memory only), while the save writes, long after; and with every
    // write failing until the kill.
    for (const Case c :
         {Case{0, false}, Case{1, false}, Case{2, false}, Case{4, false}, Case{60, false}, Case{60, true}}) {
        SCOPED_TRACE("killed " + std::to_string(c.frames) + " frames after the confirmation" +
                     (c.diskFull ? ", the disk full" : ""));
        const fs::path folder = WelcomeBackFolder();
        const int64_t before = ReadDisk(folder).gems;
        const pid_t child = ::fork();
        if (child == 0) {
            ::setenv(kKillFrames, std::to_string(c.frames).c_str(), 1);
            ::setenv(kKillFolder, folder.c_str(), 1);
            if (c.diskFull) ::setenv(kKillDiskFull, "1", 1);
            std::string self = fs::read_symlink("/proc/self/exe").string();
            std::string filter = "--gtest_filter=OfferKillRole.BuysTheWelcomeBackOfferAndDies";
            char* argv[] = {self.data(), filter.data(), nullptr};
            ::execv(self.c_str(), argv);
            ::_exit(127);
        }
        int status = 0;
        ::waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
            << "the child did not reach its purchase";
        // The payout and the withdrawal are one write: both on disk, or neither.
        const OnDisk killed = ReadDisk(folder);
        EXPECT_EQ(killed.withdrawn, killed.paidOut == 1u)
            << killed.paidOut << " payouts on disk, withdrawn " << killed.withdrawn;
        EXPECT_EQ(killed.gems, before + (killed.paidOut == 1u ? 50 : 0));
        engine::FakeClock clock(engine::Clock::System().UtcNow() + engine::TimeSpan::FromHours(30) +
                                engine::TimeSpan::FromMinutes(5));
        engine::ScopedClockOverride use(clock);
        for (int start = 0; start < 2; ++start) {
            SCOPED_TRACE("start " + std::to_string(start + 1) + " after the kill");
            Game game(folder);
            ASSERT_TRUE(game.EnterTheMap());
            game.launch.RunFrames(30);
            EXPECT_EQ(Screens()->GetScreen<WelcomeBackScreen>(), nullptr);
            EXPECT_EQ(Gems(), before + 50);
            EXPECT_TRUE(WelcomeBackBought());
        }
        const OnDisk after = ReadDisk(folder);
        EXPECT_EQ(after.paidOut, 1u);
        EXPECT_TRUE(after.withdrawn);
        EXPECT_EQ(after.gems, before + 50);
        engine::sdk::StoreBilling::Instance().Reset();
    }
}

TEST(OffersPlay, AWelcomeBackGivesItsTierOnceAndItsBundleIsBoughtThroughTheStore) {
    const fs::path folder = WelcomeBackFolder();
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
        game.launch.RunFrames(2);
        Shoot("welcome-back-offer.png");
        EXPECT_EQ(Boosters("pet_happy"), happy);  // collecting gives nothing more
        // The time left reads as a sentence with the time in it, never as the entry's name.
        ASSERT_TRUE(offer->_iapItemView && offer->_iapItemView->_timerText);
        const std::string endsIn = offer->_iapItemView->_timerText->GetText();
        EXPECT_EQ(endsIn.rfind("Ends in ", 0), 0u) << endsIn;
        EXPECT_EQ(endsIn.find('{'), std::string::npos) << endsIn;

        // A cancelled purchase leaves the offer open and says so; the bought one pays once.
        const int64_t gems = Gems();
        ASSERT_TRUE(game.Tap(offer, kBuyButton));
        ASSERT_TRUE(game.Panel("CancelButton"));
        game.launch.RunFrames(3);
        ASSERT_NE(Screens()->GetScreen<WelcomeBackBundleScreen>(), nullptr);
        EXPECT_EQ(Gems(), gems);
        ASSERT_TRUE(game.Tap(offer, kBuyButton));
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
