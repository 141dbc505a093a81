/*
 * Plays one dialogue at a time as a queue of steps. StartDialogue fills the queue, MoveOn takes
 * the front step, makes its view and hands it to ShowViewAsync, and the view's OnSkip leads back
 * through SkipCurrentView to MoveOn until the queue is empty and FinishDialogue raises
 * OnDialogueFinished. Waiting coroutines carry the value _play had when they began and give up
 * once it differs, so a close or a new start cuts them off. Begin has to run before the skip
 * button does anything.
 */
#include "narrative/dialogue/DialogueManager.h"

#include <cmath>

#include "core/GameServices.h"
#include "core/input/IInputService.h"
#include "core/input/VoredudeInputActions.h"
#include "engine/core/Engine.h"
#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/core/Task.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "narrative/dialogue/DialogueAnalytics.h"
#include "narrative/dialogue/DialogueData.h"
#include "narrative/dialogue/DialogueView.h"
#include "ui/framework/audio/IPetShopAudioService.h"
#include "ui/framework/audio/SoundGroupIDs.h"
#include "ui/framework/audio/SoundPlayer.h"
#include "ui/framework/audio/SoundPlayerProperties.h"
#include "ui/framework/localization/ILocalizationService.h"

namespace Voredude::Dialogues {

using ServiceLocator::GameServices;

namespace {

Audio::IPetShopAudioService* AudioService() {
    return GameServices::GetService<Audio::IPetShopAudioService>();
}

Input::VoredudeInputActions* InputActions() {
    auto* input = GameServices::GetService<Input::IInputService>();
    return input ? &input->InputActions() : nullptr;
}

}  // namespace

// Safe to call again: _begun keeps the click listener from being added twice, which would run
// HandleDialogueSkip twice for one press. The analytics object is replaced on each call and is not
// owned here.
void DialogueManager::Begin(DialogueAnalytics* dialogueAnalytics) {
    _dialogueAnalytics = dialogueAnalytics;
    _viewDataQueue.clear();
    if (_skipButton && !_begun) {
        _skipButton->OnClick().AddListener(this, &DialogueManager::HandleDialogueSkip);
        auto* localization = GameServices::GetService<Localization::ILocalizationService>();
        auto* label = _skipButton->GetGameObject().Find("Label");
        auto* text = label ? label->GetComponent<engine::ui::Text>() : nullptr;
        if (localization && text)
            text->SetText(localization->GetLocalizedString("DialogueTable", "skip_dialogue"));
    }
    _begun = true;
}

void DialogueManager::StartDialogue(DialogueData* data) {
    if (!data) {
        engine::Log::Error("[DialogueManager] A dialogue start without a dialogue was ignored");
        return;
    }
    // Each start gets its own number. If play 3 is still in its snapshot delay when play 4 starts,
    // it wakes, finds 3 != 4 and returns without touching the queue of play 4.
    const int play = ++_play;
    StartTask([this, data, play] { return StartDialogueAsync(data, play); }).Forget();
}

engine::Task<> DialogueManager::StartDialogueAsync(DialogueData* data, int play) {
    _dialogueData = data;
    _currentViewData = nullptr;
    _running = true;
    // Data objects outlive a single play, so the flag left by an earlier run has to be cleared
    // here.
    data->SetReachedEnd(false);
    // Not awaited: ShowViewAsync waits for each step's own Initialized(), so the first step can
    // show while later ones are still being prepared.
    data->SetupAsync().Forget();
    _viewDataQueue.clear();
    for (auto* step : data->ViewDatas()) _viewDataQueue.push_back(step);
    UpdateSkipButtonState(data->Skippable());
    if (data->ShouldSwapSnapshot()) {
        if (auto* audio = AudioService())
            audio->TransitionAudioSnapshot(_cutsceneSnapshot, _snapshotTransitionDuration);
        _snapshotSwapped = true;
        // The delay is in milliseconds, so the default duration of 1 second gives 1000. The first
        // step and the music wait until the sound transition is over.
        co_await engine::Delay(static_cast<int>(_snapshotTransitionDuration * 1000));
        if (play != _play) co_return;
    }
    PlayBackgroundMusicAsync(data->BackgroundMusicName(), play).Forget();
    // No step is current yet, so this sends no analytics event and just shows the first step.
    SkipCurrentView();
}

// The way on for a completed step: the event is sent before MoveOn replaces _currentViewData.
// Steps that could not be shown go to MoveOn directly, with _currentViewData cleared, and so are
// not reported as completed.
void DialogueManager::SkipCurrentView() {
    if (!_running || !_dialogueData) return;
    if (_currentViewData && _dialogueAnalytics) {
        _dialogueAnalytics->InvokeStepCompletedEvent(*_dialogueData, *_currentViewData);
    }
    MoveOn(true);
}

// Shows the next step, or ends the dialogue after its last one. The last step's view stays on
// screen until the service closes the dialogue.
void DialogueManager::MoveOn(bool) {
    if (!_running || !_dialogueData) return;
    if (_viewDataQueue.empty()) {
        FinishDialogue();
        return;
    }
    HideCurrentView();
    auto* next = _viewDataQueue.front();
    _viewDataQueue.pop_front();
    _currentViewData = next;
    const int play = _play;
    if (next == nullptr || next->View() == nullptr || next->View()->Instantiate == nullptr || !_viewContent) {
        engine::Log::Error("[DialogueManager] The step '" + (next ? next->Name() : std::string("(none)")) +
                           "' has no view template; it is skipped");
        _currentViewData = nullptr;
        // Tries the following step at once. A dialogue in which no step has a template runs
        // through its queue this way and still ends in FinishDialogue.
        MoveOn(false);
        return;
    }
    DialogueView* view = next->View()->Instantiate(*_viewContent);
    view->GetGameObject().SetName(next->Name());
    // Connected before ShowViewAsync starts, because a view may complete during its Setup and that
    // signal must not be lost.
    _currentViewSkip = view->OnSkip.Connect([this] { SkipCurrentView(); });
    // Has to be set before the task starts: ShowViewAsync treats a view that is not the current
    // one as stale.
    _currentView = view;
    _dialogueData->SetCurrentView(next);
    StartTask([this, next, ref = engine::Ref<DialogueView>(view), play] {
        return ShowViewAsync(next, ref, play);
    }).Forget();
    // The play may have been closed or replaced while the step was being shown; its listeners are
    // then not told of a move.
    if (play == _play) OnViewSkipped();
}

// Waits frame by frame until the step is ready, then sets its view up. After each wait it checks
// that the play is the same and that the view is alive and still current, since a skip may have
// moved on meanwhile. A step not ready after MaximumInitializationTime (10 seconds of summed frame
// times) is passed over.
engine::Task<> DialogueManager::ShowViewAsync(ViewData* viewData, engine::Ref<DialogueView> view, int play) {
    auto stale = [this, view, play] {
        return play != _play || !view.IsAlive() || _currentView.Get() != view.Get();
    };
    float waited = 0;
    while (!viewData->Initialized()) {
        co_await engine::NextFrame();
        if (stale()) co_return;
        waited += engine::Time::DeltaTime();
        if (waited > MaximumInitializationTime) {
            engine::Log::Error(
                engine::Format("ViewData initialization Timeout! viewData: {0}", viewData->Name()));
            engine::Log::Warning("[DialogueManager] The step '" + viewData->Name() +
                                 "' was not ready in time; it is skipped");
            _currentViewData = nullptr;
            MoveOn(false);
            co_return;
        }
    }
    // Set before Setup: if the step completes inside Setup, the next step applies its own setting,
    // and doing this afterwards would overwrite it.
    SetReturnInputEnabled(viewData->AllowReturnInput());
    view->Setup(viewData);
    // A step that completed inside its Enter has shown the next one already; its own music
    // setting is applied last, and not at all once the dialogue is over.
    if (viewData->MusicOverride() && play == _play && _running) {
        if (viewData->StopMusic()) {
            StopBackgroundMusic();
        } else {
            PlayBackgroundMusicAsync(viewData->MusicName(), play).Forget();
        }
    }
}

// Disconnects first, so that disposing of the view cannot raise another skip, and clears
// _currentView before Dispose. The Return action is enabled again here because the step may have
// disabled it.
void DialogueManager::HideCurrentView() {
    _currentViewSkip.Disconnect();
    if (auto* view = _currentView.Get()) {
        _currentView = {};
        view->Dispose();
        SetReturnInputEnabled(true);
    }
    _currentView = {};
}

void DialogueManager::Tick() {
    auto* actions = InputActions();
    if (!actions) return;
    try {
        if (actions->Shared().Skip().WasPressedThisFrame()) HandleSkipInput();
    } catch (const std::exception&) {
        // The input actions are being torn down with the game.
    }
}

// The key works only for a step marked Skippable and skips that step alone, unlike the skip
// button, which ends the whole dialogue.
void DialogueManager::HandleSkipInput() {
    auto* view = _currentView.Get();
    if (!view || !view->Data() || !view->Data()->Skippable()) return;
    engine::Log::Info("Dialogue skipped!");
    SkipCurrentView();
}

void DialogueManager::HandleDialogueSkip() {
    if (!_running) return;
    FinishDialogue();
}

// Clears _running first, so a second press of the skip button or a late step completion does
// nothing. The skip button also counts as reaching the end. The view, the snapshot and the data
// are left for CloseDialogue.
void DialogueManager::FinishDialogue() {
    _running = false;
    StopBackgroundMusic();
    if (_dialogueData) _dialogueData->SetReachedEnd(true);
    OnDialogueFinished();
}

// Pauses the sounds of the music group, fetches the new track and only then stops the dialogue's
// previous one. An empty name leaves the music as it is. The name is taken by value because the
// coroutine outlives the caller's string.
engine::Task<> DialogueManager::PlayBackgroundMusicAsync(std::string name, int play) {
    if (name.empty()) co_return;
    auto* audio = AudioService();
    if (!audio) co_return;
    audio->PauseAllSounds(ZizivodiVuruv::SoundGroupIDs::MUSIC);
    ZizivodiVuruv::SoundPlayerProperties properties;
    properties.Loop = true;
    properties.Additively = false;
    properties.PitchRange = {1, 1};
    // Named first: g++ 12 destroys a temporary made inside co_await twice.
    std::string group = ZizivodiVuruv::SoundGroupIDs::MUSIC;
    auto* player = co_await audio->PlayAudio(name, properties, std::move(group));
    if (!player) co_return;
    // The dialogue ended or was closed while its music was being fetched.
    if (play != _play || !_running) {
        player->Stop();
        co_return;
    }
    StopBackgroundMusic();
    _soundPlayer = player;
    _soundPlayId = player->PlayId();
}

// The play id is compared because a player may have moved on to another sound since; such a player
// no longer counts as this dialogue's music, and StopBackgroundMusic leaves it alone. A paused
// track still counts as playing.
bool DialogueManager::IsMusicPlaying() const {
    return _soundPlayer && _soundPlayer->PlayId() == _soundPlayId && !_soundPlayer->IsDestroyed() &&
           (_soundPlayer->IsPlaying() || _soundPlayer->IsPaused());
}

void DialogueManager::StopBackgroundMusic() {
    if (IsMusicPlaying()) _soundPlayer->Stop();
    _soundPlayer = nullptr;
    _soundPlayId = 0;
}

void DialogueManager::UpdateSkipButtonState(bool visible) {
    if (!_skipButton) return;
    if (visible) PlaceSkipButton();
    _skipButton->GetGameObject().SetActive(visible);
}

void DialogueManager::PlaceSkipButton() {
    auto* rect = _skipButton->GetGameObject().GetComponent<engine::ui::RectTransform>();
    if (!rect) return;
    // The level's HUD fills the screen's edges (top bar, booster and courier buttons at the
    // bottom), but leaves the strip under its top bar right of the defeat conditions free; on the
    // map, the bar of lives and coins and the progress bar fill the top and the level start
    // screen's panel the middle, so the strip under the play control is the free one.
    const bool inLevel = engine::Engine::Current()->Scenes().IsLoaded(LevelHudSceneName);
    const engine::Vector2 anchor = inLevel ? engine::Vector2{1, 1} : engine::Vector2{0.5f, 0};
    rect->SetAnchors(anchor, anchor);
    rect->SetPivot({0.5f, 0.5f});
    // With the pivot in the middle, these place the button's centre: in a level 175 left of and
    // 290 below the parent's top right corner, otherwise 80 above the middle of its bottom edge.
    rect->SetAnchoredPosition(inLevel ? engine::Vector2{-175, -290} : engine::Vector2{0, 80});
}

void DialogueManager::SetReturnInputEnabled(bool enabled) {
    auto* actions = InputActions();
    if (!actions) return;
    try {
        auto& action = actions->Shared().Return();
        if (enabled) {
            action.Enable();
        } else {
            action.Disable();
        }
    } catch (const std::exception&) {
    }
}

// Raising _play comes first, so coroutines still waiting find themselves stale. The snapshot is
// restored only if this dialogue swapped it, and the data pointer is taken out before Dispose, so
// a second call finds nothing left to undo. It does not raise OnDialogueFinished.
void DialogueManager::CloseDialogue() {
    ++_play;
    _viewDataQueue.clear();
    _currentViewData = nullptr;
    HideCurrentView();
    StopBackgroundMusic();
    if (_snapshotSwapped) {
        _snapshotSwapped = false;
        if (auto* audio = AudioService()) audio->TransitionBackSnapshot(_snapshotTransitionDuration);
    }
    _running = false;
    if (auto* data = std::exchange(_dialogueData, nullptr)) data->Dispose();
}

void DialogueManager::OnDestroy() {
    CloseDialogue();
    if (_skipButton && _begun && !_skipButton->IsDestroyed())
        _skipButton->OnClick().RemoveListener(this, &DialogueManager::HandleDialogueSkip);
}

}  // namespace Voredude::Dialogues
