// The game's analytics through the shipped game, headless, into the backend stand-in's event
// file ("backend-analytics.log" of the data folder): a scripted play on the map and in a level
// by the test player and real taps.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "../BootHarness.h"
#include "../qa/AutoPlayHarness.h"
#include "../ui/MapPopups.h"
#include "core/GameServices.h"
#include "core/IModularMechanicService.h"
#include "economy/boosters/BoosterSaveData.h"
#include "economy/boosters/PreGameBooster.h"
#include "economy/currencies/CurrencyProvider.h"
#include "economy/currencies/CurrencySaveData.h"
#include "engine/core/Clock.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/PointerInjector.h"
#include "idle/IdleSystem.h"
#include "idle/save/IdleSaveData.h"
#include "level/workstations/WorkstationDataSet.h"
#include "narrative/dialogue/DialogueSaveData.h"
#include "narrative/idletutorials/IdleTutorialManager.h"
#include "persistence/save/ISaveService.h"
#include "persistence/save/PetShopSaveData.h"
#include "persistence/save/SaveData.h"
#include "ui/framework/screens/IUIService.h"
#include "ui/framework/widgets/buttons/CostButton.h"
#include "ui/idle/IdleScreen.h"
#include "ui/idle/PreLevelScreen.h"
#include "ui/idle/StruggleBundleView.h"
#include "ui/idle/upgrades/UpgradeScreen.h"
#include "ui/idle/upgrades/WorkstationUpgradeInfoPanel.h"

namespace {

using autoplay_test::AutoPlayRun;
using ServiceLocator::GameServices;
using Voredude::QA::AutoPlayMode;
namespace fs = std::filesystem;
using Voredude::Idle::UI::Upgrade::UpgradeScreen;

constexpr int kFramesPerLevel = 60 * 60 * 6;

Voredude::SaveService::SaveData* Save() {
    auto* service = GameServices::GetService<Voredude::SaveService::ISaveService>();
    return service ? service->SaveData() : nullptr;
}

std::vector<std::string> Lines(const fs::path& file) {
    std::ifstream in(file);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}
// The lines of one event (or user property), without their time.
std::vector<std::string> Calls(const std::vector<std::string>& lines, const std::string& what) {
    std::vector<std::string> found;
    for (const auto& line : lines) {
        const auto at = line.find(' ' + what + ' ');
        if (at != std::string::npos) found.push_back(line.substr(at + 1));
    }
    return found;
}

engine::GameObject* FindNamed(const engine::GameObject& object, const std::string& name) {
    for (auto* child : object.Children()) {
        if (child->Name() == name) return child;
        if (auto* found = FindNamed(*child, name)) return found;
    }
    return nullptr;
}
engine::GameObject* FindNamed(const std::string& name) {
    for (auto* scene : engine::Engine::Current()->Scenes().AllScenes())
        for (auto* root : scene->GetRootGameObjects())
            if (auto* found = root->Name() == name ? root : FindNamed(*root, name)) return found;
    return nullptr;
}
bool Pressable(engine::GameObject* node) {
    return node && node->ActiveInHierarchy() && engine::ui::PointerInjector::IsReachable(*node);
}
void Tap(AutoPlayRun& run, engine::GameObject& node) {
    const auto point = engine::ui::PointerInjector::CenterOf(node);
    engine::ui::EventSystem::Current().PointerDown(point);
    run.RunFrames(1);
    engine::ui::EventSystem::Current().PointerUp(point);
    run.RunFrames(1);
}

// A player who won the first level and saw its tutorials; the upgrades switched on.
void OneLevelWonWithMoney() {
    auto* save = Save();
    auto* shops = save->GetData<Voredude::SaveService::PetShopSaveData>();
    shops->GetData("pet_shop_001");
    shops->SetLevelsCompleted("pet_shop_001", 1, 0, false);
    save->GetData<Voredude::Idle::Save::IdleSaveData>()->ChangeActivePetShop("pet_shop_001");
    auto* played = save->GetData<Voredude::Dialogues::DialogueSaveData>();
    for (const char* id : {"pet_shop_001_first_client", "pet_shop_001_patience", "pet_shop_001_cleaning"})
        if (!played->HasPlayedDialogue(id)) played->AddDialogue(id);
    if (auto* mechanics = GameServices::GetService<Voredude::IModularMechanicService>()) {
        mechanics->ToggleMechanic("boosters", true);
        mechanics->ToggleMechanic("upgrade", true);
    }
    auto* boosters = save->GetData<Voredude::Boosters::Save::BoosterSaveData>();
    for (auto* booster : boosters->Boosters()) booster->SetAvailable(true);
}

// Coins and gems for an upgrade and its instant delivery (given once the test player stands
// still: it buys the upgrade the map suggests whenever the wallet holds its price).
void MoneyForAnUpgrade() {
    auto* wallet = Save()->GetData<Voredude::Currencies::CurrencySaveData>();
    wallet->Add(Voredude::Currencies::CurrencyProvider::Find("coins"), 5000, "test");
    wallet->Add(Voredude::Currencies::CurrencyProvider::Find("gems"), 500, "test");
}

}  // namespace

