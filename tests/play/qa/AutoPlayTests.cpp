// The test player through the whole game, headless, from a fresh data folder: its taps go
// through the interface's event system and the input system, as a mouse's do.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <ostream>

#include "AutoPlayHarness.h"
#include "BuildPaths.h"
#include "core/GameServices.h"
#include "core/KVEventManager.h"
#include "economy/currencies/CurrencyProvider.h"
#include "economy/currencies/CurrencySaveData.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/backend/BackendAnalytics.h"
#include "engine/backend/BackendAuth.h"
#include "engine/core/Engine.h"
#include "engine/render/EmojiSprites.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SdlRenderer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Canvas.h"
#include "idle/hotel/IHotelService.h"
#include "idle/save/IdleSaveData.h"
#include "level/rules/events/InteractionEvents.h"
#include "level/scene/LevelSceneBuilder.h"
#include "level/workers/IInteractable.h"
#include "level/workstations/save/WorkstationSaveData.h"
#include "narrative/dialogue/DialogueSaveData.h"
#include "persistence/save/ISaveService.h"
#include "persistence/save/PetShopSaveData.h"
#include "persistence/save/SaveData.h"
#include "startup/IdleScenes.h"
#include "ui/framework/audio/IPetShopAudioService.h"
#include "ui/framework/screens/IUIService.h"
#include "ui/framework/screens/ScreenData.h"
#include "ui/idle/CurrencyToHudAnimator.h"
#include "ui/idle/UIManager.h"

namespace {

using autoplay_test::AutoPlayRun;
using autoplay_test::ReadLives;
using autoplay_test::ReadProgress;
using Voredude::QA::AutoPlayMode;

// A level of a few minutes of game time at the harness's step, with room for the screens.
constexpr int kFramesPerLevel = 60 * 60 * 6;

}  // namespace

TEST(AutoPlay, TapsItsWayFromTheTitleIntoTheFirstLevelOfTheFirstShop) {
    const int rasterised = engine::EmojiSprites::RenderedCount();
    AutoPlayRun run;
    run.Start(AutoPlayMode::Idle);
    ASSERT_TRUE(run.RunIntoTheFirstLevel());
    EXPECT_EQ(run.Levels().PetShopKey(), "pet_shop_001");
    EXPECT_EQ(run.Levels().LevelIndex(), 0);
    // The consent screen's Accept and the title's Play, each by a tap at its centre; the first
    // level begins by itself on the map.
    EXPECT_GE(run.Player()->ButtonTaps(), 2);
    EXPECT_EQ(run.Player()->LastButton(), "InitialScreen/PlayButton");
    EXPECT_EQ(run.Player()->WorldTaps(), 0);
    EXPECT_TRUE(run.Log().Contains("[IdleSystem] First run: level 1 of pet_shop_001 begins"));
    // Inside the shop the level's music starts: its gameplay snapshot lies on the shop's.
    auto* audio = ServiceLocator::GameServices::GetService<Voredude::Audio::IPetShopAudioService>();
    ASSERT_NE(audio, nullptr);
    EXPECT_TRUE(run.RunUntil([&] { return audio->CurrentSnapshot() == "Gameplay"; }, 600))
        << "the snapshot stays " << audio->CurrentSnapshot();
    // Headless, nothing is drawn, so no picture of a character, pet or icon is rasterised.
    EXPECT_EQ(engine::EmojiSprites::RenderedCount(), rasterised);
}

