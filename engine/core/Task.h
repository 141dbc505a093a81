#pragma once
// Awaitable tasks on C++20 coroutines, resumed only on the main loop.
//
// A task starts eagerly, like a C# async method: its body runs synchronously up to its first
// suspension. A Task object owns its coroutine; dropping an unfinished task (or calling
// Forget) detaches it: it runs on and frees itself when done, and an unobserved failure is
// written to the log at the exception level (a cancellation is dropped silently).
//
// Every task captures the ambient cancellation token when it starts (see Cancellation.h).
// Waits on the scheduler and on completion sources end early with OperationCanceledException
// when that token is cancelled; a scene object's bound tasks therefore end with the object.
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

struct PromiseBase {
    std::coroutine_handle<> continuation;
    std::exception_ptr exception;
    TaskStatus status = TaskStatus::Running;
    bool detached = false;
    bool observed = false;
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
        std::coroutine_handle<> await_suspend(std::coroutine_handle<P> h) noexcept {
            auto& p = h.promise();
            if (p.continuation) return p.continuation;
            if (p.detached) {
                p.ReportIfUnobserved();
                h.destroy();
            }
            return std::noop_coroutine();
        }
        void await_resume() noexcept {}
    };
    FinalAwaiter final_suspend() noexcept { return {}; }
};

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
    explicit Task(Handle h) : h_(h) {}
    Task(Task&& o) noexcept : h_(std::exchange(o.h_, nullptr)) {}
    Task& operator=(Task&& o) noexcept {
        if (this != &o) {
            Release();
            h_ = std::exchange(o.h_, nullptr);
        }
        return *this;
    }
    Task(const Task&) = delete;
    Task& operator=(const Task&) = delete;
    ~Task() { Release(); }

    bool Valid() const { return h_ != nullptr; }
    bool IsCompleted() const { return h_ && h_.done(); }
    bool IsSucceeded() const { return IsCompleted() && h_.promise().status == detail::TaskStatus::Succeeded; }
    bool IsFaulted() const { return IsCompleted() && h_.promise().status == detail::TaskStatus::Faulted; }
    bool IsCanceled() const { return IsCompleted() && h_.promise().status == detail::TaskStatus::Canceled; }
    std::exception_ptr Exception() const {
        if (!h_) return nullptr;
        h_.promise().observed = true;
        return h_.promise().exception;
    }

    // The result of a completed task; rethrows its failure. Not for unfinished tasks.
    decltype(auto) Result() {
        if (!IsCompleted()) throw std::logic_error("Task.Result read before the task completed");
        auto& p = h_.promise();
        p.observed = true;
        if (p.exception) std::rethrow_exception(p.exception);
        if constexpr (!std::is_void_v<T>) return (*p.value);
    }

    // Runs on without anyone awaiting it; a failure is logged when it happens.
    void Forget() {
        if (!h_) return;
        if (h_.done()) {
            h_.promise().ReportIfUnobserved();
            h_.destroy();
        } else {
            h_.promise().detached = true;
        }
        h_ = nullptr;
    }

    struct Awaiter {
        Handle h;
        bool await_ready() const noexcept { return !h || h.done(); }
        void await_suspend(std::coroutine_handle<> c) noexcept { h.promise().continuation = c; }
        T await_resume() {
            if (!h) throw std::logic_error("awaiting an empty Task");
            auto& p = h.promise();
            p.observed = true;
            if (p.exception) std::rethrow_exception(p.exception);
            if constexpr (!std::is_void_v<T>) return std::move(*p.value);
        }
    };
    Awaiter operator co_await() const& noexcept { return Awaiter{h_}; }

private:
    void Release() {
        if (!h_) return;
        if (h_.done()) {
            h_.promise().ReportIfUnobserved();
            h_.destroy();
        } else {
            h_.promise().detached = true;
        }
        h_ = nullptr;
    }
    Handle h_ = nullptr;
};