// From the map: the daily bonus of the first day is collected; the level start screen's
// tutorial gives a booster and the level begins with it; the level is played and won; then the
// first station of the upgrade screen is bought and delivered at once. Each reaches the event
// file with its parameters, and the balances and booster stocks as user properties.
TEST(FeatureAnalyticsPlay, AScriptedPlayWritesTheEventsAndUserPropertiesIntoTheBackendFile) {
    // Local time = UTC + 1 h; the daily bonus opens its first day on the day after the first start.
    const engine::TimeSpan offset = engine::TimeSpan::FromHours(1);
    engine::FakeClock clock(engine::DateTime(2024, 5, 1, 9, 0, 0, 0, engine::DateTimeKind::Utc), offset);
    engine::ScopedClockOverride useClock(clock);
    auto folder = boot_test::NewDataFolder();
    {
        AutoPlayRun prepared(folder);
        ASSERT_TRUE(prepared.StartAfter(OneLevelWonWithMoney, AutoPlayMode::Idle));
        ASSERT_TRUE(prepared.RunUntil(
            [&] {
                auto* ui = GameServices::GetService<Voredude::UI::IUIService>();
                auto* idle = ui ? ui->GetScreen<Voredude::UI::IdleScreen>() : nullptr;
                return idle && idle->IsShown();
            },
            3000));
        prepared.Player()->SetEnabled(false);
        ASSERT_TRUE(prepared.RunUntil(
            [&] {
                return !boot_test::Rows(prepared.SaveFile(),
                                        "SELECT * FROM DailyLoginDao WHERE StreakBeginUtc > 0")
                            .empty();
            },
            300));
    }
    fs::remove(folder / "backend-analytics.log");
    clock.SetUtcNow(engine::DateTime(2024, 5, 2, 8, 0, 0, 0, engine::DateTimeKind::Utc));
    AutoPlayRun run(folder);
    run.Start(AutoPlayMode::Play);
    ASSERT_TRUE(run.RunUntil(
        [&] {
            auto* ui = GameServices::GetService<Voredude::UI::IUIService>();
            auto* idle = ui ? ui->GetScreen<Voredude::UI::IdleScreen>() : nullptr;
            return run.Levels().Won() >= 1 && !AutoPlayRun::IsPlaying() && idle && idle->IsShown();
        },
        2 * kFramesPerLevel))
        << "won " << run.Levels().Won() << ", lost " << run.Levels().Lost();
    // The test player stands still; the upgrade is bought and delivered by taps.
    run.Player()->SetEnabled(false);
    MoneyForAnUpgrade();
    run.RunFrames(120);
    map_popups::PassTheNewLooks(run);
    // The upgrades open by themselves when one is affordable; otherwise from the map's button.
    auto* ui = GameServices::GetService<Voredude::UI::IUIService>();
    if (!ui->GetScreen<UpgradeScreen>()) {
        auto* button = FindNamed("UpgradesButton");
        ASSERT_TRUE(run.RunUntil([&] { return Pressable(button); }, 600));
        Tap(run, *button);
    }
    UpgradeScreen* screen = nullptr;
    ASSERT_TRUE(run.RunUntil(
        [&] {
            screen = ui->GetScreen<UpgradeScreen>();
            return screen && screen->InfoPanel() && screen->InfoPanel()->Item() &&
                   screen->InfoPanel()->Item()->DataSet && screen->InfoPanel()->_purchaseButton &&
                   Pressable(&screen->InfoPanel()->_purchaseButton->GetGameObject());
        },
        600));
    auto* panel = screen->InfoPanel();
    const std::string station = panel->Item()->DataSet->Id();
    Tap(run, panel->_purchaseButton->GetGameObject());
    ASSERT_TRUE(run.RunUntil(
        [&] {
            return panel->_instantDeliveryButton &&
                   Pressable(&panel->_instantDeliveryButton->GetGameObject());
        },
        300));
    Tap(run, panel->_instantDeliveryButton->GetGameObject());
    run.RunFrames(60);

    const auto lines = Lines(folder / "backend-analytics.log");
    ASSERT_FALSE(lines.empty());
    // The daily bonus of the first day: no day before it, the streak's days left, the time of
    // day in UTC.
    const auto daily = Calls(lines, "daily_login_reward");
    ASSERT_EQ(daily.size(), 1u);
    EXPECT_NE(daily[0].find("reward_day=0 days_until_reset="), std::string::npos) << daily[0];
    EXPECT_NE(daily[0].find("utc_time=\"08:"), std::string::npos) << daily[0];
    // The level of index 1, begun with the booster the tutorial gave, and won.
    const auto started = Calls(lines, "level_started");
    ASSERT_FALSE(started.empty());
    EXPECT_EQ(started[0], "level_started level=1 world=\"pet_shop_001\" used_preGame_booster=1");
    const auto chosen = Calls(lines, "PreGame_booster_used");
    ASSERT_FALSE(chosen.empty());
    EXPECT_NE(chosen[0].find("booster=\"courier_speed, "), std::string::npos) << chosen[0];
    const auto finished = Calls(lines, "level_finished");
    ASSERT_FALSE(finished.empty());
    EXPECT_NE(finished[0].find("victory_condition=\"victory\""), std::string::npos) << finished[0];
    const auto spent = Calls(lines, "inGame_booster_used");
    EXPECT_EQ(spent.size(), finished.size());
    // A booster the test player used in the level is named there.
    if (run.Log().Contains("Taps GameplayScreen/Boosters/InGameBoosterButton_")) {
        ASSERT_FALSE(spent.empty());
        EXPECT_EQ(spent[0].find("booster=\"\""), std::string::npos) << spent[0];
    }
    // The upgrade: bought at saved level 0 (level 1 starts), delivered at once for gems.
    const auto upgradeStarted = Calls(lines, "upgrade_started");
    ASSERT_EQ(upgradeStarted.size(), 1u);
    EXPECT_EQ(upgradeStarted[0], "upgrade_started world=\"pet_shop_001\" station=\"" + station +
                                     "\" level=1 petShop=\"pet_shop_001\"");
    const auto upgradeFinished = Calls(lines, "upgrade_finished");
    ASSERT_EQ(upgradeFinished.size(), 1u);
    EXPECT_EQ(upgradeFinished[0], "upgrade_finished world=\"pet_shop_001\" station=\"" + station +
                                      "\" level=1 petShop=\"pet_shop_001\" rushed_Ad=0 rushed_HC=1");
    // The user properties: balances and booster stocks as they changed.
    bool balances = false, preGameStock = false;
    for (const auto& line : Calls(lines, "user_property")) {
        if (line.rfind("user_property current_sc=", 0) == 0) balances = true;
        if (line.rfind("user_property current_pregame_boosters=", 0) == 0) preGameStock = true;
    }
    EXPECT_TRUE(balances);
    EXPECT_TRUE(preGameStock) << "the booster given and spent changes the stock";
}

