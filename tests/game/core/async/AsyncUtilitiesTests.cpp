/*
 * Checks an awaiter that polls a condition until it holds, and a token that is cancelled when the
 * engine quits. The engine is created before the awaiters, and time passes as the test runs
 * frames, so the number of frames decides how many polls can happen. The tests then look at
 * whether the waiting coroutine went on, failed or was cancelled.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "core/async/ConditionalAwaiter.h"
#include "core/async/ThreadingUtility.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Task.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"

using namespace ZizivodiVuruv::AsyncTools;
using engine::Engine;
using engine::EngineConfig;
using engine::Task;

TEST(ConditionalAwaiter, TruePredicateCompletesWithoutWaiting) {
    Engine engine;
    bool resumed = false;
    auto body = [&]() -> Task<> {
        // Named first: g++ 12 destroys a lambda made inside co_await twice.
        ConditionalAwaiter done([] { return true; }, 100);
        co_await done;
        resumed = true;
    };
    auto t = body();
    // Holds as soon as body() returns, without a frame being run: the task starts at once and a
    // true condition does not suspend it.
    EXPECT_TRUE(resumed);
    EXPECT_TRUE(t.IsSucceeded());
}

TEST(ConditionalAwaiter, PollsAtItsIntervalInRealTimeEvenWhenPaused) {
    Engine engine(EngineConfig{.fixedDeltaTime = 0.05f});
    // Scaled time stands still from here on, so any further polls must be driven by real time.
    engine.SetTimeScale(0);
    int polls = 0;
    bool flag = false;
    bool resumed = false;
    auto body = [&]() -> Task<> {
        ConditionalAwaiter raised(
            [&] {
                ++polls;
                return flag;
            },
            100);
        co_await raised;
        resumed = true;
    };
    auto t = body();
    engine.RunFrames(10);  // 0.5 s of real time: about five polls
    EXPECT_FALSE(resumed);
    // A frame is 0.05 s and the interval 0.1 s, so ten frames give five polls. The upper bound
    // leaves room for checks made at the start.
    EXPECT_GE(polls, 5);
    EXPECT_LE(polls, 8);
    flag = true;
    // Three frames are 0.15 s, longer than one interval, so a poll falls within them.
    engine.RunFrames(3);
    EXPECT_TRUE(resumed);
}

TEST(ConditionalAwaiter, ConditionSeenTrueOnceStaysComplete) {
    Engine engine;
    bool flag = false;
    // Polling begins here, before anyone awaits the result.
    ConditionalAwaiter awaiter([&] { return flag; }, 16);
    flag = true;
    engine.RunFrames(3);  // the poll sees it true
    flag = false;         // and it flips back before anyone attaches
    bool called = false;
    // Called back at once from the remembered result. Asking the condition again would find it
    // false and keep waiting.
    awaiter.OnCompleted([&] { called = true; });
    EXPECT_TRUE(called);
}

TEST(ConditionalAwaiter, ThrowingConditionFailsTheAwaitInsteadOfHanging) {
    Engine engine;
    engine::LogCapture log;
    int calls = 0;
    auto body = [&]() -> Task<> {
        ConditionalAwaiter broken(
            [&]() -> bool {
                // The first check returns false, so the exception comes out of a later poll and
                // has to be carried into the waiting task.
                if (++calls > 1) throw std::runtime_error("broken condition");
                return false;
            },
            16);
        co_await broken;
    };
    auto t = body();
    engine.RunFrames(5);
    ASSERT_TRUE(t.IsFaulted());
    EXPECT_THROW(t.Result(), std::runtime_error);
    EXPECT_TRUE(log.Contains("broken condition"));
}

TEST(ConditionalAwaiter, AnAwaitBoundToADestroyedObjectEndsWithACancellation) {
    Engine engine;
    auto* object = engine::GameObject::Create("Waiter");
    auto* owner = object->AddComponent<engine::Behaviour>();
    int polls = 0;
    auto never = [&] {
        ++polls;
        return false;
    };
    // Awaited at once and after a first resume: both end when the owner goes.
    auto atOnce = owner->StartTask([&]() -> Task<> {
        ConditionalAwaiter awaiter(never, 16);
        co_await awaiter;
    });
    auto later = owner->StartTask([&]() -> Task<> {
        co_await engine::NextFrame();
        ConditionalAwaiter awaiter(never, 16);
        co_await awaiter;
    });
    engine.RunFrames(3);
    engine::GameObject::Destroy(object);
    // Gives the destruction a frame to take effect before the tasks are examined.
    engine.RunFrame();
    EXPECT_TRUE(atOnce.IsCanceled());
    EXPECT_TRUE(later.IsCanceled());
    int pollsAtDestroy = polls;
    engine.RunFrames(5);
    EXPECT_EQ(polls, pollsAtDestroy);  // nothing polls for the dead object any more
}

TEST(ThreadingUtility, QuittingCancelsTheQuitToken) {
    // The token is static state, so it is reset before and after the test to keep a cancelled one
    // from reaching other tests.
    ThreadingUtility::ResetForTests();
    Engine engine;
    ThreadingUtility::Initialize(engine);
    auto token = ThreadingUtility::QuitToken();
    EXPECT_FALSE(token.IsCancellationRequested());
    bool seenInTeardown = false;
    // Connected after Initialize: a handler that runs while the engine quits must already find the
    // token cancelled.
    engine.Quitting.Connect(
        [&] { seenInTeardown = ThreadingUtility::QuitToken().IsCancellationRequested(); });
    engine.Quit();
    EXPECT_TRUE(token.IsCancellationRequested());
    EXPECT_TRUE(seenInTeardown);
    ThreadingUtility::ResetForTests();
}
