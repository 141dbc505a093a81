#pragma once
// The dialogue service: plays one dialogue at a time in a freshly loaded scene "Dialogue".
// Every tutorial and cutscene is a dialogue started through it.
#include "engine/core/Signal.h"
#include "engine/core/TaskFwd.h"

namespace Voredude::Dialogues {

class DialogueData;

class IDialogueService {
public:
    virtual ~IDialogueService() = default;
    // Raised after the scene is ready, just before the sequencer starts the dialogue.
    virtual engine::Signal<>& OnDialogueStarted() = 0;
    // Raised when a dialogue ends or is closed: twice for one that ends by itself (before and
    // after its scene is unloaded), once for one closed from outside.
    virtual engine::Signal<>& OnDialogueFinished() = 0;
    // Closes whatever runs, loads the scene and starts the dialogue; completes once the
    // dialogue has been handed to the sequencer (not when it ends).
    virtual engine::Task<> StartDialogueAsync(DialogueData* data) = 0;
    // Ends the running dialogue; completes once its scene is unloaded (at once when none is).
    virtual engine::Task<> CloseDialogueAsync() = 0;
    // The dialogue being played, none between dialogues.
    virtual DialogueData* RunningDialogue() const = 0;
};

}  // namespace Voredude::Dialogues
