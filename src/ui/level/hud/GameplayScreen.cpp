/*
 * Runs the HUD of a level and its fade in and out. GameplayScreen hands the level state to its
 * panels in Setup, Begin lets Tick drive the timer, and Stop halts the panels, removes the booster
 * buttons and hides the screen. Between those calls the client count follows the event bus and the
 * timer follows the level's timed spawner, while the goal bar moves only when IncrementProgress is
 * called. The courier buttons stand apart from this cycle: their setters change a flag and redraw.
 */
#include "ui/level/hud/GameplayScreen.h"

#include "core/GameServices.h"
#include "core/IEventManager.h"
#include "economy/SaveModules.h"
#include "economy/boosters/BoosterSaveData.h"
#include "economy/boosters/InGameBooster.h"
#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/core/Task.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/TweenExtensions.h"
#include "engine/tween/UiTweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "level/rules/clients/ClientSpawningBehaviour.h"
#include "level/rules/events/ClientPetEvents.h"
#include "level/rules/events/LevelEvents.h"
#include "level/rules/levels/LevelState.h"
#include "level/rules/objectives/Goals.h"
#include "ui/framework/audio/IPetShopAudioService.h"
#include "ui/framework/audio/SoundGroupIDs.h"
#include "ui/framework/audio/SoundNames.h"
#include "ui/framework/widgets/transitions/UIFader.h"
#include "ui/level/hud/GameplayFeedbackUI.h"
#include "ui/level/hud/InGameBoosterButton.h"
#include "ui/level/hud/TimerView.h"
#include "ui/level/screens/LevelScreens.h"

