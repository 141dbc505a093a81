// The need-funds popup through the real boot, by taps only: out of lives and short of gems, the
// player presses the lives bundle's price; the popup says how many gems are missing and opens
// the store as it closes; "Not now" closes it with nothing else, and the next shortfall opens it
// again.
#include <gtest/gtest.h>

#include "economy/currencies/CurrencyProvider.h"
#include "economy/currencies/CurrencySaveData.h"
#include "engine/ui/Text.h"
#include "idle/save/IdleSaveData.h"
#include "play/economy/MapGame.h"
#include "ui/idle/BuyLivesScreen.h"
#include "ui/idle/store/NeedFundsScreen.h"
#include "ui/idle/store/StoreScreen.h"

namespace {

using namespace map_game;
using Voredude::Idle::UI::Store::StoreScreen;
using Voredude::UI::BuyLivesScreen;
using Voredude::UI::NeedFundsScreen;

constexpr const char* kPanel = "NeedFundsScreen/Content/Panel/";

// Out of lives with `gems` gems, the out-of-lives screen's price pressed.
NeedFundsScreen* PressTheLivesPrice(Game& game) {
    auto* hud = game.Hud();
    if (!hud || !engine::ui::ClickNode(*hud, "PlayButton")) return nullptr;
    auto* lives = game.WaitFor<BuyLivesScreen>(120);
    if (!lives || !game.Tap(lives, "BuyLivesScreen/Panel/CostButton")) return nullptr;
    return game.WaitFor<NeedFundsScreen>(120);
}

std::string Amount(NeedFundsScreen* screen) {
    auto* node = screen->Scene()->Find(std::string(kPanel) + "Amount");
    return node ? node->GetComponent<engine::ui::Text>()->GetText() : "<no amount>";
}

}  // namespace

TEST(NeedFundsPlay, APriceThatCannotBePaidOffersTheStore) {
    Game game(CopyOfPlayed());
    ASSERT_TRUE(game.EnterTheMap());
    const auto* gems = Voredude::Currencies::CurrencyProvider::Find("gems");
    auto* wallet = Save()->GetData<Voredude::Currencies::CurrencySaveData>();
    // The lives bundle costs 15 gems; 4 are there.
    wallet->Add(gems, 4 - Gems(), "Test");
    Save()->GetData<Voredude::Idle::Save::IdleSaveData>()->SetLives(0);
    game.launch.RunFrames(3);

    auto* popup = PressTheLivesPrice(game);
    ASSERT_NE(popup, nullptr);
    ASSERT_EQ(popup->MissingCost().CostData().size(), 1u);
    EXPECT_EQ(popup->MissingCost().CostData()[0].Currency, gems);
    EXPECT_EQ(popup->MissingCost().CostData()[0].Cost, 11);
    EXPECT_EQ(Amount(popup), "11 Gems");
    Shoot("need-funds.png");

    // Not now: closed, nothing else opens, nothing is paid; the out-of-lives screen stays.
    ASSERT_TRUE(game.Tap(popup, std::string(kPanel) + "CloseButton"));
    game.launch.RunFrames(30);
    EXPECT_EQ(Screens()->GetScreen<NeedFundsScreen>(), nullptr);
    EXPECT_EQ(Screens()->GetScreen<StoreScreen>(), nullptr);
    EXPECT_EQ(Gems(), 4);
    auto* lives = Screens()->GetScreen<BuyLivesScreen>();
    ASSERT_NE(lives, nullptr);

    // Pressed again: the popup again; its store button opens the store as the popup closes.
    ASSERT_TRUE(game.Tap(lives, "BuyLivesScreen/Panel/CostButton"));
    popup = game.WaitFor<NeedFundsScreen>(120);
    ASSERT_NE(popup, nullptr);
    ASSERT_TRUE(game.Tap(popup, std::string(kPanel) + "StoreButton"));
    auto* store = game.WaitFor<StoreScreen>(120);
    ASSERT_NE(store, nullptr);
    game.launch.RunUntil([] { return Screens()->GetScreen<NeedFundsScreen>() == nullptr; }, 120);
    EXPECT_EQ(Screens()->GetScreen<NeedFundsScreen>(), nullptr);
    EXPECT_EQ(Gems(), 4);
    EXPECT_EQ(Save()->GetData<Voredude::Idle::Save::IdleSaveData>()->Lives(), 0);
    Shoot("need-funds-store.png");
}