// The second level has patience on and a pet with two services: the test player must start
// each service at its station and bring every served pet to the play pen in time.
TEST(AutoPlay, WinsTheFirstTwoLevelsOfTheFirstShopAndTheSaveHoldsProgressAndCoins) {
    // Each screen update that skips the layout's inputs because nothing was marked checks that
    // nothing they hold changed, through the map, two levels and their victory screens.
    struct CheckedLayoutSkips {
        CheckedLayoutSkips() { engine::ui::Canvas::SetCheckUnmarkedSkips(true); }
        ~CheckedLayoutSkips() { engine::ui::Canvas::SetCheckUnmarkedSkips(false); }
    } checkedLayoutSkips;
    AutoPlayRun run;
    run.Start(AutoPlayMode::Play);
    ASSERT_TRUE(run.RunIntoTheFirstLevel());
    const auto& levels = run.Levels();
    ASSERT_TRUE(
        run.RunUntil([&] { return levels.Won() >= 2 && !AutoPlayRun::IsPlaying(); }, 2 * kFramesPerLevel))
        << "won " << levels.Won() << ", lost " << levels.Lost();
    EXPECT_EQ(levels.Lost(), 0);
    EXPECT_GT(run.Player()->WorldTaps(), 0);
    // Every sound the two levels asked for was in the library.
    EXPECT_FALSE(run.Log().Contains("Cannot load the sound"));
    run.RunFrames(30);  // the save's queue writes what the wins changed
    auto saved = ReadProgress(run.SaveFile());
    EXPECT_EQ(saved.levelsCompleted, 2);
    EXPECT_GT(saved.coins, 0);
    // Each win's coins reached the analytics backend as a virtual transaction.
    engine::backend::BackendAuth::WaitForCompletions();
    run.RunFrames(30);
    int rewards = 0;
    for (const auto& event : engine::backend::BackendAnalytics::Events()) {
        if (event.name != "kv_virtual_transaction") continue;
        const std::vector<std::string> keys{"transaction_id", "transaction_credit", "credit_current",
                                            "credit_delta", "transaction_source"};
        ASSERT_EQ(event.parameters.size(), keys.size());
        for (size_t i = 0; i < keys.size(); ++i) EXPECT_EQ(event.parameters[i].name, keys[i]);
        rewards +=
            event.parameters[1] == engine::backend::BackendParameter::Text("transaction_credit", "coins") &&
            event.parameters[4] ==
                engine::backend::BackendParameter::Text("transaction_source", "LevelReward");
    }
    EXPECT_EQ(rewards, 2);
    EXPECT_GT(engine::ui::Canvas::UnmarkedSkipChecks(), 1000u);
    EXPECT_EQ(engine::ui::Canvas::UnmarkedSkipMisses(), 0u) << "a change on a screen set no mark";
}

TEST(AutoPlay, IdleLosesTheFirstLevelThatHasPatienceOn) {
    auto folder = boot_test::NewDataFolder();
    {
        // The first level has patience off: a player wins it first.
        AutoPlayRun run(folder);
        run.Start(AutoPlayMode::Play);
        ASSERT_TRUE(run.RunIntoTheFirstLevel());
        ASSERT_TRUE(run.RunUntil([&] { return run.Levels().Won() >= 1; }, kFramesPerLevel));
        run.RunFrames(30);
    }
    AutoPlayRun run(folder);
    run.Start(AutoPlayMode::Idle);
    // The map opens on the second level; the test player taps its play control.
    ASSERT_TRUE(run.RunIntoTheFirstLevel(3000));
    const auto& levels = run.Levels();
    EXPECT_EQ(levels.LevelIndex(), 1);
    EXPECT_EQ(run.Player()->LastButton(), "PreLevelScreen/Panel/BeginButton");
    ASSERT_TRUE(run.RunUntil([&] { return levels.Lost() >= 1; }, kFramesPerLevel));
    EXPECT_EQ(levels.Won(), 0);
    EXPECT_EQ(run.Player()->WorldTaps(), 0);
    run.RunFrames(30);
    EXPECT_EQ(ReadProgress(run.SaveFile()).levelsCompleted, 1);
    // The lost level cost a life.
    EXPECT_EQ(ReadLives(run.SaveFile()), 4);
}