namespace Voredude::Gameplay::UI {

using ServiceLocator::GameServices;

// ---- GoalsUI ----

void GoalsUI::Setup(const Levels::LevelState& level) {
    auto goal = GoalPresentation::Of(level);
    _hasGoal = true;
    _completed = false;
    _target = goal.Target;
    _current = 0;
    // Shown when the intro's flying icon arrives.
    if (_icon) {
        _icon->SetText(SpriteTag(goal.Icon));
        _icon->GetGameObject().SetActive(false);
    }
    if (_completedCheck) _completedCheck->SetActive(false);
    if (_goalText) {
        _goalText->GetGameObject().SetActive(true);
        _goalText->SetText("/" + std::to_string(_target));
    }
    if (_valueText) _valueText->SetText("0");
    // Adding 0 empties the bar at once, because a ratio of 0 sets the fill directly without a
    // tween.
    if (_target > 0) AnimateProgress(0);
    GetGameObject().SetActive(true);
}

void GoalsUI::AnimateProgress(int increment) {
    // Also keeps the division below from a zero target.
    if (_target <= 0) return;
    const int previous = _current;
    // Not clamped: at 9 of 10 an increment of 3 shows 12, while the bar stops at full.
    _current += increment;
    if (_valueText) _valueText->SetText(std::to_string(_current));
    if (_current < _target) {
        float ratio = static_cast<float>(_current) / static_cast<float>(_target);
        if (!_fill) return;
        if (ratio > 0) {
            engine::tween::FillAmount(_fill, ratio, _fillAmountDuration).SetUpdate(true);
        } else {
            _fill->SetFillAmount(0);
        }
    } else if (previous < _target) {
        // Entered only by the step that crosses the target: 9 to 12 of 10 comes here, but 12 to 13
        // does not, so the completion plays once.
        _completed = true;
        if (_fill) engine::tween::FillAmount(_fill, 1, _fillAmountDuration).SetUpdate(true);
        if (_completedCheck) _completedCheck->SetActive(true);
    }
}

void GoalsUI::PlayScaleAnimation() {
    auto* go = &GetGameObject();
    const float duration = _scaleAnimationDuration;
    engine::tween::Scale(go, _scaleEndValue, duration).SetUpdate(true).SetLink(go).OnComplete([go, duration] {
        // Goes back to a fixed scale of 1, not to the scale the pulse began from, so a pulse begun
        // during another still ends at 1.
        engine::tween::Scale(go, engine::Vector3{1, 1, 1}, duration).SetUpdate(true);
    });
}

void GoalsUI::IncrementProgress(int increment) {
    PlayScaleAnimation();
    AnimateProgress(increment);
}

void GoalsUI::HandleIntroGameAnimationCompleted(GameplayFeedbackUI*) {
    // Undoes the hiding done in Setup.
    if (_icon) _icon->GetGameObject().SetActive(true);
}

engine::GameObject* GoalsUI::GoalIconTransform() const {
    return _icon ? &_icon->GetGameObject() : nullptr;
}

void GoalsUI::Stop() {
    // The texts and the bar are left alone, so the final progress stays readable while the HUD
    // fades out.
    _hasGoal = false;
}

// ---- ClientsUI ----

void ClientsUI::Setup(const Levels::LevelState& level) {
    // Drops the last level's listeners first; a level without a client limit returns early below
    // and must not keep them.
    Stop();
    // A level has one end type, so this panel and the timer, which looks for "Time", are not both
    // active.
    _isLimited = level.SerializedLevelData().LevelEnd.Type == "Clients";
    GetGameObject().SetActive(_isLimited);
    if (!_isLimited) return;
    _remainingClients = level.LevelEndFirstChance();
    _secondChanceClients = level.LevelEndSecondChance();
    ShowCount();
    _clientEntered = ScopedEventListener::Listen<Events::ClientEnteredPetShopEvent, ClientsUI>(
        this, &ClientsUI::HandleClientEntered);
    _secondChanceAccepted = ScopedEventListener::Listen<Events::SecondChanceAcceptedEvent, ClientsUI>(
        this, &ClientsUI::HandleSecondChanceAccepted);
}

void ClientsUI::HandleClientEntered(Events::ClientEnteredPetShopEvent*) {
    // Counts clients as they enter, not as they are served: a level of 20 shows 19 once the first
    // one is in.
    --_remainingClients;
    ShowCount();
}

void ClientsUI::HandleSecondChanceAccepted(Events::SecondChanceAcceptedEvent*) {
    // Replaces the count instead of adding to it: with 2 left and a second chance of 5, the panel
    // shows 5.
    _remainingClients = _secondChanceClients;
    ShowCount();
}

void ClientsUI::ShowCount() {
    if (_countText) _countText->SetText(std::to_string(_remainingClients));
}

void ClientsUI::Stop() {
    _isLimited = false;
    _clientEntered.Reset();
    _secondChanceAccepted.Reset();
}

// ---- LevelTimerUI ----

void LevelTimerUI::Setup(const Levels::LevelState& level) {
    // Disconnects from the previous level's spawner and goal before the early returns below can
    // leave them connected.
    Stop();
    _isTimed = level.SerializedLevelData().LevelEnd.Type == "Time";
    GetGameObject().SetActive(_isTimed);
    if (!_isTimed) return;
    if (_timer) _timer->Begin(level.LevelEndFirstChance());
    // A level whose content built no timed spawning keeps its full time on show.
    _timed = dynamic_cast<Clients::Timed*>(level.ClientSpawningBehaviour());
    if (!_timed) return;
    // A local copy, so the callbacks hold the timer view and not this object.
    TimerView* timer = _timer;
    _secondsChanged = _timed->OnRemainingSecondsChanged.Connect([timer](int seconds) {
        if (timer) timer->SetRemainingSeconds(seconds);
    });
    if (auto* goal = level.Goal()) {
        _goalFulfilled = goal->OnFulfilled.Connect([timer](Goals::Goal*) {
            if (timer) timer->HandleGoalFulfilled();
        });
    }
    // Set last, so Tick stays idle for a level that is not timed or has no timed spawner.
    _isLevelTimed = true;
}

void LevelTimerUI::Tick(float) {
    // Whole seconds arrive by signal, but the ratio is read on every tick so that it can move
    // between them.
    if (_isLevelTimed && _timed && _timer) _timer->SetRemainingRatio(_timed->TimeRatio());
}

void LevelTimerUI::Stop() {
    // The timer stays on view until the HUD has faded out.
    _secondsChanged.Disconnect();
    _goalFulfilled.Disconnect();
    // The spawner came from the level that is ending, so the pointer is not kept past this call.
    _timed = nullptr;
    _isLevelTimed = false;
    _isTimed = false;
}

// ---- DefeatConditionsUI ----

void DefeatConditionsUI::Setup(const Levels::LevelState& level, int levelIndex) {
    int count = 0;
    for (const auto& condition : DefeatConditionPresentation::Of(level)) {
        // An inactive icon object is a free slot. The icons must therefore be off when Setup
        // begins; Stop switches them off for the next level.
        engine::ui::Text* free = nullptr;
        for (auto* icon : _conditionIcons) {
            if (!icon->GetGameObject().ActiveSelf()) {
                free = icon;
                break;
            }
        }
        if (!free) {
            engine::Log::Error(engine::Format("Not enough icons for '{0}'", levelIndex));
            break;
        }
        if (!condition.ShowInUI) continue;
        free->SetText(SpriteTag(condition.Icon));
        free->GetGameObject().SetActive(true);
        ++count;
    }
    if (_root) {
        _root->SetActive(count > 0);
        // The row hugs the icons it shows, centred.
        if (auto* rect = _root->GetComponent<engine::ui::RectTransform>()) {
            // With a spacing of 60 and 3 icons the row is 60 * 3 + 30 = 210 wide, and the icons
            // sit at -60, 0 and 60. With 2 icons they sit at -30 and 30.
            rect->SetSizeDelta({_iconSpacing * static_cast<float>(count) + 30, rect->SizeDelta().y});
            int i = 0;
            for (auto* icon : _conditionIcons) {
                if (!icon->GetGameObject().ActiveSelf()) continue;
                if (auto* iconRect = icon->GetGameObject().GetComponent<engine::ui::RectTransform>()) {
                    iconRect->SetAnchoredPosition(
                        {_iconSpacing * (static_cast<float>(i) - static_cast<float>(count - 1) / 2), 0});
                }
                // Counts shown icons only, so hidden ones leave no gap in the row.
                ++i;
            }
            engine::ui::LayoutRebuilder::ForceRebuildLayoutImmediate(*rect);
        }
    }
}

int DefeatConditionsUI::ShownCount() const {
    int n = 0;
    for (auto* icon : _conditionIcons) n += icon->GetGameObject().ActiveSelf() ? 1 : 0;
    return n;
}

void DefeatConditionsUI::Stop() {
    for (auto* icon : _conditionIcons) icon->GetGameObject().SetActive(false);
}

// ---- courier buttons ----

void CourierReleaseButton::Awake() {
    if (_button) {
        _clickSound = _button->OnClick().AddListener([this] {
            // The release goes out first and does not wait for the sound, which is skipped when no
            // audio service is registered.
            _onRelease.Emit();
            if (auto* audio = GameServices::GetService<Audio::IPetShopAudioService>()) {
                audio
                    ->PlayAudio(ZizivodiVuruv::SoundNames::CLICK_TAKEDROPBUTTON, {},
                                ZizivodiVuruv::SoundGroupIDs::UI)
                    .Forget();
            }
        });
    }
    Redraw();
}

void CourierReleaseButton::OnDestroy() {
    // The listener captures this, so it must not stay on a button that outlives the component.
    if (_button && _clickSound) _button->OnClick().RemoveListener(_clickSound);
}

void CourierReleaseButton::SetBusy(bool busy) {
    _isBusy = busy;
    Redraw();
}
void CourierReleaseButton::SetCanRelease(bool canRelease) {
    _isEnabled = canRelease;
    Redraw();
}
void CourierReleaseButton::SetHoldingItem(bool holding) {
    _isHoldingItem = holding;
    Redraw();
}
bool CourierReleaseButton::IsUsable() const {
    // All three flags must agree, and each setter redraws, so they can be set in any order.
    return _isHoldingItem && !_isBusy && _isEnabled;
}

void CourierReleaseButton::Redraw() {
    bool usable = IsUsable();
    if (_image) _image->SetColor(usable ? _holdingItemColor : _handsEmptyColor);
    if (_icon) _icon->SetColor(usable ? _enabledColor : _disabledColor);
    if (_button) _button->SetInteractable(usable);
}

void CourierCancelButton::Awake() {
    if (_button) _click = _button->OnClick().AddListener([this] { _onCancel.Emit(); });
    Redraw();
}

void CourierCancelButton::OnDestroy() {
    if (_button && _click) _button->OnClick().RemoveListener(_click);
}

void CourierCancelButton::SetCanCancelOrders(bool canCancel) {
    _canCancel = canCancel;
    Redraw();
}
void CourierCancelButton::SetEnabled(bool enabled) {
    _isEnabled = enabled;
    // SetCanCancelOrders only changes how the button looks and reacts; this shows or hides the
    // whole object.
    GetGameObject().SetActive(enabled);
    Redraw();
}
void CourierCancelButton::Redraw() {
    bool usable = IsUsable();
    // The pressed colour here marks a button that cannot be used, whether or not it is being
    // touched.
    if (_image) _image->SetColor(usable ? _normalColor : _pressedColor);
    if (_icon) _icon->SetColor(usable ? _enabledColor : _disabledColor);
    if (_button) _button->SetInteractable(usable);
}

// ---- GameplayScreen ----

void GameplayScreen::Setup() {
    UIScreen::Setup();
    // Starts invisible; the level Setup below brings the screen in through the fader.
    if (_canvasGroup) _canvasGroup->SetAlpha(0);
}

void GameplayScreen::Setup(const Levels::LevelState& level, int levelIndex) {
    if (_levelTimerUI) _levelTimerUI->Setup(level);
    if (_clientsUI) _clientsUI->Setup(level);
    if (_goalsUI) _goalsUI->Setup(level);
    if (_defeatConditionsUI) _defeatConditionsUI->Setup(level, levelIndex);
    CreateBoosterButtons();
    SetUseBackKeyToReturn(true);
    // Holds the timer display until Begin, even though the screen is already fading in.
    _inProgress = false;
    if (_fader) _fader->Show();
    if (_root) {
        // The panels have just been switched on or off and booster buttons added, so the layout is
        // computed now instead of being left for a later pass.
        if (auto* rect = _root->GetComponent<engine::ui::RectTransform>())
            engine::ui::LayoutRebuilder::ForceRebuildLayoutImmediate(*rect);
    }
}

void GameplayScreen::Begin() {
    _inProgress = true;
}

void GameplayScreen::Stop() {
    if (_levelTimerUI) _levelTimerUI->Stop();
    if (_clientsUI) _clientsUI->Stop();
    if (_goalsUI) _goalsUI->Stop();
    if (_defeatConditionsUI) _defeatConditionsUI->Stop();
    _inProgress = false;
    DisposeBoosterButtons();
    if (_fader) _fader->Hide();
}

void GameplayScreen::CreateBoosterButtons() {
    // Also removes buttons left by an earlier Setup that had no Stop after it, so they do not pile
    // up.
    DisposeBoosterButtons();
    auto* boosters = Economy::CurrentSaveModule<Boosters::Save::BoosterSaveData>();
    // Without the save data, the row or the template, the level runs with no booster buttons.
    if (!boosters || !_boostersHorizontalGroup || !_inGameBoosterButtonTemplate) return;
    for (auto* booster : boosters->Boosters()) {
        // The save data can hold other kinds of booster; those get no button in the level.
        auto* inGame = dynamic_cast<Boosters::InGameBooster*>(booster);
        if (!inGame) continue;
        auto* button = _inGameBoosterButtonTemplate(*_boostersHorizontalGroup);
        if (!button) continue;
        // DisposeBoosterButtons destroys only what is in this list, so each button made has to be
        // entered here.
        _inGameBoosterButtons.push_back(button);
        button->GetGameObject().SetName("InGameBoosterButton_" + inGame->ID());
        button->Setup(inGame);
    }
}

void GameplayScreen::DisposeBoosterButtons() {
    // The buttons of a level go with it: the next level makes its own.
    for (auto* button : _inGameBoosterButtons) {
        button->Dispose();
        engine::GameObject::Destroy(&button->GetGameObject());
    }
    _inGameBoosterButtons.clear();
}

void GameplayScreen::Tick(float deltaTime) {
    UIScreen::Tick(deltaTime);
    // The base screen ticks regardless, but the timer only between Begin and Stop.
    if (_inProgress && _levelTimerUI) _levelTimerUI->Tick(deltaTime);
}

// Invokes the click itself, so the listeners added through AddPauseButtonEventListeners run as
// they would for a tap.
void GameplayScreen::HandleReturnInput() {
    // The back key does what the pause button does.
    if (_pauseButton) _pauseButton->OnClick().Invoke();
}

uint64_t GameplayScreen::AddPauseButtonEventListeners(std::function<void()> action) {
    // An id of 0 means nothing was added; RemovePauseButtonEventListeners ignores it, so callers
    // can hand back whatever they got.
    return _pauseButton ? _pauseButton->OnClick().AddListener(std::move(action)) : 0;
}

void GameplayScreen::RemovePauseButtonEventListeners(uint64_t id) {
    if (_pauseButton && id) _pauseButton->OnClick().RemoveListener(id);
}

bool GameplayScreen::IsShowing() const {
    // A screen that is fading out still counts as showing until the transition ends.
    return _fader && (_fader->IsShowing() || _fader->IsTransitioning());
}

}  // namespace Voredude::Gameplay::UI
