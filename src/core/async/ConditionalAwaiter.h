#pragma once
// Awaits a condition that is not a task: the predicate is polled at a fixed interval of real
// time (not game time, so a paused game does not stall it) on the main loop.
//
// Two guards the plain polling loop lacks: once the predicate has been seen true the awaiter
// stays complete (a continuation attached later still runs, even if the predicate turned
// false again), and a predicate that throws fails the await with that exception instead of
// leaving the awaiting code suspended forever.
#include <coroutine>
#include <exception>
#include <functional>
#include <memory>

#include "engine/core/Cancellation.h"

namespace ZizivodiVuruv::AsyncTools {

class ConditionalAwaiter {
public:
    using IsDoneCheck = std::function<bool()>;

    // Starts polling at once; doneCheckDelay in milliseconds.
    ConditionalAwaiter(IsDoneCheck isDoneCheck, int doneCheckDelay);

    // The awaiter is the object itself, as with the C# original.
    ConditionalAwaiter& GetAwaiter() { return *this; }
    bool IsCompleted() const;
    void OnCompleted(std::function<void()> continuation);
    void GetResult() const;

    bool await_ready() const { return IsCompleted(); }
    void await_suspend(std::coroutine_handle<> h) {
        OnCompleted([h] { h.resume(); });
    }
    void await_resume() const { GetResult(); }

    struct State {
        IsDoneCheck isDoneCheck;
        std::function<void()> continuation;
        int doneCheckDelay = 0;
        engine::CancellationToken token;  // left empty: it never cancels
        bool done = false;
        std::exception_ptr error;
        bool Check();
        void Finish();
    };

private:
    std::shared_ptr<State> state_;
};

}  // namespace ZizivodiVuruv::AsyncTools