namespace {

// The game's data folder, copied, with some of its files taken out; the game reads it for as
// long as the object lives.
class DataWithout {
public:
    explicit DataWithout(const std::vector<std::string>& relativeFiles) {
        folder_ = boot_test::NewDataFolder() / "data";
        std::filesystem::copy(PETSHOP_SOURCE_DATA_DIR, folder_, std::filesystem::copy_options::recursive);
        for (const auto& file : relativeFiles) EXPECT_TRUE(std::filesystem::remove(folder_ / file)) << file;
        engine::Folders::SetStreamingAssetsPath(folder_);
        Voredude::UI::ScreenData::ReloadFromFiles();
    }
    ~DataWithout() {
        engine::Folders::SetStreamingAssetsPath({});
        Voredude::UI::ScreenData::ReloadFromFiles();
    }

private:
    std::filesystem::path folder_;
};

}  // namespace

// A level whose begin fails half way (here the data of its intro screen is missing) does not
// leave the player in front of an idle shop: the map says so and comes back, and its play
// control tries again.
TEST(AutoPlay, ALevelThatCannotBeginSaysSoAndTheMapComesBack) {
    DataWithout data({"ui/screens/IntroGameScreen.json"});
    AutoPlayRun run;
    run.Start(AutoPlayMode::Play);
    ASSERT_TRUE(run.RunIntoTheFirstLevel());
    ASSERT_TRUE(run.RunUntil(
        [&] { return run.Log().Contains("[IdleSystem] Level 1 of pet_shop_001 could not begin"); }, 600));
    EXPECT_FALSE(AutoPlayRun::IsPlaying());
    // The notice is confirmed and the play control tapped, as a person would: the begin is tried
    // again, and fails again.
    EXPECT_TRUE(run.RunUntil(
        [&] { return run.Log().Count("[IdleSystem] Level 1 of pet_shop_001 could not begin") >= 2; }, 1200));
    EXPECT_TRUE(run.Log().Contains("[AutoPlayer] Taps CertainScreen/Panel/ConfirmButton"));
    EXPECT_TRUE(run.Log().Contains("[AutoPlayer] Taps IdleScreen/Content/PlayButton"));
    EXPECT_EQ(run.Levels().Won() + run.Levels().Lost(), 0);
    EXPECT_EQ(ReadProgress(run.SaveFile()).levelsCompleted, 0);
}

namespace {

// What a level leaves behind if it leaks: scene objects, waiting tasks, tweens, listeners.
struct Residue {
    size_t objects = 0, tasks = 0, listeners = 0;
    int tweens = 0;
    bool operator==(const Residue&) const = default;
};

// The shop's hotel and its row on the HUD are left out: its guests come and go on its own clock
// (it opens after the fifth level), not with the levels. So is the rescued pet.
size_t CountObjects(const engine::GameObject& object) {
    if (object.Name() == "Hotel" && object.Parent() && object.Parent()->Name() == "PetShop") return 0;
    if (object.Name() == "HotelRow") return 0;
    // The rescued pet lives on the map from its rescue (after the third level) on.
    if (object.Name() == "RescuedPet" && object.Parent() && object.Parent()->Name() == "RescuedPetManager")
        return 0;
    size_t count = 1;
    for (auto* child : object.Children()) count += CountObjects(*child);
    return count;
}

Residue Measure(engine::Engine& engine) {
    Residue residue;
    for (auto* scene : engine.Scenes().AllScenes())
        for (auto* root : scene->GetRootGameObjects()) residue.objects += CountObjects(*root);
    residue.tasks = engine.Tasks().PendingCount();
    residue.tweens = engine::tween::TweenManager::Instance().ActiveCount();
    if (auto* bus = dynamic_cast<Voredude::KVEventManager*>(
            ServiceLocator::GameServices::GetService<Voredude::IEventManager>()))
        residue.listeners = bus->ListenerCount();
    // An open hotel's check-in manager hears its three events for as long as the shop is loaded.
    if (auto* hotel = ServiceLocator::GameServices::GetService<Voredude::Idle::Hotel::IHotelService>();
        hotel && hotel->IsOn())
        residue.listeners -= 3;
    return residue;
}

std::ostream& operator<<(std::ostream& out, const Residue& r) {
    return out << r.objects << " objects, " << r.tasks << " tasks, " << r.tweens << " tweens, " << r.listeners
               << " listeners";
}

}  // namespace

