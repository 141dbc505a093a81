#pragma once
// Something a feature wants to show or do on the map between levels, queued and run one at a
// time (IdleEventHandler). An idle event raises OnFinished exactly once, with itself, when its
// work is done.
#include "engine/core/Signal.h"
#include "engine/core/TaskFwd.h"

namespace Voredude::Idle {

class IIdleEvent {
public:
    using Handler = engine::Signal<IIdleEvent*>;

    virtual ~IIdleEvent() = default;
    virtual Handler& OnFinished() = 0;
    // Smaller runs earlier.
    virtual int Priority() const = 0;
    // Camera pan and pinch are off while the event runs.
    virtual bool DisableCameraInput() const = 0;
    // Levels cannot start while the event runs.
    virtual bool BlockLevelStart() const = 0;
    // The event may start while other (not persistent) screens are open.
    virtual bool BypassOpenedScreens() const { return false; }
    virtual void Execute() = 0;
};

// The plain base of the events: the finish signal and the raise.
class IdleEventBase : public IIdleEvent {
public:
    Handler& OnFinished() override { return _onFinished; }

protected:
    void RaiseFinished() { _onFinished.Emit(this); }
    // Runs the asynchronous part of Execute. A failure inside it is logged and the event
    // finishes, so the queue goes on; a cancelled wait (the map went away) ends it quietly.
    void RunGuarded(engine::Task<> body);

private:
    Handler _onFinished;
};

}  // namespace Voredude::Idle
