// The rewarded-ad milestone screen through the real boot and the map's HUD, by taps only, with
// a fake clock: the HUD's ad button opens the track; a watched ad (the ad stand-in's panel
// closed at the end of its countdown) pays the first step once, flies it from its marker and
// starts the step's cooldown, whose count-down disables the button until it is over; an ad that
// ends after its screen was closed gives nothing and touches nothing; with no ad to be had the
// lost-connection screen tells so.
#include <gtest/gtest.h>

#include <filesystem>

#include "core/GameServices.h"
#include "economy/admilestones/AdMilestoneViews.h"
#include "economy/admilestones/AdMilestonesProgressData.h"
#include "economy/currencies/CurrencyProvider.h"
#include "economy/currencies/CurrencySaveData.h"
#include "engine/core/Clock.h"
#include "engine/render/EmojiSprites.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SdlRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/sdk/AdMediation.h"
#include "engine/ui/Button.h"
#include "engine/ui/PointerInjector.h"
#include "engine/ui/Text.h"
#include "persistence/save/ISaveService.h"
#include "persistence/save/SaveData.h"
#include "play/BootHarness.h"
#include "play/qa/AutoPlayHarness.h"
#include "startup/StartupManager.h"
#include "ui/framework/screens/ILoadingScreen.h"
#include "ui/framework/screens/IUIService.h"
#include "ui/idle/ads/AdScreens.h"
#include "ui/idle/front/InitialScreen.h"
#include "ui/idle/system/SystemScreens.h"

namespace {

namespace fs = std::filesystem;
using ServiceLocator::GameServices;
using Voredude::Idle::UI::AdScreen;
using Voredude::Idle::UI::LostConnectionScreen;

Voredude::UI::IUIService* Screens() {
    return GameServices::GetService<Voredude::UI::IUIService>();
}

int Coins() {
    return GameServices::GetService<Voredude::SaveService::ISaveService>()
        ->SaveData()
        ->GetData<Voredude::Currencies::CurrencySaveData>()
        ->GetAmount(Voredude::Currencies::CurrencyProvider::Find("coins"));
}

void Shoot(const std::string& name) {
    const char* images = std::getenv("PETSHOP_SCENE_IMAGES");
    if (!images || !*images) return;
    engine::EmojiSprites::RegisterAll();
    engine::OffscreenRenderer renderer;
    engine::RenderSystem::DrawFrame(renderer);
    EXPECT_TRUE(renderer.SavePng((fs::path(images) / name).string()));
}

// The game booted onto the map with its HUD.
struct Map {
    boot_test::Launch launch;
    explicit Map(fs::path folder) : launch(std::move(folder)) {
        launch.Start();
        launch.RunUntil([&] {
            auto* object = launch.FindInPersistent("StartupManager");
            auto* manager =
                object ? object->GetComponent<Voredude::Master::Startup::StartupManager>() : nullptr;
            return manager && manager->IsSetupDone();
        });
        launch.RunFrames(5);
        auto* title = Screens()->GetScreen<Voredude::Idle::UI::InitialScreen>();
        entered = title && engine::ui::ClickNode(*title->Scene(), "InitialScreen/PlayButton") &&
                  launch.RunUntil(
                      [&] {
                          return Hud() && !Screens()->IsLoadingScreen() &&
                                 Screens()->GetScreen<Voredude::UI::ILoadingScreen>() == nullptr;
                      },
                      60 * 30);
        launch.RunFrames(30);
    }
    engine::GameObject* Hud() {
        for (auto* scene : launch.Engine().Scenes().LoadedScenes())
            if (auto* content = scene->Find("IdleScreen/Content"); content && content->ActiveInHierarchy())
                return content;
        return nullptr;
    }
    std::vector<engine::Scene*> Scenes() {
        auto scenes = launch.Engine().Scenes().LoadedScenes();
        scenes.push_back(&launch.Engine().Scenes().PersistentScene());
        return scenes;
    }
    engine::GameObject* Find(const std::string& path) {
        for (auto* scene : Scenes())
            if (auto* node = scene->Find(path); node && node->ActiveInHierarchy()) return node;
        return nullptr;
    }
    bool Tap(const std::string& path) {
        bool tapped = false;
        for (auto* scene : Scenes())
            if (auto* node = scene->Find(path); node && node->ActiveInHierarchy()) {
                tapped = engine::ui::ClickNode(*scene, path);
                break;
            }
        launch.RunFrames(3);
        return tapped;
    }
    // Watches the stand-in's ad to its end and closes its panel.
    bool WatchTheAd() {
        const char* close = "AdStandInPanel/Content/Card/CloseButton";
        if (!launch.RunUntil([&] { return Find(close) != nullptr; }, 120)) return false;
        launch.RunFrames(2 * 60);
        return Tap(close);
    }
    bool entered = false;
};

}  // namespace

