// The first level's tutorial through the shipped game from a fresh save, headless: the real
// boot, map, level scene, dialogue service and scene "Dialogue", and the test player, whose
// taps go through the interface's event system and the input system as a mouse's do.
#include <gtest/gtest.h>

#include <cstdlib>
#include <nlohmann/json.hpp>
#include <set>
#include <typeindex>

#include "../qa/AutoPlayHarness.h"
#include "core/GameServices.h"
#include "engine/input/InputInjector.h"
#include "engine/render/EmojiSprites.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SdlRenderer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "level/rules/player/PlayerController.h"
#include "level/scene/LevelSceneBuilder.h"
#include "level/stations/reception/NewReception.h"
#include "level/workers/Courier.h"
#include "level/workers/IWorkerProvider.h"
#include "narrative/dialogue/DialogueData.h"
#include "narrative/dialogue/DialogueLibrary.h"
#include "narrative/dialogue/DialogueManager.h"
#include "narrative/dialogue/DialogueSystem.h"
#include "narrative/dialogue/HighlightView.h"
#include "narrative/dialogue/IDialogueService.h"
#include "narrative/dialogue/TextView.h"
#include "play/narrative/SkipButtonCover.h"
#include "startup/IdleScenes.h"
#include "ui/framework/audio/IAudioService.h"
#include "ui/framework/audio/SoundGroup.h"
#include "ui/framework/audio/SoundPlayer.h"
#include "ui/level/hud/GameplayScreen.h"

namespace {

using autoplay_test::AutoPlayRun;
using Voredude::Dialogues::DialogueManager;
using Voredude::Dialogues::DialogueView;
using Voredude::Dialogues::HighlightView;
using Voredude::Dialogues::TextView;
using Voredude::QA::AutoPlayMode;
namespace fs = std::filesystem;

constexpr const char* kTutorialId = "pet_shop_001_first_client";
constexpr int kFramesPerLevel = 60 * 60 * 6;

DialogueManager* Sequencer() {
    auto* engine = engine::Engine::Current();
    auto* scene = engine->Scenes().GetSceneByName(Voredude::Dialogues::DialogueSystem::DialogueSceneName);
    if (!scene) return nullptr;
    for (auto* root : scene->GetRootGameObjects())
        if (auto* sequencer = root->GetComponent<DialogueManager>()) return sequencer;
    return nullptr;
}
DialogueView* View() {
    auto* sequencer = Sequencer();
    return sequencer ? sequencer->CurrentView() : nullptr;
}
std::string Step() {
    auto* view = View();
    return view && view->Data() ? view->Data()->Name() : std::string();
}
// The step's view is fully shown: a balloon with its text, a highlight after its fade.
bool Shown(const std::string& step) {
    if (Step() != step) return false;
    if (auto* text = dynamic_cast<TextView*>(View())) return text->IsContentShown();
    if (auto* highlight = dynamic_cast<HighlightView*>(View())) {
        auto* group = highlight->GetGameObject().GetComponent<engine::ui::CanvasGroup>();
        return highlight->IsShowCompleted() && group && group->Alpha() >= 1;
    }
    return true;
}
engine::Rect RectOf(const engine::GameObject* node) {
    auto* rect = node ? node->GetComponent<engine::ui::RectTransform>() : nullptr;
    return rect ? rect->WorldRect() : engine::Rect{};
}
bool Overlap(engine::Rect a, engine::Rect b) {
    return a.xMin() < b.xMax() && b.xMin() < a.xMax() && a.yMin() < b.yMax() && b.yMin() < a.yMax();
}
Voredude::Gameplay::Playing::PlayerController* Player() {
    for (auto* scene : engine::Engine::Current()->Scenes().AllScenes())
        for (auto* root : scene->GetRootGameObjects())
            if (auto* player =
                    root->GetComponentInChildren<Voredude::Gameplay::Playing::PlayerController>(true))
                return player;
    return nullptr;
}
Voredude::Gameplay::UI::CourierCancelButton* CancelButton() {
    for (auto* scene : engine::Engine::Current()->Scenes().AllScenes())
        for (auto* root : scene->GetRootGameObjects())
            if (auto* button =
                    root->GetComponentInChildren<Voredude::Gameplay::UI::CourierCancelButton>(true))
                return button;
    return nullptr;
}
Voredude::Gameplay::Workers::Courier* TheCourier() {
    auto* workers = ServiceLocator::GameServices::GetService<Voredude::Gameplay::Workers::IWorkerProvider>();
    return workers ? workers->GetWorker<Voredude::Gameplay::Workers::Courier>() : nullptr;
}
// A tap as a mouse click gives it: press in one frame, release in the next.
void Tap(AutoPlayRun& run, engine::Vector2 point) {
    engine::ui::EventSystem::Current().PointerDown(point);
    engine::input::InputInjector().MousePress(point);
    run.RunFrames(1);
    engine::ui::EventSystem::Current().PointerUp(point);
    engine::input::InputInjector().MouseRelease(point);
    run.RunFrames(1);
}
engine::Vector2 StationPoint(const std::string& name) {
    for (const auto& t : Voredude::Master::Startup::PetShopLevelScene::Current()->Tappables(
             Voredude::Gameplay::Scene::TappableKind::Station))
        if (t.Name == name) return t.ScreenPoint;
    ADD_FAILURE() << "no station " << name;
    return {};
}

}  // namespace

