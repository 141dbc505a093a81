#include <gtest/gtest.h>

#include <exception>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Task.h"
#include "support/FakeHttpClient.h"

using namespace engine;

namespace {

Task<int> Immediate(int v) {
    co_return v;
}

Task<int> AfterFrames(int frames, int v) {
    for (int i = 0; i < frames; ++i) co_await NextFrame();
    co_return v;
}

Task<> Throws() {
    co_await NextFrame();
    throw std::runtime_error("boom");
}

}  // namespace

TEST(Task, BodyRunsSynchronouslyUntilFirstSuspension) {
    Engine engine;
    std::vector<std::string> trace;
    auto body = [&]() -> Task<> {
        trace.push_back("start");
        co_await NextFrame();
        trace.push_back("resumed");
    };
    auto t = body();
    EXPECT_EQ(trace, std::vector<std::string>{"start"});
    EXPECT_FALSE(t.IsCompleted());
    engine.RunFrame();
    EXPECT_EQ(trace, (std::vector<std::string>{"start", "resumed"}));
    EXPECT_TRUE(t.IsSucceeded());
}

TEST(Task, ResultsAndFailuresFlowThroughAwaits) {
    Engine engine;
    auto outer = RunHeld([]() -> Task<int> {
        int a = co_await Immediate(2);
        int b = co_await AfterFrames(3, 5);
        co_return a* b;
    });
    EXPECT_FALSE(outer.IsCompleted());
    engine.RunFrames(3);
    ASSERT_TRUE(outer.IsCompleted());
    EXPECT_EQ(outer.Result(), 10);

    auto failing = RunHeld([]() -> Task<std::string> {
        try {
            co_await Throws();
        } catch (const std::runtime_error& e) {
            co_return std::string("caught ") + e.what();
        }
        co_return "not thrown";
    });
    engine.RunFrames(2);
    ASSERT_TRUE(failing.IsCompleted());
    EXPECT_EQ(failing.Result(), "caught boom");
}

TEST(Task, ForgottenFailureIsLoggedOnceAndCancellationIsNot) {
    Engine engine;
    LogCapture log;
    Throws().Forget();
    CancellationTokenSource cts;
    {
        CancellationScope scope(cts.Token());
        []() -> Task<> { co_await Delay(10000); }().Forget();
    }
    cts.Cancel();
    engine.RunFrames(3);
    EXPECT_EQ(log.Count("Unobserved task failure"), 1u);
    EXPECT_TRUE(log.Contains(LogLevel::Exception, "boom"));
}

TEST(Task, DroppedUnfinishedTaskKeepsRunning) {
    Engine engine;
    int done = 0;
    {
        auto t = RunHeld([&]() -> Task<> {
            co_await NextFrame();
            ++done;
        });
    }
    engine.RunFrames(2);
    EXPECT_EQ(done, 1);
}

TEST(Task, DelaysCountGameTimeOrRealTime) {
    Engine engine(EngineConfig{.fixedDeltaTime = 0.1f});
    bool game = false, real = false;
    auto g = RunHeld([&]() -> Task<> {
        co_await Delay(500);
        game = true;
    });
    auto r = RunHeld([&]() -> Task<> {
        co_await DelayRealtime(500);
        real = true;
    });
    engine.SetTimeScale(0);  // paused: game time stands still
    engine.RunFrames(10);
    EXPECT_FALSE(game);
    EXPECT_TRUE(real);
    engine.SetTimeScale(1);
    engine.RunFrames(4);
    EXPECT_FALSE(game);
    engine.RunFrames(2);
    EXPECT_TRUE(game);
}

TEST(Task, WaitUntilChecksAtOnceThenEveryFrameAndFailsOnThrowingPredicate) {
    Engine engine;
    int polls = 0;
    bool flag = false;
    // Predicates named first: g++ 12 destroys a lambda made inside co_await twice.
    auto always = [] { return true; };
    auto immediate = RunHeld([&]() -> Task<> { co_await WaitUntil(always); });
    EXPECT_TRUE(immediate.IsSucceeded());

    auto raised = [&] {
        ++polls;
        return flag;
    };
    auto waiting = RunHeld([&]() -> Task<> { co_await WaitUntil(raised); });
    engine.RunFrames(3);
    EXPECT_FALSE(waiting.IsCompleted());
    flag = true;
    engine.RunFrame();
    EXPECT_TRUE(waiting.IsSucceeded());
    EXPECT_EQ(polls, 5);  // once at the await, then once per frame

    int calls = 0;
    auto broken = [&]() -> bool {
        if (++calls > 1) throw std::runtime_error("predicate failed");
        return false;
    };
    auto throwing = RunHeld([&]() -> Task<> { co_await WaitUntil(broken); });
    engine.RunFrame();
    ASSERT_TRUE(throwing.IsFaulted());
    EXPECT_THROW(throwing.Result(), std::runtime_error);
}

