// Achievements through the shipped game, headless: the real boot, map, levels and test player;
// the achievements screen opened by a real click on the map's button and a reward claimed by a
// real tap on its card.
#include <gtest/gtest.h>

#include <cstdlib>

#include "../BootHarness.h"
#include "../qa/AutoPlayHarness.h"
#include "core/GameServices.h"
#include "core/IModularMechanicService.h"
#include "economy/currencies/CurrencyProvider.h"
#include "economy/currencies/CurrencySaveData.h"
#include "engine/core/TypeName.h"
#include "engine/render/EmojiSprites.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SdlRenderer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/PointerInjector.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "idle/save/IdleSaveData.h"
#include "narrative/achievements/Achievement.h"
#include "narrative/achievements/AchievementsScreen.h"
#include "narrative/achievements/IAchievementSystem.h"
#include "narrative/dialogue/DialogueSaveData.h"
#include "persistence/save/ISaveService.h"
#include "persistence/save/SaveData.h"
#include "ui/framework/screens/IUIService.h"
#include "ui/idle/IdleScreen.h"
#include "ui/idle/PreLevelScreen.h"
#include "ui/idle/upgrades/UpgradeCatalogue.h"
#include "ui/idle/upgrades/UpgradeScreen.h"

namespace {

using autoplay_test::AutoPlayRun;
using ServiceLocator::GameServices;
using Voredude::Achievements::Achievement;
using Voredude::Achievements::AchievementsScreen;
using Voredude::Achievements::IAchievementSystem;
using Voredude::QA::AutoPlayMode;
namespace fs = std::filesystem;

constexpr int kFramesPerLevel = 60 * 60 * 6;

Voredude::SaveService::SaveData* Save() {
    auto* service = GameServices::GetService<Voredude::SaveService::ISaveService>();
    return service ? service->SaveData() : nullptr;
}
int Coins() {
    auto* wallet = Save() ? Save()->GetData<Voredude::Currencies::CurrencySaveData>() : nullptr;
    return wallet ? wallet->GetAmount(Voredude::Currencies::CurrencyProvider::Find("coins")) : 0;
}
void TopUpLives() {
    auto* idle = Save() ? Save()->GetData<Voredude::Idle::Save::IdleSaveData>() : nullptr;
    if (idle && idle->Lives() < 5) idle->SetLives(5);
}
Achievement* Find(const std::string& id) {
    auto* achievements = GameServices::GetService<IAchievementSystem>();
    if (!achievements) return nullptr;
    for (auto& achievement : achievements->GetAchievements())
        if (achievement->GetId() == id) return achievement.get();
    return nullptr;
}
template <typename T>
T* FindComponent() {
    for (auto* scene : engine::Engine::Current()->Scenes().AllScenes())
        for (auto* root : scene->GetRootGameObjects())
            if (auto* found = root->GetComponentInChildren<T>(false)) return found;
    return nullptr;
}
// The first object of that name in any loaded scene, inactive ones included.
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
engine::Vector2 Centre(const engine::GameObject& object) {
    return engine::ui::PointerInjector::CenterOf(object);
}
void Tap(AutoPlayRun& run, engine::Vector2 point) {
    engine::ui::EventSystem::Current().PointerDown(point);
    run.RunFrames(1);
    engine::ui::EventSystem::Current().PointerUp(point);
    run.RunFrames(1);
}
// A picture of the frame into PETSHOP_SCENE_IMAGES, when set.
void Shoot(AutoPlayRun& run, const char* file) {
    const char* kept = std::getenv("PETSHOP_SCENE_IMAGES");
    if (!kept || !*kept) return;
    run.RunFrames(30);
    engine::EmojiSprites::RegisterAll();
    engine::OffscreenRenderer renderer;
    engine::RenderSystem::DrawFrame(renderer);
    EXPECT_TRUE(renderer.SavePng((fs::path(kept) / file).string()));
}
// A player who has seen the first levels' tutorials and the map's, with the achievements
// switched on as a tester switches a feature on.
void Prepare(const fs::path& folder) {
    AutoPlayRun prepared(folder);
    prepared.Start(AutoPlayMode::Idle);
    ASSERT_TRUE(prepared.RunIntoTheFirstLevel());
    auto* played = Save() ? Save()->GetData<Voredude::Dialogues::DialogueSaveData>() : nullptr;
    ASSERT_NE(played, nullptr);
    for (const char* id :
         {"pet_shop_001_first_client", "pet_shop_001_patience", "pet_shop_001_cleaning",
          "pet_shop_001_pregame_booster", "pet_shop_001_booster_tickets", "pet_shop_001_achievements"})
        if (!played->HasPlayedDialogue(id)) played->AddDialogue(id);
    prepared.RunFrames(30);
}

}  // namespace

