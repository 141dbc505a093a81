// The level's screens in the whole game booted headless: the HUD never shows its unset counters,
// the pause screen offers a way out of the level, and leaving draws the curtain over the level's
// clean-up and hands the player back to the map with no lose screen. Every step is a real tap on a real
// button.
#include <gtest/gtest.h>

#include <string>

#include "core/GameServices.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/PointerInjector.h"
#include "engine/ui/Text.h"
#include "idle/save/IdleSaveData.h"
#include "level/controller/GameplaySystem.h"
#include "level/scene/LevelSceneBuilder.h"
#include "persistence/save/ISaveService.h"
#include "persistence/save/PetShopSaveData.h"
#include "play/qa/AutoPlayHarness.h"
#include "startup/IdleScenes.h"
#include "ui/framework/screens/IUIService.h"
#include "ui/framework/widgets/transitions/UIFader.h"
#include "ui/idle/IdleScreen.h"
#include "ui/idle/LoseScreen.h"
#include "ui/level/GameplayUIManager.h"
#include "ui/level/hud/GameplayScreen.h"
#include "ui/level/screens/LevelScreens.h"

namespace {

using autoplay_test::AutoPlayRun;
using Voredude::Gameplay::GameplaySystem;
using Voredude::QA::AutoPlayMode;
namespace LevelUI = Voredude::Gameplay::UI;

template <typename TScreen>
TScreen* Open() {
    auto* ui = ServiceLocator::GameServices::GetService<Voredude::UI::IUIService>();
    return ui ? ui->GetScreen<TScreen>() : nullptr;
}

Voredude::Gameplay::Scene::LevelScene* Level() {
    return Voredude::Master::Startup::PetShopLevelScene::Current();
}

bool Running() {
    auto* level = Level();
    auto* system = level ? level->System() : nullptr;
    return system && system->Phase() == GameplaySystem::LevelPhase::Running;
}

float Alpha(Voredude::UI::UIScreen* screen) {
    auto* group = screen ? screen->GetCanvasGroup() : nullptr;
    return group ? group->Alpha() : 0.f;
}

// Taps the button once it can be reached (the screen has faded in and settled).
bool Tap(AutoPlayRun& run, const std::string& sceneName, const std::string& path) {
    auto reachable = [&] {
        engine::Scene* scene = run.Engine().Scenes().GetSceneByName(sceneName);
        engine::GameObject* node = scene ? scene->Find(path) : nullptr;
        return node && node->ActiveInHierarchy() && engine::ui::PointerInjector::IsReachable(*node);
    };
    if (!run.RunUntil(reachable, 600)) return false;
    run.RunFrames(10);
    return engine::ui::ClickNode(*run.Engine().Scenes().GetSceneByName(sceneName), path);
}

}  // namespace

TEST(LevelScreensPlay, TheHudShowsNoUnsetCountAndThePauseScreenLeavesBehindACurtain) {
    // A player who has completed two levels of the first shop: from there, once the game has
    // booted with that save, its pause screen offers the way out.
    auto folder = boot_test::NewDataFolder();
    {
        AutoPlayRun prepared(folder);
        ASSERT_TRUE(prepared.StartAfter(
            [] {
                auto* save = ServiceLocator::GameServices::GetService<Voredude::SaveService::ISaveService>()
                                 ->SaveData();
                auto* shops = save->GetData<Voredude::SaveService::PetShopSaveData>();
                shops->GetData("pet_shop_001");
                shops->SetLevelsCompleted("pet_shop_001", 2, 0, false);
                save->GetData<Voredude::Idle::Save::IdleSaveData>()->ChangeActivePetShop("pet_shop_001");
            },
            AutoPlayMode::Idle));
        prepared.RunFrames(30);
    }
    AutoPlayRun run(folder);
    run.Start(AutoPlayMode::Idle);
    ASSERT_TRUE(run.RunIntoTheFirstLevel());

    // Frame by frame until the level runs: whenever the HUD can be seen at all, its client count
    // is the level's, never the "0/0" of a screen not yet set up.
    std::string seenUnset;
    ASSERT_TRUE(run.RunUntil(
        [&] {
            auto* hud = Open<LevelUI::GameplayScreen>();
            auto* clients = hud ? hud->GetClientsUI() : nullptr;
            if (clients && clients->_countText && Alpha(hud) > 0.01f &&
                clients->_countText->GetText() == "0/0")
                seenUnset = "alpha " + std::to_string(Alpha(hud));
            return Running();
        },
        3000));
    EXPECT_EQ(seenUnset, "") << "the HUD was seen with its unset count";

    ASSERT_TRUE(Tap(run, "GameplayScreen", "GameplayScreen/Content/TopBar/PauseButton"));
    ASSERT_TRUE(run.RunUntil([] { return Open<LevelUI::PauseScreen>() != nullptr; }, 300));
    auto* pause = Open<LevelUI::PauseScreen>();
    ASSERT_NE(pause->_leaveButton, nullptr);
    EXPECT_TRUE(pause->_leaveButton->GetGameObject().ActiveInHierarchy());
    ASSERT_TRUE(Tap(run, "PauseScreen", "PauseScreen/Panel/LeaveButton"));
    ASSERT_TRUE(Tap(run, "LeaveScreen", "LeaveScreen/Panel/LeaveButton"));

    // The curtain comes down over the shop while its clients and pets go; a level given up shows
    // no lose screen, and the map's HUD comes back.
    auto* ui = Level()->System()->GetGameObject().GetComponent<LevelUI::GameplayUIManager>();
    ASSERT_NE(ui, nullptr);
    ASSERT_NE(ui->_overlay, nullptr);
    bool curtainSeen = false;
    bool loseScreenSeen = false;
    ASSERT_TRUE(run.RunUntil(
        [&] {
            curtainSeen = curtainSeen || (ui->_overlay->GetGameObject().ActiveInHierarchy() &&
                                          ui->_overlay->_canvasGroup->Alpha() > 0.5f);
            loseScreenSeen = loseScreenSeen || Open<Voredude::UI::LoseScreen>() != nullptr;
            auto* hud = Open<Voredude::UI::IdleScreen>();
            return hud && hud->IsShown();
        },
        3000));
    EXPECT_FALSE(loseScreenSeen);
    EXPECT_TRUE(curtainSeen);
    EXPECT_EQ(run.Levels().Lost(), 1);
}