TEST(Task, CompletionSourceResumesEveryAwaiter) {
    Engine engine;
    TaskCompletionSource<int> tcs;
    std::vector<int> seen;
    auto a = RunHeld([&]() -> Task<> { seen.push_back(co_await tcs.GetTask()); });
    auto b = RunHeld([&]() -> Task<> { seen.push_back(co_await tcs.GetTask() * 10); });
    EXPECT_TRUE(seen.empty());
    tcs.SetResult(4);
    EXPECT_EQ(seen, (std::vector<int>{4, 40}));
    EXPECT_FALSE(tcs.TrySetResult(5));
    auto late = tcs.GetTask();
    EXPECT_EQ(late.Result(), 4);

    TaskCompletionSource<> failed;
    auto c = failed.GetTask();
    failed.TrySetException(std::make_exception_ptr(std::runtime_error("x")));
    EXPECT_TRUE(c.IsFaulted());
    TaskCompletionSource<> cancelled;
    auto d = cancelled.GetTask();
    cancelled.TrySetCanceled();
    EXPECT_TRUE(d.IsCanceled());
}

TEST(Task, CancellingTheAmbientTokenEndsEveryKindOfWait) {
    Engine engine;
    CancellationTokenSource cts;
    TaskCompletionSource<> never;
    std::vector<Task<>> tasks;
    {
        CancellationScope scope(cts.Token());
        tasks.push_back([]() -> Task<> { co_await Delay(100000); }());
        tasks.push_back([]() -> Task<> {
            auto notYet = [] { return false; };
            co_await WaitUntil(notYet);
        }());
        tasks.push_back(RunHeld([&]() -> Task<> { co_await never.GetTask(); }));
        tasks.push_back([]() -> Task<> { co_await AfterFrames(1000, 1); }());
    }
    engine.RunFrames(2);
    for (auto& t : tasks) EXPECT_FALSE(t.IsCompleted());
    cts.Cancel();
    for (auto& t : tasks) EXPECT_TRUE(t.IsCanceled());
    EXPECT_EQ(engine.Tasks().PendingCount(), 0u);
}

TEST(Task, WhenAllWaitsForEveryTaskAndReportsTheFirstFailure) {
    Engine engine;
    std::vector<Task<>> list;
    int finished = 0;
    for (int i = 1; i <= 3; ++i) {
        list.push_back(RunHeld([&finished, i]() -> Task<> {
            for (int f = 0; f < i; ++f) co_await NextFrame();
            ++finished;
        }));
    }
    auto all = WhenAll(std::move(list));
    engine.RunFrames(2);
    EXPECT_FALSE(all.IsCompleted());
    engine.RunFrame();
    EXPECT_TRUE(all.IsSucceeded());
    EXPECT_EQ(finished, 3);

    std::vector<Task<>> failing;
    failing.push_back(Throws());
    failing.push_back(CompletedTask());
    auto bad = WhenAll(std::move(failing));
    engine.RunFrame();
    EXPECT_TRUE(bad.IsFaulted());
}

namespace {

// Sets its flag when it goes, as the locals of an ended task do.
struct Gone {
    bool& flag;
    ~Gone() { flag = true; }
};

}  // namespace

TEST(Task, EngineShutdownCancelsPendingWaits) {
    bool unwound = false;
    Task<> t;
    {
        Engine engine;
        t = RunHeld([&]() -> Task<> {
            Gone gone{unwound};
            co_await Delay(100000);
        });
    }
    EXPECT_TRUE(unwound);
    EXPECT_TRUE(t.IsCanceled());
}

namespace {

// Waits again after its first wait was cancelled, when its token is already cancelled: the
// second wait must end at once with a cancellation as well.
Task<> WaitAgainAfterCancellation(int& cancellations, TaskCompletionSource<>* source) {
    const bool canceled = co_await WasCanceled(Delay(100000));
    if (canceled) ++cancellations;
    if (source) {
        co_await source->GetTask();
    } else {
        co_await NextFrame();
    }
}

}  // namespace