// Won levels move the achievements on and into the save; once a tier is reached the map's badge
// shows it; the screen opened from the map lists the cards, and a tap on the claim button pays
// the tier once.
TEST(AchievementPlay, PlayedLevelsRaiseTheCountersTheBadgeShowsAndAClaimPaysOnce) {
    auto folder = boot_test::NewDataFolder();
    Prepare(folder);
    AutoPlayRun run(folder);
    run.Start(AutoPlayMode::Play);
    ASSERT_TRUE(run.RunIntoTheFirstLevel());
    auto* mechanics = GameServices::GetService<Voredude::IModularMechanicService>();
    ASSERT_NE(mechanics, nullptr);
    mechanics->ToggleMechanic("achievements", true);
    auto* smiles = Find("make_smiles");
    ASSERT_NE(smiles, nullptr);
    ASSERT_TRUE(run.RunUntil(
        [&] {
            TopUpLives();
            auto* button = FindNamed("AchievementsButton");
            return smiles->GetAvailableRewardsCount() > 0 && AutoPlayRun::IsSettledOnTheMap() && button &&
                   button->ActiveInHierarchy();
        },
        6 * kFramesPerLevel))
        << "smiles " << smiles->GetProgress() << " after " << run.Levels().Won() << " won levels";
    // Settled on the map between two levels, its achievements button shown: the player stops
    // here instead of beginning the next level.
    run.Player()->SetEnabled(false);
    EXPECT_GE(Find("win_levels")->GetProgress(), 1);
    EXPECT_GT(Find("earn_coins")->GetProgress(), 0);
    const auto rows = boot_test::Rows(folder / "SaveData.db",
                                      "SELECT Progress FROM AchievementDao WHERE Id = 'make_smiles'");
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].at(0), std::to_string(smiles->GetProgress()));

    // The map's badge counts what waits; back on the map, the player stops to look.
    auto* ui = GameServices::GetService<Voredude::UI::IUIService>();
    ASSERT_NE(ui, nullptr);
    ASSERT_TRUE(run.RunUntil(
        [&] {
            auto* badge = FindNamed("AchievementsButton")
                              ? FindNamed(*FindNamed("AchievementsButton"), "Badge")
                              : nullptr;
            return badge && badge->ActiveInHierarchy() && AutoPlayRun::IsSettledOnTheMap();
        },
        1200));
    run.Player()->SetEnabled(false);
    run.RunFrames(120);  // the map's interface has faded in and takes taps
    auto* button = FindNamed("AchievementsButton");
    ASSERT_NE(button, nullptr);
    Tap(run, Centre(*button));
    AchievementsScreen* screen = nullptr;
    ASSERT_TRUE(run.RunUntil(
        [&] {
            screen = FindComponent<AchievementsScreen>();
            return screen && screen->IsFilled();
        },
        300));
    // The reached one comes first (tiers left, closest to its goal) with its claim button.
    ASSERT_FALSE(screen->Views().empty()) << "no cards";
    Shoot(run, "achievements-screen.png");
    auto* card = screen->Views().front();
    ASSERT_NE(card->Item(), nullptr);
    const int claimedBefore = card->Item()->GetClaimedRewardsCount();
    const int reward =
        card->Item()->GetReward()->GetCost(Voredude::Currencies::CurrencyProvider::Find("coins")).Cost;
    const int coinsBefore = Coins();
    ASSERT_TRUE(card->_claimButton->GetGameObject().ActiveInHierarchy());
    const auto point = Centre(card->_claimButton->GetGameObject());
    Tap(run, point);
    run.RunFrames(60);
    EXPECT_EQ(card->Item()->GetClaimedRewardsCount(), claimedBefore + 1);
    EXPECT_EQ(Coins() - coinsBefore, reward);
    // Paid once: the claim button stays only while another reached tier waits.
    EXPECT_EQ(card->_claimButton->GetGameObject().ActiveInHierarchy(),
              card->Item()->GetAvailableRewardsCount() > 0);
    run.RunFrames(60);
    EXPECT_EQ(Coins() - coinsBefore, reward);
}