TEST(AdScreensPlay, TheTrackPaysAWatchedStepOnceThenCoolsDownAndALateAdTouchesNothing) {
    engine::FakeClock clock(engine::DateTime(2024, 5, 1, 10, 0, 0, 0, engine::DateTimeKind::Utc));
    engine::ScopedClockOverride useClock(clock);
    const fs::path folder = boot_test::NewDataFolder();
    {
        autoplay_test::AutoPlayRun run(folder);
        run.Start(Voredude::QA::AutoPlayMode::Play);
        ASSERT_TRUE(run.RunUntil([&] { return run.Levels().Won() >= 1; }, 60 * 60 * 6));
        run.RunFrames(30);
    }
    Map map(folder);
    ASSERT_TRUE(map.entered);
    engine::sdk::AdMediation::Instance().SetAdSeconds(1);
    ASSERT_TRUE(map.Tap("IdleScreen/Content/AdButton"));
    ASSERT_TRUE(map.launch.RunUntil([] { return Screens()->GetScreen<AdScreen>() != nullptr; }, 120));
    map.launch.RunFrames(40);
    auto* screen = Screens()->GetScreen<AdScreen>();
    ASSERT_EQ(screen->_progressBarView->Markers().size(), 3u);
    EXPECT_TRUE(screen->_progressBarView->Markers()[0]->IsNextStep());
    EXPECT_TRUE(screen->_watchButton->IsInteractable());
    EXPECT_FALSE(screen->IsCooldownEnabled());
    Shoot("ad-screen.png");

    const int coins = Coins();
    ASSERT_TRUE(map.Tap("AdScreen/Panel/WatchButton"));
    ASSERT_TRUE(map.WatchTheAd());
    map.launch.RunFrames(90);
    EXPECT_EQ(Coins(), coins + 50);  // the first step: a handful of coins
    EXPECT_EQ(screen->Track()->Progress(), 1);
    EXPECT_TRUE(screen->IsCooldownEnabled());
    EXPECT_FALSE(screen->_watchButton->IsInteractable());
    EXPECT_EQ(screen->_watchButtonClockText->GetText(), "1m 00s");
    EXPECT_TRUE(screen->_progressBarView->Markers()[0]->IsChecked());
    Shoot("ad-screen-cooldown.png");
    // A tap on the disabled button asks for no ad.
    map.Tap("AdScreen/Panel/WatchButton");
    EXPECT_EQ(map.Find("AdStandInPanel/Content/Card/CloseButton"), nullptr);

    // The step's minute goes by: the button comes back.
    clock.SetUtcNow(clock.UtcNow() + engine::TimeSpan::FromSeconds(61));
    map.launch.RunFrames(3);
    EXPECT_FALSE(screen->IsCooldownEnabled());
    EXPECT_TRUE(screen->_watchButton->IsInteractable());

    // An ad asked for and then left: the screen goes before the ad ends; nothing is paid.
    ASSERT_TRUE(map.Tap("AdScreen/Panel/WatchButton"));
    screen->Return();
    map.launch.RunFrames(5);
    ASSERT_EQ(Screens()->GetScreen<AdScreen>(), nullptr);
    const int before = Coins();
    ASSERT_TRUE(map.WatchTheAd());
    map.launch.RunFrames(30);
    EXPECT_EQ(Coins(), before);

    // No ad to be had: the lost-connection screen says so over the track; OK returns from it.
    clock.SetUtcNow(clock.UtcNow() + engine::TimeSpan::FromSeconds(600));
    engine::sdk::AdMediation::Instance().SetRewardedAvailable(false);
    ASSERT_TRUE(map.Tap("IdleScreen/Content/AdButton"));
    ASSERT_TRUE(map.launch.RunUntil([] { return Screens()->GetScreen<AdScreen>() != nullptr; }, 120));
    map.launch.RunFrames(40);
    ASSERT_TRUE(map.Tap("AdScreen/Panel/WatchButton"));
    ASSERT_TRUE(
        map.launch.RunUntil([] { return Screens()->GetScreen<LostConnectionScreen>() != nullptr; }, 120));
    map.launch.RunFrames(30);
    Shoot("lost-connection.png");
    ASSERT_TRUE(map.Tap("LostConnectionScreen/Panel/OkButton"));
    map.launch.RunFrames(10);
    EXPECT_EQ(Screens()->GetScreen<LostConnectionScreen>(), nullptr);
    EXPECT_NE(Screens()->GetScreen<AdScreen>(), nullptr);
    EXPECT_EQ(Coins(), before);
    fs::remove_all(folder);
}
