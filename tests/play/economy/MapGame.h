/*
 * Boots the game in this process on a given data folder, presses play on the title and waits until
 * the map's HUD is up, then lets a test tap named buttons and read gems and boosters from the live
 * save. Time moves only as frames are run, so each helper that taps also runs a few frames before
 * it returns. The screen and save helpers look their services up anew at each call and so speak of
 * the game running at that moment. Tests start from a copy of one shared played folder, which
 * keeps their changes apart.
 */
#pragma once
// A launch of the shipped game onto the map for the economy's play tests, by taps only, and a
// save whose first level was played (made once per test run and copied for each test).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "core/GameServices.h"
#include "economy/boosters/Booster.h"
#include "economy/boosters/BoosterSaveData.h"
#include "economy/currencies/CurrencyProvider.h"
#include "economy/currencies/CurrencySaveData.h"
#include "engine/render/EmojiSprites.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SdlRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/PointerInjector.h"
#include "engine/ui/Text.h"
#include "persistence/save/ISaveService.h"
#include "persistence/save/SaveData.h"
#include "play/BootHarness.h"
#include "play/qa/AutoPlayHarness.h"
#include "startup/StartupManager.h"
#include "ui/framework/screens/ILoadingScreen.h"
#include "ui/framework/screens/IUIService.h"
#include "ui/idle/front/InitialScreen.h"

namespace map_game {

namespace fs = std::filesystem;
using ServiceLocator::GameServices;

inline Voredude::UI::IUIService* Screens() {
    return GameServices::GetService<Voredude::UI::IUIService>();
}

inline Voredude::SaveService::SaveData* Save() {
    auto* service = GameServices::GetService<Voredude::SaveService::ISaveService>();
    return service ? service->SaveData() : nullptr;
}

// Needs a started game: the save is used here without a null check, unlike the service in Save().
inline int64_t Gems() {
    auto* wallet = Save()->GetData<Voredude::Currencies::CurrencySaveData>();
    return wallet->GetAmount(Voredude::Currencies::CurrencyProvider::Find("gems"));
}

// Gives -1 when the save has no entry for the booster, so a missing entry differs from an amount
// of 0.
inline int Boosters(const char* id) {
    auto* boosters = Save()->GetData<Voredude::Boosters::Save::BoosterSaveData>();
    auto* booster = boosters ? boosters->GetBooster(id) : nullptr;
    return booster ? booster->Amount() : -1;
}

// A launch of the game on a folder, through the title onto the map.
struct Game {
    boot_test::Launch launch;
    Voredude::Idle::UI::InitialScreen* title = nullptr;

    // A setup that does not finish in time raises no failure here; if the title is then not open,
    // `title` stays null and EnterTheMap returns false.
    explicit Game(fs::path folder) : launch(std::move(folder)) {
        launch.Start();
        launch.RunUntil([&] {
            auto* object = launch.FindInPersistent("StartupManager");
            auto* manager =
                object ? object->GetComponent<Voredude::Master::Startup::StartupManager>() : nullptr;
            return manager && manager->IsSetupDone();
        });
        title = Screens() ? Screens()->GetScreen<Voredude::Idle::UI::InitialScreen>() : nullptr;
        launch.RunFrames(5);
    }
    bool EnterTheMap() {
        if (!title || !engine::ui::ClickNode(*title->Scene(), "InitialScreen/PlayButton")) return false;
        // The pointer is dropped once play is pressed, so a second call returns false without
        // touching the old screen.
        title = nullptr;
        // Waits at most 60 * 30 = 1800 frames for an active HUD with no loading screen left; the
        // comma expression then runs 10 more frames and yields true.
        return launch.RunUntil(
                   [&] {
                       return Hud() != nullptr && !Screens()->IsLoadingScreen() &&
                              Screens()->GetScreen<Voredude::UI::ILoadingScreen>() == nullptr;
                   },
                   60 * 30) &&
               (launch.RunFrames(10), true);
    }
    engine::GameObject* Hud() {
        for (auto* scene : launch.Engine().Scenes().LoadedScenes())
            if (auto* content = scene->Find("IdleScreen/Content"); content && content->ActiveInHierarchy())
                return content;
        return nullptr;
    }
    // Returns null when the screen has not come within `frames`; it is looked up again after the 5
    // extra frames, as it may have closed meanwhile.
    template <typename TScreen>
    TScreen* WaitFor(int frames = 600) {
        launch.RunUntil([] { return Screens()->GetScreen<TScreen>() != nullptr; }, frames);
        launch.RunFrames(5);
        return Screens()->GetScreen<TScreen>();
    }
    // The path starts at the scene's root object, as in "BuyLivesScreen/Panel/CostButton". The tap
    // may close the screen, so `screen` is not used after the frames.
    bool Tap(Voredude::UI::IUIScreen* screen, const std::string& path) {
        const bool tapped = engine::ui::ClickNode(*screen->Scene(), path);
        launch.RunFrames(3);
        return tapped;
    }
    // The store's purchase panel lives in the persistent scene, not in a screen's own, so Tap does
    // not reach it.
    bool Panel(const char* button) {
        const bool tapped = engine::ui::ClickNode(launch.Engine().Scenes().PersistentScene(),
                                                  std::string("StorePurchasePanel/Content/Card/") + button);
        launch.RunFrames(3);
        return tapped;
    }
};

// A save whose first level was played (the map shows its HUD from then on), made once.
inline const fs::path& PlayedFolder() {
    // The first caller plays the whole level, up to 21600 frames for the win; later calls get the
    // same folder. The run ends with the lambda, before anyone copies the files.
    static fs::path folder = [] {
        fs::path played = boot_test::NewDataFolder();
        autoplay_test::AutoPlayRun run(played);
        run.Start(Voredude::QA::AutoPlayMode::Play);
        EXPECT_TRUE(run.RunIntoTheFirstLevel());
        EXPECT_TRUE(run.RunUntil([&] { return run.Levels().Won() >= 1; }, 60 * 60 * 6));
        run.RunFrames(30);
        return played;
    }();
    return folder;
}

inline fs::path CopyOfPlayed() {
    fs::path copy = boot_test::NewDataFolder();
    fs::copy(PlayedFolder(), copy, fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    return copy;
}

// A picture of the frame when PETSHOP_SCENE_IMAGES names a folder.
inline void Shoot(const std::string& name) {
    const char* images = std::getenv("PETSHOP_SCENE_IMAGES");
    if (!images || !*images) return;
    engine::EmojiSprites::RegisterAll();
    engine::OffscreenRenderer renderer;
    engine::RenderSystem::DrawFrame(renderer);
    EXPECT_TRUE(renderer.SavePng((fs::path(images) / name).string()));
}

}  // namespace map_game
