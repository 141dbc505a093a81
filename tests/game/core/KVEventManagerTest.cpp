/*
 * Exercises an event bus that keeps a list of listener slots per event class, mostly by comparing
 * the order of recorded calls with an expected list. Recorders append to one shared list of
 * strings, and an optional action lets a recorder change the bus in the middle of a dispatch. The
 * tests fix one central rule: while a class is being dispatched, a removal only empties its slot,
 * and the list is compacted when the outermost dispatch of that class ends. Slot counts and the
 * dispatching mark are checked to show when that happens.
 */
#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/CoreEvents.h"
#include "core/KVEventManager.h"

namespace {

using Voredude::KVEvent;
using Voredude::KVEventManager;
using Voredude::PetShopEvent;
using Voredude::Events::ConfirmActionEvent;
using Voredude::Events::PauseEvent;
using Voredude::Events::UnPauseEvent;

class ValueEvent : public PetShopEvent {
public:
    explicit ValueEvent(int v) : value(v) {}
    int value;
};

// A listener that records its calls and can run an action when called.
class Recorder {
public:
    Recorder(std::string name, std::vector<std::string>& calls) : name_(std::move(name)), calls_(calls) {}

    // The call is recorded before the action runs, so calls made by a nested dispatch appear after
    // this one. The ":event" suffix tells a dispatched event object from a signal, which passes
    // null: "a" against "a:event".
    void OnPause(PauseEvent* e) {
        calls_.push_back(name_ + (e ? ":event" : ""));
        if (action) action();
    }
    void OnUnPause(UnPauseEvent*) { calls_.push_back(name_ + ":unpause"); }
    void OnPetShopEvent(PetShopEvent*) { calls_.push_back(name_ + ":base"); }
    // -1 stands for a dispatch without an event object.
    void OnValue(ValueEvent* e) { calls_.push_back(name_ + ":" + std::to_string(e ? e->value : -1)); }

    std::function<void()> action;

private:
    std::string name_;
    // Refers to the harness's list, so the list must outlive the recorder; BusHarness declares it
    // first for that reason to hold.
    std::vector<std::string>& calls_;
};

// A bus with recording listeners of PauseEvent.
struct BusHarness {
    // The bus is given the recorder's address, so growing the container must not move earlier
    // recorders. A deque keeps references valid when it grows at the end; a vector would not.
    Recorder& Make(const std::string& name) { return recorders.emplace_back(name, calls); }
    void Listen(Recorder& r) { bus.AddEventListener<PauseEvent>(&r, &Recorder::OnPause); }
    void Unlisten(Recorder& r) { bus.RemoveEventListener<PauseEvent>(&r, &Recorder::OnPause); }