// The level scene, with its interface and audio, stands from one level of a shop to the next:
// whatever a level starts must end with it. Counted between levels (the level's HUD closed, the
// screen between levels open), once after the first level and once after the tenth: what a
// level listens to depends on its kind, what is left between two levels must not.
TEST(AutoPlay, TenLevelsInARowLeaveNothingBehind) {
    // A player who has seen the first levels' tutorials (what a tutorial leaves behind is the
    // tutorials' own test).
    auto folder = boot_test::NewDataFolder();
    {
        AutoPlayRun prepared(folder);
        prepared.Start(AutoPlayMode::Idle);
        ASSERT_TRUE(prepared.RunIntoTheFirstLevel());
        auto* save = ServiceLocator::GameServices::GetService<Voredude::SaveService::ISaveService>();
        auto* played = save && save->SaveData()
                           ? save->SaveData()->GetData<Voredude::Dialogues::DialogueSaveData>()
                           : nullptr;
        ASSERT_NE(played, nullptr);
        for (const char* id : {"pet_shop_001_first_client", "pet_shop_001_patience", "pet_shop_001_cleaning"})
            if (!played->HasPlayedDialogue(id)) played->AddDialogue(id);
        prepared.RunFrames(30);
    }
    AutoPlayRun run(folder);
    run.Start(AutoPlayMode::Play);
    ASSERT_TRUE(run.RunIntoTheFirstLevel());
    const auto& levels = run.Levels();
    // Lost levels cost lives, which come back only on the wall clock: a tester keeps them full,
    // so the run goes on from level to level.
    auto topUpLives = [] {
        auto* service = ServiceLocator::GameServices::GetService<Voredude::SaveService::ISaveService>();
        auto* idle = service && service->SaveData()
                         ? service->SaveData()->GetData<Voredude::Idle::Save::IdleSaveData>()
                         : nullptr;
        if (idle && idle->Lives() < 5) idle->SetLives(5);
    };
    auto sampleAfter = [&](int begun) {
        EXPECT_TRUE(run.RunUntil(
            [&] {
                topUpLives();
                return levels.Begun() >= begun && AutoPlayRun::IsSettledOnTheMap();
            },
            12 * kFramesPerLevel))
            << "levels begun: " << levels.Begun();
        // The level's end has played out and its screens are gone or going: such tweens end
        // within moments, a leaked one never does. The fewest over the next two seconds count.
        // The test player holds its taps meanwhile, so no next level begins while counting; after
        // a lost level the clients take their pets and walk off down the street first.
        run.Player()->SetEnabled(false);
        using Voredude::Gameplay::Scene::TappableKind;
        EXPECT_TRUE(run.RunUntil(
            [&] {
                auto* level = Voredude::Master::Startup::PetShopLevelScene::Current();
                return !level || (level->Tappables(TappableKind::Client).empty() &&
                                  level->Tappables(TappableKind::Pet).empty());
            },
            6000))
            << "the level's clients and pets never left";
        // A reward flown to the HUD just before (a gift's, an achievement's) holds its flight
        // until the overlay hides a few seconds later: a running flight, not a leak.
        EXPECT_TRUE(run.RunUntil(
            [] {
                for (auto* scene : engine::Engine::Current()->Scenes().LoadedScenes())
                    if (auto* object = scene->Find(Voredude::UI::UIManager::ObjectName))
                        if (auto* hub = object->GetComponent<Voredude::UI::UIManager>())
                            return !hub->CurrencyToHud() || !hub->CurrencyToHud()->IsShowing();
                return true;
            },
            900));
        run.RunFrames(60);
        Residue residue = Measure(run.Engine());
        for (int frame = 0; frame < 120; ++frame) {
            run.RunFrames(1);
            residue.tweens = std::min(residue.tweens, engine::tween::TweenManager::Instance().ActiveCount());
        }
        run.Player()->SetEnabled(true);
        return residue;
    };
    Residue first = sampleAfter(1);
    Residue tenth = sampleAfter(10);
    EXPECT_EQ(levels.PetShopKey(), "pet_shop_001");
    // Nothing grows from level to level. A count may drop a little: the biscuit dispenser
    // refills its row of treats only once the last is taken, and a wishing pet eats one.
    EXPECT_LE(tenth.objects, first.objects) << "after the tenth level: " << ::testing::PrintToString(tenth)
                                            << "; after the first: " << ::testing::PrintToString(first);
    EXPECT_LE(tenth.tasks, first.tasks);
    EXPECT_LE(tenth.tweens, first.tweens);
    EXPECT_LE(tenth.listeners, first.listeners);
}

