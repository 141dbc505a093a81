#pragma once
// Awaitable tasks on C++20 coroutines, resumed only on the main loop.
//
// A task starts eagerly, like a C# async method: its body runs synchronously up to its first
// suspension. A Task object owns its coroutine; dropping an unfinished task (or calling
// Forget) detaches it: it runs on and frees itself when done, and an unobserved failure is
// written to the log at the exception level (a cancellation is dropped silently).
//
// Every task captures the ambient cancellation token when it starts (see Cancellation.h).
// Waits on the scheduler and on completion sources end early when that token is cancelled; a
// scene object's bound tasks therefore end with the object.
//
// Cancellation throws nothing. A cancelled wait ends its task there and then: the coroutine is
// not resumed, its locals are destroyed (innermost task first), and the task is Canceled. A
// task awaiting a Canceled task ends the same way, and so on up to a task nobody awaits, whose
// owner sees IsCanceled(). Code after a cancelled await therefore never runs, as if a
// cancellation exception had passed through it uncaught; a try/catch does not see it. To act on
// a cancellation, use a local whose destructor does the work, or observe it:
//   bool canceled = co_await WasCanceled(NextFrame());   // a wait: true when it was cancelled
//   co_await task.Settled(); if (task.IsCanceled()) ...   // a task, whatever its end
// and `co_await CancelCurrentTask();` ends the running task as Canceled. (With g++ 12 a co_await
// must not stand inside the condition of an if or a while: such a temporary is destroyed twice.
// Await into a local first.) An
// OperationCanceledException that code throws itself still ends its task as Canceled (awaiters
// are ended as above); Result() and Exception() of a Canceled task give one.
#include <coroutine>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include "engine/core/Cancellation.h"
#include "engine/core/TaskFwd.h"

namespace engine {

namespace detail {

enum class TaskStatus { Running, Succeeded, Faulted, Canceled };

void ReportUnobservedTaskFailure(std::exception_ptr e);
bool IsCancellation(std::exception_ptr e);
// The one OperationCanceledException the engine hands out for cancellations it did not throw.
const std::exception_ptr& CancellationError();

// Where a Task object keeps its coroutine, and how a coroutine that ended early ended.
struct TaskSlot {
    std::coroutine_handle<> handle;
    TaskStatus ended = TaskStatus::Running;
};

struct PromiseBase {
    std::coroutine_handle<> self;
    std::coroutine_handle<> continuation;
    // The awaiting coroutine's promise when it is a task of ours (it is then ended, not resumed,
    // when this task is cancelled), unless it only waits for this task to settle.
    PromiseBase* continuationPromise = nullptr;
    bool continuationObserves = false;
    std::exception_ptr exception;
    TaskStatus status = TaskStatus::Running;
    bool detached = false;
    bool observed = false;
    TaskSlot* slot = nullptr;  // the Task object that owns the coroutine, while one does
    CancellationToken token = AmbientCancellationToken();

    std::suspend_never initial_suspend() noexcept { return {}; }
    void unhandled_exception() noexcept {
        exception = std::current_exception();
        status = IsCancellation(exception) ? TaskStatus::Canceled : TaskStatus::Faulted;
    }
    void ReportIfUnobserved() noexcept {
        if (!observed && exception && status == TaskStatus::Faulted) ReportUnobservedTaskFailure(exception);
        observed = true;
    }

