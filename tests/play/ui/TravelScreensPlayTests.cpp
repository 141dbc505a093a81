// The journey from the first pet shop to the second through the shipped game, by the test
// player's taps: the first shop's last level is won; the new-scenery screen shows the reward's two
// currencies and names the next shop, and flies both to the HUD after the speech bubble; continue
// opens the banner with the next shop's name, which loads the second shop; that load shows the
// airplane's loading screen between the two shops' icons, which flies, fills and closes.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "../qa/AutoPlayHarness.h"
#include "BuildPaths.h"
#include "core/GameServices.h"
#include "core/IEventManager.h"
#include "economy/currencies/AnimateCurrencyEarnedEvent.h"
#include "engine/render/EmojiSprites.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SdlRenderer.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "persistence/save/ISaveService.h"
#include "persistence/save/PetShopSaveData.h"
#include "persistence/save/SaveData.h"
#include "ui/framework/screens/IUIService.h"
#include "ui/idle/CurrencyToHudAnimator.h"
#include "ui/idle/UIManager.h"
#include "ui/idle/travel/NewSceneryCurrencyAmount.h"
#include "ui/idle/travel/NewSceneryScreen.h"
#include "ui/idle/travel/PetShopLoadingScreen.h"
#include "ui/idle/travel/PetShopTransitionScreen.h"

namespace {

namespace fs = std::filesystem;
using autoplay_test::AutoPlayRun;
using ServiceLocator::GameServices;
using Voredude::Idle::UI::PetShopLoadingScreen;
using Voredude::Idle::UI::NewScenery::NewSceneryScreen;
using Voredude::QA::AutoPlayMode;
using Voredude::UI::PetShopTransitionScreen;

constexpr int kFramesPerLevel = 60 * 60 * 6;

template <typename T>
T* Screen() {
    auto* ui = GameServices::GetService<Voredude::UI::IUIService>();
    return ui ? ui->GetScreen<T>() : nullptr;
}

// Every level of the first shop made easy (the first level's tuning), so the last one is won.
fs::path EasyFirstShop(const fs::path& folder) {
    std::ifstream in(std::string(PETSHOP_SOURCE_DATA_DIR) + "/resources/RemoteConfig/Shop_001.json");
    auto defaults = nlohmann::json::parse(in);
    nlohmann::json levels = nlohmann::json::array();
    for (int i = 0; i < 12; ++i) levels.push_back(defaults["Shop_001_Levels"][0]);
    const fs::path file = folder / "easy-tuning.json";
    std::ofstream(file) << nlohmann::json{{"Shop_001_Levels", levels}}.dump();
    return file;
}

struct ScopedEnv {
    std::string name;
    ScopedEnv(std::string n, const std::string& value) : name(std::move(n)) {
        ::setenv(name.c_str(), value.c_str(), 1);
    }
    ~ScopedEnv() { ::unsetenv(name.c_str()); }
};

// The amounts flown to the HUD, in order ("coins 500").
struct Flights {
    std::vector<std::string> seen;
    void Heard(Voredude::Currencies::AnimateCurrencyEarnedEvent* e) {
        if (!e) return;
        for (const auto& entry : e->Amount().CostData())
            seen.push_back((entry.Currency ? entry.Currency->Id() : "?") + " " + std::to_string(entry.Cost));
    }
};

void Shoot(const std::string& name) {
    const char* images = std::getenv("PETSHOP_SCENE_IMAGES");
    if (!images || !*images) return;
    engine::EmojiSprites::RegisterAll();
    engine::OffscreenRenderer renderer;
    engine::RenderSystem::DrawFrame(renderer);
    EXPECT_TRUE(renderer.SavePng((fs::path(images) / name).string()));
}

}  // namespace

