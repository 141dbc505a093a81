#pragma once
// The idle event of a map tutorial: queued by IdleTutorialManager, it plays the tutorial through
// the dialogue service when its turn comes and finishes when the dialogue ends. It runs before
// most other events (priority 3), keeps the camera still while it runs, lets levels start, and
// may start over open screens when its tutorial says so.
#include "engine/core/Signal.h"
#include "idle/IIdleEvent.h"

namespace Voredude::Tutorials {

class IdleTutorialData;

class IdleTutorialStarted final : public Idle::IdleEventBase {
public:
    static constexpr int EventPriority = 3;

    explicit IdleTutorialStarted(IdleTutorialData* tutorial);
    ~IdleTutorialStarted() override;

    int Priority() const override { return EventPriority; }
    bool DisableCameraInput() const override { return true; }
    bool BlockLevelStart() const override { return false; }
    bool BypassOpenedScreens() const override { return _bypassOpenedScreens; }
    void Execute() override;

    IdleTutorialData* Tutorial() const { return _tutorial; }
    // From the moment the event runs until its dialogue has finished.
    bool InProgress() const { return _inProgress; }

private:
    engine::Task<> ExecuteAsync();
    void Finish();

    IdleTutorialData* _tutorial;
    bool _bypassOpenedScreens;
    bool _inProgress = false;
    bool _finished = false;
    engine::ScopedConnection _dialogueFinished;
};

}  // namespace Voredude::Tutorials