    std::vector<std::string> calls;
    std::deque<Recorder> recorders;  // stable addresses
    KVEventManager bus;
};

// GoogleTest builds a new fixture object for each test, so every test starts with an empty bus and
// an empty call list.
class KVEventManagerTest : public ::testing::Test, protected BusHarness {};

using Calls = std::vector<std::string>;

// A repeated add is ignored rather than counted, so a single removal is enough to silence the
// listener.
TEST_F(KVEventManagerTest, AddingTwiceCallsOnceAndOneRemovalStopsIt) {
    auto& a = Make("a");
    Listen(a);
    Listen(a);
    bus.DispatchEvent<PauseEvent>();
    EXPECT_EQ(calls, Calls{"a"});
    Unlisten(a);
    bus.DispatchEvent<PauseEvent>();
    EXPECT_EQ(calls, Calls{"a"});
    EXPECT_EQ(bus.SlotCount<PauseEvent>(), 0u);
}

TEST_F(KVEventManagerTest, RemovingUnknownOrTwiceChangesNothing) {
    auto& a = Make("a");
    auto& b = Make("b");
    Listen(a);
    Unlisten(b);                                                      // never added
    bus.RemoveEventListener<UnPauseEvent>(&a, &Recorder::OnUnPause);  // added for another class only
    bus.DispatchEvent<PauseEvent>();
    EXPECT_EQ(calls, Calls{"a"});
    Listen(b);
    Unlisten(b);
    Unlisten(b);
    bus.DispatchEvent<PauseEvent>();
    // One "a" from each dispatch; b was added and removed in between and leaves neither a call nor
    // a slot.
    EXPECT_EQ(calls, (Calls{"a", "a"}));
    EXPECT_EQ(bus.SlotCount<PauseEvent>(), 1u);
}

TEST_F(KVEventManagerTest, ListenersAreCalledInOrderAddedAndIdentifiedByObjectAndFunction) {
    auto& a = Make("a");
    auto& b = Make("b");
    Listen(b);
    Listen(a);
    bus.AddEventListener<UnPauseEvent>(&a, &Recorder::OnUnPause);
    bus.DispatchEvent<PauseEvent>();
    EXPECT_EQ(calls, (Calls{"b", "a"}));
    // Same function on another object, and the same object for another class, are other
    // listeners: removing one leaves the rest.
    Unlisten(b);
    bus.DispatchEvent<PauseEvent>();
    bus.DispatchEvent<UnPauseEvent>();
    EXPECT_EQ(calls, (Calls{"b", "a", "a", "a:unpause"}));
}

// A free function has no object to carry the list, so it reaches it through this pointer. It must
// be set before the first dispatch and is valid only while that test's fixture lives.
std::vector<std::string>* gFreeCalls = nullptr;
void FreeListener(PauseEvent* e) {
    gFreeCalls->push_back(e ? "free:event" : "free");
}

TEST_F(KVEventManagerTest, FreeFunctionListenersAddAndRemoveByPointer) {
    gFreeCalls = &calls;
    bus.AddEventListener<PauseEvent>(&FreeListener);
    bus.AddEventListener<PauseEvent>(&FreeListener);
    PauseEvent pause;
    bus.DispatchEvent(pause);
    bus.RemoveEventListener<PauseEvent>(&FreeListener);
    bus.DispatchEvent(pause);
    EXPECT_EQ(calls, Calls{"free:event"});
}

TEST_F(KVEventManagerTest, DispatchReachesOnlyTheExactClass) {
    auto& a = Make("a");
    bus.AddEventListener<PetShopEvent>(&a, &Recorder::OnPetShopEvent);
    bus.AddEventListener<ValueEvent>(&a, &Recorder::OnValue);
    // The bus does not walk up the class hierarchy: the listener for the base class is not called
    // for a ValueEvent, so 7 and 8 are each recorded once, and ":base" comes only from the plain
    // base event.
    bus.DispatchEvent(ValueEvent(7));
    ValueEvent derived(8);
    PetShopEvent& asBase = derived;
    bus.DispatchEvent(asBase);  // the run-time class decides, not the static one
    bus.DispatchEvent(PetShopEvent());
    EXPECT_EQ(calls, (Calls{"a:7", "a:8", "a:base"}));
}

TEST_F(KVEventManagerTest, SignalDispatchPassesNoEventAndClassWithoutListenersIsNoOp) {
    auto& a = Make("a");
    bus.AddEventListener<ValueEvent>(&a, &Recorder::OnValue);
    bus.DispatchEvent<ValueEvent>();
    bus.DispatchEvent<UnPauseEvent>();
    EXPECT_EQ(calls, Calls{"a:-1"});
    EXPECT_FALSE(bus.IsDispatching<UnPauseEvent>());
}

TEST_F(KVEventManagerTest, ListenerCanAnswerThroughTheEvent) {
    struct Confirmer {
        void OnConfirm(ConfirmActionEvent* e) { e->ConfirmAction(); }
    } confirmer;
    bool confirmed = false;
    bus.AddEventListener<ConfirmActionEvent>(&confirmer, &Confirmer::OnConfirm);
    // The temporary event lives until the dispatch call returns, so the listener can run its
    // callback during the call and the flag is already set on the next line.
    bus.DispatchEvent(ConfirmActionEvent([&] { confirmed = true; }, "Leave?"));
    EXPECT_TRUE(confirmed);
}

TEST_F(KVEventManagerTest, LastRemovalOutsideDispatchDropsTheClassEntry) {
    auto& a = Make("a");
    Listen(a);
    EXPECT_EQ(bus.SlotCount<PauseEvent>(), 1u);
    Unlisten(a);
    EXPECT_EQ(bus.SlotCount<PauseEvent>(), 0u);
    // Dropping the entry must not block the class: a later add starts a new list that works as
    // before.
    Listen(a);
    bus.DispatchEvent<PauseEvent>();
    EXPECT_EQ(calls, Calls{"a"});
}

// Changes to the list made by a listener while its class is being dispatched.
TEST_F(KVEventManagerTest, ChangesDuringDispatch) {
    // The setup function registers the listeners and arms an action. The slot count is checked
    // after the first dispatch, once compaction is due, and the second dispatch shows the order
    // that remains.
    struct Case {
        const char* name;
        std::function<void(BusHarness&, Recorder& a, Recorder& b, Recorder& c, Recorder& d)> setup;
        Calls expectedFirst;
        Calls expectedSecond;
        size_t slotsAfter;
    };
    const std::vector<Case> cases = {
        {"removes a later listener",
         [](BusHarness& t, Recorder& a, Recorder& b, Recorder& c, Recorder&) {
             // b's slot lies ahead of the running a, so it is emptied before its turn and passed
             // over. Three slots become two when the dispatch ends.
             a.action = [&t, &b] { t.Unlisten(b); };
             t.Listen(a), t.Listen(b), t.Listen(c);
         },
         {"a", "c"},
         {"a", "c"},
         2},
        {"adds a new listener",
         [](BusHarness& t, Recorder& a, Recorder& b, Recorder&, Recorder& d) {
             // The new listener is appended behind b and is still reached by the dispatch that is
             // already running.
             a.action = [&t, &a, &d] {
                 t.Listen(d);
                 a.action = nullptr;
             };
             t.Listen(a), t.Listen(b);
         },
         {"a", "b", "d"},
         {"a", "b", "d"},
         3},
        {"removes itself",
         [](BusHarness& t, Recorder& a, Recorder& b, Recorder& c, Recorder&) {
             // If the list closed up at once, c would slide into b's place and be skipped;
             // emptying the slot keeps c where the dispatch expects it.
             b.action = [&t, &b] { t.Unlisten(b); };
             t.Listen(a), t.Listen(b), t.Listen(c);
         },
         {"a", "b", "c"},
         {"a", "c"},
         2},
        {"removes and re-adds an earlier listener",
         [](BusHarness& t, Recorder& a, Recorder& b, Recorder& c, Recorder&) {
             // The re-added a gets a new slot at the end instead of its old one, so it is called
             // twice in the first dispatch. During it there are four slots, one of them empty;
             // afterwards three remain in the order b, c, a.
             b.action = [&t, &a, &b] {
                 t.Unlisten(a);
                 t.Listen(a);
                 b.action = nullptr;
             };
             t.Listen(a), t.Listen(b), t.Listen(c);
         },
         {"a", "b", "c", "a"},
         {"b", "c", "a"},
         3},
        {"removes every listener",
         [](BusHarness& t, Recorder& a, Recorder& b, Recorder& c, Recorder&) {
             a.action = [&t, &a, &b, &c] { t.Unlisten(a), t.Unlisten(b), t.Unlisten(c); };
             t.Listen(a), t.Listen(b), t.Listen(c);
         },
         {"a"},
         {},
         0},
    };
    for (const auto& tc : cases) {
        SCOPED_TRACE(tc.name);
        BusHarness t;  // a fresh bus per case
        auto& a = t.Make("a");
        auto& b = t.Make("b");
        auto& c = t.Make("c");
        auto& d = t.Make("d");
        tc.setup(t, a, b, c, d);
        t.bus.DispatchEvent<PauseEvent>();
        EXPECT_EQ(t.calls, tc.expectedFirst);
        EXPECT_EQ(t.bus.SlotCount<PauseEvent>(), tc.slotsAfter) << "no empty slot is left behind";
        t.calls.clear();
        t.bus.DispatchEvent<PauseEvent>();
        EXPECT_EQ(t.calls, tc.expectedSecond);
    }
}

TEST_F(KVEventManagerTest, NestedDispatchOfSameClassLetsOuterReachEveryRemainingListener) {
    auto& a = Make("a");
    auto& b = Make("b");
    auto& c = Make("c");
    bool nested = false;
    b.action = [&] {
        // The inner dispatch calls b again; without this guard it would start yet another dispatch
        // and never end.
        if (nested) return;
        nested = true;
        // The outer dispatch stands at b in slot 1. Compacting when the inner one ends would move
        // c from slot 2 to slot 1, and the outer dispatch would then miss it.
        Unlisten(a);                      // empties slot 0
        bus.DispatchEvent<PauseEvent>();  // ends before the outer one: must not compact under it
    };
    Listen(a), Listen(b), Listen(c);
    bus.DispatchEvent<PauseEvent>();
    // Outer: a, b, (inner: b, c), then c once more for the outer dispatch.
    EXPECT_EQ(calls, (Calls{"a", "b", "b", "c", "c"}));
    EXPECT_FALSE(bus.IsDispatching<PauseEvent>());
    EXPECT_EQ(bus.SlotCount<PauseEvent>(), 2u);
}

TEST_F(KVEventManagerTest, ThrowingListenerReachesDispatcherAndLeavesBusUnlocked) {
    auto& a = Make("a");
    auto& b = Make("b");
    auto& c = Make("c");
    bool fail = true;
    a.action = [&] {
        if (fail) throw std::runtime_error("listener failed");
    };
    Listen(a), Listen(b), Listen(c);
    EXPECT_THROW(bus.DispatchEvent<PauseEvent>(), std::runtime_error);
    EXPECT_EQ(calls, Calls{"a"}) << "listeners after the failing one are not called";
    // The mark has to be released while the exception unwinds. If it stayed set, later removals
    // would only empty slots and the list would never shrink.
    EXPECT_FALSE(bus.IsDispatching<PauseEvent>());

    // A removal right after the failed dispatch takes effect at once.
    Unlisten(b);
    EXPECT_EQ(bus.SlotCount<PauseEvent>(), 2u);
    fail = false;
    calls.clear();
    bus.DispatchEvent<PauseEvent>();
    EXPECT_EQ(calls, (Calls{"a", "c"}));
}

TEST_F(KVEventManagerTest, ExceptionCaughtInsideNestedDispatchKeepsOuterMarkUntilItEnds) {
    auto& a = Make("a");
    auto& b = Make("b");
    auto& c = Make("c");
    int depth = 0;
    // The outer dispatch calls a at depth 0, which starts the inner one; there a is called at
    // depth 1 and throws. The exception is caught here, so the outer dispatch goes on, skips the
    // emptied b and reaches c: a, a, c.
    a.action = [&] {
        if (depth > 0) throw std::runtime_error("inner failure");
        ++depth;
        EXPECT_THROW(bus.DispatchEvent<PauseEvent>(), std::runtime_error);
        EXPECT_TRUE(bus.IsDispatching<PauseEvent>()) << "the outer dispatch is still running";
        Unlisten(b);
        EXPECT_EQ(bus.SlotCount<PauseEvent>(), 3u) << "only the slot is emptied while dispatching";
    };
    Listen(a), Listen(b), Listen(c);
    bus.DispatchEvent<PauseEvent>();
    EXPECT_EQ(calls, (Calls{"a", "a", "c"}));
    EXPECT_FALSE(bus.IsDispatching<PauseEvent>());
    EXPECT_EQ(bus.SlotCount<PauseEvent>(), 2u);
}

TEST_F(KVEventManagerTest, ClearDuringDispatchStopsIt) {
    auto& a = Make("a");
    auto& b = Make("b");
    a.action = [&] { bus.Clear(); };
    Listen(a), Listen(b);
    bus.DispatchEvent<PauseEvent>();
    bus.DispatchEvent<PauseEvent>();
    // The single "a" covers both dispatches: b is not reached after the clear, and the second
    // dispatch finds no listeners.
    EXPECT_EQ(calls, Calls{"a"});
    EXPECT_EQ(bus.SlotCount<PauseEvent>(), 0u);
}

}  // namespace
