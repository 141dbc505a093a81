// Timed workstation upgrades through the shipped game, headless, on a fake UTC clock: the map's
// Upgrades button and the upgrade screen's buttons are pressed by real taps; the delivery comes
// by the clock; the next level's station shows its new level's add-ons and uses its numbers; the
// station levels and a pending upgrade stay in the save across a restart.
#include <gtest/gtest.h>

#include <cstdlib>

#include "../BootHarness.h"
#include "../qa/AutoPlayHarness.h"
#include "../ui/MapPopups.h"
#include "core/GameServices.h"
#include "economy/currencies/CurrencyProvider.h"
#include "economy/currencies/CurrencySaveData.h"
#include "engine/core/Clock.h"
#include "engine/render/EmojiSprites.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SdlRenderer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/PointerInjector.h"
#include "idle/save/IdleSaveData.h"
#include "level/workstations/IWorkstationService.h"
#include "level/workstations/WorkstationData.h"
#include "level/workstations/WorkstationDataSet.h"
#include "persistence/save/ISaveService.h"
#include "persistence/save/SaveData.h"
#include "ui/framework/screens/IUIService.h"
#include "ui/framework/widgets/buttons/CostButton.h"
#include "ui/idle/IdleScreen.h"
#include "ui/idle/upgrades/UpgradeScreen.h"
#include "ui/idle/upgrades/WorkstationUpgradeInfoPanel.h"