// From a fresh save the first level teaches its first client: the first balloon holds the
// level, a highlighted step lets taps reach only what it frames, the test player's tap on it
// moves the tutorial on, the tutorial ends and is recorded, and after a restart the same level
// begins without it.
TEST(LevelTutorial, AFreshSaveTeachesTheFirstClientOnceAndNotAgainAfterARestart) {
    const auto folder = boot_test::NewDataFolder();
    {
        AutoPlayRun run(folder);
        run.Start(AutoPlayMode::Play);
        ASSERT_TRUE(run.RunIntoTheFirstLevel());
        ASSERT_TRUE(run.RunUntil([] { return Shown("Welcome"); }, 600)) << "step " << Step();
        auto* welcome = static_cast<TextView*>(View());
        ASSERT_NE(welcome->TextBox(), nullptr);
        EXPECT_EQ(welcome->TextBox()->TitleText()->GetText(), "Mia");
        EXPECT_NE(welcome->TextBox()->SentenceText()->GetText().find("Welcome to your pet shop"),
                  std::string::npos);
        EXPECT_EQ(welcome->TextBox()->SkipText()->GetText(), "Tap to continue");
        EXPECT_EQ(engine::Time::TimeScale(), 0.0f) << "the level waits behind the balloon";
        // The skip button shown over the level covers none of the HUD's buttons and counters.
        auto& skip = Sequencer()->_skipButton->GetGameObject();
        EXPECT_TRUE(skip.ActiveInHierarchy());
        auto* hud = engine::Engine::Current()->Scenes().GetSceneByName("GameplayScreen");
        ASSERT_NE(hud, nullptr);
        for (auto* root : hud->GetRootGameObjects()) {
            const auto hidden = skip_cover::Covered(skip, *root);
            EXPECT_TRUE(hidden.empty()) << "the skip button covers " << skip_cover::Join(hidden);
        }

        ASSERT_TRUE(run.RunUntil([] { return Shown("TapDesk"); }, 3000)) << "step " << Step();
        auto* player = Player();
        ASSERT_NE(player, nullptr);
        EXPECT_EQ(player->RestrictedTypes(),
                  std::vector<std::type_index>{typeid(Voredude::Gameplay::Stations::NewClientReception)});
        // A tap on the shower, outside the frame, gives no order and leaves the step waiting.
        auto* workers =
            ServiceLocator::GameServices::GetService<Voredude::Gameplay::Workers::IWorkerProvider>();
        auto* courier = workers->GetWorker<Voredude::Gameplay::Workers::Courier>();
        Tap(run, StationPoint("Shower_0"));
        EXPECT_FALSE(courier->Orders().HasOrders());
        EXPECT_EQ(Step(), "TapDesk");
        // The test player taps the frame: the receptionist takes the order and the tutorial moves on.
        ASSERT_TRUE(run.RunUntil([] { return Step() != "TapDesk"; }, 300));
        EXPECT_TRUE(run.Log().Contains("[AutoPlayer] Taps the highlight (TapDesk)"));
        EXPECT_FALSE(player->IsSelectionRestricted());

        ASSERT_TRUE(run.RunUntil(
            [&] {
                return run.Log().Contains(std::string("[GameplayTutorialManager] The tutorial '") +
                                          kTutorialId + "' has ended");
            },
            kFramesPerLevel));
        run.RunFrames(60);
        EXPECT_EQ(Sequencer(), nullptr) << "the scene \"Dialogue\" went with the tutorial";
        EXPECT_EQ(run.Levels().LevelIndex(), 0);
    }
    const auto rows = boot_test::Rows(folder / "SaveData.db", "SELECT Id FROM DialogueDao");
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].at(0), kTutorialId);

    AutoPlayRun run(folder);
    run.Start(AutoPlayMode::Play);
    ASSERT_TRUE(run.RunIntoTheFirstLevel());
    EXPECT_EQ(run.Levels().LevelIndex(), 0) << "the first level was not won yet";
    run.RunFrames(600);
    EXPECT_EQ(Sequencer(), nullptr);
    EXPECT_EQ(run.Player()->TutorialTaps(), 0);
    EXPECT_GT(run.Player()->WorldTaps(), 0) << "the level is played without the tutorial";
    // Without a tutorial the courier's orders can be cancelled.
    EXPECT_TRUE(run.RunUntil(
        [] {
            return TheCourier() && TheCourier()->Orders().HasOrders() && CancelButton() &&
                   CancelButton()->IsUsable();
        },
        3000));
}