    struct FinalAwaiter {
        bool await_ready() noexcept { return false; }
        template <typename P>
        std::coroutine_handle<> await_suspend(std::coroutine_handle<P> h) noexcept;
        void await_resume() noexcept {}
    };
    FinalAwaiter final_suspend() noexcept { return {}; }
};

// Ends a suspended task as Canceled: destroys its coroutine (a Task object owning it keeps the
// status), then ends the task awaiting it likewise, or resumes an awaiter that only observes.
void EndCanceled(PromiseBase& promise) noexcept;

template <typename P>
std::coroutine_handle<> PromiseBase::FinalAwaiter::await_suspend(std::coroutine_handle<P> h) noexcept {
    auto& p = h.promise();
    if (p.continuation) {
        if (p.status == TaskStatus::Canceled && p.continuationPromise && !p.continuationObserves) {
            // A cancellation this task threw itself: its awaiter ends too. That may free this
            // frame (through the awaiter's Task object), so nothing here is touched after.
            PromiseBase* awaiter = std::exchange(p.continuationPromise, nullptr);
            p.continuation = nullptr;
            EndCanceled(*awaiter);
            return std::noop_coroutine();
        }
        return p.continuation;
    }
    if (p.detached) {
        p.ReportIfUnobserved();
        h.destroy();
    }
    return std::noop_coroutine();
}

template <typename T>
struct Promise : PromiseBase {
    std::optional<T> value;
    Task<T> get_return_object() noexcept;
    template <typename U>
    void return_value(U&& v) {
        value.emplace(std::forward<U>(v));
        status = TaskStatus::Succeeded;
    }
};

template <>
struct Promise<void> : PromiseBase {
    Task<void> get_return_object() noexcept;
    void return_void() noexcept { status = TaskStatus::Succeeded; }
};

// The promise of the coroutine that is about to suspend, when it is one of ours.
template <typename P>
PromiseBase* PromiseOf(std::coroutine_handle<P> h) {
    if constexpr (std::is_base_of_v<PromiseBase, P>) {
        return &h.promise();
    } else {
        return nullptr;
    }
}

// The token of the coroutine that is about to suspend, when it is one of ours.
template <typename P>
CancellationToken TokenOf(std::coroutine_handle<P> h) {
    if constexpr (std::is_base_of_v<PromiseBase, P>) {
        return h.promise().token;
    } else {
        return {};
    }
}

}  // namespace detail

template <typename T>
class [[nodiscard]] Task {
public:
    using promise_type = detail::Promise<T>;
    using Handle = std::coroutine_handle<promise_type>;

    Task() = default;
    explicit Task(Handle h) {
        slot_.handle = h;
        if (h) h.promise().slot = &slot_;
    }
    Task(Task&& o) noexcept : slot_(std::exchange(o.slot_, {})) { Adopt(); }
    Task& operator=(Task&& o) noexcept {
        if (this != &o) {
            Release();
            slot_ = std::exchange(o.slot_, {});
            Adopt();
        }
        return *this;
    }
    Task(const Task&) = delete;
    Task& operator=(const Task&) = delete;
    ~Task() { Release(); }

    bool Valid() const { return slot_.handle || slot_.ended != detail::TaskStatus::Running; }
    bool IsCompleted() const { return Status() != detail::TaskStatus::Running; }
    bool IsSucceeded() const { return Status() == detail::TaskStatus::Succeeded; }
    bool IsFaulted() const { return Status() == detail::TaskStatus::Faulted; }
    bool IsCanceled() const { return Status() == detail::TaskStatus::Canceled; }
    std::exception_ptr Exception() const {
        if (IsCanceled()) {
            const auto h = Coroutine();
            return h && h.promise().exception ? h.promise().exception : detail::CancellationError();
        }
        const auto h = Coroutine();
        if (!h) return nullptr;
        h.promise().observed = true;
        return h.promise().exception;
    }

    // The result of a completed task; rethrows its failure (an OperationCanceledException for a
    // Canceled one). Not for unfinished tasks.
    decltype(auto) Result() {
        if (!IsCompleted()) throw std::logic_error("Task.Result read before the task completed");
        if (IsCanceled()) std::rethrow_exception(Exception());
        auto& p = Coroutine().promise();
        p.observed = true;
        if (p.exception) std::rethrow_exception(p.exception);
        if constexpr (!std::is_void_v<T>) return (*p.value);
    }

    // Runs on without anyone awaiting it; a failure is logged when it happens.
    void Forget() { Release(); }

    struct Awaiter {
        const detail::TaskSlot* slot;
        Handle Coroutine() const { return Handle::from_address(slot->handle.address()); }
        bool Ended() const {
            return !slot->handle ? slot->ended != detail::TaskStatus::Running : slot->handle.done();
        }
        bool Canceled() const {
            return !slot->handle ? slot->ended == detail::TaskStatus::Canceled
                                 : Coroutine().promise().status == detail::TaskStatus::Canceled;
        }
        // A Canceled task is not ready: the awaiting task is ended in await_suspend instead.
        bool await_ready() const noexcept { return !slot->handle ? !Canceled() : (Ended() && !Canceled()); }
        template <typename P>
        bool await_suspend(std::coroutine_handle<P> c) noexcept {
            detail::PromiseBase* mine = detail::PromiseOf(c);
            if (Ended()) {
                // Canceled already: end the awaiting task (tasks of other kinds resume and throw).
                if (!mine) return false;
                detail::EndCanceled(*mine);
                return true;
            }
            auto& p = Coroutine().promise();
            p.continuation = c;
            p.continuationPromise = mine;
            p.continuationObserves = false;
            return true;
        }
        T await_resume() {
            if (!slot->handle) {
                if (slot->ended == detail::TaskStatus::Canceled)
                    std::rethrow_exception(detail::CancellationError());
                throw std::logic_error("awaiting an empty Task");
            }
            auto& p = Coroutine().promise();
            p.observed = true;
            if (p.status == detail::TaskStatus::Canceled) {
                std::rethrow_exception(p.exception ? p.exception : detail::CancellationError());
            }
            if (p.exception) std::rethrow_exception(p.exception);
            if constexpr (!std::is_void_v<T>) return std::move(*p.value);
        }
    };
    Awaiter operator co_await() const& noexcept { return Awaiter{&slot_}; }

