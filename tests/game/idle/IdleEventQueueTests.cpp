// The idle event queue over the real event bus: order, identity, exact classes, the level-start
// block, bypass, forcing, and events whose work fails.
#include <gtest/gtest.h>

#include <stdexcept>

#include "core/GameServices.h"
#include "core/KVEventManager.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Task.h"
#include "idle/IdleEventHandler.h"
#include "idle/events/IdleEventCommands.h"
#include "idle/events/IdleEvents.h"

namespace {

using Voredude::Idle::IdleEventBase;
using Voredude::Idle::IdleEventHandler;
using Voredude::Idle::IIdleEvent;
using namespace Voredude::Idle::Events;

// Drives an IdleEventHandler through the event bus and its public calls, and records what it does.
// Queue sets up the engine, bus and handler, and points the globals gRuns and gQueue at itself, so
// only one Queue may exist at a time. Events add their name to the runs when executed and then
// stay running until the test calls Finish, which lets a test look at the handler between the two.
// Block and unblock messages are noted in the order they arrive.
std::vector<std::string>* gRuns = nullptr;

class Recorded : public IdleEventBase {
public:
    Recorded(std::string name, int priority, bool blocks = true, bool bypass = false)
        : _name(std::move(name)), _priority(priority), _blocks(blocks), _bypass(bypass) {}
    int Priority() const override { return _priority; }
    bool DisableCameraInput() const override { return true; }
    bool BlockLevelStart() const override { return _blocks; }
    bool BypassOpenedScreens() const override { return _bypass; }
    void Execute() override {
        // The pointer is null outside a Queue's lifetime; an event executed then records nothing.
        if (gRuns) gRuns->push_back(_name);
    }
    // Gives the tests control over when an event ends; Execute never finishes it by itself.
    void Finish() { RaiseFinished(); }

private:
    std::string _name;
    int _priority;
    bool _blocks, _bypass;
};
// Behaves exactly like its base and differs only in its typeid, which is what clearing by exact
// class needs.
class Other : public Recorded {
public:
    using Recorded::Recorded;
};
class Throwing : public Recorded {
public:
    using Recorded::Recorded;
    // Throws straight out of Execute, before any name is recorded and without Finish being called.
    void Execute() override { throw std::runtime_error("broken popup"); }
};
class FailingLater : public Recorded {
public:
    using Recorded::Recorded;
    void Execute() override {
        // Execute itself returns normally here; the exception comes a frame later, inside the
        // task. The lambda captures nothing because it is a temporary that is gone by the time the
        // coroutine resumes, and a capture would then dangle.
        RunGuarded([]() -> engine::Task<> {
            co_await engine::NextFrame();
            throw std::runtime_error("the screen went away");
        }());
    }
};

struct Queue {
    engine::Engine engine;
    Voredude::KVEventManager bus;
    std::vector<std::string> runs;
    int blocks = 0, unblocks = 0;
    std::vector<std::string> order;  // "block"/"unblock" in turn
    std::unique_ptr<IdleEventHandler> handler;

    Queue() {
        // The handler is given no bus and finds it through the locator, so the bus is registered
        // before the handler is built.
        ServiceLocator::GameServices::RegisterService<Voredude::IEventManager>(&bus);
        gRuns = &runs;
        handler = std::make_unique<IdleEventHandler>();
        bus.AddEventListener<Voredude::Idle::BlockLevelStartEvent>(&OnBlock);
        bus.AddEventListener<Voredude::Idle::UnblockLevelStartEvent>(&OnUnblock);
        gQueue = this;
    }
    ~Queue() {
        // Destroyed by hand while the bus is still registered; left to member destruction, it
        // would go only after the deregistration below.
        handler.reset();
        gRuns = nullptr;
        gQueue = nullptr;
        ServiceLocator::GameServices::DeregisterService<Voredude::IEventManager>();
    }
    void Post(std::shared_ptr<IIdleEvent> e) { bus.DispatchEvent(IdleEventTriggered(std::move(e))); }
    // The block listeners are plain static functions, so this pointer is their only way to the
    // current Queue.
    static inline Queue* gQueue = nullptr;
    static void OnBlock(Voredude::Idle::BlockLevelStartEvent*) { gQueue->order.push_back("block"); }
    static void OnUnblock(Voredude::Idle::UnblockLevelStartEvent*) { gQueue->order.push_back("unblock"); }
};

}  // namespace

TEST(IdleEventQueue, RunsTheLowestPriorityFirstOneAtATime) {
    Queue q;
    auto late = std::make_shared<Recorded>("offer", 50);
    auto early = std::make_shared<Recorded>("delivery", 0);
    // Posted in the opposite order to their priorities, so the run order can only come from the
    // priority: 0 goes before 50.
    q.Post(late);
    q.Post(early);
    q.handler->ExecuteNextEvent();
    EXPECT_EQ(q.runs, (std::vector<std::string>{"delivery"}));
    q.handler->ExecuteNextEvent();
    EXPECT_EQ(q.runs.size(), 1u) << "nothing else starts while one runs";
    early->Finish();
    q.handler->ExecuteNextEvent();
    EXPECT_EQ(q.runs, (std::vector<std::string>{"delivery", "offer"}));
}

