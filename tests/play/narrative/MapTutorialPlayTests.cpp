// Map tutorials through the shipped game, headless: the real boot, map, screens and test player.
// The level-start booster tutorial plays once its level is reached, over the level start screen
// the player opened, gives a booster to try and points at it, is recorded in "DialogueDao" and
// does not play again after a restart; its set-up closed early does nothing later; a tutorial
// that hid the map's interface and was skipped shows it again.
#include <gtest/gtest.h>

#include <cstdlib>
#include <nlohmann/json.hpp>

#include "../BootHarness.h"
#include "../qa/AutoPlayHarness.h"
#include "core/GameServices.h"
#include "core/IEventManager.h"
#include "core/IModularMechanicService.h"
#include "economy/boosters/BoosterSaveData.h"
#include "economy/boosters/PreGameBooster.h"
#include "engine/render/EmojiSprites.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SdlRenderer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/PointerInjector.h"
#include "idle/IdleSystem.h"
#include "idle/save/IdleSaveData.h"
#include "level/rules/events/LevelEvents.h"
#include "narrative/dialogue/DialogueLibrary.h"
#include "narrative/dialogue/DialogueManager.h"
#include "narrative/dialogue/DialogueSaveData.h"
#include "narrative/dialogue/DialogueSystem.h"
#include "narrative/dialogue/HighlightView.h"
#include "narrative/dialogue/IDialogueService.h"
#include "narrative/dialogue/TutorialHighlight.h"
#include "narrative/idletutorials/IdleTutorialManager.h"
#include "persistence/save/ISaveService.h"
#include "persistence/save/PetShopSaveData.h"
#include "persistence/save/SaveData.h"
#include "play/narrative/SkipButtonCover.h"
#include "ui/framework/screens/IUIService.h"
#include "ui/idle/IdleScreen.h"
#include "ui/idle/PreLevelScreen.h"
#include "ui/level/hud/PreGameBoosterButton.h"