    // Waits until the task has ended in any way, without taking over its failure or its
    // cancellation; look at IsCanceled(), IsFaulted() or Result() afterwards.
    struct SettledAwaiter {
        const detail::TaskSlot* slot;
        bool await_ready() const noexcept { return !slot->handle || slot->handle.done(); }
        void await_suspend(std::coroutine_handle<> c) noexcept {
            auto& p = Handle::from_address(slot->handle.address()).promise();
            p.continuation = c;
            p.continuationPromise = nullptr;
            p.continuationObserves = true;
        }
        void await_resume() const noexcept {}
    };
    SettledAwaiter Settled() const noexcept { return SettledAwaiter{&slot_}; }

private:
    Handle Coroutine() const { return Handle::from_address(slot_.handle.address()); }
    detail::TaskStatus Status() const {
        if (!slot_.handle) return slot_.ended;
        return slot_.handle.done() ? Coroutine().promise().status : detail::TaskStatus::Running;
    }
    void Adopt() {
        if (slot_.handle) Coroutine().promise().slot = &slot_;
    }
    void Release() {
        if (auto h = Coroutine()) {
            if (h.done()) {
                h.promise().ReportIfUnobserved();
                h.destroy();
            } else {
                h.promise().detached = true;
                h.promise().slot = nullptr;
            }
        }
        slot_ = {};
    }
    detail::TaskSlot slot_;
};

namespace detail {
template <typename T>
Task<T> Promise<T>::get_return_object() noexcept {
    auto h = std::coroutine_handle<Promise<T>>::from_promise(*this);
    self = h;
    return Task<T>(h);
}
inline Task<void> Promise<void>::get_return_object() noexcept {
    auto h = std::coroutine_handle<Promise<void>>::from_promise(*this);
    self = h;
    return Task<void>(h);
}

// Ends the awaiting task as Canceled (CancelCurrentTask).
struct CancelSelfAwaiter {
    bool await_ready() const noexcept { return false; }
    template <typename P>
    bool await_suspend(std::coroutine_handle<P> h) noexcept {
        PromiseBase* mine = PromiseOf(h);
        if (!mine) return false;
        EndCanceled(*mine);
        return true;
    }
    void await_resume() const { std::rethrow_exception(CancellationError()); }
};
}  // namespace detail

inline Task<> CompletedTask() {
    co_return;
}
template <typename T>
Task<T> FromResult(T value) {
    co_return value;
}
namespace detail {
template <typename T>
struct ThrowAwaiter {
    std::exception_ptr e;
    bool await_ready() const noexcept { return true; }
    void await_suspend(std::coroutine_handle<>) const noexcept {}
    [[noreturn]] T await_resume() const { std::rethrow_exception(e); }
};
}  // namespace detail

// An already failed task.
template <typename T = void>
Task<T> FromException(std::exception_ptr e) {
    detail::ThrowAwaiter<T> thrower{e};
    if constexpr (std::is_void_v<T>) {
        co_await thrower;
    } else {
        co_return co_await thrower;
    }
}

// Ends the running task as Canceled, as a cancelled wait would: `co_await CancelCurrentTask();`.
inline detail::CancelSelfAwaiter CancelCurrentTask() {
    return {};
}

// ---------------------------------------------------------------------------------------------
// Waits served by the engine's scheduler. Each needs a running engine.

enum class WaitClock { Frame, GameTime, RealTime, Predicate, EndOfFrame };

namespace detail {
struct WaitEntry {
    std::coroutine_handle<> handle;
    PromiseBase* promise = nullptr;  // the waiting task, when it is one of ours
    WaitClock clock = WaitClock::Frame;
    double due = 0;
    unsigned long long queuedFrame = 0;
    std::function<bool()> predicate;  // resume when it answers true
    CancellationToken token;
    int tokenRegistration = 0;
    bool finished = false;
    bool cancelled = false;
    bool observes = false;     // a cancellation resumes the task (WasCanceled) instead of ending it
    std::exception_ptr error;  // a predicate that threw
};

// Queues the wait with the current engine's scheduler (throws when no engine runs).
void Schedule(const std::shared_ptr<WaitEntry>& entry);
void ResumeEntry(const std::shared_ptr<WaitEntry>& entry);
// A waiting coroutine went away without being resumed (its task was ended): the wait is dropped.
void AbandonEntry(WaitEntry& entry) noexcept;

struct ScheduledAwaiter {
    std::shared_ptr<WaitEntry> entry = std::make_shared<WaitEntry>();
    bool ready = false;