namespace detail {
template <typename T>
Task<T> Promise<T>::get_return_object() noexcept {
    return Task<T>(std::coroutine_handle<Promise<T>>::from_promise(*this));
}
inline Task<void> Promise<void>::get_return_object() noexcept {
    return Task<void>(std::coroutine_handle<Promise<void>>::from_promise(*this));
}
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

// ---------------------------------------------------------------------------------------------
// Waits served by the engine's scheduler. Each needs a running engine.

enum class WaitClock { Frame, GameTime, RealTime, Predicate, EndOfFrame };

namespace detail {
struct WaitEntry {
    std::coroutine_handle<> handle;
    WaitClock clock = WaitClock::Frame;
    double due = 0;
    unsigned long long queuedFrame = 0;
    std::function<bool()> predicate;  // resume when it answers true
    CancellationToken token;
    int tokenRegistration = 0;
    bool finished = false;
    bool cancelled = false;
    std::exception_ptr error;  // a predicate that threw
};

// Queues the wait with the current engine's scheduler (throws when no engine runs).
void Schedule(const std::shared_ptr<WaitEntry>& entry);
void ResumeEntry(const std::shared_ptr<WaitEntry>& entry);

struct ScheduledAwaiter {
    std::shared_ptr<WaitEntry> entry = std::make_shared<WaitEntry>();
    bool ready = false;

    bool await_ready() const noexcept { return ready; }
    // Does not suspend when the task's token is already cancelled: resuming the task from
    // inside its own await_suspend could free the frame this awaiter lives in.
    template <typename P>
    bool await_suspend(std::coroutine_handle<P> h) {
        entry->handle = h;
        entry->token = TokenOf(h);
        if (entry->token.IsCancellationRequested()) {
            entry->finished = true;
            entry->cancelled = true;
            return false;
        }
        Schedule(entry);
        return true;
    }
    void await_resume() const {
        if (entry->cancelled) throw OperationCanceledException();
        if (entry->error) std::rethrow_exception(entry->error);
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

// ---------------------------------------------------------------------------------------------
// Completion source: a task completed by hand. Awaiters resume synchronously when it completes.

template <typename T = void>
class TaskCompletionSource {
    using Value = std::conditional_t<std::is_void_v<T>, std::monostate, T>;

    struct Waiter {
        std::coroutine_handle<> handle;
        CancellationToken token;
        int registration = 0;
        bool cancelled = false;
        bool done = false;
    };
    struct State {
        std::optional<Value> value;
        std::exception_ptr exception;
        bool completed = false;
        std::vector<std::shared_ptr<Waiter>> waiters;
    };

    struct StateAwaiter {
        std::shared_ptr<State> state;
        std::shared_ptr<Waiter> waiter = std::make_shared<Waiter>();
        bool await_ready() const noexcept { return state->completed; }
        // Does not suspend when the task's token is already cancelled (see ScheduledAwaiter).
        template <typename P>
        bool await_suspend(std::coroutine_handle<P> h) {
            waiter->handle = h;
            waiter->token = detail::TokenOf(h);
            if (waiter->token.IsCancellationRequested()) {
                waiter->done = true;
                waiter->cancelled = true;
                return false;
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
                CancellationScope scope(w->token);
                w->handle.resume();
            });
            return true;
        }
        Value await_resume() const {
            if (waiter->cancelled) throw OperationCanceledException();
            if (state->exception) std::rethrow_exception(state->exception);
            return *state->value;
        }
    };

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
            w->token.Unregister(w->registration);
            // Tasks the resumed one starts pick up its token.
            CancellationScope scope(w->token);
            w->handle.resume();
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
        state_->exception = std::move(e);
        state_->completed = true;
        Complete();
        return true;
    }
    bool TrySetCanceled() { return TrySetException(std::make_exception_ptr(OperationCanceledException())); }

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

// Completes when every task has completed; rethrows the first failure in list order.
Task<> WhenAll(std::vector<Task<>> tasks);

}  // namespace engine
