// A new pet look through the whole game, headless, with the test player: the second won level of
// the first shop unlocks the spotted beagle; once the level's end screens are done the new-look
// screen names it and shows the pet; the test player's OK claims it in "PetAppearanceDao", and a
// restart does not show it again.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "../qa/AutoPlayHarness.h"
#include "core/GameServices.h"
#include "engine/render/EmojiSprites.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SdlRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "ui/framework/screens/IUIService.h"
#include "ui/idle/appearance/NewPetAppearanceScreen.h"

namespace {

namespace fs = std::filesystem;
using autoplay_test::AutoPlayRun;
using Voredude::Idle::UI::NewPetAppearanceScreen;
using Voredude::QA::AutoPlayMode;

constexpr int kFramesPerLevel = 60 * 60 * 6;

NewPetAppearanceScreen* Screen() {
    auto* ui = ServiceLocator::GameServices::GetService<Voredude::UI::IUIService>();
    return ui ? ui->GetScreen<NewPetAppearanceScreen>() : nullptr;
}

std::string Claimed(const fs::path& save, const std::string& id) {
    auto rows = boot_test::Rows(save, "SELECT Claimed FROM PetAppearanceDao WHERE Id = '" + id + "'");
    return rows.empty() ? "" : rows[0][0];
}

void Shoot(const std::string& name) {
    const char* images = std::getenv("PETSHOP_SCENE_IMAGES");
    if (!images || !*images) return;
    engine::EmojiSprites::RegisterAll();
    engine::OffscreenRenderer renderer;
    engine::RenderSystem::DrawFrame(renderer);
    EXPECT_TRUE(renderer.SavePng((fs::path(images) / name).string()));
}

}  // namespace

TEST(NewPetAppearancePlay, TheSecondWinShowsTheSpottedBeagleAndOkClaimsItOnce) {
    const fs::path dir = boot_test::NewDataFolder();
    {
        AutoPlayRun run(dir);
        run.Start(AutoPlayMode::Play);
        ASSERT_TRUE(run.RunIntoTheFirstLevel());
        // The first win unlocks nothing new.
        ASSERT_TRUE(run.RunUntil([&] { return run.Levels().Won() >= 1; }, kFramesPerLevel));
        ASSERT_TRUE(run.RunUntil([&] { return run.Levels().Begun() >= 2; }, 3000));
        EXPECT_FALSE(run.Log().Contains("NewPetAppearanceScreen"));
        ASSERT_TRUE(run.RunUntil([&] { return Screen() != nullptr; }, 2 * kFramesPerLevel));
        EXPECT_EQ(run.Levels().Won(), 2);
        auto* screen = Screen();
        EXPECT_EQ(screen->AppearanceId(), "beagle_spotted");
        // OK takes taps once the pet has faded in.
        EXPECT_FALSE(screen->_okButton->IsInteractable());
        ASSERT_TRUE(run.RunUntil([&] { return Screen() && Screen()->_okButton->IsInteractable(); }, 180));
        EXPECT_FLOAT_EQ(screen->_itemSlot->Alpha(), 1);
        EXPECT_EQ(screen->_itemText->GetText(), "Spotted beagle");
        EXPECT_EQ(screen->ShownPet(), "dog");
        Shoot("new-pet-appearance.png");
        ASSERT_TRUE(run.RunUntil(
            [&] { return run.Log().Contains("Taps NewPetAppearanceScreen/Panel/OkButton"); }, 600));
        ASSERT_TRUE(run.RunUntil([&] { return Claimed(run.SaveFile(), "beagle_spotted") == "1"; }, 300));
        EXPECT_TRUE(run.RunUntil([&] { return run.Levels().Begun() >= 3; }, 3000));
        EXPECT_EQ(run.Log().Count("Taps NewPetAppearanceScreen/Panel/OkButton"), 1u);
    }
    {
        AutoPlayRun run(dir);
        run.Start(AutoPlayMode::Idle);
        ASSERT_TRUE(run.RunIntoTheFirstLevel());
        EXPECT_FALSE(run.Log().Contains("Taps NewPetAppearanceScreen"));
        EXPECT_EQ(Claimed(run.SaveFile(), "beagle_spotted"), "1");
    }
    fs::remove_all(dir);
}