    ScheduledAwaiter() = default;
    ScheduledAwaiter(ScheduledAwaiter&&) noexcept = default;
    ScheduledAwaiter& operator=(ScheduledAwaiter&&) noexcept = default;
    ScheduledAwaiter(const ScheduledAwaiter&) = delete;
    ScheduledAwaiter& operator=(const ScheduledAwaiter&) = delete;
    ~ScheduledAwaiter() {
        if (entry && entry->handle && !entry->finished) AbandonEntry(*entry);
    }

    bool await_ready() const noexcept { return ready; }
    // With the task's token already cancelled the task ends here (or, for an observer or a
    // coroutine of another kind, goes on at once without suspending).
    template <typename P>
    bool await_suspend(std::coroutine_handle<P> h) {
        entry->handle = h;
        entry->promise = PromiseOf(h);
        entry->token = TokenOf(h);
        if (entry->token.IsCancellationRequested()) {
            entry->finished = true;
            entry->cancelled = true;
            if (!entry->promise || entry->observes) return false;
            // Ending the task frees the frame this awaiter lives in: nothing is touched after.
            EndCanceled(*entry->promise);
            return true;
        }
        Schedule(entry);
        return true;
    }
    void await_resume() const {
        if (entry->cancelled) std::rethrow_exception(CancellationError());
        if (entry->error) std::rethrow_exception(entry->error);
    }
};

// A wait whose cancellation the task sees: co_await gives true when it was cancelled.
struct ObservedWait {
    ScheduledAwaiter wait;
    bool await_ready() const noexcept { return wait.await_ready(); }
    template <typename P>
    bool await_suspend(std::coroutine_handle<P> h) {
        return wait.await_suspend(h);
    }
    bool await_resume() const {
        if (wait.entry->error) std::rethrow_exception(wait.entry->error);
        return wait.entry->cancelled;
    }
};
}  // namespace detail

// Resumes on the next frame.
detail::ScheduledAwaiter NextFrame();
// Resumes at the end of the current frame, after it was drawn (the point a screen capture
// waits for). Asked for between frames, it resumes at the end of the next one.
detail::ScheduledAwaiter WaitForEndOfFrame();
// Resumes once the given milliseconds of game time (scaled; stands still at time scale 0) passed.
detail::ScheduledAwaiter Delay(int milliseconds);
// Resumes once the given milliseconds of unscaled time passed.
detail::ScheduledAwaiter DelayRealtime(int milliseconds);
// Tested at once, then once per frame; a predicate that throws fails the wait.
detail::ScheduledAwaiter WaitUntil(std::function<bool()> predicate);
detail::ScheduledAwaiter WaitWhile(std::function<bool()> predicate);
// One of the waits above, whose cancellation does not end the task: true when it was cancelled.
inline detail::ObservedWait WasCanceled(detail::ScheduledAwaiter wait) {
    wait.entry->observes = true;
    return detail::ObservedWait{std::move(wait)};
}

// ---------------------------------------------------------------------------------------------
// Completion source: a task completed by hand. Awaiters resume synchronously when it completes.
// A source set cancelled (TrySetCanceled, or an OperationCanceledException) ends its awaiters as
// Canceled, as a cancelled wait does.

template <typename T>
class TaskCompletionSource {
    using Value = std::conditional_t<std::is_void_v<T>, std::monostate, T>;

    struct Waiter {
        std::coroutine_handle<> handle;
        detail::PromiseBase* promise = nullptr;
        CancellationToken token;
        int registration = 0;
        bool cancelled = false;
        bool done = false;
    };
    struct State {
        std::optional<Value> value;
        std::exception_ptr exception;
        bool completed = false;
        bool canceled = false;
        std::vector<std::shared_ptr<Waiter>> waiters;
    };