// Every button the test player taps and every pop-up that closes is heard: the null device
// records the interface clips in the group "UI", through the real screens' buttons.
TEST(AutoPlay, TheButtonsItTapsClickAndThePopUpsThatCloseSoundClosed) {
    AutoPlayRun run;
    run.Start(AutoPlayMode::Play);
    ASSERT_TRUE(run.RunIntoTheFirstLevel());
    // The first level won, its end screen's Next level tapped, the second level begun.
    ASSERT_TRUE(run.RunUntilLevelsBegun(2, 2 * kFramesPerLevel));
    auto* device = engine::AudioDevice::Null();
    ASSERT_NE(device, nullptr);
    auto count = [&](const std::string& sound) { return device->CountPlayed("sounds/clips/" + sound, "UI"); };
    // The consent screen's Accept is a button like any other.
    EXPECT_GE(count("click_generalButton"), 1u);
    // The title's Play and the end screen's Next level start play.
    EXPECT_GE(count("click_playButton"), 2u);
    // The consent screen and the level's end screen are pop-ups; the loading screen is not.
    EXPECT_GE(count("popUp_closed"), 2u);
}

// The first levels' tutorials end with their levels too: from a fresh save the test player
// plays through the tutorial levels into levels without one, and what stands between two levels
// after a tutorial level is what stands after a level without a tutorial.
TEST(AutoPlay, TheTutorialLevelsLeaveNothingBehindEither) {
    AutoPlayRun run;
    run.Start(AutoPlayMode::Play);
    ASSERT_TRUE(run.RunIntoTheFirstLevel());
    const auto& levels = run.Levels();
    auto topUpLives = [] {
        auto* service = ServiceLocator::GameServices::GetService<Voredude::SaveService::ISaveService>();
        auto* idle = service && service->SaveData()
                         ? service->SaveData()->GetData<Voredude::Idle::Save::IdleSaveData>()
                         : nullptr;
        if (idle && idle->Lives() < 5) idle->SetLives(5);
    };
    auto sampleAfter = [&](int begun) {
        EXPECT_TRUE(run.RunUntil(
            [&] {
                topUpLives();
                return levels.Begun() >= begun && AutoPlayRun::IsSettledOnTheMap();
            },
            6 * kFramesPerLevel))
            << "levels begun: " << levels.Begun();
        // The test player holds its taps while counting, so no next level begins meanwhile.
        run.Player()->SetEnabled(false);
        run.RunFrames(60);
        Residue residue = Measure(run.Engine());
        for (int frame = 0; frame < 120; ++frame) {
            run.RunFrames(1);
            residue.tweens = std::min(residue.tweens, engine::tween::TweenManager::Instance().ActiveCount());
        }
        run.Player()->SetEnabled(true);
        return residue;
    };
    Residue afterTutorial = sampleAfter(1);
    ASSERT_TRUE(
        run.Log().Contains("[GameplayTutorialManager] The tutorial 'pet_shop_001_first_client' has ended"));
    Residue afterPlain = sampleAfter(5);
    EXPECT_TRUE(
        run.Log().Contains("[GameplayTutorialManager] The tutorial 'pet_shop_001_patience' has ended"));
    EXPECT_EQ(afterPlain, afterTutorial);
}

