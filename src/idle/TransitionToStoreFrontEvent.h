#pragma once
// Turns the camera to the pet shop's front after a level (queued when the level-end screens
// close): asks the camera service for the front, waits one frame and finishes.
#include "idle/IIdleEvent.h"

namespace Voredude::Idle {

class TransitionToStoreFrontEvent final : public IdleEventBase {
public:
    int Priority() const override { return 20; }
    bool DisableCameraInput() const override { return false; }
    bool BlockLevelStart() const override { return true; }
    void Execute() override;
    void Finish() { RaiseFinished(); }
};

}  // namespace Voredude::Idle
