// A level gift through the whole game, headless, with the test player: the third level of the
// first shop is a gift level (its remote default gives 100 coins). The gift is announced when
// the level is won, shown in the gift panel, opened by a tap and granted once. A game killed
// between the announcement and the opening finds the gift pending at its next start, shows it
// again and grants it once; after that it is gone.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "../qa/AutoPlayHarness.h"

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

}  // namespace

TEST(GiftPlay, AGiftLevelsGiftIsOpenedAndGrantedOnceAlsoAfterAKillBeforeTheOpening) {
    const fs::path killed = boot_test::NewDataFolder();
    int coinsAtAnnouncement = 0;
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
        EXPECT_FALSE(run.Log().Contains("Taps PlainGiftPanel/Panel/OpenButton"));
        coinsAtAnnouncement = ReadProgress(run.SaveFile()).coins;
        CopyAsKilled(run.Dir(), killed);

        // Played on: the panel shows the gift, the test player opens and collects it.
        ASSERT_TRUE(run.RunUntil(
            [&] { return run.Log().Contains("Taps PlainGiftPanel/Panel/CollectButton"); }, 60 * 30));
        ASSERT_TRUE(run.RunUntil([&] { return PendingGifts(run.SaveFile(), "small_gift") == 0; }, 120));
        EXPECT_EQ(ReadProgress(run.SaveFile()).coins, coinsAtAnnouncement + 100);
        EXPECT_TRUE(run.RunUntil([&] { return AutoPlayRun::IsPlaying() && levels.LevelIndex() == 3; }, 600));
    }
    // The game killed before the opening: the gift is announced again at the start, opened once.
    {
        AutoPlayRun run(killed);
        run.Start(AutoPlayMode::Play);
        ASSERT_TRUE(run.RunUntil(
            [&] { return run.Log().Contains("Taps PlainGiftPanel/Panel/CollectButton"); }, 3000));
        EXPECT_EQ(run.Log().Count("Taps PlainGiftPanel/Panel/OpenButton"), 1u);
        ASSERT_TRUE(run.RunIntoTheFirstLevel());
        EXPECT_TRUE(run.Log().Contains("[LevelManager] Beginning level 4 of pet_shop_001"));
        ASSERT_TRUE(run.RunUntil([&] { return PendingGifts(run.SaveFile(), "small_gift") == 0; }, 120));
        run.RunFrames(30);
        EXPECT_EQ(ReadProgress(run.SaveFile()).coins, coinsAtAnnouncement + 100);
    }
    {
        AutoPlayRun run(killed);
        run.Start(AutoPlayMode::Idle);
        ASSERT_TRUE(run.RunIntoTheFirstLevel());
        run.RunFrames(120);
        EXPECT_FALSE(run.Log().Contains("Taps PlainGiftPanel"));
        EXPECT_EQ(ReadProgress(run.SaveFile()).coins, coinsAtAnnouncement + 100);
    }
    fs::remove_all(killed);
}