namespace {

using autoplay_test::AutoPlayRun;
using ServiceLocator::GameServices;
using Voredude::QA::AutoPlayMode;
namespace fs = std::filesystem;
namespace Ws = Voredude::Gameplay::Workstations;
namespace Upgrade = Voredude::Idle::UI::Upgrade;
using Upgrade::UpgradeScreen;

constexpr int kFramesPerLevel = 60 * 60 * 6;
constexpr const char* kStation = "shower";

Voredude::SaveService::SaveData* Save() {
    auto* service = GameServices::GetService<Voredude::SaveService::ISaveService>();
    return service ? service->SaveData() : nullptr;
}
Voredude::Currencies::CurrencySaveData* Wallet() {
    return Save() ? Save()->GetData<Voredude::Currencies::CurrencySaveData>() : nullptr;
}
int64_t Coins() {
    return Wallet() ? Wallet()->GetAmount(Voredude::Currencies::CurrencyProvider::Find("coins")) : 0;
}
void TopUpLives() {
    auto* idle = Save() ? Save()->GetData<Voredude::Idle::Save::IdleSaveData>() : nullptr;
    if (idle && idle->Lives() < 5) idle->SetLives(5);
}
engine::GameObject* FindNamed(const engine::GameObject& object, const std::string& name) {
    for (auto* child : object.Children()) {
        if (child->Name() == name) return child;
        if (auto* found = FindNamed(*child, name)) return found;
    }
    return nullptr;
}
template <typename T>
T* FindComponent() {
    for (auto* scene : engine::Engine::Current()->Scenes().AllScenes())
        for (auto* root : scene->GetRootGameObjects())
            if (auto* found = root->GetComponentInChildren<T>(false)) return found;
    return nullptr;
}
engine::GameObject* FindNamed(const std::string& name) {
    for (auto* scene : engine::Engine::Current()->Scenes().AllScenes())
        for (auto* root : scene->GetRootGameObjects())
            if (auto* found = root->Name() == name ? root : FindNamed(*root, name)) return found;
    return nullptr;
}
void Tap(AutoPlayRun& run, const engine::GameObject& object) {
    const auto point = engine::ui::PointerInjector::CenterOf(object);
    engine::ui::EventSystem::Current().PointerDown(point);
    run.RunFrames(1);
    engine::ui::EventSystem::Current().PointerUp(point);
    run.RunFrames(1);
}
bool OnTheMap() {
    auto* ui = GameServices::GetService<Voredude::UI::IUIService>();
    return ui && dynamic_cast<Voredude::UI::IdleScreen*>(ui->ActiveScreen()) && !AutoPlayRun::IsPlaying();
}
// The level's shower stations (the first is the one every level uses).
std::vector<Ws::IWorkstation*> Showers() {
    std::vector<Ws::IWorkstation*> all, showers;
    if (auto* stations = GameServices::GetService<Ws::IWorkstationService>()) stations->GetWorkstations(all);
    for (auto* station : all)
        if (station->DataSet() && station->DataSet()->Id() == kStation) showers.push_back(station);
    return showers;
}
std::string Saved(const fs::path& save, const std::string& query) {
    const auto rows = boot_test::Rows(save, query);
    return rows.empty() ? std::string("none") : rows[0].at(0);
}
std::string SavedLevel(const fs::path& save) {
    return Saved(save, std::string("SELECT Level FROM WorkstationDao WHERE DataSetId = '") + kStation +
                           "' AND PetShopKey = 'pet_shop_001'");
}
std::string PendingLevel(const fs::path& save) {
    return Saved(save, std::string("SELECT Level FROM UpgradeDao WHERE DataSetId = '") + kStation + "'");
}
// Whether the first shower of the shop shows level 1's add-ons (and not level 2's).
bool Level1Shown() {
    auto showers = Showers();
    auto* station = showers.empty() ? nullptr : dynamic_cast<engine::Behaviour*>(showers.front());
    auto* addons = station ? FindNamed(station->GetGameObject(), "Addons") : nullptr;
    auto* level1 = addons ? FindNamed(*addons, "Level1") : nullptr;
    auto* level2 = addons ? FindNamed(*addons, "Level2") : nullptr;
    return level1 && level2 && level1->ActiveInHierarchy() && !level2->ActiveInHierarchy();
}
void KeepPicture(const char* name) {
    if (const char* kept = std::getenv("PETSHOP_SCENE_IMAGES"); kept && *kept) {
        engine::EmojiSprites::RegisterAll();
        engine::OffscreenRenderer renderer;
        engine::RenderSystem::DrawFrame(renderer);
        EXPECT_TRUE(renderer.SavePng((fs::path(kept) / name).string()));
    }
}
// Opens the upgrades from the map's button, taps the shower's tab and then its purchase button;
// false when the screen, the tab or the button did not come.
bool BuyShowerUpgrade(AutoPlayRun& run, const char* picture = nullptr, const char* recommended = nullptr) {
    auto* button = FindNamed("UpgradesButton");
    if (!button || !button->ActiveInHierarchy()) return false;
    Tap(run, *button);
    UpgradeScreen* screen = nullptr;
    if (!run.RunUntil(
            [&] {
                screen = FindComponent<UpgradeScreen>();
                return screen && screen->InfoPanel() && screen->InfoPanel()->Item();
            },
            300))
        return false;
    run.RunFrames(40);  // faded in
    // The screen opens on the designer's next suggestion, whose tab says so.
    if (recommended) {
        auto* suggested = screen->Catalogue()->RecommendedTab();
        EXPECT_TRUE(suggested && suggested->Id() == recommended);
        EXPECT_TRUE(suggested && suggested->_visual->_recommendedLabelGO->ActiveInHierarchy());
        EXPECT_EQ(screen->InfoPanel()->Item()->DataSet->Id(), recommended);
    }
    Upgrade::WorkstationUpgradeTab* tab = nullptr;
    for (auto* each : screen->Catalogue()->_items)
        if (each && each->Id() == kStation) tab = each;
    if (!tab || !tab->_visual) return false;
    Tap(run, tab->_visual->GetGameObject());
    run.RunFrames(30);
    auto* panel = screen->InfoPanel();
    if (!panel->Item() || !panel->Item()->DataSet || panel->Item()->DataSet->Id() != kStation) return false;
    if (picture) KeepPicture(picture);
    auto* purchase = panel->_purchaseButton;
    if (!purchase || !purchase->GetGameObject().ActiveInHierarchy()) return false;
    Tap(run, purchase->GetGameObject());
    run.RunFrames(30);
    if (picture) KeepPicture((std::string("delivering-") + picture).c_str());
    Tap(run, screen->_closeButton->GetGameObject());
    run.RunFrames(40);
    return true;
}

}  // namespace

