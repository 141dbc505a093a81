#pragma once
#include "engine/core/Signal.h"
#include "engine/scene/Behaviour.h"

namespace ZizivodiVuruv::Clock {

// Lives on the surviving scene object "TimerListener"; Dispose raises OnShutdown, on which the
// clocks write themselves once more.
class TimerListener : public engine::Behaviour {
public:
    engine::Signal<> OnShutdown;
    void Dispose() { OnShutdown.Emit(); }
};

}  // namespace ZizivodiVuruv::Clock