// The go button of a card leads where the achievement progresses: the upgrade-stations card to
// the workstation upgrade screen of the shop on the map, a level card to the level start
// screen. Each through a real tap on the map's star button and on the card's go button,
// scrolled into the list's view.
TEST(AchievementPlay, AGoButtonOpensTheUpgradeScreenOrTheLevelStart) {
    struct Case {
        const char* achievement;
        bool upgrades;  // else the level start screen
    };
    const Case cases[] = {{"upgrade_stations", true}, {"win_levels", false}};
    auto folder = boot_test::NewDataFolder();
    Prepare(folder);
    AutoPlayRun run(folder);
    run.Start(AutoPlayMode::Play);
    ASSERT_TRUE(run.RunIntoTheFirstLevel());
    ASSERT_TRUE(run.RunUntil(
        [&] {
            TopUpLives();
            return run.Levels().Won() >= 1 && AutoPlayRun::IsSettledOnTheMap();
        },
        2 * kFramesPerLevel));
    run.Player()->SetEnabled(false);
    // Switched on as a tester switches a feature on (a level end sets the switches again).
    GameServices::GetService<Voredude::IModularMechanicService>()->ToggleMechanic("achievements", true);
    auto* ui = GameServices::GetService<Voredude::UI::IUIService>();
    ASSERT_NE(ui, nullptr);
    using Voredude::Idle::UI::Upgrade::UpgradeScreen;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.achievement);
        engine::GameObject* button = nullptr;
        ASSERT_TRUE(run.RunUntil(
            [&] {
                button = FindNamed("AchievementsButton");
                return AutoPlayRun::IsSettledOnTheMap() && button && button->ActiveInHierarchy();
            },
            600))
            << "won " << run.Levels().Won() << " settled " << AutoPlayRun::IsSettledOnTheMap() << " button "
            << (button ? button->ActiveInHierarchy() : -1) << " on top "
            << (ui->ActiveScreen() ? engine::ShortTypeName(typeid(*ui->ActiveScreen()))
                                   : std::string("none"));
        run.RunFrames(120);  // the map's interface has faded in and takes taps
        Tap(run, Centre(*button));
        AchievementsScreen* screen = nullptr;
        ASSERT_TRUE(run.RunUntil(
            [&] {
                screen = ui->GetScreen<AchievementsScreen>();
                return screen && screen->IsFilled();
            },
            300));
        Voredude::Achievements::AchievementView* card = nullptr;
        for (auto* view : screen->Views())
            if (view->Item() && view->Item()->GetId() == c.achievement) card = view;
        ASSERT_NE(card, nullptr);
        ASSERT_EQ(card->Item()->GetAvailableRewardsCount(), 0) << "a card with a reward shows Claim, not Go";
        // Scroll the list until the card's go button is drawn and takes the tap.
        auto* scroll = card->GetGameObject().Parent()->Parent()->GetComponent<engine::ui::ScrollRect>();
        ASSERT_NE(scroll, nullptr);
        const auto& go = card->_goButton->GetGameObject();
        auto reachable = [&] {
            return go.ActiveInHierarchy() && engine::ui::PointerInjector::IsReachable(go);
        };
        for (float y = 1; y >= -0.01f && !reachable(); y -= 0.05f) {
            scroll->SetVerticalNormalizedPosition(y);
            run.RunFrames(2);
        }
        ASSERT_TRUE(reachable());
        Tap(run, Centre(card->_goButton->GetGameObject()));
        if (c.upgrades) {
            UpgradeScreen* upgrades = nullptr;
            ASSERT_TRUE(run.RunUntil(
                [&] {
                    upgrades = ui->GetScreen<UpgradeScreen>();
                    return upgrades && upgrades->Catalogue() && upgrades->Catalogue()->SelectedTab();
                },
                300))
                << "no upgrade screen set up for the shop after the go button";
            EXPECT_EQ(ui->ActiveScreen(), upgrades);
            Shoot(run, "achievements-go-upgrades.png");
        } else {
            ASSERT_TRUE(
                run.RunUntil([&] { return ui->GetScreen<Voredude::UI::PreLevelScreen>() != nullptr; }, 300))
                << "no level start screen after the go button";
            EXPECT_EQ(ui->GetScreen<UpgradeScreen>(), nullptr);
        }
        EXPECT_EQ(ui->GetScreen<AchievementsScreen>(), nullptr) << "the achievements screen closes first";
        ui->CloseActiveScreen();
    }
}
