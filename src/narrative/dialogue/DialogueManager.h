#pragma once
// The sequencer at the root of the scene "Dialogue": it queues a dialogue's steps, makes each
// step's view from its template, waits until the step is ready, sets the view up, moves on when
// the view completes, sends one analytics event per completed step, and handles the back-key
// skip, the dialogue's skip button, the dialogue music and the sound snapshot.
//
// Beyond the plain sequence: a step that is not ready within its time-out, or that has no view
// template, is logged and skipped, so no dialogue waits for ever on a step that cannot show;
// closing a dialogue from outside stops its music as its end does; a new music stops the one
// it replaces.
#include <deque>
#include <memory>
#include <string>

#include "engine/core/Signal.h"
#include "engine/core/TaskFwd.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Object.h"

namespace engine {
class GameObject;
}
namespace engine::ui {
class Button;
}
namespace ZizivodiVuruv {
class SoundPlayer;
}

namespace Voredude::Dialogues {

class DialogueAnalytics;
class DialogueData;
class DialogueView;
class ViewData;

class DialogueManager : public engine::Behaviour {
public:
    // The level HUD's scene: loaded while a level runs.
    static constexpr const char* LevelHudSceneName = "GameplayScreen";
    static constexpr float MaximumInitializationTime = 10;

    // The last step was completed or the skip button pressed; the service closes the dialogue.
    engine::Signal<> OnDialogueFinished;
    // Raised each time the sequencer moves to a step, the first included.
    engine::Signal<> OnViewSkipped;

    // Once per loaded scene: keeps the analytics object and wires the skip button.
    void Begin(DialogueAnalytics* dialogueAnalytics);
    // Starts the dialogue on its own (nothing to await).
    void StartDialogue(DialogueData* data);
    // Completes the current step and moves on.
    void SkipCurrentView();
    // Every frame while the scene is loaded: the back-key skip.
    void Tick();
    // Ends the dialogue at once: the view left, the music stopped, the snapshot restored, the
    // data disposed. Safe to call again.
    void CloseDialogue();

    DialogueView* CurrentView() const { return _currentView.Get(); }
    DialogueData* Data() const { return _dialogueData; }
    ViewData* CurrentViewData() const { return _currentViewData; }
    bool IsMusicPlaying() const;

    // Scene data.
    engine::GameObject* _viewContent = nullptr;
    engine::ui::Button* _skipButton = nullptr;
    std::string _cutsceneSnapshot = "Cutscene";
    float _snapshotTransitionDuration = 1;

protected:
    void OnDestroy() override;

private:
    engine::Task<> StartDialogueAsync(DialogueData* data, int play);
    engine::Task<> ShowViewAsync(ViewData* viewData, engine::Ref<DialogueView> view, int play);
    void MoveOn(bool completed);
    void HideCurrentView();
    void HandleSkipInput();
    void HandleDialogueSkip();
    void FinishDialogue();
    engine::Task<> PlayBackgroundMusicAsync(std::string name, int play);
    void StopBackgroundMusic();
    void UpdateSkipButtonState(bool visible);
    // Moves the skip button to where it covers none of the controls under it.
    void PlaceSkipButton();
    void SetReturnInputEnabled(bool enabled);

    DialogueAnalytics* _dialogueAnalytics = nullptr;
    DialogueData* _dialogueData = nullptr;
    ViewData* _currentViewData = nullptr;
    std::deque<ViewData*> _viewDataQueue;
    engine::Ref<DialogueView> _currentView;
    engine::ScopedConnection _currentViewSkip;
    ZizivodiVuruv::SoundPlayer* _soundPlayer = nullptr;
    unsigned long long _soundPlayId = 0;
    bool _snapshotSwapped = false;
    bool _begun = false;
    bool _running = false;
    // Counts plays, so that what an earlier play left waiting does nothing to a later one.
    int _play = 0;
};

}  // namespace Voredude::Dialogues
