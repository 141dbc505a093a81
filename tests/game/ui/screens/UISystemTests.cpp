/*
 * Exercises the screen service's stack: opening, returning, closing, looking up and reactivating
 * screens, and waiting for them to close. Tests compare the service's history with the visibility
 * recorded by each screen and the journal of lifecycle calls. Two flags given at opening steer
 * most results: additive decides whether the screen beneath stays visible or is hidden, and
 * persistent decides where a Close stops. Opening needs engine frames, while returning and closing
 * act at once and leave the scene to go in a later frame.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "ScreenTestKit.h"
#include "engine/core/Log.h"

using namespace screentest;
using Voredude::UI::IUIService;
using Strings = std::vector<std::string>;

namespace {

class UISystemTest : public ScreenTest {};

TEST_F(UISystemTest, RegistersItselfSurvivesSceneChangesAndDeregisters) {
    EXPECT_EQ(static_cast<IUIService*>(ui), ServiceLocator::GameServices::GetService<IUIService>());
    EXPECT_EQ(&engine.Scenes().PersistentScene(), ui->GetGameObject().GetScene());
    EXPECT_EQ(nullptr, ui->ActiveScreen());
    EXPECT_EQ(0, ui->HistorySize());
    // Destruction is not relied on until a frame has run, hence the RunFrame before the locator is
    // checked.
    engine::GameObject::Destroy(&ui->GetGameObject());
    engine.RunFrame();
    EXPECT_EQ(nullptr, ServiceLocator::GameServices::GetService<IUIService>());
}

TEST_F(UISystemTest, OpensStackVisibilityAndReturnFromTheTop) {
    std::vector<IUIScreen*> changed;
    ui->OnSceneChanged().Connect([&](IUIScreen* s) { changed.push_back(s); });

    auto* sx = Open(x, true, true);
    auto* sy = Open(y, true, false);
    // Not additive, so Y beneath it is hidden. X was covered by the additive Y and stays Visible:
    // opening a screen changes the one directly below and not the whole stack.
    auto* sz = Open(z, false, false);
    ASSERT_TRUE(sx && sy && sz);
    EXPECT_EQ((std::vector<IUIScreen*>{sx, sy, sz}), HistoryScreens());
    // The event fires once for each finished open, with the new screen.
    EXPECT_EQ((std::vector<IUIScreen*>{sx, sy, sz}), changed);
    EXPECT_EQ(sz, ui->ActiveScreen());
    EXPECT_EQ(VisibilityState::Visible, sx->visibility);
    EXPECT_EQ(VisibilityState::Hidden, sy->visibility);
    EXPECT_EQ(VisibilityState::Interactable, sz->visibility);
    EXPECT_EQ((Strings{"X.Setup", "X.Open", "Y.Setup", "Y.Open", "Z.Setup", "Z.Open"}), Journal());
    // Visibility reaches the canvas: alpha and the input switch.
    EXPECT_EQ(0.0f, sy->GetCanvasGroup()->Alpha());
    EXPECT_FALSE(sx->GraphicRaycaster()->Enabled());
    EXPECT_EQ(1.0f, sx->GetCanvasGroup()->Alpha());

    // Only the top screen is ticked.
    int xTicks = sx->ticks, zTicks = sz->ticks;
    engine.RunFrames(3);
    EXPECT_EQ(xTicks, sx->ticks);
    EXPECT_EQ(zTicks + 3, sz->ticks);

    Journal().clear();
    // Y goes from Hidden straight to Interactable as it becomes the top, while X keeps the state
    // it had.
    sz->Return();
    EXPECT_EQ((Strings{"Z.Dispose"}), Journal());
    EXPECT_EQ(sy, ui->ActiveScreen());
    EXPECT_EQ(VisibilityState::Interactable, sy->visibility);
    EXPECT_EQ(VisibilityState::Visible, sx->visibility);
    engine.RunFrame();
    EXPECT_FALSE(SceneLoaded("Z"));
    EXPECT_TRUE(SceneLoaded("Y"));
}

// One stack X, Y, Z with X persistent: whether Y is persistent too, the disposals expected from
// closing Z, in order, and the screen that must be active afterwards.
struct CloseCase {
    const char* name;
    bool yPersistent;
    Strings disposed;
    const char* activeAfter;
};

TEST_F(UISystemTest, CloseDisposesTopDownToThePersistentScreens) {
    const CloseCase cases[] = {
        {"only X persistent", false, {"Z.Dispose", "Y.Dispose"}, "X"},
        {"X and Y persistent", true, {"Z.Dispose"}, "Y"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears what the previous case left, persistent screens included; the extra frame lets
        // their scenes go. On the first pass nothing is open and the call does nothing.
        ui->CloseAllScreens();
        engine.RunFrame();
        auto* sx = Open(x, true, true);
        auto* sy = Open(y, true, c.yPersistent);
        auto* sz = Open(z, true, false);
        std::vector<IUIScreen*> disposedEvents;
        auto connection = ui->OnSceneDisposed().Connect([&](IUIScreen* s) { disposedEvents.push_back(s); });
        Journal().clear();
        // Close disposes Z and carries on downwards until it meets a persistent screen. With only
        // X persistent, Y goes too; with Y persistent, it stops there.
        sz->Close();
        EXPECT_EQ(c.disposed, Journal());
        EXPECT_EQ(c.disposed.size(), disposedEvents.size());
        RecordingScreen* active = std::string(c.activeAfter) == "X" ? sx : sy;
        EXPECT_EQ(active, ui->ActiveScreen());
        EXPECT_EQ(VisibilityState::Interactable, active->visibility);
        // Three opened less the disposed ones: 3 - 2 = 1 in the first case, 3 - 1 = 2 in the
        // second.
        EXPECT_EQ(static_cast<int>(3 - c.disposed.size()), ui->HistorySize());
        // The handler refers to this pass's disposedEvents, so it must be gone before that vector
        // is.
        connection.Disconnect();
    }
}

TEST_F(UISystemTest, CloseActiveScreenClosesTheTopScreen) {
    Open(x, true, true);
    Open(y, true, false);
    ui->CloseActiveScreen();
    EXPECT_EQ(1, ui->HistorySize());
    // Takes the persistent X as well, which CloseActiveScreen had left open.
    ui->CloseAllScreens();
    ui->CloseActiveScreen();  // nothing open: nothing happens
    EXPECT_EQ(0, ui->HistorySize());
}

TEST_F(UISystemTest, CloseSelfBelowTheTopLeavesTheActiveScreenAlone) {
    auto* sx = Open(x, true, true);
    auto* sy = Open(y, true, false);
    auto* sz = Open(z, true, false);
    // Sets a known state, so that any change CloseSelf made to X would show below.
    sx->SetVisibility(VisibilityState::Visible);
    Journal().clear();
    // CloseSelf may be called from anywhere in the stack, unlike Return and Close. It removes this
    // one screen and leaves the visibility of the others as it was.
    sy->CloseSelf();
    EXPECT_EQ((Strings{"Y.Dispose"}), Journal());
    EXPECT_EQ((std::vector<IUIScreen*>{sx, sz}), HistoryScreens());
    EXPECT_EQ(sz, ui->ActiveScreen());
    EXPECT_EQ(VisibilityState::Interactable, sz->visibility);
    EXPECT_EQ(VisibilityState::Visible, sx->visibility);
}

TEST_F(UISystemTest, ReturnOrCloseFromAScreenBelowTheTopIsRefused) {
    Open(x, true, true);
    auto* sy = Open(y, true, false);
    Open(z, true, false);
    engine::LogCapture log;
    Journal().clear();
    // Both calls are refused with an error naming the screen; nothing is disposed and the history
    // keeps its three entries.
    sy->Return();
    sy->Close();
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error,
                             "Screen 'YCanvas (RecordingScreen)' has called 'OnReturn', "
                             "but it's not the active screen"));
    EXPECT_TRUE(
        log.Contains(engine::LogLevel::Error, "has called 'OnClose', but it's not the active screen"));
    EXPECT_TRUE(Journal().empty());
    EXPECT_EQ(3, ui->HistorySize());
}

TEST_F(UISystemTest, BackKeyReachesOnlyTheActiveScreenAndOnlyWhenItAsks) {
    auto* sx = Open(x, true, true);
    auto* sy = Open(y, true, false);
    // X asks for the key but lies below Y, so the first press must not reach it.
    sx->SetUseBackKeyToReturn(true);

    // The top screen never asked for the back key.
    PressBack();
    EXPECT_EQ(2, ui->HistorySize());

    sy->SetUseBackKeyToReturn(true);
    PressBack();
    EXPECT_EQ((std::vector<IUIScreen*>{sx}), HistoryScreens());

    // Without an input service the back key is not read at all.
    ServiceLocator::GameServices::DeregisterService<Voredude::Input::IInputService>();
    // X is now on top and still asks for the key, so only the missing service can explain why it
    // stays open.
    PressBack();
    EXPECT_EQ(1, ui->HistorySize());
}

TEST_F(UISystemTest, TryOpenRefusesWhileOpeningOrWhenTheSceneIsOpenButOpenLoadsAgain) {
    auto first = ui->OpenScreenAsync<RecordingScreen>(&x, true, true);
    // The loading flag is set by the call itself, before any frame has run, so a second tap in the
    // same frame is already refused.
    EXPECT_TRUE(ui->IsLoadingScreen());
    auto refused = ui->TryOpenScreenAsync<RecordingScreen>(&y, true, false);
    // A refusal is a task that is already completed with null, not a failure and not a wait.
    ASSERT_TRUE(refused.IsCompleted());
    EXPECT_EQ(nullptr, refused.Result());
    ASSERT_TRUE(engine.RunUntil([&] { return first.IsCompleted(); }, 60));
    EXPECT_FALSE(ui->IsLoadingScreen());
    EXPECT_FALSE(SceneLoaded("Y"));

    // Another asset naming the same scene counts as the same screen for try-open.
    ScreenData otherX{"X"};
    auto again = ui->TryOpenScreenAsync<RecordingScreen>(&otherX, true, false);
    ASSERT_TRUE(again.IsCompleted());
    EXPECT_EQ(nullptr, again.Result());
    EXPECT_EQ(1, ui->HistorySize());

    // The plain open makes no such check: it loads a second instance of the scene, with a screen
    // of its own, and both stay in the history.
    auto* copy = Open(x, true, false);
    ASSERT_NE(nullptr, copy);
    EXPECT_NE(first.Result(), copy);
    EXPECT_EQ(2, ui->HistorySize());
    EXPECT_NE(first.Result()->Scene(), copy->Scene());
}

TEST_F(UISystemTest, OverlappingOpensKeepTheTryOpenGuardUntilTheLastEnds) {
    auto a = ui->OpenScreenAsync<RecordingScreen>(&x, true, true);
    // Gives the first open a frame's head start, so that it ends while the second is still
    // running; the assertion on b below makes sure of it.
    engine.RunFrame();
    auto b = ui->OpenScreenAsync<RecordingScreen>(&y, true, false);
    ASSERT_TRUE(engine.RunUntil([&] { return a.IsCompleted(); }, 60));
    ASSERT_FALSE(b.IsCompleted());
    // The guard has to cover all running opens: a flag cleared by the first to finish would let Z
    // in here.
    EXPECT_TRUE(ui->IsLoadingScreen());
    auto refused = ui->TryOpenScreenAsync<RecordingScreen>(&z, true, false);
    ASSERT_TRUE(refused.IsCompleted());
    EXPECT_EQ(nullptr, refused.Result());

    ASSERT_TRUE(engine.RunUntil([&] { return b.IsCompleted(); }, 60));
    EXPECT_FALSE(ui->IsLoadingScreen());
    EXPECT_NE(nullptr, Open(z, true, false));
}

TEST_F(UISystemTest, AFailedOpenClearsTheGuardUnloadsTheSceneAndLeavesTheScreenBelowUsable) {
    auto* sx = Open(x, true, true);
    int changed = 0;
    ui->OnSceneChanged().Connect([&](IUIScreen*) { ++changed; });
    engine::LogCapture log;

    auto failing = ui->OpenScreenAsync<RecordingScreen>(&empty, false, false);
    // The open is not additive, yet X is only made Visible while the scene loads. It must not be
    // hidden before there is a screen to replace it.
    EXPECT_EQ(VisibilityState::Visible, sx->visibility);  // no input while loading
    ASSERT_TRUE(engine.RunUntil([&] { return failing.IsCompleted(); }, 60));
    try {
        // Reading the result rethrows the failure of the open.
        failing.Result();
        ADD_FAILURE() << "the open should fail";
    } catch (const std::invalid_argument& e) {
        EXPECT_EQ(std::string("No 'IUIScreen' components found in scene 'Empty'"), e.what());
    }
    EXPECT_FALSE(ui->IsLoadingScreen());
    // The failed open gives X its input back, and no change event is raised for it.
    EXPECT_EQ(VisibilityState::Interactable, sx->visibility);
    EXPECT_EQ(sx, ui->ActiveScreen());
    EXPECT_EQ(0, changed);
    engine.RunFrame();
    EXPECT_FALSE(SceneLoaded("Empty"));

    // A scene nobody registered fails the same way, after the engine's own error line.
    ScreenData unknown{"NoSuchScene"};
    auto missing = ui->OpenScreenAsync<RecordingScreen>(&unknown, true, false);
    ASSERT_TRUE(engine.RunUntil([&] { return missing.IsCompleted(); }, 60));
    EXPECT_TRUE(missing.IsFaulted());
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "NoSuchScene"));
    (void)missing.Exception();

    // No screen data: an error line, no screen, nothing else touched.
    auto none = ui->OpenScreenAsync<RecordingScreen>(nullptr, false, false);
    // Without screen data the call ends at once, so X never loses its input.
    ASSERT_TRUE(none.IsCompleted());
    EXPECT_EQ(nullptr, none.Result());
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Tried to open an invalid screen!"));
    EXPECT_EQ(VisibilityState::Interactable, sx->visibility);
    EXPECT_EQ(0, changed);

    // The guard is free again.
    auto next = ui->TryOpenScreenAsync<RecordingScreen>(&y, true, false);
    ASSERT_TRUE(engine.RunUntil([&] { return next.IsCompleted(); }, 60));
    EXPECT_NE(nullptr, next.Result());
}

TEST_F(UISystemTest, CloseWaitersCompleteForTheClassABaseClassOrAnInterface) {
    auto idle = ui->WaitForScreenToClose<MarkedScreen>();
    EXPECT_TRUE(idle.IsCompleted());  // none open

    Open(x, true, true);
    auto* sz = Open<MarkedScreen>(z, true, false);
    ASSERT_NE(nullptr, sz);
    auto byClass = ui->WaitForScreenToClose<MarkedScreen>();
    auto byClassToo = ui->WaitForScreenToClose<MarkedScreen>();
    auto byInterface = ui->WaitForScreenToClose<IMarkedScreen>();
    // RecordingScreen is a base of Z's class, and X matches it as well.
    auto byBase = ui->WaitForScreenToClose<RecordingScreen>();
    engine.RunFrames(2);
    EXPECT_FALSE(byClass.IsCompleted() || byClassToo.IsCompleted() || byInterface.IsCompleted() ||
                 byBase.IsCompleted());

    sz->Return();
    // Waiters complete inside Return, with no frame in between. byBase completes too although X is
    // still open, so a waiter does not wait for every matching screen to go.
    EXPECT_TRUE(byClass.IsCompleted());
    EXPECT_TRUE(byClassToo.IsCompleted());
    EXPECT_TRUE(byInterface.IsCompleted());
    EXPECT_TRUE(byBase.IsCompleted());

    // A waiter on a type that is still open (X) waits for that one.
    auto forX = ui->WaitForScreenToClose<RecordingScreen>();
    EXPECT_FALSE(forX.IsCompleted());
    ui->CloseAllScreens();
    EXPECT_TRUE(forX.IsCompleted());
}

TEST_F(UISystemTest, LookupsReactivateAndCloseAll) {
    auto* sx = Open(x, true, true);
    auto* sy = Open(y, false, false);
    auto* sz = Open<MarkedScreen>(z, true, false);

    // All three screens match this type, and the lowest in the history is the one returned.
    EXPECT_EQ(sx, ui->GetScreen<RecordingScreen>());
    EXPECT_EQ(sz, ui->GetScreen<IMarkedScreen>());
    IUIScreen* found = nullptr;
    EXPECT_TRUE(ui->TryGetScreen(&y, found));
    EXPECT_EQ(sy, found);
    ScreenData sameSceneOtherAsset{"Y"};
    // The lookup compares the asset and not the scene name, unlike the try-open guard, which takes
    // two assets with one scene name as the same screen. A miss also resets the output pointer to
    // null.
    EXPECT_FALSE(ui->TryGetScreen(&sameSceneOtherAsset, found));
    EXPECT_EQ(nullptr, found);

    int changed = 0;
    ui->OnSceneChanged().Connect([&](IUIScreen*) { ++changed; });
    // Moves Y from the middle to the top without loading anything, and applies the additive flag
    // it was opened with.
    ui->ReactivateScreen(sy);  // opened not additive: the screen it covers hides
    EXPECT_EQ((std::vector<IUIScreen*>{sx, sz, sy}), HistoryScreens());
    EXPECT_EQ(sy, ui->ActiveScreen());
    EXPECT_EQ(VisibilityState::Hidden, sz->visibility);
    EXPECT_EQ(VisibilityState::Interactable, sy->visibility);
    ui->ReactivateScreen(sx);  // additive: the screen it covers stays on view
    EXPECT_EQ(VisibilityState::Visible, sy->visibility);
    // Reordering raises no change event; that one is kept for finished opens.
    EXPECT_EQ(0, changed);

    Journal().clear();
    ui->CloseAllScreens();
    // After the two reactivations the history is Z, Y, X, and closing runs from the top down,
    // hence X first.
    EXPECT_EQ((Strings{"X.Dispose", "Y.Dispose", "Z.Dispose"}), Journal());
    EXPECT_EQ(nullptr, ui->ActiveScreen());
    engine.RunFrame();
    EXPECT_FALSE(SceneLoaded("X") || SceneLoaded("Y") || SceneLoaded("Z"));
}

TEST_F(UISystemTest, AScreenWhoseSceneWentBehindTheServiceIsNotTouched) {
    Open(x, true, true);
    auto* sy = Open(y, true, false);
    // Unloads Y's scene directly through the engine, so the service still has an entry for a
    // screen that no longer exists.
    engine.Scenes().UnloadSceneAsync(sy->Scene());
    engine.RunFrame();
    // The dead entry is still the top one, so there is no active screen even though X is open
    // below.
    EXPECT_EQ(nullptr, ui->ActiveScreen());
    engine::LogCapture log;
    ui->CloseAllScreens();
    // The dead entry is reported instead of being disposed, and closing goes on, so the history
    // still ends up empty.
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Tried to close null screen"));
    EXPECT_EQ(0, ui->HistorySize());
}

}  // namespace
