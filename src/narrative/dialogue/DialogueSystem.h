#pragma once
// The dialogue service (IDialogueService): plays one dialogue at a time. For each dialogue it
// loads the scene "Dialogue" additively, finds the sequencer (DialogueManager) among its root
// objects, hands it the dialogue, ticks it every frame, and unloads the scene again when the
// dialogue ends or is closed. It registers itself in GameServices when created and deregisters
// when destroyed. It lives on a persistent object of the boot scene.
//
// Beyond the plain sequence: starts and closes are served one after another in the order they
// were asked for, so two overlapping starts never leave two "Dialogue" scenes (the later one
// closes the earlier dialogue, then plays its own); a scene without a sequencer is a failed
// start: logged, unloaded again, and announced as finished once.
#include <memory>

#include "engine/core/Signal.h"
#include "engine/core/TaskFwd.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Object.h"
#include "narrative/dialogue/IDialogueService.h"

namespace Voredude::Dialogues {

class DialogueAnalytics;
class DialogueManager;

class DialogueSystem : public engine::Behaviour, public IDialogueService {
public:
    static constexpr const char* DialogueSceneName = "Dialogue";

    DialogueSystem();
    ~DialogueSystem() override;

    engine::Signal<>& OnDialogueStarted() override { return _onDialogueStarted; }
    engine::Signal<>& OnDialogueFinished() override { return _onDialogueFinished; }
    engine::Task<> StartDialogueAsync(DialogueData* data) override;
    engine::Task<> CloseDialogueAsync() override;
    DialogueData* RunningDialogue() const override;

    DialogueManager* Sequencer() const { return _dialogueManager.Get(); }
    bool IsSceneLoaded() const { return _sceneLoaded; }
    DialogueAnalytics& Analytics() const { return *_dialogueAnalytics; }

protected:
    void Awake() override;
    void Update(float deltaTime) override;
    void OnDestroy() override;

private:
    struct Turn;
    engine::Task<> StartCoreAsync(DialogueData* data);
    engine::Task<> CloseAsync();
    engine::Task<> CloseCoreAsync();
    engine::Task<> LoadDialogueSceneAsync();
    engine::Task<> UnloadDialogueSceneAsync();
    engine::Task<> HandleDialogueFinishedAsync(DialogueManager* sequencer);
    engine::Task<> WaitForTurn(int ticket);

    engine::Signal<> _onDialogueStarted;
    engine::Signal<> _onDialogueFinished;
    std::unique_ptr<DialogueAnalytics> _dialogueAnalytics;
    engine::Ref<DialogueManager> _dialogueManager;
    engine::ScopedConnection _sequencerFinished;
    DialogueData* _running = nullptr;
    bool _sceneLoaded = false;
    bool _registered = false;
    // Starts, closes and end handling are served in ticket order.
    int _nextTicket = 0;
    int _servingTicket = 0;
};

}  // namespace Voredude::Dialogues
