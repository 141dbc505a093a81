#pragma once
// What status effects, stations and queues need of anything that waits with patience: the
// draining switches, the decay stat and the size of one patience level.
#include "core/Stat.h"
#include "engine/core/Signal.h"

namespace Voredude::Gameplay {

class IHasPatience {
public:
    virtual ~IHasPatience() = default;

    // Raised with the effective draining flag (draining and not paused) after a switch changed.
    virtual engine::Signal<bool>& OnPatienceDrainingChanged() = 0;
    // Raised when the last patience level ran out.
    virtual engine::Signal<>& OnOutOfPatience() = 0;
    // Drain per second; status effects add bonuses to its multiplier.
    virtual Stat& PatienceDecay() = 0;
    // Seconds of one patience level at decay 1.
    virtual float BasePatience() const = 0;
    virtual bool ShouldDrain() const = 0;
    virtual void SetDrainingPaused(bool isPaused) = 0;
    virtual void SetDraining(bool isDraining) = 0;
};

}  // namespace Voredude::Gameplay
