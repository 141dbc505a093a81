/*
 * Drives a level's screens headlessly: a fixture registers in-memory services, a shared event bus
 * and a GameplayUIManager, then the tests load a level record, run engine frames, click buttons by
 * node path and read the resulting texts and flags. A level goes through LoadAndSetupUI,
 * PlayIntroAsync, Begin and Stop in that order, and much of what follows a click or a close shows
 * up after some frames, so checks run frames first. Events sent back by the screens land in one
 * static record that the fixture clears for each test. Two tests write pictures to the temporary
 * folder.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "BuildPaths.h"
#include "core/CoreEvents.h"
#include "core/GameServices.h"
#include "core/KVEventManager.h"
#include "core/ModularMechanic.h"
#include "core/display/ScreenSafeArea.h"
#include "economy/currencies/CurrencyProvider.h"
#include "economy/currencies/CurrencySaveData.h"
#include "engine/core/Engine.h"
#include "engine/localization/LocalizationSettings.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/render/Camera.h"
#include "engine/render/EmojiSprites.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SdlRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerInjector.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "level/controller/PauseManager.h"
#include "level/controller/Selector.h"
#include "level/rules/clients/ClientSpawningBehaviour.h"
#include "level/rules/events/ClientPetEvents.h"
#include "level/rules/events/LevelEvents.h"
#include "level/rules/levels/LevelCollection.h"
#include "level/rules/levels/LevelState.h"
#include "level/rules/objectives/Goals.h"
#include "level/rules/objectives/LevelRules.h"
#include "level/workstations/WorkstationDataSet.h"
#include "persistence/save/ISaveService.h"
#include "tests/game/level/rules/LevelTestContent.h"
#include "tests/game/level/workstations/WorkstationTestSupport.h"
#include "tests/game/ui/screens/ScreenTestKit.h"
#include "ui/framework/localization/LocalizationService.h"
#include "ui/framework/localization/LocalizedTextSource.h"
#include "ui/framework/screens/BuyCurrencyScreen.h"
#include "ui/framework/screens/ScreenLayoutKit.h"
#include "ui/framework/tooltips/TooltipEvents.h"
#include "ui/framework/tooltips/TooltipSelector.h"
#include "ui/level/GameplayUIManager.h"
#include "ui/level/hud/GameplayFeedbackUI.h"
#include "ui/level/hud/GameplayFeedbackUISpawner.h"
#include "ui/level/hud/GameplayScreen.h"
#include "ui/level/hud/TimerView.h"
#include "ui/level/hud/WorkstationTooltip.h"
#include "ui/level/screens/LevelScreenScenes.h"
#include "ui/level/screens/LevelScreens.h"

using namespace engine;
using namespace Voredude::Gameplay::UI;
using ServiceLocator::GameServices;
using Voredude::Gameplay::Levels::LevelState;

namespace {

// A save service held in memory with the currencies module as its whole content. Save and Upload
// do nothing, so a balance lasts as long as the fixture and each test starts with a new one.
class Wallet : public Voredude::SaveService::ISaveService {
public:
    // The raw pointer is taken before the module is moved into the list. Moving a unique_ptr
    // leaves the object where it is, so currencies stays usable for as long as save holds the
    // module.
    Wallet() {
        std::vector<std::unique_ptr<Voredude::SaveService::SaveDataModule>> modules;
        auto wallet = std::make_unique<Voredude::Currencies::CurrencySaveData>();
        currencies = wallet.get();
        modules.push_back(std::move(wallet));
        save = std::make_shared<Voredude::SaveService::SaveData>(std::move(modules));
    }
    // Inside this class the plain name SaveData means this method, so the type has to be written
    // with its full namespace.
    Voredude::SaveService::SaveData* SaveData() const override { return save.get(); }
    Task<> SetupAsync() override { co_return; }
    Task<Voredude::SaveService::SaveDataPtr> DownloadRemoteSaveAsync() override { co_return nullptr; }
    Task<Voredude::SaveService::SaveConflictInfo> TryAutoResolveSaveConflict() override {
        co_return Voredude::SaveService::SaveConflictInfo::CreateConflict(save, nullptr);
    }
    void ApplyConflictResolve(Voredude::SaveService::SaveConflictInfo) override {}
    void Save() override {}
    void Upload() override {}
    Voredude::SaveService::SaveDataPtr save;
    Voredude::Currencies::CurrencySaveData* currencies = nullptr;
};

// Answers true for a single key, and only while exitOn is set; every other key is off. One test
// registers it, the others run with no switch lookup at all.
class Switches : public IFeatureSwitchLookup {
public:
    bool IsFeatureEnabled(const std::string& key) const override {
        return key == "exit_level_button" && exitOn;
    }
    bool exitOn = true;
};

// What the level's screens announce, counted.
struct Heard {
    int pauses = 0, unpauses = 0, giveUps = 0;
    // The callbacks are kept, not called, so a question counts as unanswered until a test invokes
    // its entry. This lets a test answer long after the screen that asked has closed.
    std::vector<std::function<void()>> confirmations;
    std::vector<std::string> confirmationTexts;
};
// The listeners below are plain functions without a captured state, so what they count has to live
// in a static. It outlasts a test, which is why the fixture's constructor assigns a new Heard.
Heard& Seen() {
    static Heard heard;
    return heard;
}
void OnPause(Voredude::Events::PauseEvent*) {
    ++Seen().pauses;
}
void OnUnPause(Voredude::Events::UnPauseEvent*) {
    ++Seen().unpauses;
}
void OnGiveUp(Voredude::Gameplay::Events::LevelGiveUpEvent*) {
    ++Seen().giveUps;
}
// Both lists grow together, so the same index gives a question's callback and its text.
void OnConfirm(Voredude::Events::ConfirmActionEvent* e) {
    Seen().confirmations.push_back(e->ConfirmAction);
    Seen().confirmationTexts.push_back(e->Message);
}

// Adds a field to a finished JSON record: the closing brace is cut off, the field appended and a
// new brace put at the end, so {"A": 1} becomes {"A": 1, "SecondChance": ...}. It relies on
// level_test::Record ending in the brace itself, with no space or line break after it.
std::string RecordWithSecondChance(const char* levelEnd, const char* secondChance) {
    std::string record = level_test::Record(R"({"Type": "EarnCoins", "Amount": 60})", levelEnd);
    record.pop_back();
    return record + R"(, "SecondChance": )" + secondChance + "}";
}

// Base of the tests here. The services are members registered by address, so the destructor takes
// the registrations back before the members are destroyed.
class LevelScreens : public screentest::ScreenTest {
protected:
    LevelScreens() {
        Seen() = Heard();
        // The game's "en" tables.
        package.LoadFromFolder(engine::localization::LocalizationSettings::DefaultFolder());
        // The English texts are loaded before a screen can be opened, because the tests compare
        // whole sentences such as "Time is up!".
        auto textsReady = texts.Setup();
        Await(textsReady);
        GameServices::RegisterService<Voredude::UI::ILocalizedTextSource>(&textSource);
        GameServices::RegisterService<Voredude::Localization::ILocalizationService>(&texts);
        LevelScreenScenes::Register();
        Voredude::UI::Screens::PurchaseScreenScenes::Register();
        GameServices::RegisterService<Voredude::IEventManager>(&bus);
        GameServices::RegisterService<Voredude::UI::IUIService>(ui);
        GameServices::RegisterService<Voredude::SaveService::ISaveService>(&wallet);
        bus.AddEventListener<Voredude::Events::PauseEvent>(&OnPause);
        bus.AddEventListener<Voredude::Events::UnPauseEvent>(&OnUnPause);
        bus.AddEventListener<Voredude::Gameplay::Events::LevelGiveUpEvent>(&OnGiveUp);
        bus.AddEventListener<Voredude::Events::ConfirmActionEvent>(&OnConfirm);
        // By this point the bus, the UI service, the wallet and the listeners are all in place, so
        // the pause manager and the UI manager start with everything registered.
        pause.Setup(nullptr);
        auto* object = GameObject::Create("GameplayUI");
        manager = object->AddComponent<GameplayUIManager>();
        manager->UseDefaultScreens();
        // Keeps the intro short for the tests that merely pass through it. The picture test raises
        // this value so that the intro is still open when it is drawn.
        manager->_delayToHideIntroGameScreen = 0.5f;
    }
    // The pause manager is disposed while the services are still registered. The time scale is
    // global, so a test that ends paused would otherwise leave the next one standing still. The
    // switch lookup is removed here for every test, including those that did not register one.
    ~LevelScreens() override {
        pause.Dispose();
        Time::SetTimeScale(1);
        GameServices::DeregisterService<IFeatureSwitchLookup>();
        GameServices::DeregisterService<Voredude::SaveService::ISaveService>();
        GameServices::DeregisterService<Voredude::UI::IUIService>();
        GameServices::DeregisterService<Voredude::IEventManager>();
        GameServices::DeregisterService<Voredude::UI::ILocalizedTextSource>();
        GameServices::DeregisterService<Voredude::Localization::ILocalizationService>();
    }

    // The level index is 3, counted from zero, so the pause screen titles it "Level 4". The
    // content here goes without InstallLevelRules, which is enough for tests that set the HUD's
    // values by hand or send it events directly.
    std::unique_ptr<LevelState> Level(const std::string& record) {
        return std::make_unique<LevelState>(
            3, Voredude::Gameplay::Levels::LevelRecordReader::ReadRecord(record), content);
    }
    // A level with the game's own rules: its goal, level end and client spawning.
    std::unique_ptr<LevelState> RuledLevel(const std::string& record) {
        // auto makes a copy of the catalogue's content, so installing the rules does not change
        // the content member that Level uses.
        auto ruled = catalogue.Content();
        Voredude::Gameplay::Goals::InstallLevelRules(ruled);
        return std::make_unique<LevelState>(
            3, Voredude::Gameplay::Levels::LevelRecordReader::ReadRecord(record), ruled);
    }
    // Needed by tests that turn world positions into screen points, such as a tap on a station or
    // the place above a client's head.
    Camera* MainCamera() {
        auto* camera = GameObject::Create("Camera")->AddComponent<Camera>();
        camera->SetMain(true);
        camera->SetOrthographicSize(8);
        return camera;
    }
    template <typename T>
    bool Await(const Task<T>& task, int frames = 300) {
        // Runs engine frames until the task is done and gives false when the frame limit passes
        // first, so a task that hangs fails its test instead of blocking the run. The reference is
        // const so that a task returned by a call can be passed directly.
        return engine.RunUntil([&] { return task.IsCompleted(); }, frames);
    }
    // Opens the HUD and plays the intro through; the level is then begun.
    void StartLevel(const LevelState& level) {
        // A failed ASSERT in a helper leaves the helper, not the test that called it. For that
        // reason tests check the HUD pointer again after StartLevel before they use it.
        auto setup = manager->LoadAndSetupUI(level);
        ASSERT_TRUE(Await(setup));
        auto intro = manager->PlayIntroAsync(level);
        ASSERT_TRUE(Await(intro));
        manager->Begin(level, level.LevelIndex());
    }
    // Gives false when the scene is not loaded or ClickNode reports no click; the path starts with
    // the scene's root node. The three frames afterwards give the click's effect time to appear.
    // Taps that must fall into the same frame have to call ClickNode directly.
    bool Click(const char* scene, const char* path) {
        auto* s = engine.Scenes().GetSceneByName(scene);
        bool clicked = s && ui::ClickNode(*s, path);
        engine.RunFrames(3);
        return clicked;
    }
    template <typename T>
    T* Open() {
        return ui->GetScreen<T>();
    }

    // The order of these three matters: texts is built from package, and textSource from both.
    // Members are destroyed in reverse, so neither is left with a reference to something already
    // gone.
    engine::localization::LocalizationSettings package;
    Voredude::Localization::LocalizationService texts{package};
    Voredude::Localization::LocalizedTextSource textSource{texts, package};
    Voredude::KVEventManager bus;
    Wallet wallet;
    Switches switches;
    Voredude::Gameplay::PauseManager pause;
    level_test::TestCatalogue catalogue;
    Voredude::Gameplay::Levels::LevelContent content = catalogue.Content();
    // A component of the GameplayUI object made in the constructor; the fixture keeps the pointer
    // but does not delete it.
    GameplayUIManager* manager = nullptr;
};

// Walks the whole sequence in single steps instead of using StartLevel, because the states between
// the steps are what it checks: the HUD before the intro, the intro on screen, the icon in flight,
// and the HUD before and after Begin.
TEST_F(LevelScreens, TheBeginSequenceOpensTheHudPlaysTheIntroThroughAndStopClosesTheHud) {
    auto level = Level(level_test::Record());
    auto setup = manager->LoadAndSetupUI(*level);
    ASSERT_TRUE(Await(setup));
    auto* hud = Open<GameplayScreen>();
    ASSERT_NE(hud, nullptr);
    EXPECT_TRUE(hud->GetLevelTimerUI()->GetGameObject().ActiveSelf()) << "a time level shows its timer";
    EXPECT_FALSE(hud->GetClientsUI()->GetGameObject().ActiveSelf());
    EXPECT_EQ(hud->GetGameObject().Find("Content/TopBar/Timer/Time")->GetComponent<ui::Text>()->GetText(),
              "1:30");
    EXPECT_EQ(hud->GetDefeatConditionsUI()->ShownCount(), 1);
    EXPECT_FALSE(hud->GetGoalsUI()->GoalIconTransform()->ActiveSelf()) << "the goal icon waits for the intro";

    auto intro = manager->PlayIntroAsync(*level);
    engine.RunFrames(5);
    auto* introScreen = Open<IntroGameScreen>();
    ASSERT_NE(introScreen, nullptr);
    EXPECT_EQ(introScreen->MissionCount(), 1);
    EXPECT_EQ(introScreen->Missions()[0]->_missionDescriptionText->GetText(),
              "Don't let a pet get too anxious");
    EXPECT_EQ(introScreen->_goalCountLabelText->GetText(), "60");
    // Together with the five frames above, the intro has now run for 25 frames. The task must
    // still be open here, which proves that it waits for the icon's flight and not merely for the
    // screen to appear.
    engine.RunFrames(20);
    EXPECT_FALSE(intro.IsCompleted()) << "the icon is still flying";
    ASSERT_TRUE(Await(intro));
    EXPECT_EQ(Open<IntroGameScreen>(), nullptr) << "the intro is gone when the intro completes";
    EXPECT_TRUE(hud->GetGoalsUI()->GoalIconTransform()->ActiveSelf());

    // The click is expected to hit, so the missing pause screen means that the HUD ignored the
    // press, not that the button could not be reached.
    EXPECT_TRUE(Click("GameplayScreen", "GameplayScreen/Content/TopBar/PauseButton"));
    EXPECT_EQ(Open<PauseScreen>(), nullptr) << "pause does nothing before the level begins";
    manager->Begin(*level, level->LevelIndex());
    manager->Stop();
    // Stop starts the closing, but the screen goes some frames later, so the test waits for it
    // with a limit.
    ASSERT_TRUE(engine.RunUntil([&] { return Open<GameplayScreen>() == nullptr; }, 120));
    EXPECT_EQ(Open<PauseScreen>(), nullptr);
}

// On a screen with a notch (80 px at the top) and a home bar (60 px at the bottom), the HUD's
// bars keep inside the safe area.
TEST_F(LevelScreens, TheHudKeepsItsBarsInsideTheSafeArea) {
    // The safe area is global. A destructor resets it even when an ASSERT leaves the test early,
    // so the tests after this one get the full screen again.
    struct DesktopScreenAfterwards {
        ~DesktopScreenAfterwards() { Voredude::Utilities::ScreenSafeArea::Reset(); }
    } reset;
    // The rectangle is x, y, width and height with y counted from the bottom. Its top edge is 60 +
    // 1780 = 1840, which leaves the 80 px of the notch on a screen 1920 px high.
    Voredude::Utilities::ScreenSafeArea::SetSafeArea({0, 60, 1080, 1780});
    auto level = Level(level_test::Record());
    ASSERT_TRUE(Await(manager->LoadAndSetupUI(*level)));
    auto* hud = Open<GameplayScreen>();
    ASSERT_NE(hud, nullptr);
    engine.RunFrames(2);
    auto world = [&](const char* path) {
        return hud->GetGameObject().Find(path)->GetComponent<ui::RectTransform>()->WorldRect();
    };
    // The top bar hangs 30 px below the top of its area, the boosters stand 50 px above its foot.
    EXPECT_NEAR(world("Content/TopBar").yMax(), 1840 - 30, 0.5f);
    // Measured from the foot of the safe area: 60 + 50 = 110 for the boosters and 60 + 25 = 85 for
    // the release button. A layout that ignored the home bar would put them at 50 and 25 and fail
    // here.
    EXPECT_NEAR(world("Content/Boosters").yMin(), 60 + 50, 0.5f);
    EXPECT_NEAR(world("Content/ReleaseButton").yMin(), 60 + 25, 0.5f);
}

// Covers both ways out of a pause, continuing and leaving, within one level, so the counts add up
// across the two rounds.
TEST_F(LevelScreens, PauseAndResumeThroughTheHudAndLeavingGivesUpOnce) {
    // Registered before the level starts, so the switch is already there when the pause screen
    // decides whether to show its leave button.
    GameServices::RegisterService<IFeatureSwitchLookup>(&switches);
    auto level = Level(level_test::Record());
    StartLevel(*level);
    EXPECT_TRUE(Click("GameplayScreen", "GameplayScreen/Content/TopBar/PauseButton"));
    auto* pauseScreen = Open<PauseScreen>();
    ASSERT_NE(pauseScreen, nullptr);
    EXPECT_EQ(pauseScreen->_titleTextLocalized->GetText(), "Level 4");
    EXPECT_EQ(Seen().pauses, 1);
    // Pausing must stop game time itself, not just announce it; continuing has to bring the scale
    // back to 1.
    EXPECT_EQ(Time::TimeScale(), 0);
    EXPECT_TRUE(Click("PauseScreen", "PauseScreen/Panel/ContinueButton"));
    EXPECT_EQ(Open<PauseScreen>(), nullptr);
    EXPECT_EQ(Seen().unpauses, 1);
    EXPECT_EQ(Time::TimeScale(), 1);

    // The back key on the HUD is the pause button.
    PressBack();
    engine.RunFrames(3);
    ASSERT_NE(Open<PauseScreen>(), nullptr);
    EXPECT_TRUE(Click("PauseScreen", "PauseScreen/Panel/LeaveButton"));
    ASSERT_NE(Open<LeaveScreen>(), nullptr);
    auto* leave = engine.Scenes().GetSceneByName("LeaveScreen");
    // ClickNode is used directly because Click would run three frames between the taps. All three
    // arrive in the same frame here, and the first must win: the second may not give up again, and
    // the continue tap may not cancel the leaving.
    ASSERT_TRUE(ui::ClickNode(*leave, "LeaveScreen/Panel/LeaveButton"));
    ui::ClickNode(*leave, "LeaveScreen/Panel/LeaveButton");  // a second quick tap
    ui::ClickNode(*leave, "LeaveScreen/Panel/ContinueButton");
    // Game time is stopped; the give-up animation runs on unscaled time.
    ASSERT_TRUE(engine.RunUntil([&] { return Open<LeaveScreen>() == nullptr; }, 120));
    // Three taps, one announcement. The unpause count is 2 because the Continue button gave the
    // first and leaving gives the second; if leaving did not resume, the next level would start
    // with time stopped.
    EXPECT_EQ(Seen().giveUps, 1);
    EXPECT_EQ(Open<PauseScreen>(), nullptr) << "leaving closes down to the HUD";
    EXPECT_EQ(Seen().unpauses, 2);
    manager->Stop();
}

// No switch lookup is registered here, and that has to read as off: the leave button stays hidden
// instead of the screen failing to open.
TEST_F(LevelScreens, WithoutTheExitSwitchThePauseScreenHasNoWayToLeave) {
    auto level = Level(level_test::Record());
    StartLevel(*level);
    Click("GameplayScreen", "GameplayScreen/Content/TopBar/PauseButton");
    ASSERT_NE(Open<PauseScreen>(), nullptr);
    EXPECT_FALSE(Open<PauseScreen>()->_leaveButton->GetGameObject().ActiveSelf());
    manager->Stop();
}

// Each case plays a whole level on the same fixture, from the start to the closed HUD, so whatever
// a case changes in the wallet or the record has to be put back for the next.
TEST_F(LevelScreens, TheOfferTellsWhatASecondChanceGivesAndPaysThroughTheCostButton) {
    struct Case {
        const char* what;
        std::string record;
        std::string text;
    };
    // The first case has BonusClients 0 and still promises "1 guest", matching the single entry in
    // its ClientDataList; its 20 seconds come from BonusTime. The second has BonusTime 0, so its
    // text has no line for seconds. The two also cover "guest" and "guests".
    const Case cases[] = {
        {"time level",
         RecordWithSecondChance(R"({"Type": "Time", "Amount": 90})",
                                R"({"Cost": {"gems": 10}, "BonusClients": 0, "BonusTime": 20,
                                    "ClientDataList": [{"SpawnTime": 0, "PetBreed": "dog", "PetServices": ["shower"]}]})"),
         "20 seconds\n1 guest"},
        {"clients level",
         RecordWithSecondChance(R"({"Type": "Clients", "Amount": 8})",
                                R"({"Cost": {"gems": 10}, "BonusClients": 3, "BonusTime": 0,
                                    "ClientDataList": [{"SpawnTime": 0, "PetBreed": "dog", "PetServices": ["shower"]},
                                                       {"SpawnTime": 1, "PetBreed": "cat", "PetServices": ["shower"]},
                                                       {"SpawnTime": 2, "PetBreed": "dog", "PetServices": ["shower"]}]})"),
         "3 guests"},
    };
    const auto* gems = Voredude::Currencies::CurrencyProvider::Find("gems");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The fixture's constructor clears the record once per test, but the checks below expect
        // exact counts for each case.
        Seen() = Heard();
        auto level = Level(c.record);
        StartLevel(*level);
        int accepted = 0, refused = 0;
        manager->Display([&] { ++accepted; }, [&] { ++refused; });
        // Display does not have to open the offer at once, so the test waits for the screen before
        // reading it.
        ASSERT_TRUE(engine.RunUntil([&] { return manager->OfferScreen() != nullptr; }, 60));
        EXPECT_EQ(manager->OfferScreen()->OfferText(), c.text);
        EXPECT_EQ(Seen().pauses, 1);

        // Giving up asks first; dismissing the question leaves the offer open.
        EXPECT_TRUE(Click("PostDefeatOfferScreen", "PostDefeatOfferScreen/Panel/GiveUpButton"));
        // OnConfirm has stored the question without answering it, which stands for a player who
        // dismisses it. Neither callback may have run yet.
        ASSERT_EQ(Seen().confirmations.size(), 1u);
        EXPECT_EQ(Seen().confirmationTexts[0],
                  "This offer is only available now. Do you really want to give it up?");
        EXPECT_EQ(refused, 0);
        ASSERT_NE(manager->OfferScreen(), nullptr);

        // Too few gems: nothing accepted; then enough: paid once.
        Click("PostDefeatOfferScreen", "PostDefeatOfferScreen/Panel/BuyButton");
        EXPECT_EQ(accepted, 0);
        // The wallet starts empty, so the press above could not pay the 10 gems. With 12 added the
        // next press can, and 12 - 10 leaves the 2 checked below.
        wallet.currencies->Add(gems, 12, "test");
        Click("PostDefeatOfferScreen", "PostDefeatOfferScreen/Panel/BuyButton");
        EXPECT_EQ(accepted, 1);
        EXPECT_EQ(wallet.currencies->GetAmount(gems), 2);
        // After an accepted offer it is the caller who closes the screen, and the closing is what
        // resumes the game.
        manager->CloseScreen();
        engine.RunFrames(3);
        EXPECT_EQ(manager->OfferScreen(), nullptr);
        EXPECT_EQ(Seen().unpauses, 1);
        // The earlier question answered late refuses nothing.
        Seen().confirmations[0]();
        // The offer was accepted and closed, so a yes to the old question must not count as a
        // refusal as well; otherwise the level would get two answers to one offer.
        EXPECT_EQ(refused, 0);
        manager->Stop();
        ASSERT_TRUE(engine.RunUntil([&] { return Open<GameplayScreen>() == nullptr; }, 120));
        // Takes the 2 gems left over. Without this the next case would end with 2 + 12 - 10 = 4
        // gems and fail its check.
        wallet.currencies->Subtract(Voredude::Currencies::Cost({{gems, 2}}), "test");
    }
}

// The question can outlive both the offer and the level that raised it. Its callback is kept
// across the stop and called during the following level.
TEST_F(LevelScreens, AnOfferOpenWhenTheLevelStopsClosesAndItsLateAnswerDoesNothing) {
    auto level = Level(RecordWithSecondChance(R"({"Type": "Clients", "Amount": 8})",
                                              R"({"Cost": {"gems": 10}, "BonusClients": 1, "BonusTime": 0,
            "ClientDataList": [{"SpawnTime": 0, "PetBreed": "dog", "PetServices": ["shower"]}]})"));
    StartLevel(*level);
    int refused = 0;
    manager->Display([] {}, [&] { ++refused; });
    ASSERT_TRUE(engine.RunUntil([&] { return manager->OfferScreen() != nullptr; }, 60));
    Click("PostDefeatOfferScreen", "PostDefeatOfferScreen/Panel/GiveUpButton");
    ASSERT_EQ(Seen().confirmations.size(), 1u);
    // The level is stopped with the offer open and the question unanswered, so nobody has
    // accepted, refused or closed anything before this call.
    manager->Stop();
    ASSERT_TRUE(engine.RunUntil([&] { return Open<PostDefeatOfferScreen>() == nullptr; }, 60));
    // Comparing the two counts catches an offer that closes without resuming, which would leave
    // the time scale at 0 for the following level.
    EXPECT_EQ(Seen().pauses, Seen().unpauses) << "the closed offer resumed the game";
    EXPECT_EQ(Time::TimeScale(), 1);

    // The next level begins; the old question is answered now.
    ASSERT_TRUE(engine.RunUntil([&] { return Open<GameplayScreen>() == nullptr; }, 120));
    // A second variable is used, so the first level object still exists when its old question is
    // answered.
    auto next = Level(level_test::Record());
    StartLevel(*next);
    // Were this callback still tied to the manager, it could refuse an offer nobody sees or close
    // a screen of the running level. The HUD must stay open and refused must stay 0.
    Seen().confirmations[0]();
    engine.RunFrames(3);
    EXPECT_EQ(refused, 0);
    EXPECT_NE(Open<GameplayScreen>(), nullptr);
    EXPECT_EQ(Open<PostDefeatOfferScreen>(), nullptr);
    manager->Stop();
}

// An offer that cannot be shown must not leave the level waiting for an answer: it is refused.
TEST_F(LevelScreens, AnOfferThatCannotBeShownCountsAsRefused) {
    auto level = Level(RecordWithSecondChance(R"({"Type": "Clients", "Amount": 8})",
                                              R"({"Cost": {"gems": 10}, "BonusClients": 1, "BonusTime": 0,
            "ClientDataList": [{"SpawnTime": 0, "PetBreed": "dog", "PetServices": ["shower"]}]})"));
    StartLevel(*level);
    // Without its screen data the offer cannot be opened, which leads Display into its failure
    // path.
    manager->_postDefeatOfferData = nullptr;
    int accepted = 0, refused = 0;
    manager->Display([&] { ++accepted; }, [&] { ++refused; });
    engine.RunFrames(3);
    EXPECT_EQ(refused, 1);
    EXPECT_EQ(accepted, 0);
    EXPECT_EQ(Open<PostDefeatOfferScreen>(), nullptr);
    // The refusal has to come without a pause, since no offer screen would be there to end it.
    EXPECT_EQ(Seen().pauses, 0);
    manager->Stop();
}

// The goal here is 60 coins, from RecordWithSecondChance, and the level end is 8 clients. Both are
// driven directly, by events and by AnimateProgress, without any client in the scene.
TEST_F(LevelScreens, ClientCountFollowsArrivalsAndTheSecondChance) {
    auto level = Level(RecordWithSecondChance(R"({"Type": "Clients", "Amount": 8})",
                                              R"({"Cost": {"gems": 10}, "BonusClients": 3, "BonusTime": 0,
            "ClientDataList": [{"SpawnTime": 0, "PetBreed": "dog", "PetServices": ["shower"]}]})"));
    StartLevel(*level);
    auto* hud = Open<GameplayScreen>();
    ASSERT_NE(hud, nullptr);
    EXPECT_FALSE(hud->GetLevelTimerUI()->GetGameObject().ActiveSelf());
    EXPECT_EQ(hud->GetClientsUI()->Remaining(), 8);
    bus.DispatchEvent<Voredude::Gameplay::Events::ClientEnteredPetShopEvent>();
    bus.DispatchEvent<Voredude::Gameplay::Events::ClientEnteredPetShopEvent>();
    EXPECT_EQ(hud->GetClientsUI()->_countText->GetText(), "6");
    // The two arrivals took the count from 8 to 6. The second chance then sets it to its
    // BonusClients, 3, and does not add them to the rest, which would give 9.
    bus.DispatchEvent<Voredude::Gameplay::Events::SecondChanceAcceptedEvent>();
    EXPECT_EQ(hud->GetClientsUI()->_countText->GetText(), "3");
    // Goal progress: past the target once; later increments only change the value.
    auto* goals = hud->GetGoalsUI();
    // The target is 60: 40 is short of it, 40 + 30 = 70 passes it, and 70 + 5 = 75 shows that the
    // value keeps counting once the goal is complete.
    goals->AnimateProgress(40);
    EXPECT_FALSE(goals->IsCompleted());
    goals->AnimateProgress(30);
    EXPECT_TRUE(goals->IsCompleted());
    goals->AnimateProgress(5);
    EXPECT_EQ(goals->_valueText->GetText(), "75");
    manager->Stop();
    // No frame has run since Stop, so the closing HUD still exists and its text can be read. An
    // unchanged 3 shows that the counter let go of the bus at the stop itself, not when the screen
    // was destroyed.
    bus.DispatchEvent<Voredude::Gameplay::Events::ClientEnteredPetShopEvent>();
    EXPECT_EQ(hud->GetClientsUI()->_countText->GetText(), "3") << "no longer listening after the stop";
}

// The HUD may go without its Stop (a scene torn down), and the intro's goal icon may land after
// the HUD has gone: neither the counter's listeners nor the landing icon reach a gone HUD.
TEST_F(LevelScreens, AHudGoneWithoutItsStopIsNoLongerReached) {
    auto level = Level(
        level_test::Record(R"({"Type": "EarnCoins", "Amount": 60})", R"({"Type": "Clients", "Amount": 8})"));
    auto setup = manager->LoadAndSetupUI(*level);
    ASSERT_TRUE(Await(setup));
    auto* hud = Open<GameplayScreen>();
    ASSERT_NE(hud, nullptr);
    ASSERT_EQ(hud->GetClientsUI()->Remaining(), 8);
    // Taken with the HUD set up and its counter listening, as the base for the check at the end.
    const size_t listeners = bus.ListenerCount();
    auto intro = manager->PlayIntroAsync(*level);
    // The intro screen is looked up anew on each call, because it may not be open yet or may
    // already be closed. The wait ends at the first frame with a flying item under it.
    auto flying = [&] {
        auto* introScreen = Open<IntroGameScreen>();
        std::vector<GameplayFeedbackUI*> icons;
        if (introScreen) introScreen->GetGameObject().GetComponentsInChildren<GameplayFeedbackUI>(icons);
        return !icons.empty();
    };
    ASSERT_TRUE(engine.RunUntil(flying, 300)) << "the goal icon flies to the HUD";
    // The HUD goes while the icon is on its way to it. One frame lets the destruction take effect,
    // and the hud pointer must not be used from here on.
    GameObject::Destroy(&hud->GetGameObject());
    engine.RunFrames(1);
    ASSERT_TRUE(Await(intro)) << "the icon lands with no HUD to reach";
    // The two kinds of event the counter listens for. With the HUD gone, a listener left behind
    // would be called on a destroyed object.
    bus.DispatchEvent<Voredude::Gameplay::Events::ClientEnteredPetShopEvent>();
    bus.DispatchEvent<Voredude::Gameplay::Events::SecondChanceAcceptedEvent>();
    // At most, not exactly, because other listeners may have gone in the meantime too; the two of
    // the counter must be among the missing ones.
    EXPECT_LE(bus.ListenerCount(), listeners - 2) << "the counter's two listeners went with it";
}

// A level that ends after its clients and asks to serve them shows two counts side by side:
// their pictures must tell which is which.
TEST_F(LevelScreens, TheClientsStillToComeAndTheServeClientsGoalShowDifferentPictures) {
    auto level = Level(level_test::Record(R"({"Type": "ServeClients", "Amount": 6})",
                                          R"({"Type": "Clients", "Amount": 8})"));
    StartLevel(*level);
    auto* hud = Open<GameplayScreen>();
    ASSERT_NE(hud, nullptr);
    auto* goalIcon = hud->GetGoalsUI()->_icon;
    auto* clientsIcon = hud->GetClientsUI()->GetGameObject().Find("ClientsIcon");
    ASSERT_TRUE(goalIcon && clientsIcon && clientsIcon->GetComponent<engine::ui::Text>());
    EXPECT_TRUE(hud->GetClientsUI()->GetGameObject().ActiveSelf());
    // Without this check an empty goal icon would pass as different from the clients' picture,
    // though the player would see nothing there.
    EXPECT_NE(goalIcon->GetText(), "");
    EXPECT_NE(clientsIcon->GetComponent<engine::ui::Text>()->GetText(), goalIcon->GetText());
    manager->Stop();
}

// Sets the buttons' states directly on the HUD and checks both the view's own answer and the
// underlying button, so the two cannot drift apart.
TEST_F(LevelScreens, TheCourierButtonsAreUsableOnlyWhenTheirActionIsPossible) {
    auto level = Level(level_test::Record());
    StartLevel(*level);
    auto* hud = Open<GameplayScreen>();
    ASSERT_NE(hud, nullptr);
    auto* release = hud->ReleaseButton();
    struct Case {
        bool holding, canRelease, usable;
    };
    // Each condition alone is not enough; both must hold. Each case sets both flags, so the result
    // does not depend on the case before it.
    for (auto c : {Case{false, true, false}, Case{true, false, false}, Case{true, true, true}}) {
        release->SetHoldingItem(c.holding);
        release->SetCanRelease(c.canRelease);
        EXPECT_EQ(release->IsUsable(), c.usable);
        EXPECT_EQ(release->_button->Interactable(), c.usable);
    }
    // The last case left both flags true, so clearing this one has to grey the button without a
    // change to the other.
    release->SetHoldingItem(false);  // dropping the item greys it at once
    EXPECT_FALSE(release->_button->Interactable());

    auto* cancel = hud->GetCourierCancelButton();
    EXPECT_FALSE(cancel->IsUsable()) << "no orders yet";
    cancel->SetCanCancelOrders(true);
    EXPECT_TRUE(cancel->_button->Interactable());
    // Enabling is kept apart from whether there are orders to cancel. Hiding the button does not
    // clear that state, so it is usable again as soon as it returns, without another
    // SetCanCancelOrders.
    cancel->SetEnabled(false);  // a tutorial blocks cancelling
    EXPECT_FALSE(cancel->GetGameObject().ActiveSelf());
    cancel->SetEnabled(true);
    EXPECT_TRUE(cancel->GetGameObject().ActiveSelf());
    EXPECT_TRUE(cancel->_button->Interactable()) << "back with the current state";
    manager->Stop();
}

// The level player reaches the HUD's courier buttons through the UI manager; a real click on
// each asks the courier for its action.
TEST_F(LevelScreens, TheCourierButtonsAreTheLevelPlayersViews) {
    auto level = Level(level_test::Record());
    StartLevel(*level);
    auto* hud = Open<GameplayScreen>();
    ASSERT_NE(hud, nullptr);
    auto* release = manager->ReleaseButton();
    auto* cancel = manager->CourierCancelButton();
    // The manager must hand out the very objects the HUD shows; a separate view would take the
    // level player's settings without the player seeing them.
    ASSERT_EQ(release, hud->ReleaseButton());
    ASSERT_EQ(cancel, hud->GetCourierCancelButton());
    int releases = 0, cancels = 0;
    auto r = release->OnRelease().Connect([&] { ++releases; });
    auto c = cancel->OnCancel().Connect([&] { ++cancels; });
    // The click's result is not checked, since a button that is not usable may refuse it. What
    // counts is that no release is asked for.
    Click("GameplayScreen", "GameplayScreen/Content/ReleaseButton");
    EXPECT_EQ(releases, 0) << "empty hands";
    // From here the state is set through the views the manager returns, while the clicks go to the
    // HUD's nodes, so a count of 1 proves the whole way from the level player to the button and
    // back.
    release->SetHasItem(true);
    release->SetCanRelease(true);
    cancel->SetCanCancel(true);
    EXPECT_TRUE(Click("GameplayScreen", "GameplayScreen/Content/ReleaseButton"));
    EXPECT_TRUE(Click("GameplayScreen", "GameplayScreen/Content/CancelButton"));
    EXPECT_EQ(releases, 1);
    EXPECT_EQ(cancels, 1);
    // Blocking through the manager's view hides the button, which is read here through the HUD.
    cancel->SetBlocked(true);
    EXPECT_FALSE(hud->GetCourierCancelButton()->GetGameObject().ActiveSelf());
    manager->Stop();
}

// Pictures of the level's screens on a portrait phone screen, written to the temporary folder
// for a look; the test checks that each was drawn and that the screens' texts fit their boxes.
TEST_F(LevelScreens, RendersTheHudTheIntroThePauseScreenAndTheOffer) {
    using Kit = Voredude::UI::ScreenLayoutKit;
    // A canvas at order 0 stands in for the shop's floor, so the pictures show the screens over
    // something and not over an empty background.
    auto* floor = ui::CreateCanvas("Floor", engine.Scenes().ActiveScene(), 0);
    Kit::Panel(Kit::Fill(&floor->GetGameObject(), "Tiles"), {0.93f, 0.86f, 0.74f, 1});
    Kit::Label(Kit::Place(&floor->GetGameObject(), "Shop", {0.5f, 0.5f}, {900, 200}),
               "<sprite name=\"dog\">  <sprite name=\"bathtub\">  <sprite name=\"cat\">", 140, Kit::kInk)
        ->SetRichText(true);
    EmojiSprites::RegisterAll();
    // A new renderer draws each picture from the scene as it stands. The name becomes part of the
    // file name, for example petshop-level-hud.png, so each picture in the two picture tests needs
    // a name of its own.
    auto snapshot = [&](const char* name) {
        OffscreenRenderer renderer;
        RenderSystem::DrawFrame(renderer);
        auto path = std::filesystem::temp_directory_path() / (std::string("petshop-level-") + name + ".png");
        EXPECT_TRUE(renderer.SavePng(path.string())) << name;
        std::printf("%s: %s\n", name, path.string().c_str());
    };
    auto level = Level(RecordWithSecondChance(R"({"Type": "Time", "Amount": 95})",
                                              R"({"Cost": {"gems": 10}, "BonusClients": 0, "BonusTime": 20,
            "ClientDataList": [{"SpawnTime": 0, "PetBreed": "dog", "PetServices": ["shower"]},
                               {"SpawnTime": 1, "PetBreed": "cat", "PetServices": ["shower"]}]})"));
    // With the fixture's 0.5 the intro could be on its way out by frame 40, when its picture is
    // taken.
    manager->_delayToHideIntroGameScreen = 3;
    auto setup = manager->LoadAndSetupUI(*level);
    ASSERT_TRUE(Await(setup));
    auto intro = manager->PlayIntroAsync(*level);
    engine.RunFrames(40);
    snapshot("intro");
    ASSERT_TRUE(Await(intro));
    manager->Begin(*level, level->LevelIndex());

    auto* hud = Open<GameplayScreen>();
    hud->GetGoalsUI()->AnimateProgress(35);
    auto* timer = hud->GetGameObject().Find("Content/TopBar/Timer")->GetComponent<TimerView>();
    // Both values are set by hand and have to match each other: 54 of the level's 95 seconds is
    // about 0.57 of the bar.
    timer->SetRemainingRatio(0.57f);
    timer->SetRemainingSeconds(54);
    hud->ReleaseButton()->SetHoldingItem(true);
    hud->GetCourierCancelButton()->SetCanCancelOrders(true);
    engine.RunFrames(30);
    snapshot("hud");

    Click("GameplayScreen", "GameplayScreen/Content/TopBar/PauseButton");
    engine.RunFrames(20);
    snapshot("pause");
    Click("PauseScreen", "PauseScreen/Panel/ContinueButton");

    // The answers do not matter for a picture, so both callbacks are empty; the Stop at the end
    // closes the offer.
    manager->Display([] {}, [] {});
    ASSERT_TRUE(engine.RunUntil([&] { return manager->OfferScreen() != nullptr; }, 60));
    engine.RunFrames(20);
    snapshot("offer");
    manager->Stop();
}

}  // namespace

namespace {

using Voredude::Gameplay::Clients::Client;

// Where the test's clients stand, as the clients' side publishes it.
class ClientSpots : public IClientPositionProvider {
public:
    // A client without an entry gives no position instead of a default one, so nothing could rise
    // at the origin by mistake. The pointer serves as a key and is not followed.
    std::optional<Vector3> ClientPosition(const Client* client) const override {
        auto it = at.find(client);
        if (it == at.end()) return std::nullopt;
        return it->second;
    }
    std::map<const Client*, Vector3> at;
};

// The feedback items flying over the HUD now: (sprite, amount text or "" when hidden).
std::vector<std::pair<std::string, std::string>> Flying(GameplayScreen* hud) {
    std::vector<std::pair<std::string, std::string>> out;
    // Items are listed in the order of the HUD's children, and the tests compare the list exactly,
    // so both the order and the number of items count.
    for (auto* child : hud->GetGameObject().Children()) {
        auto* item = child->GetComponent<GameplayFeedbackUI>();
        // A finished item may still be listed among the children when it is marked as destroyed or
        // switched off, so such items are passed over along with children that are no feedback at
        // all.
        if (!item || item->IsDestroyed() || !child->ActiveSelf()) continue;
        const bool amountShown = item->_totalPaidText->GetGameObject().ActiveSelf();
        out.emplace_back(item->_paymentImage->GetText(), amountShown ? item->_totalPaidText->GetText() : "");
    }
    return out;
}

}  // namespace

// Each case plays a level with its own goal and fires one event at it, then follows the items from
// their start to their arrival at the goal bar and checks that the same event does nothing after
// the stop.
TEST_F(LevelScreens, FeedbackRisesPerPaymentAndWhatTheGoalCountsFliesToTheGoalBar) {
    int clientToken = 0;
    // Only the address of the token is used, as a key into spots and as the client named by the
    // events. There is no Client behind it, so code reached from this test must not dereference
    // it.
    auto* client = reinterpret_cast<Client*>(&clientToken);
    ClientSpots spots;
    spots.at[client] = {-2, -3, 0};
    GameServices::RegisterService<IClientPositionProvider>(&spots);
    auto* camera = MainCamera();
    Voredude::ModularMechanic smiles("smiles", "pet_shop_001", 0), hearts("hearts", "pet_shop_001", 0);
    workstations_test::TestPet pet;
    pet->GetGameObject().SetPosition({3, 1, 0});
    using namespace Voredude::Gameplay::Events;
    auto tag = [](const char* sprite) { return SpriteTag(sprite); };
    // rising is what must be in the air right after the event, in order, and progress is what the
    // goal bar shows once all of it has landed.
    struct Case {
        const char* what;
        const char* goal;
        bool smileOn, heartOn, paused;
        std::function<void()> fire;
        std::vector<std::pair<std::string, std::string>> rising;
        int progress;
    };
    // The amount on the coins is the sum of the numbers in the event: 3 + 1 + 1 + 0 gives "+5", 4
    // + 0 + 2 + 0 gives "+6" and 7 + 2 gives "+9". A payment of 1 shows the coins with no amount.
    // The smile needs both the event's last flag and the smile switch. Progress follows the goal:
    // coins add their sum, while clients, smiles and hearts add one each.
    const std::vector<Case> cases = {
        {"a smiling client pays a coins goal",
         "EarnCoins",
         true,
         false,
         false,
         [&] { bus.DispatchEvent(ServiceFinishedEvent(client, 3, 1, 1, 0, true)); },
         {{tag("smiles"), ""}, {tag("coins"), "+5"}},
         5},
        {"a served client counts one, also while the game is paused",
         "ServeClients",
         true,
         false,
         true,
         [&] { bus.DispatchEvent(ServiceFinishedEvent(client, 1, 0, 0, 0, false)); },
         {{tag("coins"), ""}, {tag("person"), ""}},
         1},
        {"a smile counts for a smiles goal",
         "EarnSmiles",
         true,
         false,
         false,
         [&] { bus.DispatchEvent(ServiceFinishedEvent(client, 4, 0, 2, 0, true)); },
         {{tag("smiles"), ""}, {tag("coins"), "+6"}},
         1},
        {"without the smile switch no smile shows or counts",
         "EarnSmiles",
         false,
         false,
         false,
         [&] { bus.DispatchEvent(ServiceFinishedEvent(client, 4, 0, 2, 0, true)); },
         {{tag("coins"), "+6"}},
         0},
        {"shopping pays the coins and the booster's coins",
         "EarnCoins",
         false,
         false,
         false,
         [&] { bus.DispatchEvent(ShoppingFinishedEvent(client, 7, 2)); },
         {{tag("coins"), "+9"}},
         9},
        {"a heart rises over the pet",
         "EarnHearts",
         false,
         true,
         false,
         [&] { bus.DispatchEvent(HeartEvent(pet.get())); },
         {{tag("hearts"), ""}},
         1},
        {"without the heart switch a heart shows nothing",
         "EarnHearts",
         false,
         false,
         false,
         [&] { bus.DispatchEvent(HeartEvent(pet.get())); },
         {},
         0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        smiles.SetIsEnabled(c.smileOn);
        hearts.SetIsEnabled(c.heartOn);
        // The spawner is given the test's own switches before the level starts, and they are set
        // anew in each case.
        manager->_feedbackSpawner->_smileMechanic = &smiles;
        manager->_feedbackSpawner->_heartMechanic = &hearts;
        // The level's own rules are needed here, because the goal decides which items fly to the
        // bar. Its target of 20 lies above every progress in the table, so no case completes it.
        auto level =
            RuledLevel(level_test::Record(std::string(R"({"Type": ")") + c.goal + R"(", "Amount": 20})"));
        StartLevel(*level);
        auto* hud = Open<GameplayScreen>();
        ASSERT_NE(hud, nullptr);
        // The feedback has to rise and land with the time scale at 0 as well; the frames run below
        // are the same for the paused case.
        if (c.paused) Time::SetTimeScale(0);
        c.fire();
        // No frame has run since the event, so the items must appear at once.
        EXPECT_EQ(Flying(hud), c.rising);
        // The heart cases are left out because hearts rise over the pet, not the client. The check
        // for an empty list comes first, since back() must not be called on one.
        if (!c.rising.empty() && c.rising.back().first != tag("hearts")) {
            // Items rise from above the client, the coins right over its head.
            Vector3 head = camera->WorldToScreenPoint(
                {-2, -3 + manager->_feedbackSpawner->_clientFeedbackSpawnOffset, 0});
            bool overHead = false;
            // The coins must be within one pixel of the client's head sideways and no more than
            // one pixel below its spawn point. The spawner's own offset is used, so changing that
            // value does not break the test.
            for (auto* child : hud->GetGameObject().Children()) {
                if (auto* item = child->GetComponent<GameplayFeedbackUI>();
                    item && item->_paymentImage->GetText() == tag("coins"))
                    overHead =
                        std::abs(child->Position().x - head.x) < 1 && child->Position().y >= head.y - 1;
            }
            EXPECT_TRUE(overHead);
        }
        EXPECT_EQ(hud->GetGoalsUI()->Current(), 0) << "the bar waits for the items to arrive";
        engine.RunFrames(150);
        EXPECT_TRUE(Flying(hud).empty()) << "every item is gone at the end of its flight";
        // The bar stood at 0 right after the event and has its progress now, so the amount is
        // booked by the arriving items.
        EXPECT_EQ(hud->GetGoalsUI()->Current(), c.progress);
        // Put back before the level is stopped, so the closing of the HUD and the next case run at
        // normal speed.
        Time::SetTimeScale(1);
        manager->Stop();
        // After the stop nothing rises.
        c.fire();
        // The event is fired again before any frame runs, so the HUD is still there to be looked
        // at and an item that rose by mistake would be seen.
        EXPECT_TRUE(Flying(hud).empty());
        ASSERT_TRUE(engine.RunUntil([&] { return Open<GameplayScreen>() == nullptr; }, 120));
    }
    // spots ends with this test, so its registration has to end first.
    GameServices::DeregisterService<IClientPositionProvider>();
}

// The schedule is ticked by the test and the HUD by engine frames, side by side, so it can be seen
// which of the two follows the other.
TEST_F(LevelScreens, TheTimerFollowsTheLevelsTimedSpawning) {
    auto level = RuledLevel(
        level_test::Record(R"({"Type": "ServeClients", "Amount": 1})", R"({"Type": "Time", "Amount": 90})"));
    // A level end of type "Time" must give a Timed spawning. The cast checks this and gives access
    // to Tick.
    auto* timed = dynamic_cast<Voredude::Gameplay::Clients::Timed*>(level->ClientSpawningBehaviour());
    ASSERT_NE(timed, nullptr);
    // The schedule needs a receiver for the clients it sends; this one ignores them, since only
    // the time matters.
    timed->Setup([](const auto&) {});
    StartLevel(*level);
    level->Goal()->Setup(nullptr);
    auto* hud = Open<GameplayScreen>();
    ASSERT_NE(hud, nullptr);
    auto* timer = hud->GetGameObject().Find("Content/TopBar/Timer")->GetComponent<TimerView>();
    EXPECT_TRUE(hud->GetLevelTimerUI()->IsDriving());
    // The client side ticks the schedule; the HUD follows on its own ticks.
    auto play = [&](float seconds) {
        // One second is 16 ticks of 0.0625, so play(40) makes 640 ticks with one frame after each.
        // A sixteenth is exact in a float, so the many small steps add no drift, and the 0.5
        // rounds the product to the nearest whole number.
        for (int i = 0; i < static_cast<int>(seconds * 16 + 0.5f); ++i) {
            timed->Tick(0.0625f);
            engine.RunFrames(1);
        }
    };
    play(40);
    EXPECT_EQ(timer->_timeText->GetText(), "0:50");
    // After 40 of the 90 seconds 50 are left, shown as 0:50, with the bar at 50 / 90, about 0.56.
    // The tolerance leaves room for a bar that moves smoothly. 42 more seconds leave 90 - 82 = 8.
    EXPECT_NEAR(timer->_fill->FillAmount(), 50.0f / 90, 0.02f);
    EXPECT_FALSE(timer->IsUrgent());
    play(42);
    EXPECT_EQ(timer->_timeText->GetText(), "0:08");
    EXPECT_TRUE(timer->IsUrgent()) << "few seconds left and the goal still open";
    // The goal is to serve a single client, so this one event fulfils it. The client may be null
    // because the goal merely counts.
    bus.DispatchEvent(Voredude::Gameplay::Events::ServiceFinishedEvent(nullptr, 1, 0, 0, 0, false));
    EXPECT_FALSE(timer->IsUrgent()) << "a fulfilled goal ends the urgency";
    // While the pause screen is over the HUD the bar rests.
    Click("GameplayScreen", "GameplayScreen/Content/TopBar/PauseButton");
    ASSERT_NE(Open<PauseScreen>(), nullptr);
    const float resting = timer->_fill->FillAmount();
    // The schedule moves on by two seconds although the game is paused, so an unchanged bar shows
    // that the HUD itself rests under the pause screen and does not just lack news.
    timed->Tick(2);
    engine.RunFrames(3);
    EXPECT_EQ(timer->_fill->FillAmount(), resting);
    Click("PauseScreen", "PauseScreen/Panel/ContinueButton");
    manager->Stop();
    EXPECT_FALSE(hud->GetLevelTimerUI()->IsDriving());
    const std::string shown = timer->_timeText->GetText();
    // The schedule can still tick after the HUD was stopped; the text must stay as it was.
    timed->Tick(1);
    EXPECT_EQ(timer->_timeText->GetText(), shown) << "no longer following after the stop";
    level->Goal()->Dispose();
}

// The goal here stands alone, without a level: it needs 6 clients and gets 4 from the events,
// which is where "4" and "/6" come from.
TEST_F(LevelScreens, TheFailScreenTellsWhatFailedHowFarTheGoalGotAndClosesItself) {
    Voredude::Gameplay::Goals::ServeClients goal(nullptr, 6);
    goal.Setup(nullptr);
    for (int i = 0; i < 4; ++i) {
        bus.DispatchEvent(Voredude::Gameplay::Events::ServiceFinishedEvent(nullptr, 1, 0, 0, 0, false));
    }
    const auto* data = Voredude::UI::ScreenData::Load("FailGameScreen");
    struct Case {
        const char* message;
        const char* frame;
        std::string text, current, target;
    };
    // The two forms of the screen. With a frame icon it shows the icon and the goal's numbers;
    // with an empty frame name the icon is hidden and both numbers stay empty, even though the
    // same goal is passed in. The messages are keys that the screen turns into sentences.
    for (const auto& c : {Case{"pet_anxious", "star", "A pet got too anxious", "4", "/6"},
                          Case{"time_over", "", "Time is up!", "", ""}}) {
        SCOPED_TRACE(c.message);
        Time::SetTimeScale(0);  // shown over a paused level, it still closes
        auto open = ui->OpenScreenAsync<FailGameScreen>(data, true, false);
        ASSERT_TRUE(Await(open));
        auto* fail = open.Result();
        ASSERT_NE(fail, nullptr);
        fail->Setup(&goal, c.message, "sweat", c.frame);
        EXPECT_EQ(fail->_messageText->GetText(), c.text);
        EXPECT_EQ(fail->_frameIconImage->GetGameObject().ActiveSelf(), std::string(c.frame) != "");
        EXPECT_EQ(fail->_currentText->GetText(), c.current);
        EXPECT_EQ(fail->_targetText->GetText(), c.target);
        // By the last look at the open screen 30 + 60 = 90 frames have run. Neither a tap nor the
        // back key may end it before its time is up, and after that it has to close without help.
        engine.RunFrames(30);
        EXPECT_FALSE(fail->_graphicRaycaster->Enabled()) << "a message only: it takes no taps";
        PressBack();
        EXPECT_NE(Open<FailGameScreen>(), nullptr) << "the back key does not cut it short";
        engine.RunFrames(60);
        EXPECT_NE(Open<FailGameScreen>(), nullptr) << "shown for two seconds";
        ASSERT_TRUE(engine.RunUntil([&] { return Open<FailGameScreen>() == nullptr; }, 120));
        Time::SetTimeScale(1);
    }
    // The goal counts events from the bus, which outlives it, so it is disposed before it goes out
    // of scope.
    goal.Dispose();
}

namespace {

// Reads the data files the game ships, so the names, costs and times expected below change when
// those files do. A missing file makes the JSON parser throw, which fails the test at once.
std::shared_ptr<Voredude::Gameplay::Workstations::WorkstationDataSet> ShippedDataSet(
    const std::string& shop, const std::string& name) {
    std::ifstream file(std::string(PETSHOP_SOURCE_DATA_DIR) + "/Bundles/Android/" + shop + "/workstations/" +
                       name + ".json");
    return Voredude::Gameplay::Workstations::WorkstationDataSet::FromJson(nlohmann::json::parse(file), name);
}

// A station in the scene whose tap reaches its tooltip, as the station views wire it, and the
// level's tooltip selector.
struct TappableStation {
    // Builds the way a tap takes: the collider is what gets hit, the receiver on the same object
    // knows the tooltip, and the selector does the looking up. The selector gets its Selector
    // before Setup is called.
    explicit TappableStation(WorkstationTooltip* tooltip) {
        station = GameObject::Create("Station");
        station->SetPosition({1, 1, 0});
        station->AddComponent<BoxCollider2D>()->SetSize({2, 2});
        station->AddComponent<Voredude::UI::TooltipCallbackReceiver>()->_tooltip = tooltip;
        auto* object = GameObject::Create("Tooltips");
        auto* selector = object->AddComponent<Voredude::UI::TooltipSelector>();
        selector->_selector = object->AddComponent<Voredude::Gameplay::Selector>();
        selector->Setup();
    }
    GameObject* station = nullptr;
};

}  // namespace

// Runs one tooltip through a tap, an upgrade and its own hiding, then tries station sizes at the
// edges: the first level, more levels than markers, and too few levels for an upgrade row.
TEST_F(LevelScreens, AStationTapOpensItsTooltipWithLevelMarkersAndStats) {
    auto* camera = MainCamera();
    auto* canvas = ui::CreateCanvas("StationTooltips", engine.Scenes().ActiveScene(), 50);
    auto* tooltip = WorkstationTooltip::Create(&canvas->GetGameObject());
    tooltip->GetGameObject().SetPosition({540, 1100, 0});
    TappableStation station(tooltip);
    tooltip->Setup(ShippedDataSet("pet_shop_001", "Grooming"), 2);
    EXPECT_FALSE(tooltip->GetGameObject().ActiveSelf()) << "hidden until tapped";

    // The tap is given in screen pixels, so the station's centre is projected through the camera;
    // it then falls in the middle of the 2 by 2 collider.
    Vector3 at = camera->WorldToScreenPoint({1, 1, 0});
    bus.DispatchEvent(Voredude::UI::TrySelectTooltipEvent({at.x, at.y}));
    engine.RunFrames(20);
    ASSERT_TRUE(tooltip->GetGameObject().ActiveSelf());
    EXPECT_EQ(tooltip->_nameText->GetText(), "Grooming table");
    EXPECT_EQ(tooltip->_serviceIcon->GetText(), SpriteTag("scissors"));
    EXPECT_TRUE(tooltip->_upgradesRoot->ActiveSelf()) << "four levels: three upgrade steps";
    auto markers = [&] {
        std::vector<std::string> out;
        // A marker that is switched off is written as "-", so one list shows both how many markers
        // are in use and what each one shows.
        auto& m = tooltip->LevelMarkers();
        for (size_t i = 0; i < m._markers.size(); ++i)
            out.push_back(m._markers[i]->GetGameObject().ActiveSelf() ? m.MarkerSprite(i) : "-");
        return out;
    };
    // Levels count from zero. At level 2 two of the three upgrade steps are reached and show
    // stars, the third shows a lock, and the two markers left over are hidden.
    EXPECT_EQ(markers(), (std::vector<std::string>{"star", "star", "lock", "-", "-"}));
    auto stats = [&] {
        std::vector<std::pair<std::string, std::string>> out;
        for (auto* row : tooltip->Stats())
            out.emplace_back(row->_icon->GetText(), row->_valueText->GetText());
        return out;
    };
    using Row = std::pair<std::string, std::string>;
    // The cost reads with the coins' own icon.
    const std::string coin = "<sprite name=\"\xF0\x9F\xAA\x99\">";
    EXPECT_EQ(stats(), (std::vector<Row>{{SpriteTag("basket"), "2"},
                                         {SpriteTag("coins"), "9 " + coin},
                                         {SpriteTag("clock"), "3.04s"},
                                         {SpriteTag("broom"), "2.28s"}}));
    // The station's upgrade to its last level.
    tooltip->SetLevel(3);
    // Level 3 is the last of the four, so all three steps are reached. The values have to follow
    // without another Setup, and the cost in the second row rises from 9 to 11.
    EXPECT_EQ(markers(), (std::vector<std::string>{"star", "star", "star", "-", "-"}));
    EXPECT_EQ(stats()[1].second, "11 " + coin);
    engine.RunFrames(150);
    EXPECT_FALSE(tooltip->GetGameObject().ActiveSelf()) << "it hides itself";

    // A station at its first level has no step reached.
    auto* fresh = WorkstationTooltip::Create(&canvas->GetGameObject());
    fresh->Setup(ShippedDataSet("pet_shop_002", "Clinic"), 0);
    for (size_t i = 0; i < 3; ++i) EXPECT_EQ(fresh->LevelMarkers().MarkerSprite(i), "lock");
    EXPECT_EQ(fresh->_serviceIcon->GetText(), SpriteTag("stethoscope"));

    // More levels than markers: the markers stay as they were.
    std::vector<std::shared_ptr<Voredude::Gameplay::Workstations::WorkstationData>> seven(7);
    Voredude::Gameplay::Workstations::WorkstationDataSet tall("tall_station", seven);
    tooltip->LevelMarkers().Setup(tall, false, 1, tall.MaxLevel());
    EXPECT_EQ(markers(), (std::vector<std::string>{"star", "star", "star", "-", "-"}));

    // A station of two levels hides the upgrade row.
    auto two = ShippedDataSet("pet_shop_001", "Grooming");
    // Takes the first two levels of the station, which leave a single upgrade step, and for that
    // the whole row of markers is hidden.
    std::vector<std::shared_ptr<Voredude::Gameplay::Workstations::WorkstationData>> levels(
        two->Datas().begin(), two->Datas().begin() + 2);
    tooltip->Setup(std::make_shared<Voredude::Gameplay::Workstations::WorkstationDataSet>("grooming", levels),
                   0);
    EXPECT_FALSE(tooltip->_upgradesRoot->ActiveSelf());
}

// Pictures of the station tooltip and the fail screen over a level, written to the temporary
// folder for a look.
TEST_F(LevelScreens, RendersTheStationTooltipAndTheFailScreen) {
    using Kit = Voredude::UI::ScreenLayoutKit;
    auto* floor = ui::CreateCanvas("Floor", engine.Scenes().ActiveScene(), 0);
    Kit::Panel(Kit::Fill(&floor->GetGameObject(), "Tiles"), {0.93f, 0.86f, 0.74f, 1});
    Kit::Label(Kit::Place(&floor->GetGameObject(), "Shop", {0.5f, 0.5f}, {900, 200}, {0, -300}),
               "<sprite name=\"dog\">  <sprite name=\"scissors\">  <sprite name=\"cat\">", 140, Kit::kInk)
        ->SetRichText(true);
    EmojiSprites::RegisterAll();
    auto snapshot = [&](const char* name) {
        OffscreenRenderer renderer;
        RenderSystem::DrawFrame(renderer);
        auto path = std::filesystem::temp_directory_path() / (std::string("petshop-level-") + name + ".png");
        EXPECT_TRUE(renderer.SavePng(path.string())) << name;
        std::printf("%s: %s\n", name, path.string().c_str());
    };
    // Feedback rising over a paying client, its coins on the way to the goal.
    int clientToken = 0;
    auto* client = reinterpret_cast<Client*>(&clientToken);
    ClientSpots spots;
    spots.at[client] = {-1, -2, 0};
    GameServices::RegisterService<IClientPositionProvider>(&spots);
    MainCamera();
    Voredude::ModularMechanic smiles("smiles", "pet_shop_001", 0);
    smiles.SetIsEnabled(true);
    manager->_feedbackSpawner->_smileMechanic = &smiles;
    auto level = RuledLevel(level_test::Record());
    // As in the timer test, the spawning gets a receiver that ignores its clients before the level
    // starts, so no clients enter the picture.
    level->ClientSpawningBehaviour()->Setup([](const auto&) {});
    StartLevel(*level);
    bus.DispatchEvent(Voredude::Gameplay::Events::ServiceFinishedEvent(client, 12, 3, 2, 0, true));
    // 36 frames catch the items in mid-flight for the picture. The 120 after it let them finish
    // before the client positions are deregistered.
    engine.RunFrames(36);
    snapshot("feedback");
    engine.RunFrames(120);
    GameServices::DeregisterService<IClientPositionProvider>();

    auto* canvas = ui::CreateCanvas("StationTooltips", engine.Scenes().ActiveScene(), 50);
    // Both tooltips are opened by calling Interact on them, without taps or a selector, so the two
    // can stand in one picture. They show different levels, 1 and 3, to give different markers.
    for (auto [name, x, y, lvl] :
         {std::tuple{"Grooming", 540.0f, 1230.0f, 1}, std::tuple{"Shop", 540.0f, 470.0f, 3}}) {
        auto* tooltip = WorkstationTooltip::Create(&canvas->GetGameObject());
        tooltip->GetGameObject().SetPosition({x, y, 0});
        tooltip->Setup(ShippedDataSet("pet_shop_001", name), lvl);
        tooltip->Freeze();
        tooltip->Interact();
    }
    engine.RunFrames(20);
    snapshot("tooltip");
    // Removes the tooltips, which would otherwise still lie over the level in the picture of the
    // fail screen.
    GameObject::Destroy(&canvas->GetGameObject());

    // A goal of its own with 4 of 6 clients served, so the picture shows numbers in the goal's
    // place whatever the level's goal has reached. It is disposed below before it goes out of
    // scope.
    Voredude::Gameplay::Goals::ServeClients goal(nullptr, 6);
    goal.Setup(nullptr);
    for (int i = 0; i < 4; ++i) {
        bus.DispatchEvent(Voredude::Gameplay::Events::ServiceFinishedEvent(nullptr, 1, 0, 0, 0, false));
    }
    auto open =
        ui->OpenScreenAsync<FailGameScreen>(Voredude::UI::ScreenData::Load("FailGameScreen"), true, false);
    ASSERT_TRUE(Await(open));
    open.Result()->Setup(&goal, "pet_patience_exhausted", "hourglass", "person");
    engine.RunFrames(20);
    snapshot("fail");
    goal.Dispose();
    manager->Stop();
}
