/*
 * Runs a level's screens as coroutines around a HUD held through a reference that can go dead. The
 * screen assets are set first; then LoadAndSetupUI stores the HUD, PlayIntroAsync flies the goal
 * icon into it, Begin wires the pause button and goal feedback, and Stop undoes that wiring and
 * starts the closing task. Opening a screen takes time, so a level can stop while one is still on
 * its way. A generation number, raised by both Begin and Stop, lets the second-chance offer notice
 * this and close itself instead of answering for a level that is gone.
 */
#include "ui/level/GameplayUIManager.h"

#include <cmath>
#include <string>

#include "core/GameServices.h"
#include "engine/core/Log.h"
#include "engine/core/Task.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "level/rules/levels/LevelState.h"
#include "ui/framework/screens/IUIService.h"
#include "ui/framework/screens/ScreenData.h"
#include "ui/framework/screens/ScreenLayoutKit.h"
#include "ui/framework/widgets/transitions/UIFader.h"
#include "ui/level/hud/GameplayFeedbackUI.h"
#include "ui/level/hud/GameplayFeedbackUISpawner.h"
#include "ui/level/hud/GameplayScreen.h"
#include "ui/level/screens/LevelScreens.h"

namespace Voredude::Gameplay::UI {

using ServiceLocator::GameServices;
using Voredude::UI::IUIService;

namespace {

// Looked up again at each use and may be null, so callers check it before opening a screen.
IUIService* Screens() {
    return GameServices::GetService<IUIService>();
}

}  // namespace

// Replaces the four screen assets on each call, but keeps a spawner or overlay that is already
// set.
void GameplayUIManager::UseDefaultScreens() {
    _gameplayScreenData = Voredude::UI::ScreenData::Load("GameplayScreen");
    _introScreenData = Voredude::UI::ScreenData::Load("IntroGameScreen");
    _pauseScreenData = Voredude::UI::ScreenData::Load("PauseScreen");
    _postDefeatOfferData = Voredude::UI::ScreenData::Load("PostDefeatOfferScreen");
    if (!_feedbackSpawner) _feedbackSpawner = GetGameObject().AddComponent<GameplayFeedbackUISpawner>();
    _feedbackSpawner->SetMechanicReferences({Stations::FeatureSwitchBundle, "SmileMechanic"},
                                            {Stations::FeatureSwitchBundle, "HeartMechanic"});
    if (!_overlay) _overlay = MakeOverlay();
}

// The curtain over the end of a level: a full-screen tint over the shop and its HUD (under the
// dialogs), faded in while the level's clients and pets are cleared away and out again after.
View::UIFader* GameplayUIManager::MakeOverlay() {
    auto* scene = GetGameObject().GetScene();
    // With no scene there is no overlay, and IsOverlayShowing then falls back to the _overlayShown
    // flag.
    if (!scene) return nullptr;
    auto* canvas = engine::ui::CreateCanvas("LevelEndOverlay", *scene, kOverlaySortingOrder);
    auto* root = &canvas->GetGameObject();
    root->SetParent(&GetGameObject(), false);
    canvas->UpdateLayout();
    using Kit = Voredude::UI::ScreenLayoutKit;
    // The tint itself is opaque; the fade comes from the alpha of the group on the root.
    Kit::Panel(Kit::Fill(root, "Tint"), {0.93f, 0.90f, 0.84f, 1});
    auto* group = root->AddComponent<engine::ui::CanvasGroup>();
    // While the overlay is active it catches taps, so the HUD underneath cannot be pressed during
    // the clean-up.
    group->SetBlocksRaycasts(true);
    auto* fader = root->AddComponent<View::UIFader>();
    fader->_canvasGroup = group;
    fader->_fadeDuration = kOverlayFadeSeconds;
    // Starts transparent and inactive, so nothing is covered or blocked before the first
    // ShowOverlay.
    group->SetAlpha(0);
    root->SetActive(false);
    return fader;
}

GameplayScreen* GameplayUIManager::Screen() const {
    return _gameplayScreen.Get();
}

Playing::ICourierReleaseView* GameplayUIManager::ReleaseButton() {
    auto* screen = Screen();
    return screen ? screen->ReleaseButton() : nullptr;
}

Playing::ICourierCancelView* GameplayUIManager::CourierCancelButton() {
    auto* screen = Screen();
    return screen ? screen->GetCourierCancelButton() : nullptr;
}

PostDefeatOfferScreen* GameplayUIManager::OfferScreen() const {
    return _postDefeatOfferScreen.Get();
}

// Must finish before Begin, which does nothing with the HUD when none is stored. A failed opening
// throws, so the caller cannot go on with a level that has no HUD. The level state is kept by
// address and has to outlive its use here, up to Stop.
engine::Task<> GameplayUIManager::LoadAndSetupUI(const Levels::LevelState& currentLevel) {
    auto* ui = Screens();
    if (!ui) throw std::runtime_error("No screen service to open the gameplay screen");
    GameplayScreen* screen = co_await ui->OpenScreenAsync<GameplayScreen>(_gameplayScreenData, true, true);
    if (!screen) throw std::runtime_error("The gameplay screen did not open");
    _gameplayScreen = screen;
    screen->Setup(currentLevel, currentLevel.LevelIndex());
    _currentLevel = &currentLevel;
}

// Completes only when the intro screen is gone, not when the icon starts to fly. The goal icon's
// landing is what asks the intro to hide.
engine::Task<> GameplayUIManager::PlayIntroAsync(const Levels::LevelState& currentLevel) {
    auto* ui = Screens();
    if (!ui) throw std::runtime_error("No screen service to open the intro");
    IntroGameScreen* intro = co_await ui->OpenScreenAsync<IntroGameScreen>(_introScreenData, true, false);
    if (!intro) throw std::runtime_error("The intro screen did not open");
    engine::Ref<IntroGameScreen> introRef(intro);
    intro->Setup(currentLevel);
    // Halves to the even millisecond.
    const int delay =
        static_cast<int>(std::nearbyint(static_cast<double>(_delayToHideIntroGameScreen) * 1000.0));
    // The default of 1.5 seconds waits 1500 ms.
    co_await engine::Delay(delay);
    // The intro may have been closed during the delay; then there is no flight and the wait at the
    // end finishes at once.
    if (auto* live = introRef.Get()) {
        if (auto* icon = live->GoalIconObject()) icon->SetActive(false);
        auto* item = GameplayFeedbackUI::Spawn(&live->GetGameObject(), live->GoalIconPosition());
        item->Setup(GoalPresentation::Of(currentLevel).Icon, 1);
        GoalsUI* goals = Screen() ? Screen()->GetGoalsUI() : nullptr;
        // Without a HUD goal icon the item flies to where it already is, so its completion still
        // comes and still hides the intro.
        engine::Vector3 target = goals && goals->GoalIconTransform() ? goals->GoalIconTransform()->Position()
                                                                     : live->GoalIconPosition();
        // The icon lands later: the HUD may be gone by then.
        engine::Ref<GoalsUI> goalsRef(goals);
        // Connected before the move starts, so the landing cannot be missed. Both references are
        // checked on their own: the intro is hidden even when the HUD has gone.
        item->OnCompleted.Connect([goalsRef, introRef](GameplayFeedbackUI* feedback) {
            if (auto* goalsUI = goalsRef.Get()) goalsUI->HandleIntroGameAnimationCompleted(feedback);
            if (auto* screen = introRef.Get()) screen->Hide(feedback);
        });
        item->MoveToTargetAndDestroy(target);
    }
    auto introGone = [introRef] { return !introRef.IsAlive(); };
    co_await engine::WaitUntil(introGone);
}

// Pairs with Stop: a second Begin in between would overwrite the pause listener's id, and the
// first listener could no longer be removed. The level, index and generation are set before the
// HUD check, so an offer can be shown even without a HUD.
void GameplayUIManager::Begin(const Levels::LevelState& levelState, int levelIndex) {
    _currentLevel = &levelState;
    _currentLevelIndex = levelIndex;
    ++_levelGeneration;
    auto* screen = Screen();
    if (!screen) return;
    screen->Begin();
    if (_feedbackSpawner) {
        GoalsUI* goals = screen->GetGoalsUI();
        // Items fly over the HUD and go with it.
        _feedbackSpawner->Setup(&screen->GetGameObject(), goals ? goals->GoalIconTransform() : nullptr,
                                levelState.Goal());
        _goalReached = _feedbackSpawner->OnGoalFeedbackReachedUI.Connect(
            [this](GameplayFeedbackUI* feedback) { UpdateGoalProgress(feedback); });
    }
    _pauseListener = screen->AddPauseButtonEventListeners(
        [this] { StartTask([this] { return HandlePauseButtonClickAsync(); }).Forget(); });
}

engine::Task<> GameplayUIManager::HandlePauseButtonClickAsync() {
    auto* ui = Screens();
    if (!ui || !_pauseScreenData) co_return;
    // Copied before the wait, so the pause screen gets the level that was running at the click
    // even if another begins meanwhile.
    const int index = _currentLevelIndex;
    PauseScreen* pause = co_await ui->TryOpenScreenAsync<PauseScreen>(_pauseScreenData, true, false);
    // A null result means the pause screen did not open; the click is then dropped without an
    // error.
    if (pause) pause->Setup(index);
}

// Ends everything Begin started. The HUD outlives this call, since it fades out in a task of its
// own.
void GameplayUIManager::Stop() {
    if (_feedbackSpawner) _feedbackSpawner->Dispose();
    if (auto* screen = Screen()) {
        screen->RemovePauseButtonEventListeners(std::exchange(_pauseListener, 0));
    }
    // An offer still open belongs to the level that stops: it closes, and its answer, should one
    // still come, reaches nobody.
    if (auto* offer = OfferScreen()) {
        offer->Abandon();
        offer->CloseSelf();
    }
    _postDefeatOfferScreen = nullptr;
    // Raised so that an offer still opening finds a different number when it arrives: requested at
    // 1, it sees 2 and closes.
    ++_levelGeneration;
    StartTask([this] { return StopUIAndUnload(); }).Forget();
    _currentLevel = nullptr;
    _goalReached.Disconnect();
}

engine::Task<> GameplayUIManager::StopUIAndUnload() {
    // A copy of its own, so the task goes on closing this HUD even if the next level stores
    // another in the field during the fade.
    engine::Ref<GameplayScreen> screen = _gameplayScreen;
    if (!screen) co_return;
    screen->Stop();
    // Also ends when the screen is destroyed mid-fade, which would otherwise be asked about
    // through a dead reference.
    auto fading = [screen] { return screen.IsAlive() && screen->IsShowing(); };
    co_await engine::WaitWhile(fading);
    if (auto* live = screen.Get()) live->CloseSelf();
}

// Called as each goal item lands, so the counter moves with the arrival and by that item's own
// increment.
void GameplayUIManager::UpdateGoalProgress(GameplayFeedbackUI* feedback) {
    auto* screen = Screen();
    if (!screen || !feedback || !screen->GetGoalsUI()) return;
    screen->GetGoalsUI()->IncrementProgress(feedback->Increment());
}

void GameplayUIManager::ShowOverlay() {
    _overlayShown = true;
    if (_overlay) _overlay->Show();
}

void GameplayUIManager::HideOverlay() {
    _overlayShown = false;
    if (_overlay) _overlay->Hide();
}

bool GameplayUIManager::IsOverlayShowing() const {
    // Without an overlay it shows and hides at once, so the level's end and a forced clean-up
    // never wait for a fade that cannot come.
    if (!_overlay) return _overlayShown;
    // False during both fades: right after HideOverlay this already reads false, and
    // IsTransitioning tells whether the fade-out is still running.
    if (_overlay->IsTransitioning()) return false;
    return _overlay->IsShowing();
}

bool GameplayUIManager::IsTransitioning() const {
    return _overlay && _overlay->IsTransitioning();
}

// Returns at once; the answer comes later through one of the callbacks, which are copied into the
// task.
void GameplayUIManager::Display(std::function<void()> onAccepted, std::function<void()> onRefused) {
    StartTask([this, onAccepted, onRefused] { return DisplayAsync(onAccepted, onRefused); }).Forget();
}

engine::Task<> GameplayUIManager::DisplayAsync(std::function<void()> onAccepted,
                                               std::function<void()> onRefused) {
    auto* ui = Screens();
    const char* missing = !ui                     ? "no screen service"
                          : !_postDefeatOfferData ? "no offer screen asset"
                          : !_currentLevel        ? "no level in progress"
                                                  : nullptr;
    if (missing) {
        engine::Log::Error(std::string("[GameplayUIManager] The second-chance offer cannot be shown (") +
                           missing + "); it counts as refused");
        if (onRefused) onRefused();
        co_return;
    }
    // Both are taken before the wait. The level pointer is used afterwards only if the generation
    // still matches, since a stopped level may no longer exist.
    const int generation = _levelGeneration;
    const Levels::LevelState* level = _currentLevel;
    PostDefeatOfferScreen* offer =
        co_await ui->OpenScreenAsync<PostDefeatOfferScreen>(_postDefeatOfferData, true, false);
    if (!offer) {
        engine::Log::Error(
            "[GameplayUIManager] The second-chance offer screen did not open; it counts as refused");
        // A refusal is reported only to the level that asked; after a Stop nobody is told.
        if (generation == _levelGeneration && onRefused) onRefused();
        co_return;
    }
    if (generation != _levelGeneration) {
        // The level stopped while the offer opened.
        offer->Abandon();
        offer->CloseSelf();
        co_return;
    }
    _postDefeatOfferScreen = offer;
    // Stored before Setup, so Stop and CloseScreen can reach the offer as soon as it can be
    // answered.
    offer->Setup(std::move(onAccepted), std::move(onRefused), *level);
}

void GameplayUIManager::CloseScreen() {
    if (auto* offer = OfferScreen()) offer->Return();
}

// The connected handler holds this object's address, so it must not outlive it.
void GameplayUIManager::OnDestroy() {
    _goalReached.Disconnect();
}

}  // namespace Voredude::Gameplay::UI