TEST(TravelScreensPlay, TheLastLevelOfTheFirstShopLeadsThroughTheNewSceneryTheBannerAndTheFlight) {
    const fs::path folder = boot_test::NewDataFolder();
    ScopedEnv tuning("PETSHOP_REMOTE_CONFIG", EasyFirstShop(folder).string());
    {
        AutoPlayRun run(folder);
        run.Start(AutoPlayMode::Idle);
        ASSERT_TRUE(run.RunIntoTheFirstLevel());
        auto* shops = GameServices::GetService<Voredude::SaveService::ISaveService>()
                          ->SaveData()
                          ->GetData<Voredude::SaveService::PetShopSaveData>();
        shops->SetLevelsCompleted("pet_shop_001", 11, 0, false);
        run.RunFrames(30);
    }
    AutoPlayRun run(folder);
    run.Start(AutoPlayMode::Play);
    Flights flights;
    auto* bus = GameServices::GetService<Voredude::IEventManager>();
    ASSERT_TRUE(run.RunIntoTheFirstLevel(3000));
    bus = GameServices::GetService<Voredude::IEventManager>();
    bus->AddEventListener<Voredude::Currencies::AnimateCurrencyEarnedEvent>(&flights, &Flights::Heard);

    // The new scenery: the reward's two currencies, the next shop by name.
    ASSERT_TRUE(run.RunUntil([] { return Screen<NewSceneryScreen>() != nullptr; }, kFramesPerLevel));
    run.Player()->SetEnabled(false);  // looked at first; continued below
    auto* scenery = Screen<NewSceneryScreen>();
    ASSERT_EQ(scenery->CurrencyViews().size(), 2u);
    EXPECT_EQ(scenery->CurrencyViews()[0]->_ammountText->GetText(), "+500");
    EXPECT_EQ(scenery->CurrencyViews()[1]->_ammountText->GetText(), "+10");
    EXPECT_EQ(scenery->_descriptionText->GetText(), "A new pet shop opens: Harbour Square");
    const size_t before = flights.seen.size();
    // Both fly to the HUD once the speech bubble has come.
    ASSERT_TRUE(run.RunUntil(
        [] { return Screen<NewSceneryScreen>() && Screen<NewSceneryScreen>()->OpeningFinished(); }, 600));
    EXPECT_EQ(std::vector<std::string>(flights.seen.begin() + static_cast<long>(before), flights.seen.end()),
              (std::vector<std::string>{"coins 500", "gems 10"}));
    // Two flights at once, one per currency: each HUD counter steps back from its wallet amount
    // (never below it) and counts up to it as the icons land.
    auto* hub = run.Engine().Scenes().ActiveScene().Find(Voredude::UI::UIManager::ObjectName);
    ASSERT_NE(hub, nullptr);
    auto* hud = hub->GetComponent<Voredude::UI::UIManager>()->CurrencyToHud();
    ASSERT_NE(hud, nullptr);
    EXPECT_EQ(hud->Label("gems")->Amount(), 0);
    EXPECT_EQ(hud->Label("coins")->Amount(), autoplay_test::ReadProgress(run.SaveFile()).coins - 500);
    run.RunFrames(20);
    Shoot("new-scenery.png");
    ASSERT_TRUE(run.RunUntil([&] { return hud->Label("gems")->Amount() == 10; }, 600));
    run.Player()->SetEnabled(true);

    // Continue (the test player's tap): the banner names the next shop and then loads it.
    ASSERT_TRUE(run.RunUntil([] { return Screen<PetShopTransitionScreen>() != nullptr; }, 600));
    EXPECT_TRUE(run.Log().Contains("[AutoPlayer] Taps NewSceneryScreen/Content/Panel/ContinueButton"));
    auto* banner = Screen<PetShopTransitionScreen>();
    ASSERT_TRUE(run.RunUntil(
        [] {
            auto* b = Screen<PetShopTransitionScreen>();
            return b && b->_sparkEffect->ActiveSelf();
        },
        600));
    EXPECT_EQ(Screen<NewSceneryScreen>(), nullptr) << "the new scenery closes when its fade ends";
    EXPECT_EQ(banner->_titleText->GetText(), "Harbour Square");
    EXPECT_EQ(banner->_titleTextMask->GetText(), "Harbour Square");
    Shoot("travel-banner.png");

    // The journey's loading screen, between the two shops' icons.
    ASSERT_TRUE(run.RunUntil([] { return Screen<PetShopLoadingScreen>() != nullptr; }, 1200));
    auto* loading = Screen<PetShopLoadingScreen>();
    EXPECT_EQ(Screen<PetShopTransitionScreen>(), nullptr);
    EXPECT_EQ(loading->_fromPetShopIcon->GetText(), "<sprite name=\"dog\">");
    EXPECT_EQ(loading->_toPetShopIcon->GetText(), "<sprite name=\"parrot\">");
    EXPECT_TRUE(loading->IsFlying());
    ASSERT_TRUE(run.RunUntil([&] { return run.Levels().PetShopKey() == "pet_shop_002"; }, 3000));
    ASSERT_TRUE(run.RunUntil([] { return Screen<PetShopLoadingScreen>() == nullptr; }, 600));
    bus->RemoveEventListener<Voredude::Currencies::AnimateCurrencyEarnedEvent>(&flights, &Flights::Heard);
    fs::remove_all(folder);
}