namespace {

using autoplay_test::AutoPlayRun;
using ServiceLocator::GameServices;
using Voredude::QA::AutoPlayMode;
namespace fs = std::filesystem;

constexpr const char* kBoosterTutorial = "pet_shop_001_pregame_booster";

Voredude::SaveService::SaveData* Save() {
    auto* service = GameServices::GetService<Voredude::SaveService::ISaveService>();
    return service ? service->SaveData() : nullptr;
}
Voredude::Boosters::CourierSpeedBooster* Courier() {
    auto* boosters = Save() ? Save()->GetData<Voredude::Boosters::Save::BoosterSaveData>() : nullptr;
    return boosters ? boosters->GetBooster<Voredude::Boosters::CourierSpeedBooster>() : nullptr;
}
Voredude::UI::IUIService* Screens() {
    return GameServices::GetService<Voredude::UI::IUIService>();
}
Voredude::UI::PreLevelScreen* PreLevel() {
    return Screens() ? Screens()->GetScreen<Voredude::UI::PreLevelScreen>() : nullptr;
}
bool Played(const std::string& id) {
    auto* played = Save() ? Save()->GetData<Voredude::Dialogues::DialogueSaveData>() : nullptr;
    return played && played->HasPlayedDialogue(id);
}
Voredude::Dialogues::DialogueManager* Sequencer() {
    auto* scene = engine::Engine::Current()->Scenes().GetSceneByName(
        Voredude::Dialogues::DialogueSystem::DialogueSceneName);
    if (!scene) return nullptr;
    for (auto* root : scene->GetRootGameObjects())
        if (auto* sequencer = root->GetComponent<Voredude::Dialogues::DialogueManager>()) return sequencer;
    return nullptr;
}
void Tap(AutoPlayRun& run, engine::GameObject& node) {
    const auto point = engine::ui::PointerInjector::CenterOf(node);
    engine::ui::EventSystem::Current().PointerDown(point);
    run.RunFrames(1);
    engine::ui::EventSystem::Current().PointerUp(point);
    run.RunFrames(1);
}

// Taps the map's play control until the level start screen opens (the map's interface may still
// be fading in); false when it never does.
bool OpenLevelStart(AutoPlayRun& run, engine::GameObject& play) {
    for (int attempt = 0; attempt < 10; ++attempt) {
        if (engine::ui::PointerInjector::IsReachable(play)) Tap(run, play);
        if (run.RunUntil([] { return PreLevel() != nullptr; }, 60)) return true;
    }
    return false;
}

// A player who won the first level of the first shop and saw its level tutorials, with no
// courier-speed booster left.
void OneLevelWon() {
    auto* save = Save();
    auto* shops = save->GetData<Voredude::SaveService::PetShopSaveData>();
    shops->GetData("pet_shop_001");
    shops->SetLevelsCompleted("pet_shop_001", 1, 0, false);
    save->GetData<Voredude::Idle::Save::IdleSaveData>()->ChangeActivePetShop("pet_shop_001");
    auto* played = save->GetData<Voredude::Dialogues::DialogueSaveData>();
    for (const char* id : {"pet_shop_001_first_client", "pet_shop_001_patience", "pet_shop_001_cleaning"})
        if (!played->HasPlayedDialogue(id)) played->AddDialogue(id);
    // Switched on by the first level won.
    if (auto* mechanics = GameServices::GetService<Voredude::IModularMechanicService>())
        mechanics->ToggleMechanic("boosters", true);
    auto* boosters = save->GetData<Voredude::Boosters::Save::BoosterSaveData>();
    for (auto* booster : boosters->Boosters()) booster->SetAvailable(true);
    if (auto* courier = Courier())
        while (courier->Amount() > 0) courier->DecreaseAmount();
}

// Counts the plays of one dialogue (looked at every frame) and what the player saw when it
// started.
struct StartWatch {
    std::string id;
    int starts = 0;
    bool overLevelStart = false;
    bool running = false;
    void Look() {
        auto* dialogues = GameServices::GetService<Voredude::Dialogues::IDialogueService>();
        auto* dialogue = dialogues ? dialogues->RunningDialogue() : nullptr;
        const bool now = dialogue && dialogue->Id() == id;
        if (now && !running) {
            ++starts;
            overLevelStart = PreLevel() != nullptr;
        }
        running = now;
    }
};

// The boosters chosen for the levels begun.
struct BeginWatch {
    std::vector<std::vector<std::string>> chosen;
    bool attached = false;
    void Attach() {
        auto* bus = GameServices::GetService<Voredude::IEventManager>();
        if (attached || !bus) return;
        attached = true;
        bus->AddEventListener<Voredude::Gameplay::Events::LevelBeginEvent>(this, &BeginWatch::Begun);
    }
    void Detach() {
        auto* bus = GameServices::GetService<Voredude::IEventManager>();
        if (attached && bus)
            bus->RemoveEventListener<Voredude::Gameplay::Events::LevelBeginEvent>(this, &BeginWatch::Begun);
        attached = false;
    }
    void Begun(Voredude::Gameplay::Events::LevelBeginEvent* e) {
        std::vector<std::string> ids;
        for (auto* booster : e->SelectedPreGameBoosters()) ids.push_back(booster->ID());
        chosen.push_back(ids);
    }
};

}  // namespace