TEST(Task, WaitingUnderAnAlreadyCancelledTokenEndsAtOnceForEveryKindOfWait) {
    TaskCompletionSource<> never;
    for (TaskCompletionSource<>* source : {static_cast<TaskCompletionSource<>*>(nullptr), &never}) {
        SCOPED_TRACE(source ? "completion source" : "scheduler wait");
        Engine engine;
        CancellationTokenSource cts;
        int cancellations = 0;
        Task<> kept;
        {
            CancellationScope scope(cts.Token());
            // One forgotten (its frame is freed the moment it ends), one kept to read back.
            WaitAgainAfterCancellation(cancellations, source).Forget();
            kept = WaitAgainAfterCancellation(cancellations, source);
        }
        cts.Cancel();
        EXPECT_EQ(cancellations, 2);
        EXPECT_TRUE(kept.IsCanceled());
        EXPECT_EQ(engine.Tasks().PendingCount(), 0u);
        engine.RunFrames(2);
    }
}

TEST(Task, TasksStartedAfterAResumeInheritTheResumedTasksToken) {
    Engine engine;
    CancellationTokenSource cts;
    TaskCompletionSource<> never, released;
    std::vector<Task<>> tasks;
    {
        CancellationScope scope(cts.Token());
        // Each awaits a new inner task only after it was resumed by the frame loop.
        tasks.push_back(RunHeld([&]() -> Task<> {
            co_await NextFrame();
            co_await never.GetTask();
        }));
        tasks.push_back(RunHeld([&]() -> Task<> {
            co_await NextFrame();
            co_await AfterFrames(1000, 1);
        }));
        tasks.push_back(RunHeld([&]() -> Task<> {
            co_await released.GetTask();
            co_await AfterFrames(1000, 1);
        }));
    }
    engine.RunFrames(2);
    released.SetResult();
    engine.RunFrames(2);
    for (auto& t : tasks) EXPECT_FALSE(t.IsCompleted());
    cts.Cancel();
    for (auto& t : tasks) EXPECT_TRUE(t.IsCanceled());
    EXPECT_EQ(engine.Tasks().PendingCount(), 0u);
}