namespace {

// Eight levels of the first shop won, the map's tutorials behind, every suggested upgrade
// bought and the reception at its last level: the upgrade screen, opened by the map for an
// affordable upgrade, shows its first tab (the reception, nothing more to buy there).
void EveryUpgradeSuggestionBought() {
    auto* save = ServiceLocator::GameServices::GetService<Voredude::SaveService::ISaveService>()->SaveData();
    auto* shops = save->GetData<Voredude::SaveService::PetShopSaveData>();
    shops->GetData("pet_shop_001");
    shops->SetLevelsCompleted("pet_shop_001", 8, 0, false);
    shops->SetRescuedPetName("pet_shop_001", "Tom");
    auto* played = save->GetData<Voredude::Dialogues::DialogueSaveData>();
    for (const char* id :
         {"pet_shop_001_first_client", "pet_shop_001_patience", "pet_shop_001_cleaning",
          "pet_shop_001_pregame_booster", "pet_shop_001_patience_exhausted", "pet_shop_001_booster_tickets",
          "pet_shop_001_upgrade", "pet_shop_001_hotel", "pet_shop_001_achievements", "pet_shop_001_rescue",
          "pet_shop_001_rescue_home", "pet_shop_001_rescue_meow"})
        if (!played->HasPlayedDialogue(id)) played->AddDialogue(id);
    auto* stations = save->GetData<Voredude::Gameplay::Save::WorkstationSaveData>();
    for (const auto& [station, level] : std::vector<std::pair<const char*, int>>{
             {"reception", 3}, {"shower", 2}, {"play_pen", 1}, {"grooming", 2}, {"cushion", 1}})
        stations->UpdateLevel(station, level, "pet_shop_001");
    // The play pen's next level (90) and nothing dearer.
    save->GetData<Voredude::Currencies::CurrencySaveData>()->Add(
        Voredude::Currencies::CurrencyProvider::Find("coins"), 100, "test");
}

}  // namespace

// Once the suggested upgrades are bought, the test player still buys what the wallet pays: it
// looks through the upgrade screen's tabs by taps, as a player would, buys the first station
// whose next level it can pay, and leaves the screen when no other one is affordable.
TEST(AutoPlay, BuysAnAffordableUpgradeFromTheTabsOnceTheSuggestionsAreDone) {
    AutoPlayRun run;
    ASSERT_TRUE(run.StartAfter(EveryUpgradeSuggestionBought, AutoPlayMode::Play));
    // With PETSHOP_SCENE_IMAGES set, the screen is drawn just after the purchase.
    if (const char* images = std::getenv("PETSHOP_SCENE_IMAGES"); images && *images) {
        ASSERT_TRUE(run.RunUntil(
            [&] { return run.Log().Contains("Taps UpgradeScreen/Panel/InfoPanel/PurchaseButton"); }, 6000));
        run.RunFrames(20);
        engine::EmojiSprites::RegisterAll();
        engine::OffscreenRenderer renderer;
        engine::RenderSystem::DrawFrame(renderer);
        EXPECT_TRUE(
            renderer.SavePng((std::filesystem::path(images) / "upgrade-bought-from-a-tab.png").string()));
    }
    ASSERT_TRUE(
        run.RunUntil([&] { return run.Log().Contains("Taps UpgradeScreen/Panel/CloseButton"); }, 6000))
        << "the map opens the upgrade screen for the affordable play pen";
    const std::string tabs = "Taps UpgradeScreen/Panel/Viewport/Content/Tab";
    EXPECT_FALSE(run.Log().Contains(tabs + "0/Visual")) << "the screen showed the first tab already";
    EXPECT_TRUE(run.Log().Contains(tabs + "1/Visual")) << "the play pen's tab";
    EXPECT_TRUE(run.Log().Contains("Taps UpgradeScreen/Panel/InfoPanel/PurchaseButton"));
    EXPECT_TRUE(run.Log().Contains(tabs + "7/Visual")) << "every other tab looked at before leaving";
    run.RunFrames(30);
    EXPECT_EQ(boot_test::Rows(run.SaveFile(),
                              "SELECT Level FROM UpgradeDao WHERE DataSetId = 'play_pen' AND PetShopKey = "
                              "'pet_shop_001'"),
              (std::vector<std::vector<std::string>>{{"2"}}));
    EXPECT_EQ(ReadProgress(run.SaveFile()).coins, 10);
}