// The test player, by taps only, follows every highlight of the tutorial to its end and wins the
// level. Every highlight lies on the screen, and no balloon covers the frame it talks about.
TEST(LevelTutorial, TheTestPlayerFollowsTheHighlightsAndWinsTheFirstLevel) {
    AutoPlayRun run;
    run.Start(AutoPlayMode::Play);
    ASSERT_TRUE(run.RunIntoTheFirstLevel());
    const auto& levels = run.Levels();
    std::set<std::string> highlights;
    // While the tutorial runs the courier's orders cannot be cancelled, even while it has some.
    bool cancelledWhileBusy = false;
    const engine::Rect screen{0, 0, static_cast<float>(engine::kDesignWidth),
                              static_cast<float>(engine::kDesignHeight)};
    ASSERT_TRUE(run.RunUntil(
        [&] {
            if (auto* highlight = dynamic_cast<HighlightView*>(View()); highlight && Shown(Step())) {
                if (highlights.insert(Step()).second) {
                    const auto frame = RectOf(highlight->HighlightFrame());
                    EXPECT_GT(frame.width, 0) << Step();
                    EXPECT_TRUE(screen.Contains(frame.center())) << Step();
                    if (auto* box = highlight->TextBox()) {
                        EXPECT_FALSE(Overlap(RectOf(&box->GetGameObject()), frame))
                            << Step() << ": the balloon covers the frame";
                    }
                }
            }
            if (Sequencer() && TheCourier() && TheCourier()->Orders().HasOrders() && CancelButton())
                cancelledWhileBusy = cancelledWhileBusy || CancelButton()->IsUsable();
            return levels.Won() >= 1;
        },
        kFramesPerLevel))
        << "won " << levels.Won() << ", lost " << levels.Lost() << ", step " << Step();
    const std::set<std::string> expected{"TapDesk",     "TapDog",     "TapShower",      "TapShowerAgain",
                                         "TapCleanDog", "TapPlayPen", "TapDeskCheckOut"};
    EXPECT_EQ(highlights, expected);
    EXPECT_GE(run.Player()->TutorialTaps(), static_cast<int>(expected.size()) + 2);
    EXPECT_TRUE(run.Log().Contains(std::string("The tutorial '") + kTutorialId + "' has ended"));
    EXPECT_FALSE(run.Log().Contains("ViewData initialization Timeout"));
    EXPECT_EQ(levels.Lost(), 0);
    EXPECT_FALSE(cancelledWhileBusy) << "the tutorial blocks the cancel control";
}