// The tutorial of the second level waits for the level start screen the player opens, plays
// over it, gives the courier-speed booster the player lacks, points at its button (the test
// player taps the highlight, which takes the booster into the level) and is recorded once; after
// a restart at the same level it does not play again.
TEST(MapTutorialPlay, TheBoosterTutorialPlaysOverTheLevelStartOnceAndStaysPlayedAfterARestart) {
    auto folder = boot_test::NewDataFolder();
    {
        AutoPlayRun run(folder);
        StartWatch watch{kBoosterTutorial};
        BeginWatch begins;
        ASSERT_TRUE(run.StartAfter(OneLevelWon, AutoPlayMode::Play));
        ASSERT_NE(Courier(), nullptr);
        ASSERT_EQ(Courier()->Amount(), 0);
        bool pictured = false;
        // What the skip button hides of the level start screen and of the map's HUD under it,
        // looked at once both are shown.
        bool skipLooked = false;
        std::vector<std::string> hidden;
        ASSERT_TRUE(run.RunUntil(
            [&] {
                watch.Look();
                begins.Attach();
                auto* shown = Sequencer() && Sequencer()->_skipButton
                                  ? &Sequencer()->_skipButton->GetGameObject()
                                  : nullptr;
                auto* idle = Screens() ? Screens()->GetScreen<Voredude::UI::IdleScreen>() : nullptr;
                if (!skipLooked && shown && shown->ActiveInHierarchy() && PreLevel() && idle) {
                    skipLooked = true;
                    hidden = skip_cover::Covered(*shown, PreLevel()->GetGameObject());
                    for (auto& name : skip_cover::Covered(*shown, idle->GetGameObject()))
                        hidden.push_back("map HUD " + name);
                }
                // A picture of the tutorial's highlight over the level start screen for
                // PETSHOP_SCENE_IMAGES ("map-tutorial-booster.png") when set.
                auto* sequencer = Sequencer();
                auto* view = sequencer ? sequencer->CurrentView() : nullptr;
                if (const char* kept = std::getenv("PETSHOP_SCENE_IMAGES");
                    kept && *kept && !pictured && view && view->Data() &&
                    view->Data()->Name() == "TakeBooster" && engine::Engine::Current()->UnscaledTime() > 0) {
                    auto* highlight = dynamic_cast<Voredude::Dialogues::HighlightView*>(view);
                    if (highlight && highlight->IsShowCompleted()) {
                        pictured = true;
                        engine::EmojiSprites::RegisterAll();
                        engine::OffscreenRenderer renderer;
                        engine::RenderSystem::DrawFrame(renderer);
                        EXPECT_TRUE(renderer.SavePng((fs::path(kept) / "map-tutorial-booster.png").string()));
                    }
                }
                return run.Levels().Begun() > 0;
            },
            6000));
        begins.Detach();
        EXPECT_TRUE(skipLooked) << "the skip button never showed over the level start screen";
        EXPECT_TRUE(hidden.empty()) << "the skip button covers " << skip_cover::Join(hidden);
        EXPECT_EQ(watch.starts, 1);
        EXPECT_TRUE(watch.overLevelStart) << "the tutorial started without the level start screen";
        EXPECT_TRUE(Played(kBoosterTutorial));
        EXPECT_EQ(
            boot_test::Rows(folder / "SaveData.db",
                            std::string("SELECT Id FROM DialogueDao WHERE Id = '") + kBoosterTutorial + "'")
                .size(),
            1u);
        // The booster given to try went into the level the player began.
        ASSERT_EQ(begins.chosen.size(), 1u);
        EXPECT_TRUE(Courier()->IsAvailable()) << "amount " << Courier()->Amount();
        EXPECT_NE(std::find(begins.chosen[0].begin(), begins.chosen[0].end(), "courier_speed"),
                  begins.chosen[0].end());
        EXPECT_TRUE(run.Log().Contains("[AutoPlayer] Taps the highlight (TakeBooster)"));
    }
    // Restarted at the same level: the record holds, the level start screen opens without it.
    AutoPlayRun again(folder);
    StartWatch watch{kBoosterTutorial};
    again.Start(AutoPlayMode::Play);
    ASSERT_TRUE(again.RunUntil(
        [&] {
            watch.Look();
            return again.Levels().Begun() > 0;
        },
        6000));
    EXPECT_EQ(again.Levels().LevelIndex(), 1);
    EXPECT_EQ(watch.starts, 0);
    EXPECT_FALSE(again.Log().Contains(std::string("The map tutorial ") + kBoosterTutorial + " is queued"));
}

