#pragma once
// One play of a rescue cutscene, as an idle event: it waits its turn in the map's queue (before
// most others, priority 3), keeps the camera still and levels from starting while it plays, and
// finishes when its dialogue has ended (or could not start).
#include "engine/core/Signal.h"
#include "idle/IIdleEvent.h"
#include "idle/rescue/RescueCutscenesDataSet.h"

namespace Voredude::Idle::Rescue {

class RescueCutscene final : public IdleEventBase {
public:
    static constexpr int EventPriority = 3;

    explicit RescueCutscene(RescueCutscenesDataSet::CutsceneData cutsceneData);
    ~RescueCutscene() override;

    const RescueCutscenesDataSet::CutsceneData& CutsceneData() const { return _cutsceneData; }
    int LevelIndex() const { return _cutsceneData.PlayAfterLevelIndex(); }

    int Priority() const override { return EventPriority; }
    bool DisableCameraInput() const override { return true; }
    bool BlockLevelStart() const override { return true; }
    bool BypassOpenedScreens() const override { return false; }
    void Execute() override;

    // From the moment the event runs until its dialogue has finished.
    bool InProgress() const { return _inProgress; }

private:
    engine::Task<> ExecuteAsync();
    void Finish();

    RescueCutscenesDataSet::CutsceneData _cutsceneData;
    bool _inProgress = false;
    bool _finished = false;
    engine::ScopedConnection _dialogueFinished;
};

}  // namespace Voredude::Idle::Rescue
