// The daily bonus through the whole game, headless, with the test player and a fake clock
// (local time = UTC + 1 h whatever the machine's zone): the first start of the game opens no
// day yet; a start on the next day opens the day cards before the level, the test player
// collects doubled through the ad stand-in (a real tap on its close button once the countdown
// is over), the wallet grows by the doubled day once, and a restart the same day finds the day
// claimed and opens nothing.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "../qa/AutoPlayHarness.h"
#include "core/GameServices.h"
#include "economy/dailybonus/DailyBonusScreen.h"
#include "engine/core/Clock.h"
#include "engine/core/Engine.h"
#include "engine/render/EmojiSprites.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SdlRenderer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "ui/framework/screens/IUIService.h"
#include "ui/idle/CurrencyToHudAnimator.h"
#include "ui/idle/UIManager.h"
#include "ui/idle/daily/DailyLoginBonusItem.h"

namespace {

namespace fs = std::filesystem;
using autoplay_test::AutoPlayRun;
using autoplay_test::ReadProgress;
using Voredude::QA::AutoPlayMode;

const engine::TimeSpan kOffset = engine::TimeSpan::FromHours(1);

engine::DateTime LocalTime(int day, int hour) {
    return engine::DateTime(2024, 5, day, hour, 0, 0, 0, engine::DateTimeKind::Utc) - kOffset;
}

int ClaimedDays(const fs::path& save) {
    auto rows = boot_test::Rows(save, "SELECT CurrentBonusDay FROM DailyLoginDao");
    return rows.empty() ? -1 : std::stoi(rows[0][0]);
}

Voredude::Idle::DailyLoginBonus::DailyBonusScreen* DailyScreen() {
    auto* ui = ServiceLocator::GameServices::GetService<Voredude::UI::IUIService>();
    return ui ? ui->GetScreen<Voredude::Idle::DailyLoginBonus::DailyBonusScreen>() : nullptr;
}

// The map's currency flights to the HUD.
Voredude::UI::CurrencyToHudAnimator* Flights() {
    for (auto* scene : engine::Engine::Current()->Scenes().LoadedScenes())
        if (auto* object = scene->Find(Voredude::UI::UIManager::ObjectName))
            if (auto* hub = object->GetComponent<Voredude::UI::UIManager>()) return hub->CurrencyToHud();
    return nullptr;
}

// A picture of the frame when PETSHOP_SCENE_IMAGES names a folder.
void Shoot(const std::string& name) {
    const char* images = std::getenv("PETSHOP_SCENE_IMAGES");
    if (!images || !*images) return;
    engine::EmojiSprites::RegisterAll();
    engine::OffscreenRenderer renderer;
    engine::RenderSystem::DrawFrame(renderer);
    EXPECT_TRUE(renderer.SavePng((fs::path(images) / name).string()));
}

}  // namespace

TEST(DailyBonusPlay, TheNextDaysFirstStartOpensTheCardsAndTheDoubledClaimPaysOnce) {
    engine::FakeClock clock(LocalTime(1, 10), kOffset);
    engine::ScopedClockOverride useClock(clock);
    const fs::path dir = boot_test::NewDataFolder();
    {
        AutoPlayRun run(dir);
        run.Start(AutoPlayMode::Play);
        // The first level won: the next start is on the map.
        ASSERT_TRUE(run.RunUntil([&] { return run.Levels().Won() >= 1; }, 60 * 60 * 6));
        run.RunFrames(300);
        EXPECT_FALSE(run.Log().Contains("DailyBonusScreen"));
        // The streak is set up and written; nothing is open before tomorrow's day start.
        ASSERT_TRUE(run.RunUntil(
            [&] {
                return !boot_test::Rows(run.SaveFile(),
                                        "SELECT * FROM DailyLoginDao WHERE StreakBeginUtc > 0")
                            .empty();
            },
            300));
        EXPECT_EQ(ClaimedDays(run.SaveFile()), 0);
    }
    int coins = 0;
    int spent = 0;
    clock.SetUtcNow(LocalTime(2, 9));
    {
        AutoPlayRun run(dir);
        run.Start(AutoPlayMode::Play);
        // The day cards: day 1 is today's (animated), the others wait; the first reads its coins.
        ASSERT_TRUE(run.RunUntil([&] { return DailyScreen() != nullptr; }, 3000));
        auto* screen = DailyScreen();
        const auto& cards = screen->Items();
        ASSERT_EQ(cards.size(), 10u);
        EXPECT_EQ(cards[0]->DayLabel(), "Day 1");
        EXPECT_EQ(cards[0]->RewardLabel(), "50 Coins");
        EXPECT_TRUE(cards[0]->Animator()->HasLoopingAnimations());
        EXPECT_FALSE(cards[1]->Animator()->HasLoopingAnimations());
        EXPECT_FALSE(cards[0]->IsClaimedMarkShown());
        run.RunFrames(40);
        Shoot("daily-bonus.png");
        ASSERT_TRUE(run.RunUntil(
            [&] { return run.Log().Contains("Taps DailyBonusScreen/Panel/CollectDoubledButton"); }, 3000));
        coins = ReadProgress(run.SaveFile()).coins;
        ASSERT_NE(Flights(), nullptr);
        const int flightsBefore = Flights()->Flights();
        ASSERT_TRUE(run.RunUntil([&] { return run.Log().Contains("Taps AdStandInPanel"); }, 1200));
        // Claimed: the card's animations stop and, at the flash's peak, it shows its mark.
        ASSERT_TRUE(run.RunUntil([&] { return cards[0]->IsClaimedMarkShown(); }, 120));
        EXPECT_FALSE(cards[0]->Animator()->HasLoopingAnimations());
        // The claimed coins fly from the card to the HUD's counter.
        EXPECT_TRUE(run.RunUntil([&] { return Flights()->Flights() > flightsBefore; }, 120));
        run.RunFrames(20);
        Shoot("daily-bonus-claimed.png");
        ASSERT_TRUE(
            run.RunUntil([&] { return run.Log().Contains("Taps DailyBonusScreen/Panel/CloseButton"); }, 600));
        EXPECT_FALSE(run.Log().Contains("Taps DailyBonusScreen/Panel/CollectButton"));
        ASSERT_TRUE(run.RunIntoTheFirstLevel());
        ASSERT_TRUE(run.RunUntil([&] { return ClaimedDays(run.SaveFile()) == 1; }, 300));
        // Day 1: 50 coins, twice (less what the test player then spent on an upgrade).
        spent = autoplay_test::CoinsSpentOnUpgrades(run.Log());
        EXPECT_EQ(ReadProgress(run.SaveFile()).coins + spent, coins + 100);
    }
    clock.SetUtcNow(LocalTime(2, 20));
    {
        AutoPlayRun run(dir);
        run.Start(AutoPlayMode::Play);
        ASSERT_TRUE(run.RunIntoTheFirstLevel());
        run.RunFrames(60);
        EXPECT_FALSE(run.Log().Contains("Taps DailyBonusScreen"));
        EXPECT_EQ(ClaimedDays(run.SaveFile()), 1);
        spent += autoplay_test::CoinsSpentOnUpgrades(run.Log());
        EXPECT_EQ(ReadProgress(run.SaveFile()).coins + spent, coins + 100);
    }
    fs::remove_all(dir);
}