TEST(UpgradePlay, ABoughtUpgradeArrivesByTheClockAndTheNextLevelUsesItsLookAndNumbers) {
    engine::FakeClock clock(engine::DateTime(2024, 6, 1, 9, 0, 0, 0, engine::DateTimeKind::Utc));
    engine::ScopedClockOverride useClock(clock);
    const fs::path dir = boot_test::NewDataFolder();
    {
        AutoPlayRun run(dir);
        run.Start(AutoPlayMode::Play);
        // Settled: the rescue story's first cutscene after this level has played.
        ASSERT_TRUE(run.RunUntil(
            [&] { return run.Levels().Won() >= 1 && OnTheMap() && AutoPlayRun::IsSettledOnTheMap(); },
            kFramesPerLevel));
        // The first level's shower is the base one.
        run.Player()->SetEnabled(false);
        run.RunFrames(120);  // the map's interface has faded in and takes taps
        // A tester's coins, enough for the first levels of the shower.
        Wallet()->Add(Voredude::Currencies::CurrencyProvider::Find("coins"), 1000, "QA");
        const int64_t before = Coins();
        ASSERT_FALSE(Showers().empty());
        const auto* coins = Voredude::Currencies::CurrencyProvider::Find("coins");
        const int price =
            Showers().front()->DataSet()->GetWorkstationData(1)->UpgradeCost().GetCost(coins).Cost;
        ASSERT_GT(price, 0);
        ASSERT_TRUE(BuyShowerUpgrade(run, "upgrade-screen.png", "shower"));
        EXPECT_EQ(before - Coins(), price);  // level 1's price, taken once
        EXPECT_EQ(PendingLevel(run.SaveFile()), "1");
        EXPECT_EQ(SavedLevel(run.SaveFile()), "0");  // read once, made at the base level
        // Not before its time...
        clock.Advance(engine::TimeSpan::FromSeconds(30));
        run.RunFrames(30);
        EXPECT_EQ(PendingLevel(run.SaveFile()), "1");
        // ...and on the first frame after it.
        clock.Advance(engine::TimeSpan::FromSeconds(31));
        ASSERT_TRUE(run.RunUntil([&] { return SavedLevel(run.SaveFile()) == "1"; }, 120));
        EXPECT_EQ(PendingLevel(run.SaveFile()), "none");
        // The delivery screen shows it; received, the shop's shower takes its new look.
        engine::GameObject* receive = nullptr;
        ASSERT_TRUE(run.RunUntil(
            [&] {
                auto* screen = FindNamed("DeliveryScreen");
                receive = screen ? FindNamed(*screen, "ReceiveButton") : nullptr;
                return receive && receive->ActiveInHierarchy();
            },
            300));
        run.RunFrames(40);
        KeepPicture("delivery-screen.png");
        Tap(run, *receive);
        ASSERT_TRUE(run.RunUntil([&] { return Level1Shown(); }, 600));
        run.RunFrames(240);  // the level-up glow is over
        KeepPicture("upgraded-shower-map.png");

        // The next level's shower has level 1's add-ons and numbers.
        run.Player()->SetEnabled(true);
        ASSERT_TRUE(run.RunUntil(
            [&] {
                TopUpLives();
                return run.Levels().Begun() >= 2 && !Showers().empty();
            },
            3000));
        run.RunFrames(60);
        auto showers = Showers();
        ASSERT_FALSE(showers.empty());
        auto* shower = showers.front();
        EXPECT_EQ(shower->Level(), 1);
        auto* data =
            dynamic_cast<Ws::ServiceStationData*>(shower->DataSet()->GetWorkstationData(shower->Level()));
        auto* base = dynamic_cast<Ws::ServiceStationData*>(shower->DataSet()->GetWorkstationData(0));
        ASSERT_TRUE(data && base);
        EXPECT_LT(data->ServiceDuration(), base->ServiceDuration());  // a faster service
        EXPECT_TRUE(Level1Shown());
        KeepPicture("upgraded-shower-level.png");

        // Back on the map, the next level is bought and left on its way.
        ASSERT_TRUE(run.RunUntil(
            [&] {
                TopUpLives();
                return run.Levels().Begun() >= 2 && OnTheMap();
            },
            kFramesPerLevel));
        run.Player()->SetEnabled(false);
        run.RunFrames(120);
        map_popups::PassTheNewLooks(run);
        ASSERT_TRUE(BuyShowerUpgrade(run, nullptr, "reception"));
        EXPECT_EQ(PendingLevel(run.SaveFile()), "2");
    }
    // A restart keeps the level and the pending upgrade, whose clock ran on meanwhile.
    clock.Advance(engine::TimeSpan::FromSeconds(121));
    {
        AutoPlayRun run(dir);
        run.Start(AutoPlayMode::Idle);
        ASSERT_TRUE(run.RunUntil([&] { return SavedLevel(run.SaveFile()) == "2"; }, 3000))
            << "saved level " << SavedLevel(run.SaveFile()) << ", pending " << PendingLevel(run.SaveFile());
        EXPECT_EQ(PendingLevel(run.SaveFile()), "none");
    }
}
