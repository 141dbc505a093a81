// A level gift through the whole game, headless, with the test player: the third level of the
// first shop is a gift level (its remote default gives 100 coins). The gift is announced when
// the level is won, shown on the gift screen, opened by a tap and granted once. A game killed
// between the announcement and the opening finds the gift pending at its next start, shows it
// again and grants it once; after that it is gone.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "../qa/AutoPlayHarness.h"
#include "core/GameServices.h"
#include "economy/display/RewardItem.h"
#include "engine/render/EmojiSprites.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SdlRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "ui/framework/screens/IUIService.h"
#include "ui/idle/gifts/GiftScreen.h"

namespace {

namespace fs = std::filesystem;
using autoplay_test::AutoPlayRun;
using autoplay_test::ReadProgress;
using Voredude::QA::AutoPlayMode;

constexpr int kFramesPerLevel = 60 * 60 * 6;

int PendingGifts(const fs::path& save, const std::string& key) {
    return static_cast<int>(
        boot_test::Rows(save, "SELECT Id FROM RewardSaveDao WHERE Id = '" + key + "'").size());
}

// The files as a kill at this moment leaves them: the game writes between frames only.
void CopyAsKilled(const fs::path& from, const fs::path& to) {
    fs::remove_all(to);
    fs::copy(from, to, fs::copy_options::recursive);
    fs::remove(to / "petshop.lock");
}

Voredude::Idle::UI::GiftScreen* OpenGiftScreen() {
    auto* ui = ServiceLocator::GameServices::GetService<Voredude::UI::IUIService>();
    return ui ? ui->GetScreen<Voredude::Idle::UI::GiftScreen>() : nullptr;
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

TEST(GiftPlay, AGiftLevelsGiftIsOpenedAndGrantedOnceAlsoAfterAKillBeforeTheOpening) {
    const fs::path killed = boot_test::NewDataFolder();
    int coinsAtAnnouncement = 0;
    int spent = 0;
    {
        AutoPlayRun run;
        run.Start(AutoPlayMode::Play);
        ASSERT_TRUE(run.RunIntoTheFirstLevel());
        const auto& levels = run.Levels();
        ASSERT_TRUE(run.RunUntil([&] { return levels.Won() >= 3; }, 4 * kFramesPerLevel))
            << "won " << levels.Won() << ", lost " << levels.Lost();
        ASSERT_EQ(levels.LevelIndex(), 2);
        // Announced and kept pending once its write has run; not opened yet.
        ASSERT_TRUE(run.RunUntil([&] { return PendingGifts(run.SaveFile(), "small_gift") == 1; }, 120));
        EXPECT_FALSE(run.Log().Contains("Taps GiftScreen/ClosedGift/Idle/OpenGiftButton"));
        coinsAtAnnouncement = ReadProgress(run.SaveFile()).coins;
        CopyAsKilled(run.Dir(), killed);

        // Played on: once the victory screen's coins have landed and it is closed, the gift
        // screen drops the box in after a second; it opens only by a tap.
        ASSERT_TRUE(run.RunUntil([&] { return OpenGiftScreen() != nullptr; }, 60 * 30));
        auto* screen = OpenGiftScreen();
        EXPECT_FALSE(screen->IsClosedBoxShown());
        ASSERT_TRUE(run.RunUntil([&] { return screen->_openGiftButton->IsInteractable(); }, 240));
        EXPECT_TRUE(screen->IsClosedBoxShown());
        EXPECT_EQ(ReadProgress(run.SaveFile()).coins, coinsAtAnnouncement);
        run.RunFrames(20);
        Shoot("gift-closed.png");
        // The test player taps the box open: its coins are laid out and flown to the HUD.
        ASSERT_TRUE(run.RunUntil([&] { return !screen->RewardItems().empty(); }, 600));
        ASSERT_EQ(screen->RewardItems().size(), 1u);
        EXPECT_EQ(screen->RewardItems()[0]->_amountText->GetText(), "+100");
        EXPECT_FALSE(screen->IsClosedBoxShown());
        run.RunFrames(20);
        Shoot("gift-opened.png");
        ASSERT_TRUE(run.RunUntil(
            [&] { return run.Log().Contains("Taps GiftScreen/OpenedGift/ReceiveGiftButton"); }, 600));
        EXPECT_EQ(run.Log().Count("Taps GiftScreen/ClosedGift/Idle/OpenGiftButton"), 1u);
        ASSERT_TRUE(run.RunUntil([&] { return OpenGiftScreen() == nullptr; }, 120));
        ASSERT_TRUE(run.RunUntil([&] { return PendingGifts(run.SaveFile(), "small_gift") == 0; }, 120));
        EXPECT_EQ(ReadProgress(run.SaveFile()).coins, coinsAtAnnouncement + 100);
        // The next level follows the rescue cutscene this level plays (named by the test player).
        EXPECT_TRUE(
            run.RunUntil([&] { return AutoPlayRun::IsPlaying() && levels.LevelIndex() == 3; }, 60 * 60));
    }
    // The game killed before the opening: the gift is announced again at the start, opened once.
    {
        AutoPlayRun run(killed);
        run.Start(AutoPlayMode::Play);
        ASSERT_TRUE(run.RunUntil(
            [&] { return run.Log().Contains("Taps GiftScreen/OpenedGift/ReceiveGiftButton"); }, 3000));
        EXPECT_EQ(run.Log().Count("Taps GiftScreen/ClosedGift/Idle/OpenGiftButton"), 1u);
        ASSERT_TRUE(run.RunIntoTheFirstLevel());
        EXPECT_TRUE(run.Log().Contains("[LevelManager] Beginning level 4 of pet_shop_001"));
        ASSERT_TRUE(run.RunUntil([&] { return PendingGifts(run.SaveFile(), "small_gift") == 0; }, 120));
        run.RunFrames(30);
        // Less what the test player spent on an upgrade it could then pay.
        spent = autoplay_test::CoinsSpentOnUpgrades(run.Log());
        EXPECT_EQ(ReadProgress(run.SaveFile()).coins + spent, coinsAtAnnouncement + 100);
    }
    {
        AutoPlayRun run(killed);
        run.Start(AutoPlayMode::Idle);
        ASSERT_TRUE(run.RunIntoTheFirstLevel());
        run.RunFrames(120);
        EXPECT_FALSE(run.Log().Contains("Taps GiftScreen"));
        EXPECT_EQ(ReadProgress(run.SaveFile()).coins + spent, coinsAtAnnouncement + 100);
    }
    fs::remove_all(killed);
}
