#pragma once
// The queue of idle events: features post them with IdleEventTriggered; the map's tick runs the
// next one (lowest priority first) only while the map is free; one runs at a time. Around an
// event that blocks the start of a level it sends BlockLevelStartEvent (and
// UnblockLevelStartEvent around one that does not, and when the last one finished).
//
// An event whose Execute throws is logged and finished at once, so one broken event never keeps
// the queue busy (and the levels blocked) for the rest of the session.
#include <memory>
#include <typeindex>
#include <vector>

#include "engine/core/Signal.h"
#include "idle/IIdleEvent.h"

namespace Voredude::Idle::Events {
class IdleEventTriggered;
class IdleEventClear;
class ForceIdleEventCalled;
}  // namespace Voredude::Idle::Events

namespace Voredude::Idle {

// Orders by ascending priority; the same object is equal; a missing entry comes first.
struct IdleEventSorter {
    int Compare(const IIdleEvent* a, const IIdleEvent* b) const;
    bool operator()(const std::shared_ptr<IIdleEvent>& a, const std::shared_ptr<IIdleEvent>& b) const {
        return Compare(a.get(), b.get()) < 0;
    }
};

class IdleEventHandler {
public:
    using Handler = engine::Signal<IIdleEvent*>;

    // Listens to the three commands.
    IdleEventHandler();
    ~IdleEventHandler();
    IdleEventHandler(const IdleEventHandler&) = delete;
    IdleEventHandler& operator=(const IdleEventHandler&) = delete;

    Handler OnEventStarted;
    Handler OnEventFinished;

    bool IsRunningIdleEvent() const { return _currentIdleEvent != nullptr; }
    bool HasPendingEvents() const { return !_idleEvents.empty(); }
    IIdleEvent* CurrentIdleEvent() const { return _currentIdleEvent.get(); }
    const std::vector<std::shared_ptr<IIdleEvent>>& PendingEvents() const { return _idleEvents; }

    void ExecuteNextEvent();
    // The bypass flag of the first pending event in the list's current order.
    bool ShouldNextIdleEventBypassOpenedScreens() const;
    void Dispose();

private:
    void HandleTriggered(Events::IdleEventTriggered* e);
    void HandleClear(Events::IdleEventClear* e);
    void HandleForce(Events::ForceIdleEventCalled* e);
    void HandleFinished(IIdleEvent* idleEvent);

    static const IdleEventSorter EventSorter;
    std::vector<std::shared_ptr<IIdleEvent>> _idleEvents;
    std::shared_ptr<IIdleEvent> _currentIdleEvent;
    engine::Connection _finishConnection;
    bool _listening = false;
    // Forced events, owned until they finish.
    std::vector<std::shared_ptr<IIdleEvent>> _forced;
    // Finished events are released only at the next run: they may still be inside their own
    // finish notification when the queue hears it.
    std::vector<std::shared_ptr<IIdleEvent>> _finished;
};

}  // namespace Voredude::Idle
