// The store through the real boot and the map's HUD, by taps only: a product bought through the
// store stand-in pays its gems or boosters exactly once (in memory and in "SaveData.db"); a
// cancelled, failed or pending purchase pays nothing and its card says so; a second tap while
// the store still asks buys nothing more; and a game killed at any moment after the player
// confirmed pays the purchase exactly once after the restart.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "core/GameServices.h"
#include "economy/boosters/Booster.h"
#include "economy/boosters/BoosterSaveData.h"
#include "economy/currencies/CurrencyProvider.h"
#include "economy/currencies/CurrencySaveData.h"
#include "economy/iap/StorePurchaseSaveData.h"
#include "engine/render/EmojiSprites.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SdlRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/sdk/StoreBilling.h"
#include "engine/sdk/StorePurchasePanel.h"
#include "engine/ui/PointerInjector.h"
#include "engine/ui/Text.h"
#include "persistence/save/ISaveService.h"
#include "persistence/save/SaveData.h"
#include "play/BootHarness.h"
#include "play/economy/MapGame.h"
#include "play/qa/AutoPlayHarness.h"
#include "startup/StartupManager.h"
#include "ui/framework/screens/ILoadingScreen.h"
#include "ui/framework/screens/IUIService.h"
#include "ui/idle/front/InitialScreen.h"
#include "ui/idle/store/IAPItemView.h"
#include "ui/idle/store/StoreScreen.h"