// The idle player leaves the tutorial only by its skip button, after letting it stand: the
// tutorial waits (the level with it) and never holds the game for good.
TEST(LevelTutorial, IdleShowsTheTutorialWaitingAndNeverSoftLocks) {
    AutoPlayRun run;
    run.Start(AutoPlayMode::Idle);
    ASSERT_TRUE(run.RunIntoTheFirstLevel());
    ASSERT_TRUE(run.RunUntil([] { return Shown("Welcome"); }, 600));
    run.RunFrames(60 * 4);
    EXPECT_EQ(Step(), "Welcome") << "nothing moves the tutorial on by itself";
    EXPECT_EQ(engine::Time::TimeScale(), 0.0f);
    ASSERT_TRUE(run.RunUntil([] { return Sequencer() == nullptr; }, 60 * 10));
    EXPECT_TRUE(run.Log().Contains("[AutoPlayer] Taps the dialogue's skip button"));
    EXPECT_EQ(engine::Time::TimeScale(), 1.0f);
    const double before = engine::Time::GameTime();
    run.RunFrames(60 * 20);
    EXPECT_GT(engine::Time::GameTime(), before + 15) << "the level runs on";
    auto* level = Voredude::Master::Startup::PetShopLevelScene::Current();
    ASSERT_NE(level, nullptr);
    EXPECT_FALSE(level->Tappables(Voredude::Gameplay::Scene::TappableKind::Client).empty());
    EXPECT_EQ(run.Player()->WorldTaps(), 0);
}

// Pictures of a real play: the first balloon, the highlight over the shower, and the next
// levels' highlights of a client's patience meter and of a dirty station. Written to
// PETSHOP_SCENE_IMAGES when set ("tutorial-balloon.png", "tutorial-highlight-station.png",
// "tutorial-patience-meter.png", "tutorial-cleaning.png").
TEST(LevelTutorial, ScreenshotsOfTheFirstBalloonAndOfAHighlightOverAStation) {
    engine::EmojiSprites::RegisterAll();
    const char* kept = std::getenv("PETSHOP_SCENE_IMAGES");
    const fs::path out = kept && *kept ? fs::path(kept) : boot_test::NewDataFolder() / "images";
    fs::create_directories(out);
    AutoPlayRun run;
    run.Start(AutoPlayMode::Play);
    ASSERT_TRUE(run.RunIntoTheFirstLevel());
    auto shoot = [&](const std::string& step, const std::string& name) {
        ASSERT_TRUE(run.RunUntil([&] { return Shown(step); }, 2 * kFramesPerLevel)) << step;
        engine::OffscreenRenderer renderer;
        engine::RenderSystem::DrawFrame(renderer);
        EXPECT_TRUE(renderer.SavePng((out / name).string()));
        EXPECT_GT(fs::file_size(out / name), 10000u);
    };
    shoot("Welcome", "tutorial-balloon.png");
    shoot("TapShower", "tutorial-highlight-station.png");
    // The next levels' tutorials: a client's patience meter, a dirty station.
    shoot("ClientPatience", "tutorial-patience-meter.png");
    shoot("TapDirtyShower", "tutorial-cleaning.png");
    if (!(kept && *kept)) fs::remove_all(out);
}

// A dialogue's music stops however the dialogue ends: also when it is closed from outside (a
// level that stops closes its tutorial) and not only by its last step or its skip button.
TEST(DialogueMusic, StopsWhenTheDialogueIsClosedFromOutside) {
    AutoPlayRun run;
    run.Start(AutoPlayMode::Idle);
    ASSERT_TRUE(run.RunIntoTheFirstLevel());
    auto* audio = ServiceLocator::GameServices::GetService<ZizivodiVuruv::IAudioService>();
    auto* dialogues = ServiceLocator::GameServices::GetService<Voredude::Dialogues::IDialogueService>();
    ASSERT_TRUE(audio && dialogues);
    auto playing = [&] {
        int count = 0;
        for (const auto& [id, group] : audio->SoundGroups())
            for (auto* player : group->PlayingSounds())
                for (const auto& name : player->AudioNames()) count += name == "cutscene_music_happy_";
        return count;
    };
    auto dialogue = Voredude::Dialogues::DialogueLibrary::Shipped().Read(
        {{"_id", "music_test"},
         {"_tableReference", "LevelTutorials"},
         {"_backgroundMusicName", "cutscene_music_happy_"},
         {"steps", nlohmann::json::array({{{"name", "Talk"},
                                           {"type", "TextViewData"},
                                           {"_characterData", "Manager"},
                                           {"_tableEntryKey", "first_client_welcome"},
                                           {"_config", "Top"}}})},
         {"_viewDatas", {"Talk"}}},
        "music_test.json");
    auto start = dialogues->StartDialogueAsync(dialogue.get());
    ASSERT_TRUE(run.RunUntil([&] { return start.IsCompleted() && playing() == 1; }, 300)) << playing();
    auto close = dialogues->CloseDialogueAsync();
    ASSERT_TRUE(run.RunUntil([&] { return close.IsCompleted(); }, 300));
    EXPECT_EQ(playing(), 0);
}
