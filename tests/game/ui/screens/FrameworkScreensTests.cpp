/*
 * Drives the loading screen, the confirm dialog and the screen-button components through the real
 * screen service, in scenes built by FrameworkScreenScenes or by a helper below. The fixture loads
 * the two screen assets and, on request, puts the shipped localization tables behind the service
 * locator. A test opens a screen, acts on it by clicking nodes, pressing back or calling it, and
 * then reads the history, the journal, the log or the widgets. Services are registered as raw
 * pointers and the localization settings are shared by the whole process, so the fixture's
 * destructor has to undo both.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "ScreenTestKit.h"
#include "engine/core/Folders.h"
#include "engine/core/Log.h"
#include "engine/localization/LocalizationSettings.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerInjector.h"
#include "engine/ui/Text.h"
#include "ui/framework/localization/LocalizationService.h"
#include "ui/framework/localization/LocalizedTextSource.h"
#include "ui/framework/screens/CertainScreen.h"
#include "ui/framework/screens/CloseScreenButton.h"
#include "ui/framework/screens/FrameworkScreenScenes.h"
#include "ui/framework/screens/ILoadingScreen.h"
#include "ui/framework/screens/LoadingScreen.h"
#include "ui/framework/screens/OpenScreenButton.h"
#include "ui/framework/screens/ReturnScreenButton.h"
#include "ui/framework/screens/ScreenDependencies.h"
#include "ui/framework/screens/ScreenLayoutKit.h"

using namespace screentest;
using namespace Voredude::UI;
using namespace Voredude::UI::Screens;
using engine::ui::ClickNode;
using Strings = std::vector<std::string>;

namespace {

// Hands out whatever id the test last stored and counts the requests, so a test can tell a screen
// that is still polling from one that has stopped. Tests register its address, so it must outlive
// the frames they run.
class UserIdSink : public IAnalyticsUserIdSource {
public:
    std::string id;
    int asked = 0;
    std::string GetUserId() override {
        ++asked;
        return id;
    }
};

class FrameworkScreenTest : public ScreenTest {
protected:
    FrameworkScreenTest() {
        FrameworkScreenScenes::Register();
        loading = ScreenData::Load(FrameworkScreenScenes::LoadingScreenAsset);
        certain = ScreenData::Load(FrameworkScreenScenes::CertainScreenAsset);
    }
    // Runs before the members and the base fixture are destroyed, so the services leave the
    // locator while texts_ and source_ still exist. A non-null texts_ also records that
    // UseShippedTexts ran; in that case the process-wide settings are loaded afresh for the next
    // test.
    ~FrameworkScreenTest() override {
        ServiceLocator::GameServices::DeregisterService<IAnalyticsUserIdSource>();
        ServiceLocator::GameServices::DeregisterService<ILocalizedTextSource>();
        ServiceLocator::GameServices::DeregisterService<Voredude::Localization::ILocalizationService>();
        if (texts_) engine::localization::LocalizationSettings::Instance().LoadFromFolder(ShippedTables());
    }
    static std::filesystem::path ShippedTables() {
        return engine::Folders::StreamingAssetsPath() / "localization";
    }
    // The game's texts as start-up makes them: the shipped tables in the process's package, the
    // localization service over them and the screens' view of it, all registered.
    engine::localization::LocalizationSettings& UseShippedTexts() {
        auto& package = engine::localization::LocalizationSettings::Instance();
        package.LoadFromFolder(ShippedTables());
        package.SetSelectedLocale(package.GetLocale("en"));
        texts_ =
            std::make_unique<Voredude::Localization::LocalizationService>(package, [] { return nullptr; });
        // Setup finishes asynchronously, so the engine has to run until it completes before the
        // service is used or published.
        auto setup = texts_->Setup();
        EXPECT_TRUE(engine.RunUntil([&] { return setup.IsCompleted(); }, 30));
        source_ = std::make_unique<Voredude::Localization::LocalizedTextSource>(*texts_, package);
        // The locator gets plain pointers; ownership stays with the fixture's unique_ptr members.
        ServiceLocator::GameServices::RegisterService<Voredude::Localization::ILocalizationService>(
            texts_.get());
        ServiceLocator::GameServices::RegisterService<ILocalizedTextSource>(source_.get());
        return package;
    }
    std::unique_ptr<Voredude::Localization::LocalizationService> texts_;
    // Built from *texts_ and declared after it, so it is destroyed first and cannot outlive the
    // service it was built on.
    std::unique_ptr<Voredude::Localization::LocalizedTextSource> source_;
    engine::Scene& SceneOf(IUIScreen* screen) { return *screen->Scene(); }

    // Borrowed pointers: ScreenData::Load gives the same object for the same name, so nothing here
    // deletes them.
    const ScreenData* loading = nullptr;
    const ScreenData* certain = nullptr;
};

TEST_F(FrameworkScreenTest, ScreenDataAssetsLoadOnceAndRejectBadNames) {
    ASSERT_NE(nullptr, loading);
    EXPECT_EQ("LoadingScreen", loading->SceneName());
    EXPECT_EQ("CertainScreen", certain->SceneName());
    EXPECT_EQ(loading, ScreenData::Load("LoadingScreen"));
    // Capture starts after the successful loads, so the two entries counted below belong to the
    // two rejected names.
    engine::LogCapture log;
    EXPECT_EQ(nullptr, ScreenData::Load("../screens/LoadingScreen"));
    EXPECT_EQ(nullptr, ScreenData::Load("NoSuchScreen"));
    EXPECT_EQ(2u, log.Entries().size());
}

TEST_F(FrameworkScreenTest, LoadingScreenShowsProgressAndItsPets) {
    auto* screen = Open<LoadingScreen>(*loading, true, true);
    ASSERT_NE(nullptr, screen);
    // The cast moves the pointer to the ILoadingScreen part of the object, so that both sides
    // compare the same base.
    EXPECT_EQ(static_cast<ILoadingScreen*>(screen), ui->GetScreen<ILoadingScreen>());

    std::vector<std::string> pets;
    for (auto* pet : screen->_petGroup->Children()) pets.push_back(pet->Name());
    // The comparison covers the order of the children as well as their names.
    EXPECT_EQ((Strings{"Bird", "Cat", "Rodent", "Dog"}), pets);

    struct Step {
        float progress;
        const char* shown;
    };
    // 0.333 is 33.3 percent and must read "33 %", without decimals. The same value has to come
    // back unchanged from Progress() and drive the fill image, so label, bar and stored value
    // cannot drift apart.
    for (Step s : {Step{0, "0 %"}, Step{0.5f, "50 %"}, Step{0.333f, "33 %"}, Step{1, "100 %"}}) {
        screen->SetProgress(s.progress);
        EXPECT_EQ(s.progress, screen->Progress());
        EXPECT_FLOAT_EQ(s.progress, screen->_fill->FillAmount());
        EXPECT_EQ(s.shown, screen->_percentageText->GetText());
    }
}

TEST_F(FrameworkScreenTest, LoadingScreenCloseFadesForASecondThenLeavesAlone) {
    auto* below = Open(x, true, true);
    auto* screen = Open<LoadingScreen>(*loading, true, true);
    auto waiter = ui->WaitForScreenToClose<LoadingScreen>();

    ui->CloseActiveScreen();  // the interface close: starts the fade, returns at once
    EXPECT_EQ(2, ui->HistorySize());
    // Thirty frames must land inside the fade: the alpha checks below fail if the fade has already
    // ended or has not yet begun.
    engine.RunFrames(30);
    float alpha = screen->GetCanvasGroup()->Alpha();
    EXPECT_GT(alpha, 0.0f);
    EXPECT_LT(alpha, 1.0f);
    // A fading screen still counts as open; it leaves the history when the fade is over, which is
    // also when the waiter completes.
    EXPECT_EQ(2, ui->HistorySize());
    screen->Close();  // a second close while fading changes nothing

    ASSERT_TRUE(engine.RunUntil([&] { return waiter.IsCompleted(); }, 40));
    // Nothing but the loading screen may go: the screen below stays in the history and gets its
    // input back.
    EXPECT_EQ((std::vector<IUIScreen*>{below}), HistoryScreens());
    EXPECT_EQ(below, ui->ActiveScreen());
    EXPECT_EQ(VisibilityState::Interactable, below->visibility);
    engine.RunFrame();
    EXPECT_FALSE(SceneLoaded("LoadingScreen"));
}

TEST_F(FrameworkScreenTest, LoadingScreenPollsForThePlayerIdUntilItIsKnown) {
    auto* screen = Open<LoadingScreen>(*loading, true, true);
    engine.RunFrames(20);  // no sink yet: it keeps looking
    UserIdSink sink;
    ServiceLocator::GameServices::RegisterService<IAnalyticsUserIdSource>(&sink);
    // The sink now answers, but with an empty id. The screen must take that as "not known yet",
    // leave the text empty and ask again.
    engine.RunFrames(20);
    EXPECT_GT(sink.asked, 0);
    EXPECT_EQ("", screen->_userIdText->GetText());
    sink.id = "a1b2";
    engine.RunFrames(20);
    EXPECT_EQ("Player ID: a1b2", screen->_userIdText->GetText());
    // Taken after the id is on show, so any further request in the next 20 frames would make the
    // counts differ.
    int asked = sink.asked;
    engine.RunFrames(20);
    EXPECT_EQ(asked, sink.asked);  // done polling
}

TEST_F(FrameworkScreenTest, LoadingScreenWithoutAnIdTextStopsAfterOneLook) {
    // Reuses the normal builder and then removes the text reference, under a scene name of its own
    // so that the regular loading scene's registration is left as it is.
    engine::SceneRegistry::Register("LoadingNoId", [](engine::Scene& scene) {
        FrameworkScreenScenes::BuildLoadingScreen(scene);
        scene.GetRootGameObjects().front()->GetComponent<LoadingScreen>()->_userIdText = nullptr;
    });
    UserIdSink sink;
    // The id is ready before the screen opens, so a count of zero comes from the missing text and
    // not from a missing id.
    sink.id = "a1b2";
    ServiceLocator::GameServices::RegisterService<IAnalyticsUserIdSource>(&sink);
    ScreenData data{"LoadingNoId"};
    ASSERT_NE(nullptr, Open<LoadingScreen>(data, true, true));
    engine.RunFrames(30);
    EXPECT_EQ(0, sink.asked);
}

TEST_F(FrameworkScreenTest, DialogConfirmLeavesFirstThenRunsTheCallbackOnce) {
    Open(x, true, true);
    auto* dialog = Open<CertainScreen>(*certain, true, false);
    ASSERT_NE(nullptr, dialog);
    Strings calls;
    // Records the state at the moment of the call. The number is the history size, so with X below
    // it reads 1 once the dialog has left; with the dialog still open it would read 2 and carry
    // the suffix.
    dialog->RegisterToConfirmCallback([&] {
        calls.push_back("confirm, dialogs open: " + std::to_string(ui->HistorySize()) +
                        (ui->GetScreen<CertainScreen>() ? " (dialog still open)" : ""));
    });
    dialog->RegisterToCancelCallback([&] { calls.push_back("cancel"); });
    dialog->SetDescriptionText("Leave the game?");
    EXPECT_EQ("Leave the game?", dialog->DescriptionText());

    ASSERT_TRUE(ClickNode(SceneOf(dialog), "CertainScreen/Panel/ConfirmButton"));
    // Comparing the whole list also proves that the callback ran once and that the cancel callback
    // did not run.
    EXPECT_EQ((Strings{"confirm, dialogs open: 1"}), calls);
    engine.RunFrame();
    EXPECT_FALSE(SceneLoaded("CertainScreen"));
}

TEST_F(FrameworkScreenTest, DialogCancelRunsOnlyTheCancelCallbacksAndBackKeyRunsNone) {
    auto* dialog = Open<CertainScreen>(*certain, true, false);
    Strings calls;
    dialog->RegisterToConfirmCallback([&] { calls.push_back("confirm"); });
    dialog->RegisterToCancelCallback([&] { calls.push_back("cancel 1"); });
    dialog->RegisterToCancelCallback([&] { calls.push_back("cancel 2"); });
    ASSERT_TRUE(ClickNode(SceneOf(dialog), "CertainScreen/Panel/CancelButton"));
    // Several callbacks may be registered on one button, and they run in the order of
    // registration.
    EXPECT_EQ((Strings{"cancel 1", "cancel 2"}), calls);
    EXPECT_EQ(0, ui->HistorySize());

    calls.clear();
    dialog = Open<CertainScreen>(*certain, true, false);
    dialog->RegisterToConfirmCallback([&] { calls.push_back("confirm"); });
    // The test never calls SetUseBackKeyToReturn, yet the key must close the dialog: back works on
    // this screen from the moment it is open. It leaves without running the confirm callback.
    PressBack();
    EXPECT_EQ(0, ui->HistorySize());
    EXPECT_TRUE(calls.empty());
}

TEST_F(FrameworkScreenTest, DialogRefusesMissingCallbacks) {
    auto* dialog = Open<CertainScreen>(*certain, true, false);
    engine::LogCapture log;
    dialog->RegisterToConfirmCallback(nullptr);
    dialog->RegisterToCancelCallback(nullptr);
    EXPECT_TRUE(
        log.Contains(engine::LogLevel::Error,
                     "[CertainScreen] Trying to RegisterToConfirmCallback with null confirmCallback"));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error,
                             "[CertainScreen] Trying to RegisterToCancelCallback with null cancelCallback"));
    // A count of 1 shows that the null callback was turned away and not stored as a second
    // listener.
    EXPECT_EQ(1u, dialog->_confirmButton->OnClick().ListenerCount());  // only its own return
}

TEST_F(FrameworkScreenTest, DialogEntriesGoThroughTheLocalizedLabelsAndResetOnDisposal) {
    UseShippedTexts();
    auto* dialog = Open<CertainScreen>(*certain, true, false);
    std::vector<std::pair<std::string, std::string>> titleEvents;
    dialog->OnChangeTitleEntry.Connect(
        [&](const std::string& t, const std::string& e) { titleEvents.emplace_back(t, e); });

    dialog->HideCancelButton();
    // The entries are, in order, for the title, the description, the confirm button and the cancel
    // button. All four are looked up in the dialog's default table, CertainScreenTable.
    dialog->SetTextEntries("title", "confirm_exit", "yes_button", "missing");
    EXPECT_EQ("Are you sure?", dialog->_titleText->GetText());
    EXPECT_EQ("Do you want to leave the game?", dialog->DescriptionText());
    auto label = [&](engine::ui::Button* b) {
        return b->GetGameObject().Find("Label")->GetComponent<engine::ui::Text>();
    };
    EXPECT_EQ("Yes", label(dialog->_confirmButton)->GetText());
    EXPECT_EQ("No", label(dialog->_cancelButton)->GetText());  // a missing entry keeps the designer text
    // Changes the table for entries set from now on; the title shown stays as it is until the next
    // SetTitleEntry.
    dialog->SetLocalizationTable("Common");
    dialog->SetTitleEntry("ready");
    EXPECT_EQ("Ready!", dialog->_titleText->GetText());
    // HideCancelButton has deactivated the button, so the click finds nothing to hit.
    EXPECT_FALSE(ClickNode(SceneOf(dialog), "CertainScreen/Panel/CancelButton"));

    ASSERT_TRUE(ClickNode(SceneOf(dialog), "CertainScreen/Panel/ConfirmButton"));
    using Entry = std::pair<std::string, std::string>;
    // Three events: the first title, the title from the new table, and the reset on disposal,
    // which restores both the default table and the default entry. Switching the table raises no
    // event of its own.
    EXPECT_EQ((std::vector<Entry>{
                  {"CertainScreenTable", "title"}, {"Common", "ready"}, {"CertainScreenTable", "title"}}),
              titleEvents);
    // The closed dialog can still be read here because no frame has run since the click; its scene
    // goes with a later frame. Disposal has shown the cancel button again and removed all confirm
    // listeners, the dialog's own return included.
    EXPECT_TRUE(dialog->_cancelButton->GetGameObject().ActiveSelf());
    EXPECT_EQ(0u, dialog->_confirmButton->OnClick().ListenerCount());

    // The next dialog has its cancel button again.
    auto* next = Open<CertainScreen>(*certain, true, false);
    EXPECT_TRUE(ClickNode(SceneOf(next), "CertainScreen/Panel/CancelButton"));
}

// The game's own wiring: the shipped tables in the localization service; the dialog's labels
// localize themselves. A missing entry keeps the designer text and logs the table error.
TEST_F(FrameworkScreenTest, AMissingEntryOfTheShippedTablesKeepsTheDesignerText) {
    UseShippedTexts();

    auto* dialog = Open<CertainScreen>(*certain, true, false);
    // Starts before the entries are set, because the lookup error is logged while they are being
    // applied.
    engine::LogCapture log;
    dialog->SetTextEntries("title", "unique_offer", "yes_button", "cancel_entry_that_is_missing");
    auto label = [&](engine::ui::Button* b) {
        return b->GetGameObject().Find("Label")->GetComponent<engine::ui::Text>()->GetText();
    };
    EXPECT_EQ("Are you sure?", dialog->_titleText->GetText());
    EXPECT_EQ("Yes", label(dialog->_confirmButton));
    EXPECT_EQ("No", label(dialog->_cancelButton));
    // The line names the table although "title" and "yes_button" were just found in it, so in the
    // log it can mean a missing entry and not a missing table.
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Table 'CertainScreenTable' not found"));
}

TEST_F(FrameworkScreenTest, VisibleScreensShowButTakeNoTaps) {
    auto* dialog = Open<CertainScreen>(*certain, true, false);
    struct Case {
        VisibilityState state;
        float alpha;
        bool takesInput;
    };
    // Visible and Interactable share the alpha of 1 and differ in input alone. Hidden sits between
    // them so that the last case has to bring back both the alpha and the raycaster.
    for (Case c : {Case{VisibilityState::Visible, 1, false}, Case{VisibilityState::Hidden, 0, false},
                   Case{VisibilityState::Interactable, 1, true}}) {
        dialog->SetVisibility(c.state);
        EXPECT_EQ(c.alpha, dialog->GetCanvasGroup()->Alpha());
        EXPECT_EQ(c.takesInput, dialog->GraphicRaycaster()->Enabled());
        EXPECT_EQ(c.takesInput, engine::ui::PointerInjector::IsReachable(
                                    *dialog->_confirmButton->GetGameObject().Find("Label")->Parent()));
    }
}

// A screen whose buttons are wired by the three screen-button components.
void BuildButtonsScene(engine::Scene& scene) {
    BuildRecordingScene<RecordingScreen>(scene, "B");
    auto* root = scene.GetRootGameObjects().front();
    root->SetActive(false);
    auto make = [&](const char* name, float y) {
        return ScreenLayoutKit::PillButton(root, name, name, {0.5f, 0.5f}, {300, 120}, {0, y},
                                           ScreenLayoutKit::kLeaf, ScreenLayoutKit::kPaper);
    };
    auto* close = make("Close", 300);
    close->GetGameObject().AddComponent<CloseScreenButton>()->_closeButton = close;
    auto* ret = make("Return", 0);
    ret->GetGameObject().AddComponent<ReturnScreenButton>()->_returnButton = ret;
    auto* open = make("Open", -300);
    auto* opener = open->GetGameObject().AddComponent<OpenScreenButton>();
    opener->_screenButton = open;
    // Only the asset and the additive flag are set; the persistent flag keeps its default, which
    // the test expects to be false.
    opener->_screenData = ScreenData::Load("CertainScreen");
    opener->_additive = true;
    root->SetActive(true);
}

TEST_F(FrameworkScreenTest, ScreenButtonsReturnAndTryOpenWithoutCode) {
    engine::SceneRegistry::Register("Buttons", &BuildButtonsScene);
    ScreenData buttons{"Buttons"};
    auto* screen = Open(buttons, true, false);
    ASSERT_TRUE(ClickNode(SceneOf(screen), "BCanvas/Open"));
    // A click returns no task to wait for, so the test watches the service. It waits for the
    // loading flag as well as the history size, since the open must be over before the dialog is
    // used.
    ASSERT_TRUE(engine.RunUntil([&] { return ui->HistorySize() == 2 && !ui->IsLoadingScreen(); }, 60));
    EXPECT_FALSE(ui->History().back().IsPersistent);
    EXPECT_NE(nullptr, ui->GetScreen<CertainScreen>());
    // B must be the top screen again before its own buttons are tried, as Close and Return are
    // refused for a screen that is not active.
    ui->GetScreen<CertainScreen>()->Return();
    engine.RunFrame();  // the dialog's scene goes

    for (const char* path : {"BCanvas/Close", "BCanvas/Return"}) {
        SCOPED_TRACE(path);
        // The first pass uses the B that is still open. That pass empties the history, so the
        // second opens a new one.
        screen = ui->HistorySize() ? screen : Open(buttons, true, false);
        // Drops the Setup and Open lines, leaving the journal to show what the click alone causes.
        Journal().clear();
        ASSERT_TRUE(ClickNode(SceneOf(screen), path));
        // B is not persistent and has nothing below it, so closing and returning end the same way:
        // one disposal and an empty history.
        EXPECT_EQ((Strings{"B.Dispose"}), Journal());
        EXPECT_EQ(0, ui->HistorySize());
    }
}

}  // namespace
