// The screens' layout in the shipped game, from the real boot and scene builders: the map's HUD
// keeps its bars inside the screen's safe area on a screen with a notch, and the popups' shade
// still covers the whole screen; coins that landed on the HUD leave no counter drawn over the
// screen opened next.
#include <gtest/gtest.h>

#include "core/IEventManager.h"
#include "core/display/ScreenSafeArea.h"
#include "economy/currencies/AnimateCurrencyEarnedEvent.h"
#include "economy/currencies/CurrencyProvider.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/PointerInjector.h"
#include "engine/ui/RectTransform.h"
#include "play/economy/MapGame.h"
#include "ui/idle/CurrencyToHudAnimator.h"
#include "ui/idle/UIManager.h"
#include "ui/idle/settings/SettingsScreen.h"
#include "ui/idle/upgrades/UpgradeScreen.h"

namespace {

using Voredude::Utilities::ScreenSafeArea;

engine::Rect WorldRect(engine::GameObject* object) {
    auto* rect = object ? object->GetComponent<engine::ui::RectTransform>() : nullptr;
    return rect ? rect->WorldRect() : engine::Rect{};
}

struct DesktopScreenAfterwards {
    ~DesktopScreenAfterwards() { ScreenSafeArea::Reset(); }
};

TEST(ScreenLayoutPlay, TheMapHudStaysInsideTheSafeAreaOfANotchedScreen) {
    DesktopScreenAfterwards reset;
    // A notch takes the top 80 pixels of the 1080x1920 screen.
    ScreenSafeArea::SetSafeArea({0, 0, 1080, 1840});
    map_game::Game game(map_game::CopyOfPlayed());
    ASSERT_TRUE(game.EnterTheMap());
    engine::GameObject* hud = game.Hud();
    ASSERT_NE(hud, nullptr);

    const engine::Rect content = WorldRect(hud);
    EXPECT_NEAR(content.yMax(), 1840, 0.5f);
    EXPECT_NEAR(content.yMin(), 0, 0.5f);
    // The lives panel hangs 35 pixels below the top of the area it is placed in.
    const engine::Rect lives = WorldRect(hud->Find("Lives"));
    EXPECT_NEAR(lives.yMax(), 1840 - 35, 0.5f);

    // A popup opened from the HUD: its panel and shade are laid out over the whole screen.
    ASSERT_TRUE(engine::ui::ClickNode(*hud, "SettingsButton"));
    auto* settings = game.WaitFor<Voredude::Idle::UI::SettingsScreen>();
    ASSERT_NE(settings, nullptr);
    const engine::Rect shade = WorldRect(settings->GetGameObject().Find("Dim"));
    EXPECT_NEAR(shade.yMax(), 1920, 0.5f);
    EXPECT_NEAR(shade.height, 1920, 0.5f);
}

TEST(ScreenLayoutPlay, CoinsThatLandedLeaveNoCounterOverTheUpgradeScreen) {
    map_game::Game game(map_game::CopyOfPlayed());
    ASSERT_TRUE(game.EnterTheMap());
    engine::GameObject* hud = game.Hud();
    ASSERT_NE(hud, nullptr);
    Voredude::UI::UIManager* hub = nullptr;
    for (auto* scene : engine::Engine::Current()->Scenes().LoadedScenes())
        if (auto* object = scene->Find(Voredude::UI::UIManager::ObjectName))
            if ((hub = object->GetComponent<Voredude::UI::UIManager>())) break;
    ASSERT_NE(hub, nullptr);
    auto* flights = hub->CurrencyToHud();
    ASSERT_NE(flights, nullptr);

    // Coins fly from the middle of the map to the HUD's counter and land.
    auto* coins = Voredude::Currencies::CurrencyProvider::Find("coins");
    ASSERT_NE(coins, nullptr);
    const int before = flights->Flights();
    auto* bus = ServiceLocator::GameServices::GetService<Voredude::IEventManager>();
    ASSERT_NE(bus, nullptr);
    bus->DispatchEvent(Voredude::Currencies::AnimateCurrencyEarnedEvent(
        Voredude::Currencies::Cost({{coins, 10}}), engine::Rect{440, 860, 200, 200}, {}));
    ASSERT_TRUE(game.launch.RunUntil([&] { return flights->Flights() > before; }, 600));
    ASSERT_TRUE(flights->IsShowing()) << "the landed coins stay on their counter for a moment";

    // The upgrades open at once: the flight's counters go, the screen's title is not covered.
    ASSERT_TRUE(engine::ui::ClickNode(*hud, "UpgradesButton"));
    auto* upgrades = game.WaitFor<Voredude::Idle::UI::Upgrade::UpgradeScreen>();
    ASSERT_NE(upgrades, nullptr);
    game.launch.RunFrames(30);
    EXPECT_FALSE(flights->IsShowing()) << "the flight's coin counters are drawn over the upgrade screen";
    map_game::Shoot("upgrades-after-coins.png");
}

}  // namespace