namespace {

using namespace map_game;
using engine::sdk::StoreBilling;
using engine::sdk::StoreFailure;
using Voredude::Idle::UI::Store::StoreScreen;

constexpr const char* kRoleVariable = "PETSHOP_STORE_KILL_FRAMES";
constexpr const char* kFolderVariable = "PETSHOP_STORE_KILL_FOLDER";
constexpr const char* kCards = "StoreScreen/Panel/Viewport/Content/FeaturedPage/";

size_t PaidPurchases() {
    return Save()->GetData<Voredude::Economy::IAP::StorePurchaseSaveData>()->Rows().size();
}

StoreScreen* OpenStore(Game& game) {
    auto* hud = game.Hud();
    if (!hud || !engine::ui::ClickNode(*hud, "StoreButton")) return nullptr;
    return game.WaitFor<StoreScreen>(120);
}

bool TapCard(Game& game, StoreScreen* store, const std::string& card, const char* part = "BuyButton") {
    return game.Tap(store, std::string(kCards) + card + "/" + part);
}

std::string Status(StoreScreen* store, const std::string& card) {
    auto* node = store->Scene()->Find(std::string(kCards) + card + "/Status");
    return node ? node->GetComponent<engine::ui::Text>()->GetText() : "<no status>";
}

TEST(StorePlay, APurchasePaysOnceAndOneThatDoesNotCompletePaysNothingAndSaysSo) {
    const fs::path folder = CopyOfPlayed();
    Game game(folder);
    ASSERT_TRUE(game.EnterTheMap());
    auto* store = OpenStore(game);
    ASSERT_NE(store, nullptr);
    Shoot("store.png");
    const int64_t gems = Gems();

    // Purchases that do not complete: nothing paid, the card says why.
    struct Case {
        const char* name;
        StoreFailure failure;
        const char* button;
        const char* says;
    };
    const Case cases[] = {
        {"the player cancels", StoreFailure::None, "CancelButton", "cancelled"},
        {"the store cancels", StoreFailure::Cancel, "BuyButton", "cancelled"},
        {"the payment fails", StoreFailure::Fail, "BuyButton", "failed"},
        {"the purchase stays pending", StoreFailure::Pending, "BuyButton", "pending"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        StoreBilling::Instance().SetFailure(c.failure);
        ASSERT_TRUE(TapCard(game, store, "SmallItems/Card_gems_small"));
        ASSERT_TRUE(engine::sdk::StorePurchasePanel::Current()->IsShown());
        if (std::string(c.name) == "the payment fails") Shoot("store-purchase-panel.png");
        ASSERT_TRUE(game.Panel(c.button));
        EXPECT_FALSE(engine::sdk::StorePurchasePanel::Current()->IsShown());
        EXPECT_EQ(Gems(), gems);
        EXPECT_EQ(PaidPurchases(), 0u);
        EXPECT_NE(Status(store, "SmallItems/Card_gems_small").find(c.says), std::string::npos)
            << Status(store, "SmallItems/Card_gems_small");
    }
    Shoot("store-failed.png");

    // A purchase that completes. A second press while the store asks (the panel covers the
    // card; a key or a second finger could still press it) buys nothing more and says so.
    StoreBilling::Instance().SetFailure(StoreFailure::None);
    ASSERT_TRUE(TapCard(game, store, "SmallItems/Card_gems_small"));
    auto* card = store->Scene()->Find(std::string(kCards) + "SmallItems/Card_gems_small");
    ASSERT_NE(card, nullptr);
    card->GetComponent<Voredude::Idle::UI::Store::IAPItemView>()->HandleBuyButtonClicked();
    EXPECT_NE(Status(store, "SmallItems/Card_gems_small").find("in progress"), std::string::npos);
    EXPECT_EQ(StoreBilling::Instance().PurchaseRequests(), 5);
    ASSERT_TRUE(game.Panel("BuyButton"));
    EXPECT_EQ(Gems(), gems + 100);
    EXPECT_EQ(PaidPurchases(), 1u);
    EXPECT_NE(Status(store, "SmallItems/Card_gems_small").find("Thank you"), std::string::npos);

    // Boosters of a pack.
    const int magnets = Boosters("back_to_station");
    ASSERT_TRUE(TapCard(game, store, "BigItems/Card_boosters_pack"));
    ASSERT_TRUE(game.Panel("BuyButton"));
    EXPECT_EQ(Boosters("back_to_station"), magnets + 3);
    EXPECT_EQ(Gems(), gems + 100);
    EXPECT_EQ(PaidPurchases(), 2u);
    game.launch.RunFrames(30);

    // In the file as well.
    const auto rows =
        boot_test::Rows(folder / "SaveData.db", "SELECT Amount FROM CurrencyDao WHERE Id = 'gems'");
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(std::stoll(rows[0][0]), gems + 100);
    EXPECT_EQ(boot_test::Rows(folder / "SaveData.db", "SELECT Token FROM StorePurchaseDao").size(), 2u);
}

// The child's part of the kill test: buys the small gem pack, runs the given number of frames
// after the player confirmed, then dies at once.
TEST(StoreKillRole, BuysAndDies) {
    const char* frames = std::getenv(kRoleVariable);
    const char* folder = std::getenv(kFolderVariable);
    if (!frames || !folder) GTEST_SKIP() << "only run as the child of the kill test";
    Game game{fs::path(folder)};
    ASSERT_TRUE(game.EnterTheMap());
    auto* store = OpenStore(game);
    ASSERT_NE(store, nullptr);
    ASSERT_TRUE(
        engine::ui::ClickNode(*store->Scene(), std::string(kCards) + "SmallItems/Card_gems_small/BuyButton"));
    game.launch.RunFrames(1);
    ASSERT_TRUE(engine::ui::ClickNode(game.launch.Engine().Scenes().PersistentScene(),
                                      "StorePurchasePanel/Content/Card/BuyButton"));
    game.launch.RunFrames(std::atoi(frames));
    ::kill(::getpid(), SIGKILL);
}

TEST(StorePlay, AGameKilledDuringAPurchasePaysItOnceAfterTheRestart) {
    // Frames the child runs after the confirmation before it is killed: at once (the grant is in
    // memory only), while the save writes, and long after.
    for (int frames : {0, 1, 2, 4, 60}) {
        SCOPED_TRACE("killed " + std::to_string(frames) + " frames after the confirmation");
        const fs::path folder = CopyOfPlayed();
        int64_t before = 0;
        {
            const auto rows =
                boot_test::Rows(folder / "SaveData.db", "SELECT Amount FROM CurrencyDao WHERE Id = 'gems'");
            before = rows.empty() ? 0 : std::stoll(rows[0][0]);
        }
        const pid_t child = ::fork();
        if (child == 0) {
            ::setenv(kRoleVariable, std::to_string(frames).c_str(), 1);
            ::setenv(kFolderVariable, folder.c_str(), 1);
            std::string self = fs::read_symlink("/proc/self/exe").string();
            std::string filter = "--gtest_filter=StoreKillRole.BuysAndDies";
            char* argv[] = {self.data(), filter.data(), nullptr};
            ::execv(self.c_str(), argv);
            ::_exit(127);
        }
        int status = 0;
        ::waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
            << "the child did not reach its purchase";
        for (int start = 0; start < 2; ++start) {
            SCOPED_TRACE("start " + std::to_string(start + 1) + " after the kill");
            Game game(folder);
            ASSERT_TRUE(game.EnterTheMap());
            EXPECT_EQ(Gems(), before + 100);
            EXPECT_EQ(PaidPurchases(), 1u);
            game.launch.RunFrames(30);
        }
        // Paid and on disk: the store forgot the purchase at the second start.
        EXPECT_EQ(boot_test::Rows(folder / "SaveData.db", "SELECT Token FROM StorePurchaseDao").size(), 1u);
        StoreBilling::Instance().Initialize({}, folder);
        EXPECT_TRUE(StoreBilling::Instance().UnconsumedPurchases().empty());
        StoreBilling::Instance().Reset();
    }
}

}  // namespace