    // Awaited only inside Wait, a task of ours.
    struct StateAwaiter {
        std::shared_ptr<State> state;
        std::shared_ptr<Waiter> waiter = std::make_shared<Waiter>();

        ~StateAwaiter() {
            // The waiting task went away without being resumed: it no longer waits.
            if (waiter && waiter->handle && !waiter->done) {
                waiter->done = true;
                waiter->token.Unregister(waiter->registration);
                if (state) std::erase(state->waiters, waiter);
            }
        }
        bool await_ready() const noexcept { return state->completed && !state->canceled; }
        template <typename P>
        bool await_suspend(std::coroutine_handle<P> h) {
            waiter->handle = h;
            waiter->promise = detail::PromiseOf(h);
            waiter->token = detail::TokenOf(h);
            if (state->completed || waiter->token.IsCancellationRequested()) {
                // Cancelled already (the source, or the task's token): the task ends here. That
                // frees this awaiter, so nothing is touched after.
                waiter->done = true;
                waiter->cancelled = true;
                if (!waiter->promise) return false;
                detail::EndCanceled(*waiter->promise);
                return true;
            }
            state->waiters.push_back(waiter);
            std::weak_ptr<State> weakState = state;
            std::weak_ptr<Waiter> weakWaiter = waiter;
            waiter->registration = waiter->token.Register([weakState, weakWaiter] {
                auto w = weakWaiter.lock();
                if (!w || w->done) return;
                w->done = true;
                w->cancelled = true;
                if (auto s = weakState.lock()) {
                    std::erase(s->waiters, w);
                }
                End(*w);
            });
            return true;
        }
        Value await_resume() const {
            if (waiter->cancelled || state->canceled) std::rethrow_exception(detail::CancellationError());
            if (state->exception) std::rethrow_exception(state->exception);
            return *state->value;
        }
    };

    // A waiter's task goes on (the source completed) or ends (it was cancelled).
    static void End(Waiter& w) {
        if (w.cancelled && w.promise) {
            detail::EndCanceled(*w.promise);
            return;
        }
        // Tasks the resumed one starts pick up its token.
        CancellationScope scope(w.token);
        w.handle.resume();
    }

    static Task<T> Wait(std::shared_ptr<State> state) {
        // Named, not braced inside co_await: g++ 12 destroys such temporaries twice.
        StateAwaiter awaiter{state};
        if constexpr (std::is_void_v<T>) {
            co_await awaiter;
        } else {
            co_return co_await awaiter;
        }
    }

    void Complete() {
        auto waiters = std::move(state_->waiters);
        state_->waiters.clear();
        for (auto& w : waiters) {
            if (w->done) continue;
            w->done = true;
            w->cancelled = state_->canceled;
            w->token.Unregister(w->registration);
            End(*w);
        }
    }

public:
    TaskCompletionSource() : state_(std::make_shared<State>()) {}

    // A new task that completes with this source. May be called any number of times.
    Task<T> GetTask() const { return Wait(state_); }
    bool IsCompleted() const { return state_->completed; }

    template <typename... U>
    bool TrySetResult(U&&... v) {
        if (state_->completed) return false;
        state_->value.emplace(std::forward<U>(v)...);
        state_->completed = true;
        Complete();
        return true;
    }
    template <typename... U>
    void SetResult(U&&... v) {
        if (!TrySetResult(std::forward<U>(v)...))
            throw std::logic_error("TaskCompletionSource already completed");
    }
    bool TrySetException(std::exception_ptr e) {
        if (state_->completed) return false;
        if (detail::IsCancellation(e)) return TrySetCanceled();
        state_->exception = std::move(e);
        state_->completed = true;
        Complete();
        return true;
    }
    bool TrySetCanceled() {
        if (state_->completed) return false;
        state_->completed = true;
        state_->canceled = true;
        Complete();
        return true;
    }

private:
    std::shared_ptr<State> state_;
};

// Runs a coroutine callable, keeping the callable (and a lambda's captures) alive in the
// task's own frame. A capturing lambda coroutine called as a temporary would otherwise leave
// its body reading captures that were already destroyed.
template <typename F>
auto RunHeld(F callable) -> std::invoke_result_t<F&> {
    using TaskType = std::invoke_result_t<F&>;
    return [](F f) -> TaskType { co_return co_await f(); }(std::move(callable));
}

// Completes when every task has completed; fails with the first failure in list order (ends
// Canceled when that is a cancellation).
Task<> WhenAll(std::vector<Task<>> tasks);

}  // namespace engine
