/*
 * Runs tweens, sequences and awaited tweens through the engine's frames and checks values, state
 * and callback counts. The fixture gives each test a new engine, a float to tween and a count of
 * writes to it; Counts tallies the callbacks. A test chains its settings before the first frame,
 * runs a known number of 0.1 s frames and compares. The handle only refers to the tween, which the
 * engine advances, so a tween can end while its handle is still held. The last two tests do
 * without the fixture because they decide themselves when an engine exists.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Task.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenExtensions.h"
#include "engine/tween/TweenTasks.h"

using namespace engine;
using namespace engine::tween;

namespace {

// Headless engine with 0.1 s frames.
class TweenTest : public ::testing::Test {
protected:
    // GoogleTest builds a new fixture for each test, so no tween or count carries over from the
    // one before.
    Engine engine{EngineConfig{.fixedDeltaTime = 0.1f}};
    float value = 0;
    // Counts setter calls, which shows that a tween has stopped even where a further write would
    // not change the value.
    int sets = 0;

    // No start value is passed: the tween reads it through the getter, so a test can set value
    // first.
    ValueTween<float> TweenValue(float end, float duration) {
        return To([this] { return value; },
                  [this](float v) {
                      value = v;
                      ++sets;
                  },
                  end, duration);
    }
};

// Tallies one tween's callbacks. They hold a pointer to this object, so it has to stay in place
// for as long as the tween can raise them.
struct Counts {
    int start = 0, update = 0, step = 0, complete = 0, kill = 0;
    template <typename H>
    void Watch(H& tween) {
        tween.OnStart([this] { ++start; })
            .OnUpdate([this] { ++update; })
            .OnStepComplete([this] { ++step; })
            .OnComplete([this] { ++complete; })
            .OnKill([this] { ++kill; });
    }
};

}  // namespace

TEST_F(TweenTest, LinearValuesFollowTheFrames) {
    auto t = TweenValue(10, 1).SetEase(Ease::Linear);
    Counts counts;
    counts.Watch(t);
    EXPECT_EQ(value, 0);  // nothing moves before the first frame
    engine.RunFrames(1);
    EXPECT_NEAR(value, 1, 1e-4);
    EXPECT_EQ(counts.start, 1);
    engine.RunFrames(4);
    EXPECT_NEAR(value, 5, 1e-4);
    EXPECT_NEAR(t.Elapsed(), 0.5f, 1e-5);
    EXPECT_TRUE(t.IsPlaying());
    engine.RunFrames(5);
    EXPECT_EQ(value, 10);
    EXPECT_FALSE(t.IsActive());
    EXPECT_EQ(counts.start, 1);
    // The last frame counts as an update as well as a completion.
    EXPECT_EQ(counts.update, 10);
    EXPECT_EQ(counts.step, 1);
    EXPECT_EQ(counts.complete, 1);
    EXPECT_EQ(counts.kill, 1);
    engine.RunFrames(3);
    EXPECT_EQ(sets, 10);  // an ended tween never touches its value again
}

TEST_F(TweenTest, EaseChoicesShapeTheValue) {
    struct Case {
        const char* name;
        std::function<void(ValueTween<float>&)> setup;
        float atHalf;
    };
    // At half time out-quad gives 0.75 and in-quad 0.25 of the way to 10. The curve is stretched
    // over the tween, so it is read at 1 of its 2 units and gives 0.2. The function gives 0.5 *
    // 0.2 = 0.1. In-back with no overshoot is a plain cube, 0.125.
    const Case cases[] = {
        {"default is out-quad", [](ValueTween<float>&) {}, 7.5f},
        {"enum", [](ValueTween<float>& t) { t.SetEase(Ease::InQuad); }, 2.5f},
        {"curve", [](ValueTween<float>& t) { t.SetEase(AnimationCurve::Linear(0, 0, 2, 0.4f)); }, 2},
        {"function", [](ValueTween<float>& t) { t.SetEase([](float x) { return x * 0.2f; }); }, 1},
        {"back overshoot", [](ValueTween<float>& t) { t.SetEase(Ease::InBack, 0); }, 1.25f},
    };
    for (const auto& c : cases) {
        value = 0;
        auto t = TweenValue(10, 1);
        c.setup(t);
        engine.RunFrames(5);
        EXPECT_NEAR(value, c.atHalf, 1e-4) << c.name;
        // The tween is only half done and would go on writing to value during the next case.
        t.Kill();
    }
}

TEST_F(TweenTest, DelayHoldsTheStart) {
    value = 3;
    Counts counts;
    auto t = TweenValue(13, 1).SetEase(Ease::Linear).SetDelay(0.25f);
    counts.Watch(t);
    engine.RunFrames(2);
    EXPECT_EQ(value, 3);
    EXPECT_EQ(counts.start, 0);
    value = 5;  // the start value is read when the tween starts, after its delay
    engine.RunFrames(1);
    EXPECT_EQ(counts.start, 1);
    // Three frames make 0.3 s, so 0.05 s is left over after the delay and already counts. The end
    // stays at 13, which leaves 8 to go from 5.
    EXPECT_NEAR(value, 5 + 8 * 0.05f, 1e-4);
    EXPECT_FLOAT_EQ(t.Delay(), 0.25f);
}

TEST_F(TweenTest, LoopTypesRepeatAsTold) {
    struct Case {
        LoopType type;
        int loops;
        int frames;
        float expected;
    };
    // Ten frames make a loop. Yoyo at frame 13 is 3 on its way back from 10, so 7. Incremental
    // starts its second loop at 10 and is at 15 by frame 15. Restart rests on 10 after its last
    // loop and does not jump back to 0.
    const Case cases[] = {
        {LoopType::Restart, 2, 5, 5}, {LoopType::Restart, 2, 15, 5},      {LoopType::Restart, 2, 20, 10},
        {LoopType::Yoyo, 2, 5, 5},    {LoopType::Yoyo, 2, 13, 7},         {LoopType::Yoyo, 2, 20, 0},
        {LoopType::Yoyo, 3, 30, 10},  {LoopType::Incremental, 2, 15, 15}, {LoopType::Incremental, 3, 30, 30},
    };
    for (const auto& c : cases) {
        value = 0;
        Counts counts;
        auto t = TweenValue(10, 1).SetEase(Ease::Linear).SetLoops(c.loops, c.type);
        counts.Watch(t);
        engine.RunFrames(c.frames);
        std::string name = std::to_string(static_cast<int>(c.type)) + "/" + std::to_string(c.loops) + "@" +
                           std::to_string(c.frames);
        EXPECT_NEAR(value, c.expected, 1e-3) << name;
        bool finished = c.frames >= c.loops * 10;
        EXPECT_EQ(t.IsActive(), !finished) << name;
        // The step callback is raised at the end of each loop, the last included: frame 13 of two
        // loops has seen one.
        EXPECT_EQ(counts.step, finished ? c.loops : c.frames / 10) << name;
        EXPECT_EQ(counts.complete, finished ? 1 : 0) << name;
        t.Kill();
    }
}

TEST_F(TweenTest, EndlessLoopRunsUntilKilled) {
    Counts counts;
    auto t = TweenValue(1, 0.5f).SetLoops(-1, LoopType::Yoyo);
    counts.Watch(t);
    engine.RunFrames(100);
    EXPECT_TRUE(t.IsActive());
    // A loop is 5 frames, so 100 frames hold 20.
    EXPECT_EQ(counts.step, 20);
    EXPECT_TRUE(std::isinf(t.Duration()));
    EXPECT_FLOAT_EQ(t.Duration(false), 0.5f);
    t.Complete();  // an endless tween has no end to jump to
    EXPECT_TRUE(t.IsActive());
    EXPECT_EQ(counts.complete, 0);
    // Even when asked to complete first, an endless tween is just killed, with its kill callback
    // and no completion.
    t.Kill(true);
    EXPECT_FALSE(t.IsActive());
    EXPECT_EQ(counts.complete, 0);
    EXPECT_EQ(counts.kill, 1);
}

TEST_F(TweenTest, KillAndCompleteRaiseTheRightCallbacks) {
    struct Case {
        const char* name;
        std::function<void(ValueTween<float>&)> act;
        bool autoKill;
        float value;
        int complete, kill;
        bool active;
    };
    // Three frames bring the value to 3. A plain kill leaves it there, while completing writes 10
    // first. With auto-kill off, completion raises no kill and the tween stays active.
    const Case cases[] = {
        {"kill", [](ValueTween<float>& t) { t.Kill(); }, true, 3, 0, 1, false},
        {"kill completing", [](ValueTween<float>& t) { t.Kill(true); }, true, 10, 1, 1, false},
        {"complete", [](ValueTween<float>& t) { t.Complete(); }, true, 10, 1, 1, false},
        {"complete kept alive", [](ValueTween<float>& t) { t.Complete(); }, false, 10, 1, 0, true},
        {"kill target", [](ValueTween<float>&) { KillByTarget(&typeid(Case)); }, true, 3, 0, 1, false},
        {"complete target", [](ValueTween<float>&) { CompleteByTarget(&typeid(Case)); }, true, 10, 1, 1,
         false},
    };
    for (const auto& c : cases) {
        value = 0;
        Counts counts;
        // The type_info address serves only as a key. The lambdas in the table capture nothing,
        // and they can still name it.
        auto t = TweenValue(10, 1).SetEase(Ease::Linear).SetAutoKill(c.autoKill).SetTarget(&typeid(Case));
        counts.Watch(t);
        engine.RunFrames(3);
        c.act(t);
        EXPECT_NEAR(value, c.value, 1e-4) << c.name;
        EXPECT_EQ(counts.complete, c.complete) << c.name;
        EXPECT_EQ(counts.kill, c.kill) << c.name;
        EXPECT_EQ(t.IsActive(), c.active) << c.name;
        EXPECT_FALSE(t.IsPlaying()) << c.name;
        engine.RunFrames(2);
        EXPECT_EQ(counts.complete, c.complete) << c.name << " (later frames)";
        // Ends the tween that was kept alive while counts still exists, since the kill callback
        // writes to it.
        t.Kill();
    }
}

TEST_F(TweenTest, KeptAliveTweenRestartsAndReaims) {
    Counts counts;
    auto t = TweenValue(10, 0.5f).SetEase(Ease::Linear).SetAutoKill(false);
    counts.Watch(t);
    engine.RunFrames(5);
    EXPECT_TRUE(t.IsComplete());
    EXPECT_TRUE(t.IsActive());
    EXPECT_FALSE(t.IsPlaying());
    t.Play();  // a completed tween needs a restart
    EXPECT_FALSE(t.IsPlaying());

    // Value is 10 by now, so the next run goes from 10 to -10.
    t.ChangeValues(value, -10);
    t.Restart();
    EXPECT_TRUE(t.IsPlaying());
    engine.RunFrames(5);
    EXPECT_EQ(value, -10);
    EXPECT_EQ(counts.complete, 2);
    // Each restart raises the start callback again.
    EXPECT_EQ(counts.start, 2);

    // The second argument makes the current value, -10, the new start; only the end is given.
    t.ChangeEndValue(4, true);
    t.Restart();
    engine.RunFrames(5);
    EXPECT_EQ(value, 4);
    EXPECT_EQ(t.StartValue(), -10);
    EXPECT_EQ(t.EndValue(), 4);
    EXPECT_EQ(counts.kill, 0);
    t.Kill();
    EXPECT_EQ(counts.kill, 1);
}

TEST_F(TweenTest, PauseRestartAndRewind) {
    auto t = TweenValue(10, 1).SetEase(Ease::Linear);
    engine.RunFrames(3);
    t.Pause();
    EXPECT_FALSE(t.IsPlaying());
    engine.RunFrames(4);
    EXPECT_NEAR(value, 3, 1e-4);
    t.Play();
    engine.RunFrames(2);
    // Three frames before the pause and two after it make 5; the four in between don't count.
    EXPECT_NEAR(value, 5, 1e-4);

    // Writes the start value at once, without waiting for a frame, and leaves the tween paused.
    t.Rewind();
    EXPECT_EQ(value, 0);
    EXPECT_FALSE(t.IsPlaying());
    engine.RunFrames(2);
    EXPECT_EQ(value, 0);
    t.Restart();
    engine.RunFrames(2);
    EXPECT_NEAR(value, 2, 1e-4);
    EXPECT_TRUE(t.IsActive());
}

TEST_F(TweenTest, RelativeFromAndSpeedBased) {
    value = 10;
    // The end is an amount here: 10 + 5 = 15.
    TweenValue(5, 1).SetRelative().SetEase(Ease::Linear);
    engine.RunFrames(10);
    EXPECT_EQ(value, 15);

    value = 10;
    // From() turns the tween round: the given 0 becomes the start and the current 10 the end.
    TweenValue(0, 1).From().SetEase(Ease::Linear);
    EXPECT_EQ(value, 0);  // the from value shows at once
    engine.RunFrames(5);
    EXPECT_NEAR(value, 5, 1e-4);
    engine.RunFrames(5);
    EXPECT_EQ(value, 10);

    value = 10;
    // The relative form starts at 10 + 5 = 15 and comes back to 10.
    TweenValue(5, 1).From(true).SetEase(Ease::Linear);
    EXPECT_EQ(value, 15);
    engine.RunFrames(10);
    EXPECT_EQ(value, 10);

    value = 1;
    // An explicit start of 4 leaves the end at 8, and the current value of 1 plays no part.
    TweenValue(8, 1).From(4.0f).SetEase(Ease::Linear);
    EXPECT_EQ(value, 4);
    engine.RunFrames(10);
    EXPECT_EQ(value, 8);

    value = 0;
    auto bySpeed = TweenValue(10, 5).SetSpeedBased().SetEase(Ease::Linear);  // 5 units a second
    engine.RunFrames(10);
    EXPECT_NEAR(value, 5, 1e-4);
    // In speed mode the second argument is a rate, so 10 units at 5 a second take 2 s.
    EXPECT_FLOAT_EQ(bySpeed.Duration(), 2);
}

TEST_F(TweenTest, UnscaledTweenRunsWhileTimeStands) {
    float scaled = 0, unscaled = 0;
    To([&] { return scaled; }, [&](float v) { scaled = v; }, 1, 0.5f);
    To([&] { return unscaled; }, [&](float v) { unscaled = v; }, 1, 0.5f).SetUpdate(true);
    engine.SetTimeScale(0);
    engine.RunFrames(5);
    EXPECT_EQ(scaled, 0);
    EXPECT_EQ(unscaled, 1);
    engine.SetTimeScale(2);
    // At double speed a frame counts 0.2 s, so three frames cover the 0.5 s that the scaled tween
    // still has to play.
    engine.RunFrames(3);
    EXPECT_EQ(scaled, 1);
}

TEST_F(TweenTest, TargetsSelectWhatKillAndCompleteReach) {
    // Only the addresses of a and b matter, as keys.
    int a = 0, b = 0;
    float x = 0, y = 0, z = 0;
    To([&] { return x; }, [&](float v) { x = v; }, 1, 1).SetTarget(&a);
    To([&] { return y; }, [&](float v) { y = v; }, 1, 1).SetTarget(&a);
    auto other = To([&] { return z; }, [&](float v) { z = v; }, 1, 1).SetTarget(&b);
    engine.RunFrames(2);
    EXPECT_EQ(KillByTarget(&a), 2);
    EXPECT_EQ(KillByTarget(&a), 0);
    EXPECT_EQ(ActiveTweenCount(), 1);
    EXPECT_EQ(other.Target(), &b);
    EXPECT_EQ(CompleteByTarget(&b), 1);
    EXPECT_EQ(z, 1);
    // Killing left x part of the way, while completing moved z to its end.
    EXPECT_LT(x, 1);
    EXPECT_EQ(KillByTarget(static_cast<const void*>(nullptr)), 0);
}

TEST_F(TweenTest, KillAllEndsEveryTween) {
    Counts counts;
    for (int i = 0; i < 3; ++i) {
        auto t = TweenValue(1, 1);
        counts.Watch(t);
    }
    auto seq = NewSequence().Append(TweenValue(2, 1));
    engine.RunFrames(1);
    // The sequence counts once and the tween inside it not at all: three loose tweens and one
    // sequence make 4.
    EXPECT_EQ(KillAll(), 4);
    EXPECT_EQ(counts.kill, 3);
    EXPECT_EQ(counts.complete, 0);
    EXPECT_FALSE(seq.IsActive());
    EXPECT_EQ(ActiveTweenCount(), 0);
    int before = sets;
    engine.RunFrames(3);
    EXPECT_EQ(sets, before);
}

TEST_F(TweenTest, DestroyedTargetStopsTheTween) {
    auto* object = GameObject::Create("Mover");
    Counts counts;
    auto move = MoveLocal(object, Vector3(10, 0, 0), 1).SetEase(Ease::Linear);
    counts.Watch(move);
    engine.RunFrames(3);
    EXPECT_NEAR(object->LocalPosition().x, 3, 1e-4);
    GameObject::Destroy(object);  // freed at the end of this frame; the tween must not touch it again
    engine.RunFrames(3);
    EXPECT_FALSE(move.IsActive());
    EXPECT_EQ(counts.kill, 1);
    EXPECT_EQ(counts.complete, 0);
}

TEST_F(TweenTest, DestroyedLinkStopsTheTween) {
    auto* owner = GameObject::Create("Owner");
    Counts counts;
    // A link ties the tween's life to an object that it doesn't otherwise change.
    auto t = TweenValue(10, 1).SetLink(owner).SetEase(Ease::Linear);
    counts.Watch(t);
    engine.RunFrames(2);
    GameObject::Destroy(owner);
    int setsAtDestroy = sets;
    engine.RunFrames(3);
    EXPECT_EQ(sets, setsAtDestroy);
    EXPECT_FALSE(t.IsActive());
    EXPECT_EQ(counts.kill, 1);
    EXPECT_EQ(counts.complete, 0);

    // A tween whose linked object is gone before it starts never reads or writes the value.
    auto* gone = GameObject::Create("Gone");
    value = 42;
    auto late = TweenValue(1, 1).SetLink(gone).SetDelay(0.5f);
    GameObject::Destroy(gone);
    // Eight frames go past the 0.5 s delay, so the tween would have started by now.
    engine.RunFrames(8);
    EXPECT_EQ(value, 42);
    EXPECT_FALSE(late.IsActive());
}

TEST_F(TweenTest, FailuresAreLoggedAndContained) {
    // Made before the frames that fail, so that it sees what they log.
    LogCapture log;
    Counts counts;
    int updates = 0;
    auto t = TweenValue(1, 0.3f).OnUpdate([&] {
        ++updates;
        throw std::runtime_error("update failed");
    });
    engine.RunFrames(3);
    // A throwing callback is called again on each following frame.
    EXPECT_EQ(updates, 3);
    EXPECT_EQ(value, 1);  // the tween played on
    EXPECT_TRUE(log.Contains(LogLevel::Exception, "update failed"));

    // A throwing setter, unlike a callback, ends the tween, and the kill callback is still raised.
    auto broken = To([] { return 0.0f; }, [](float) { throw std::runtime_error("setter failed"); }, 1, 1);
    counts.Watch(broken);
    engine.RunFrames(2);
    EXPECT_FALSE(broken.IsActive());
    EXPECT_EQ(counts.kill, 1);
    EXPECT_TRUE(log.Contains(LogLevel::Exception, "setter failed"));
}

TEST_F(TweenTest, CallbacksMayKillOrRestartTheirTween) {
    // Declared before it is assigned so that the callback can capture it. The callback first runs
    // in a frame, when t already holds the tween.
    ValueTween<float> t;
    int updates = 0;
    t = TweenValue(10, 1).OnUpdate([&] {
        if (++updates == 2) t.Kill();
    });
    engine.RunFrames(5);
    EXPECT_EQ(updates, 2);
    EXPECT_FALSE(t.IsActive());

    // Restarting from OnComplete keeps an auto-killed tween alive.
    int completes = 0;
    value = 0;
    ValueTween<float> again;
    again = TweenValue(1, 0.2f).SetEase(Ease::Linear).OnComplete([&] {
        // Each play lasts two frames. The third completion doesn't restart, so auto-kill ends the
        // tween well within the 20 frames.
        if (++completes < 3) again.Restart();
    });
    engine.RunFrames(20);
    EXPECT_EQ(completes, 3);
    EXPECT_FALSE(again.IsActive());
}

TEST_F(TweenTest, HandlesStaySafeAfterTheEnd) {
    Tween none;
    none.Kill();
    none.Complete();
    none.Restart();
    EXPECT_FALSE(none.IsActive());
    EXPECT_EQ(none.Elapsed(), 0);
    // An empty handle gives a finished task, so awaiting it doesn't hang.
    EXPECT_TRUE(none.AsTask().IsCompleted());

    Tween t = TweenValue(1, 0.1f);
    engine.RunFrames(3);
    EXPECT_FALSE(t.IsActive());
    // An ended tween still reports that it completed, but none of the calls below bring it back.
    EXPECT_TRUE(t.IsComplete());
    t.Kill();
    t.Restart();
    t.Play();
    EXPECT_FALSE(t.IsPlaying());
    EXPECT_TRUE(AwaitCompletion(t).IsCompleted());
}

TEST_F(TweenTest, AwaitingEndsOnCompleteOrKill) {
    std::vector<std::string> trace;
    auto finishing = TweenValue(1, 0.3f);
    auto killed = To([] { return 0.0f; }, [](float) {}, 1, 5);
    // A coroutine lambda reaches its captures through the closure, not through its own frame, so
    // the closure has to live until the coroutine ends.
    auto waitFinish = RunHeld([&]() -> Task<> {
        co_await finishing.AsTask();
        trace.push_back("finished " + std::to_string(value));
    });
    auto waitKill = RunHeld([&]() -> Task<> {
        co_await AwaitCompletion(killed);
        trace.push_back("killed");
    });
    engine.RunFrames(2);
    EXPECT_TRUE(trace.empty());
    engine.RunFrames(1);
    // The text shows 1, so the final value is written before the awaiting code goes on.
    EXPECT_EQ(trace, std::vector<std::string>{"finished " + std::to_string(1.0f)});
    killed.Kill();
    // Kill resumes the waiting coroutine at once; no frame runs in between.
    EXPECT_EQ(trace.size(), 2u);
    EXPECT_TRUE(waitFinish.IsSucceeded());
    // A killed tween ends the wait normally and not as a cancellation.
    EXPECT_TRUE(waitKill.IsSucceeded());
}

TEST(TweenEngine, EngineShutdownEndsTweensAndCancelsAwaiters) {
    // Declared outside the block so that it can be looked at once the engine is gone.
    Task<> waiting;
    int kills = 0;
    {
        Engine engine{EngineConfig{.fixedDeltaTime = 0.1f}};
        auto t = To([] { return 0.0f; }, [](float) {}, 1, 10).OnKill([&] { ++kills; });
        waiting = t.AsTask();
        engine.RunFrames(2);
        EXPECT_EQ(ActiveTweenCount(), 1);
    }
    EXPECT_TRUE(waiting.IsCanceled());
    // Shutdown raises no kill callbacks, unlike KillAll.
    EXPECT_EQ(kills, 0);
    EXPECT_EQ(ActiveTweenCount(), 0);

    // A new engine starts clean and ticks its own tweens.
    Engine next{EngineConfig{.fixedDeltaTime = 0.1f}};
    float v = 0;
    To([&] { return v; }, [&](float x) { v = x; }, 1, 0.2f);
    next.RunFrames(2);
    EXPECT_EQ(v, 1);
}

// A plain TEST, because the fixture would bring an engine. Without one, To throws when it is
// called and not at some later frame.
TEST(TweenEngine, MakingATweenNeedsAnEngine) {
    float v = 0;
    EXPECT_THROW(To([&] { return v; }, [&](float x) { v = x; }, 1, 1), std::logic_error);
}