// Results arrive in the frame's pre-update hooks, before the waits are looked at: a wait
// started by the resumed task still lasts a whole frame (or its whole delay).
TEST(Task, WaitsStartedWhenAnHttpResultArrivesCountFromThatFrame) {
    struct Case {
        const char* name;
        std::function<Task<>()> wait;
        int framesAfterResult;
    };
    const std::vector<Case> cases = {
        {"next frame", [] { return []() -> Task<> { co_await NextFrame(); }(); }, 1},
        {"delay", [] { return []() -> Task<> { co_await Delay(250); }(); }, 3},
        {"real-time delay", [] { return []() -> Task<> { co_await DelayRealtime(250); }(); }, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Engine engine(EngineConfig{.fixedDeltaTime = 0.1f});
        FakeHttpClient http(engine);
        http.Enqueue(FakeHttpClient::Reply::Status(200, "ok"));
        unsigned long long answered = 0, resumed = 0;
        auto wait = c.wait;
        auto t = RunHeld([&]() -> Task<> {
            auto operation = http.Start(HttpRequest{.url = "http://127.0.0.1/"});
            co_await operation->Completion();
            answered = engine.FrameCount();
            co_await wait();
            resumed = engine.FrameCount();
        });
        engine.RunFrames(10);
        ASSERT_TRUE(t.IsSucceeded());
        ASSERT_NE(answered, 0u);
        EXPECT_EQ(resumed - answered, static_cast<unsigned long long>(c.framesAfterResult));
    }
}

namespace {

// What a cancelled task left behind, in order.
struct Trace {
    std::vector<std::string> lines;
    void Add(std::string line) { lines.push_back(std::move(line)); }
};

// Notes, as it goes, whether an exception is passing through (a cancellation throws none).
struct Noted {
    Trace& trace;
    std::string name;
    ~Noted() { trace.Add(name + (std::uncaught_exceptions() > 0 ? " unwound" : " gone")); }
};

Task<int> Inner(Trace& trace) {
    Noted noted{trace, "inner"};
    co_await Delay(100000);
    trace.Add("inner went on");
    co_return 1;
}

Task<int> Outer(Trace& trace, CancellationToken token) {
    Noted noted{trace, "outer"};
    try {
        auto inner = [&] {
            CancellationScope scope(token);
            return Inner(trace);
        }();
        int v = co_await inner;
        trace.Add("outer went on");
        co_return v;
    } catch (...) {
        trace.Add("outer caught");
    }
    co_return 0;
}

}  // namespace

// A cancelled wait ends its task and every task awaiting it without an exception: no code after
// the awaits runs, no catch sees it, the locals go innermost first, and the owner sees Canceled.
TEST(Task, ACancelledWaitEndsTheTasksAwaitingItWithoutAnException) {
    Engine engine;
    CancellationTokenSource cts;
    Trace trace;
    auto outer = Outer(trace, cts.Token());
    EXPECT_FALSE(outer.IsCompleted());
    cts.Cancel();
    EXPECT_EQ(trace.lines, (std::vector<std::string>{"inner gone", "outer gone"}));
    EXPECT_TRUE(outer.IsCanceled());
    EXPECT_THROW(outer.Result(), OperationCanceledException);
    EXPECT_TRUE(detail::IsCancellation(outer.Exception()));
    EXPECT_EQ(engine.Tasks().PendingCount(), 0u);
    // Awaiting the Canceled task later ends that task too.
    bool after = false;
    auto later = RunHeld([&]() -> Task<> {
        co_await outer;
        after = true;
    });
    EXPECT_TRUE(later.IsCanceled());
    EXPECT_FALSE(after);
}

// The ways to act on a cancellation: observing a wait, letting a task settle, ending oneself.
TEST(Task, CancellationCanBeObservedAndRaised) {
    Engine engine;
    CancellationTokenSource cts;
    Trace trace;
    Task<int> inner;
    auto observer = RunHeld([&]() -> Task<std::string> {
        {
            CancellationScope scope(cts.Token());
            inner = Inner(trace);
        }
        co_await inner.Settled();
        co_return inner.IsCanceled() ? "canceled" : "not canceled";
    });
    std::vector<bool> waits;
    auto waiter = RunHeld([&]() -> Task<> {
        Task<> inner;
        {
            // Only around the start: a scope must not stay open across an await.
            CancellationScope scope(cts.Token());
            inner = RunHeld([&]() -> Task<> {
                waits.push_back(co_await WasCanceled(NextFrame()));
                waits.push_back(co_await WasCanceled(Delay(100000)));
                // The token is cancelled now: the next wait ends the task at once.
                waits.push_back(co_await WasCanceled(NextFrame()));
                co_await CancelCurrentTask();
                trace.Add("not reached");
            });
        }
        co_await inner;
    });
    engine.RunFrame();
    cts.Cancel();
    ASSERT_TRUE(observer.IsSucceeded());
    EXPECT_EQ(observer.Result(), "canceled");
    EXPECT_EQ(waits, (std::vector<bool>{false, true, true}));
    EXPECT_TRUE(waiter.IsCanceled());
    EXPECT_EQ(trace.lines, (std::vector<std::string>{"inner gone"}));
}

// A cancellation code throws itself still ends the task as Canceled, and its awaiter with it.
TEST(Task, AThrownCancellationEndsTheAwaitingTasksToo) {
    Engine engine;
    CancellationTokenSource cts;
    cts.Cancel();
    bool caught = false, after = false;
    auto outer = RunHeld([&]() -> Task<> {
        try {
            co_await RunHeld([&]() -> Task<> {
                co_await NextFrame();
                cts.Token().ThrowIfCancellationRequested();
            });
            after = true;
        } catch (...) {
            caught = true;
        }
    });
    engine.RunFrame();
    EXPECT_TRUE(outer.IsCanceled());
    EXPECT_FALSE(caught);
    EXPECT_FALSE(after);
    // A source set cancelled ends its awaiters likewise.
    TaskCompletionSource<int> source;
    bool resumed = false;
    auto waiting = RunHeld([&]() -> Task<> {
        co_await source.GetTask();
        resumed = true;
    });
    source.TrySetException(std::make_exception_ptr(OperationCanceledException()));
    EXPECT_TRUE(waiting.IsCanceled());
    EXPECT_FALSE(resumed);
}

// WhenAll waits for all, then fails with the first failure in list order; a cancellation first
// ends it as Canceled.
TEST(Task, WhenAllEndsCanceledWhenTheFirstFailureIsACancellation) {
    Engine engine;
    CancellationTokenSource cts;
    std::vector<Task<>> list;
    {
        CancellationScope scope(cts.Token());
        list.push_back(RunHeld([]() -> Task<> { co_await Delay(100000); }));
    }
    list.push_back(Throws());
    auto all = WhenAll(std::move(list));
    cts.Cancel();
    EXPECT_FALSE(all.IsCompleted());
    LogCapture log;
    engine.RunFrame();
    EXPECT_TRUE(all.IsCanceled());
    all = Task<>();
    EXPECT_FALSE(log.Contains("Unobserved task failure"));  // the failure after it was looked at
}