// On the map at the tutorial's level, with the test player still: level ends heard again and
// again while the tutorial waits for its screen start one wait, and it is queued once; a
// tutorial closed before its screen opened gives no booster and binds nothing when the screen
// opens later; a tutorial that hid the map's interface and is skipped shows it again.
TEST(MapTutorialPlay, OneWaitPerTutorialSetUpsEndWithTheTutorialAndAHiddenInterfaceComesBack) {
    auto folder = boot_test::NewDataFolder();
    AutoPlayRun run(folder);
    ASSERT_TRUE(run.StartAfter(OneLevelWon, AutoPlayMode::Idle));
    // The test player takes the title screen; on the map it stands still.
    ASSERT_TRUE(run.RunUntil(
        [&] {
            auto* ui = Screens();
            auto* idle = ui ? ui->GetScreen<Voredude::UI::IdleScreen>() : nullptr;
            return AutoPlayRun::Map() && AutoPlayRun::Map()->TutorialManager() && idle && idle->IsShown() &&
                   AutoPlayRun::Map()->ShouldTick();
        },
        3000));
    run.Player()->SetEnabled(false);
    auto* ui = Screens();
    run.RunFrames(60);
    auto* tutorials = AutoPlayRun::Map()->TutorialManager();
    ASSERT_TRUE(tutorials->HasTutorialPending()) << "the loaded shop at the tutorial's level starts its wait";
    // Three level ends at the same index (lost levels) while it waits.
    for (int i = 0; i < 3; ++i) tutorials->HandleLevelEnd(1);
    run.RunFrames(10);
    EXPECT_FALSE(run.Log().Contains("is queued"));

    // The player opens the level start screen: the tutorial is queued once and plays.
    StartWatch watch{kBoosterTutorial};
    auto* play = engine::Engine::Current()
                     ->Scenes()
                     .GetSceneByName("IdleScreen")
                     ->Find("IdleScreen/Content/PlayButton");
    ASSERT_NE(play, nullptr);
    ASSERT_TRUE(OpenLevelStart(run, *play));
    ASSERT_TRUE(run.RunUntil(
        [&] {
            watch.Look();
            return watch.starts > 0;
        },
        600));
    for (int i = 0; i < 120; ++i) {
        run.RunFrames(1);
        watch.Look();
    }
    EXPECT_EQ(watch.starts, 1);
    EXPECT_EQ(run.Log().Count(std::string("The map tutorial ") + kBoosterTutorial + " is queued"), 1u);
    // One given to try.
    EXPECT_EQ(Courier()->Amount(), 1);
    // Skipped: recorded as played.
    auto* skip =
        Sequencer() && Sequencer()->_skipButton ? &Sequencer()->_skipButton->GetGameObject() : nullptr;
    ASSERT_NE(skip, nullptr);
    Tap(run, *skip);
    ASSERT_TRUE(
        run.RunUntil([&] { return Played(kBoosterTutorial) && !tutorials->IsTutorialInProgress(); }, 600));
    if (auto* screen = PreLevel()) screen->Close();
    run.RunFrames(60);

    // Played now, it is not started again; played once more by hand and closed before its
    // screen opens, nothing of its set-up happens when the screen opens later.
    while (Courier()->Amount() > 0) Courier()->DecreaseAmount();
    auto* dialogues = GameServices::GetService<Voredude::Dialogues::IDialogueService>();
    auto* booster = Voredude::Dialogues::DialogueLibrary::Shipped().Dialogue("PreGameBoosterTutorial");
    ASSERT_NE(booster, nullptr);
    {
        auto start = dialogues->StartDialogueAsync(booster);
        ASSERT_TRUE(run.RunUntil([&] { return dialogues->RunningDialogue() == booster; }, 300));
        auto close = dialogues->CloseDialogueAsync();
        ASSERT_TRUE(run.RunUntil([&] { return dialogues->RunningDialogue() == nullptr; }, 300));
    }
    ASSERT_EQ(Courier()->Amount(), 0);

    ASSERT_TRUE(OpenLevelStart(run, *play));
    for (int i = 0; i < 120; ++i) {
        run.RunFrames(1);
        watch.Look();
    }
    EXPECT_EQ(watch.starts, 1) << "a played tutorial started again";
    EXPECT_EQ(Courier()->Amount(), 0) << "a closed tutorial's set-up gave a booster later";
    PreLevel()->Close();
    run.RunFrames(60);

    // A tutorial that hides the interface, skipped before it shows it again.
    const auto json = nlohmann::json::parse(R"({
      "type": "IdleTutorialData", "_id": "hides_the_interface", "_skippable": true,
      "_tableReference": "IdleTutorials",
      "steps": [
        { "name": "Hide", "type": "ShowHideInterfaceViewData", "_enableInterface": false },
        { "name": "Talk", "type": "TextViewData", "_characterData": "Manager",
          "_tableEntryKey": "achievements_intro", "_config": "Top", "_backgroundType": "None" },
        { "name": "Show", "type": "ShowHideInterfaceViewData", "_enableInterface": true }
      ],
      "_viewDatas": ["Hide", "Talk", "Show"]
    })");
    auto hides = Voredude::Dialogues::DialogueLibrary::Shipped().Read(json, "hides_the_interface.json");
    auto* idle = ui->GetScreen<Voredude::UI::IdleScreen>();
    ASSERT_NE(idle, nullptr);
    auto start = dialogues->StartDialogueAsync(hides.get());
    ASSERT_TRUE(
        run.RunUntil([&] { return Sequencer() && Sequencer()->CurrentView() && !idle->IsShown(); }, 300));
    skip = &Sequencer()->_skipButton->GetGameObject();
    Tap(run, *skip);
    ASSERT_TRUE(run.RunUntil([&] { return dialogues->RunningDialogue() == nullptr; }, 300));
    run.RunFrames(30);
    EXPECT_TRUE(idle->IsShown()) << "the map's interface stayed hidden after the tutorial was skipped";
}