namespace {

// A player at `levels` levels won of the first shop who has seen the tutorials (and named the
// rescued kitten) up to there.
void LevelsWonWithTheTutorialsSeen(int levels) {
    auto* save = Save();
    auto* shops = save->GetData<Voredude::SaveService::PetShopSaveData>();
    shops->GetData("pet_shop_001");
    shops->SetLevelsCompleted("pet_shop_001", levels, 0, false);
    shops->SetRescuedPetName("pet_shop_001", "Tom");
    save->GetData<Voredude::Idle::Save::IdleSaveData>()->ChangeActivePetShop("pet_shop_001");
    auto* played = save->GetData<Voredude::Dialogues::DialogueSaveData>();
    for (const char* id :
         {"pet_shop_001_first_client", "pet_shop_001_patience", "pet_shop_001_cleaning",
          "pet_shop_001_pregame_booster", "pet_shop_001_patience_exhausted", "pet_shop_001_booster_tickets",
          "pet_shop_001_upgrade", "pet_shop_001_hotel", "pet_shop_001_achievements"})
        if (!played->HasPlayedDialogue(id)) played->AddDialogue(id);
}

}  // namespace

// The gift of the sixth level, opened by the test player's taps, gives a booster its first pieces:
// the booster's "earned" event names it; then, at the hard last level, the struggle bundle of
// the level start screen is bought by taps through the store stand-in: "struggle_bundle_purchased"
// with its shop, level and place.
TEST(FeatureAnalyticsPlay, AGiftWithBoosterPiecesAndABundleBoughtReachTheBackendFile) {
    auto folder = boot_test::NewDataFolder();
    {
        AutoPlayRun run(folder);
        ASSERT_TRUE(run.StartAfter([] { LevelsWonWithTheTutorialsSeen(5); }, AutoPlayMode::Play));
        ASSERT_TRUE(run.RunUntil(
            [&] {
                return run.Levels().Won() >= 1 &&
                       run.Log().Contains("Taps GiftScreen/OpenedGift/ReceiveGiftButton");
            },
            2 * kFramesPerLevel))
            << "won " << run.Levels().Won() << ", lost " << run.Levels().Lost();
        run.RunFrames(10);
        const auto lines = Lines(folder / "backend-analytics.log");
        auto earned = Calls(lines, "inGame_booster_earned");
        for (const auto& line : Calls(lines, "PreGame_booster_earned")) earned.push_back(line);
        ASSERT_FALSE(earned.empty()) << "the gift of this play gives pieces of a booster that had none";
        EXPECT_NE(earned[0].find("source=\"Reward\" location=\"endLevel\" booster=\""), std::string::npos)
            << earned[0];
        EXPECT_EQ(earned[0].find("booster=\"\""), std::string::npos) << earned[0];
    }
    {
        AutoPlayRun prepared(folder);
        ASSERT_TRUE(prepared.StartAfter([] { LevelsWonWithTheTutorialsSeen(11); }, AutoPlayMode::Idle));
        prepared.RunFrames(30);
    }
    AutoPlayRun run(folder);
    run.Start(AutoPlayMode::Idle);
    Voredude::UI::StruggleBundleView* offer = nullptr;
    ASSERT_TRUE(run.RunUntil(
        [&] {
            auto* ui = GameServices::GetService<Voredude::UI::IUIService>();
            auto* start = ui ? ui->GetScreen<Voredude::UI::PreLevelScreen>() : nullptr;
            if (!start || start->CurrentLevel().empty()) return false;
            offer = start->GetGameObject().GetComponentInChildren<Voredude::UI::StruggleBundleView>(true);
            return true;
        },
        60 * 60));
    ASSERT_NE(offer, nullptr);
    run.Player()->SetEnabled(false);
    engine::GameObject* buy = offer->GetGameObject().Find("ProductView/BuyButton");
    ASSERT_NE(buy, nullptr);
    ASSERT_TRUE(run.RunUntil([&] { return Pressable(buy); }, 60 * 4));
    Tap(run, *buy);
    run.RunFrames(3);
    ASSERT_TRUE(engine::ui::ClickNode(run.Engine().Scenes().PersistentScene(),
                                      "StorePurchasePanel/Content/Card/BuyButton"));
    run.RunFrames(10);
    const auto bought = Calls(Lines(folder / "backend-analytics.log"), "struggle_bundle_purchased");
    ASSERT_EQ(bought.size(), 1u);
    EXPECT_EQ(bought[0],
              "struggle_bundle_purchased world=\"pet_shop_001\" level=12 location=\"pre_level_screen\"");
}