TEST(IdleEventQueue, TheSameObjectIsQueuedOnceAndClearingMatchesTheExactClass) {
    Queue q;
    auto one = std::make_shared<Recorded>("a", 1);
    q.Post(one);
    q.Post(one);
    q.Post(std::make_shared<Recorded>("b", 1));
    q.Post(std::make_shared<Other>("sub", 1));
    EXPECT_EQ(q.handler->PendingEvents().size(), 3u);
    // The event passed here was never queued; only its class matters. Both "a" and "b" go, while
    // Other stays although it derives from Recorded.
    q.bus.DispatchEvent(IdleEventClear(Recorded("class only", 0)));
    ASSERT_EQ(q.handler->PendingEvents().size(), 1u) << "the subclass stays";
    EXPECT_EQ(typeid(*q.handler->PendingEvents()[0]), typeid(Other));
}

TEST(IdleEventQueue, TheLevelStartStaysBlockedWhileABlockingEventRuns) {
    Queue q;
    auto blocking = std::make_shared<Recorded>("celebration", 1, true);
    auto free = std::make_shared<Recorded>("bonus", 9, false);
    q.Post(blocking);
    q.Post(free);
    q.handler->ExecuteNextEvent();
    EXPECT_EQ(q.order, (std::vector<std::string>{"block"}));
    blocking->Finish();
    EXPECT_EQ(q.order.size(), 1u) << "another event waits: the next run decides";
    q.handler->ExecuteNextEvent();
    free->Finish();
    // The first unblock comes when the non-blocking event starts, the second when it finishes with
    // nothing left waiting. Listeners therefore have to cope with an unblock that follows another.
    EXPECT_EQ(q.order, (std::vector<std::string>{"block", "unblock", "unblock"}));
}

TEST(IdleEventQueue, BypassIsTheFirstPendingEventsInTheListsOrder) {
    Queue q;
    EXPECT_FALSE(q.handler->ShouldNextIdleEventBypassOpenedScreens());
    q.Post(std::make_shared<Recorded>("tutorial", 3, false, true));
    q.Post(std::make_shared<Recorded>("delivery", 0));
    // "delivery" has the lower priority number and does not bypass, yet the answer is true: it
    // comes from "tutorial", which was posted first.
    EXPECT_TRUE(q.handler->ShouldNextIdleEventBypassOpenedScreens());
}

TEST(IdleEventQueue, AForcedEventRunsAtOnceOutsideTheQueue) {
    Queue q;
    engine::LogCapture log;
    // Forcing looks the event up by class among the pending ones; with none queued it only logs.
    q.bus.DispatchEvent(ForceIdleEventCalled(typeid(Recorded)));
    EXPECT_TRUE(log.Contains("The IdleEvent you tried to force call is not in the Queue"));
    auto forced = std::make_shared<Recorded>("daily bonus", 2);
    q.Post(forced);
    int started = 0, finished = 0;
    engine::ScopedConnection s = q.handler->OnEventStarted.Connect([&](IIdleEvent*) { ++started; });
    engine::ScopedConnection f = q.handler->OnEventFinished.Connect([&](IIdleEvent*) { ++finished; });
    q.bus.DispatchEvent(ForceIdleEventCalled(typeid(Recorded)));
    // The forced event has run by the time the dispatch returns. It has left the pending list but
    // does not count as running, and neither its start nor its end is signalled.
    EXPECT_EQ(q.runs, (std::vector<std::string>{"daily bonus"}));
    EXPECT_FALSE(q.handler->HasPendingEvents());
    EXPECT_FALSE(q.handler->IsRunningIdleEvent());
    forced->Finish();
    EXPECT_EQ(started + finished, 0);
    EXPECT_TRUE(q.order.empty()) << "the level-start block is not touched";
}

// A broken event must not keep the map's queue (and the levels) blocked for good.
TEST(IdleEventQueue, AnEventWhoseWorkFailsIsLoggedAndFinished) {
    for (bool later : {false, true}) {
        SCOPED_TRACE(later ? "failing after a frame" : "failing at once");
        Queue q;
        engine::LogCapture log;
        if (later)
            q.Post(std::make_shared<FailingLater>("popup", 1));
        else
            q.Post(std::make_shared<Throwing>("popup", 1));
        auto next = std::make_shared<Recorded>("next", 5);
        q.Post(next);
        q.handler->ExecuteNextEvent();
        // Gives the delayed failure time to surface, as it needs one frame to pass; the immediate
        // one needs none.
        q.engine.RunFrames(3);
        EXPECT_FALSE(q.handler->IsRunningIdleEvent());
        EXPECT_TRUE(log.Contains(engine::LogLevel::Exception, "failed"));
        // Shows that the queue moves on after the failure: "next" can only start once the broken
        // event no longer counts as running.
        q.handler->ExecuteNextEvent();
        EXPECT_EQ(q.runs.back(), "next");
        next->Finish();
        EXPECT_EQ(q.order.back(), "unblock");
    }
}
