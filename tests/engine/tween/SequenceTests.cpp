/*
 * Checks sequences, which play tweens, intervals and callbacks on one timeline. Each frame of the
 * fixture's engine advances 0.1 s, so a frame count reads directly as a position, and Track makes
 * linear tweens whose value shows how far they have come. The tests build a sequence, run frames,
 * then compare values, handle state and the order of entries in the shared trace. Once a tween is
 * appended, the sequence drives it, and the end or kill of the sequence ends it too.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Task.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenTasks.h"

using namespace engine;
using namespace engine::tween;

namespace {

class SequenceTest : public ::testing::Test {
protected:
    Engine engine{EngineConfig{.fixedDeltaTime = 0.1f}};
    std::vector<std::string> trace;

    // A linear tween of a float from 0 to 1, tracing its start and end.
    ValueTween<float> Track(float& v, float duration, std::string name = {}) {
        // The getter and setter hold v by reference, so v must live as long as the tween runs.
        // Only the end value 1 is given; the start comes from the getter.
        auto t = To([&v] { return v; }, [&v](float x) { v = x; }, 1, duration).SetEase(Ease::Linear);
        if (!name.empty()) {
            t.OnStart([this, name] { trace.push_back(name + " start"); });
            t.OnComplete([this, name] { trace.push_back(name + " end"); });
        }
        return t;
    }
    TweenCallback Mark(std::string name) {
        return [this, name] { trace.push_back(name); };
    }
};

}  // namespace

TEST_F(SequenceTest, AppendJoinAndInsertPlaceTweensOnOneTimeline) {
    float a = 0, b = 0, c = 0, d = 0;
    auto s = NewSequence()
                 .Append(Track(a, 0.5f))                         // 0.0 .. 0.5
                 .Append(Track(b, 0.5f))                         // 0.5 .. 1.0
                 .Join(Track(c, 0.2f))                           // 0.5 .. 0.7, with b
                 .Insert(0.2f, Track(d, 0.2f).SetDelay(0.05f));  // 0.25 .. 0.45
    // Append puts a tween at the end, Join beside the last one and Insert at a given time. The
    // joined and inserted tweens end at 0.7 and 0.45, so they do not lengthen the total.
    EXPECT_FLOAT_EQ(s.Duration(), 1.0f);

    struct Frame {
        int frame;
        float a, b, c, d;
    };
    // At frame 3 (0.3 s), a is 0.3 / 0.5 = 0.6 and d, which began at 0.25, is 0.05 / 0.2 = 0.25.
    // At frame 6, b is 0.1 / 0.5 and c is 0.1 / 0.2.
    const Frame frames[] = {
        {3, 0.6f, 0, 0, 0.25f},
        {6, 1, 0.2f, 0.5f, 1},
        {8, 1, 0.6f, 1, 1},
        {10, 1, 1, 1, 1},
    };
    int done = 0;
    for (const auto& f : frames) {
        engine.RunFrames(f.frame - done);
        done = f.frame;
        EXPECT_NEAR(a, f.a, 1e-4) << "frame " << f.frame;
        EXPECT_NEAR(b, f.b, 1e-4) << "frame " << f.frame;
        EXPECT_NEAR(c, f.c, 1e-4) << "frame " << f.frame;
        EXPECT_NEAR(d, f.d, 1e-4) << "frame " << f.frame;
    }
    EXPECT_FALSE(s.IsActive());
}

TEST_F(SequenceTest, CallbacksAndIntervalsFireInTimelineOrder) {
    float a = 0;
    auto s = NewSequence()
                 .AppendCallback(Mark("first"))        // 0
                 .Append(Track(a, 0.3f, "a"))          // 0 .. 0.3
                 .AppendInterval(0.2f)                 // 0.3 .. 0.5
                 .AppendCallback(Mark("after pause"))  // 0.5
                 .InsertCallback(0.15f, Mark("inside"))
                 .PrependInterval(0.25f)  // everything moves 0.25 later
                 .OnStart(Mark("sequence start"))
                 .OnComplete(Mark("sequence end"));
    // 0.25 + 0.3 + 0.2. The prepended pause also shifts the inserted callback, from 0.15 to 0.4.
    EXPECT_FLOAT_EQ(s.Duration(), 0.75f);
    engine.RunFrames(2);
    EXPECT_EQ(trace, std::vector<std::string>{"sequence start"});
    engine.RunFrames(1);  // 0.3
    EXPECT_EQ(trace, (std::vector<std::string>{"sequence start", "first", "a start"}));
    engine.RunFrames(1);  // 0.4
    EXPECT_EQ(trace.back(), "inside");
    engine.RunFrames(4);  // 0.8
    EXPECT_EQ(trace, (std::vector<std::string>{"sequence start", "first", "a start", "inside", "a end",
                                               "after pause", "sequence end"}));
}

TEST_F(SequenceTest, JoinAfterIntervalStartsWithTheInterval) {
    float a = 0, b = 0;
    // Join aligns with the start of the last item, here the interval at 0.2, so b runs from 0.2 to
    // 0.4 and is half-way at 0.3.
    auto s = NewSequence().Append(Track(a, 0.2f)).AppendInterval(0.5f).Join(Track(b, 0.2f));
    EXPECT_FLOAT_EQ(s.Duration(), 0.7f);
    engine.RunFrames(3);
    EXPECT_NEAR(b, 0.5f, 1e-4);
}

TEST_F(SequenceTest, RestartLoopsReplayFromTheFirstStartValues) {
    float scale = 1;
    int steps = 0, atZero = 0;
    auto grow = To([&] { return scale; }, [&](float v) { scale = v; }, 2, 0.5f).SetEase(Ease::Linear);
    // Its getter is first read when grow has brought scale to 2, so it starts from 2 and not from
    // the 1 present now. At 0.7 s it is 0.2 s in: 2 - 0.4 = 1.6.
    auto shrink = To([&] { return scale; }, [&](float v) { scale = v; }, 1, 0.5f).SetEase(Ease::Linear);
    auto s = NewSequence()
                 .InsertCallback(0, [&] { ++atZero; })
                 .Append(grow)
                 .Append(shrink)
                 .SetLoops(3)
                 .OnStepComplete([&] { ++steps; });
    engine.RunFrames(3);
    EXPECT_NEAR(scale, 1.6f, 1e-4);
    engine.RunFrames(4);
    EXPECT_NEAR(scale, 1.6f, 1e-4);
    engine.RunFrames(5);  // 1.2 s: second loop, growing again from 1
    EXPECT_NEAR(scale, 1.4f, 1e-4);
    EXPECT_EQ(steps, 1);
    engine.RunFrames(18);
    EXPECT_NEAR(scale, 1, 1e-4);
    EXPECT_EQ(steps, 3);
    EXPECT_EQ(atZero, 3);
    EXPECT_FALSE(s.IsActive());
    EXPECT_FALSE(grow.IsActive());
}

TEST_F(SequenceTest, YoyoPlaysTheTimelineBackwards) {
    float a = 0, b = 0;
    std::vector<std::string> marks;
    auto s = NewSequence()
                 .Append(Track(a, 0.5f))
                 .Append(Track(b, 0.5f))
                 .InsertCallback(0.75f, [&] { marks.push_back("mid b"); })
                 .SetLoops(2, LoopType::Yoyo);
    engine.RunFrames(13);  // 1.3 s: 0.3 s back from the end
    // The timeline stands at 2 - 1.3 = 0.7, which is 0.2 s into b: 0.2 / 0.5 = 0.4.
    EXPECT_NEAR(b, 0.4f, 1e-4);
    EXPECT_NEAR(a, 1, 1e-4);
    engine.RunFrames(4);  // 1.7 s
    EXPECT_NEAR(b, 0, 1e-4);
    EXPECT_NEAR(a, 0.6f, 1e-4);
    engine.RunFrames(3);
    EXPECT_EQ(a, 0);
    EXPECT_EQ(b, 0);
    // Crossed once forwards at 0.75 s and once backwards at 1.25 s.
    EXPECT_EQ(marks.size(), 2u);
    EXPECT_FALSE(s.IsActive());
}

TEST_F(SequenceTest, EndlessSequenceRunsUntilKilled) {
    float a = 0;
    int completes = 0, kills = 0;
    auto inner = Track(a, 0.25f);
    auto s = NewSequence()
                 .Append(inner)
                 .AppendInterval(0.25f)
                 .SetLoops(-1)
                 .OnComplete([&] { ++completes; })
                 .OnKill([&] { ++kills; });
    engine.RunFrames(52);  // 5.2 s: the tween is half-way through its 11th play
    // Each loop is 0.5 s, so 5.2 s is 10 loops and 0.2 s: 0.2 / 0.25 = 0.8.
    EXPECT_NEAR(a, 0.8f, 1e-3);
    EXPECT_TRUE(s.IsPlaying());
    EXPECT_EQ(s.CompletedLoops(), 10);
    // An endless sequence has no end to complete to, so even Kill(true) skips OnComplete.
    s.Kill(true);
    EXPECT_FALSE(s.IsActive());
    EXPECT_FALSE(inner.IsActive());
    EXPECT_EQ(completes, 0);
    EXPECT_EQ(kills, 1);
}

TEST_F(SequenceTest, NestedSequencesKeepTheirOwnTiming) {
    float a = 0, b = 0, c = 0;
    auto inner = NewSequence()
                     .Append(Track(b, 0.2f, "b"))
                     .Append(Track(c, 0.2f, "c"))
                     .OnComplete(Mark("inner end"))
                     .SetLoops(2, LoopType::Restart);
    auto outer = NewSequence().Append(Track(a, 0.3f, "a")).Append(inner).OnComplete(Mark("outer end"));
    // 0.3 + 2 * 0.4: the loops of the inner sequence count towards the outer length.
    EXPECT_FLOAT_EQ(outer.Duration(), 1.1f);
    engine.RunFrames(6);  // 0.6 s: inner at 0.3 of its first loop
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 1);
    EXPECT_NEAR(c, 0.5f, 1e-4);
    engine.RunFrames(2);  // 0.8 s: second inner loop, b again half-way
    EXPECT_NEAR(b, 0.5f, 1e-4);
    // The inner restart has put c back to 0 before its turn comes again.
    EXPECT_EQ(c, 0);
    engine.RunFrames(3);
    EXPECT_EQ(trace,
              (std::vector<std::string>{"a start", "a end", "b start", "b end", "c start", "c end", "b start",
                                        "b end", "c start", "c end", "inner end", "outer end"}));
    EXPECT_FALSE(outer.IsActive());
    EXPECT_FALSE(inner.IsActive());
}

TEST_F(SequenceTest, CompleteAndKillFollowTheCallbackRules) {
    struct Case {
        const char* name;
        std::function<void(Sequence&)> act;
        float a, b;
        bool inserted;
        int complete;
    };
    // The action comes at 0.2 s, so a plain kill leaves a at 0.2 / 0.5 = 0.4. Completing jumps to
    // the end values, but passes the callback at 0.7 silently unless Complete(true) asks for it.
    // OnKill runs once in each case.
    const Case cases[] = {
        {"kill", [](Sequence& s) { s.Kill(); }, 0.4f, 0, false, 0},
        {"complete", [](Sequence& s) { s.Complete(); }, 1, 1, false, 1},
        {"complete with callbacks", [](Sequence& s) { s.Complete(true); }, 1, 1, true, 1},
        {"kill completing", [](Sequence& s) { s.Kill(true); }, 1, 1, false, 1},
    };
    for (const auto& c : cases) {
        float a = 0, b = 0;
        bool inserted = false;
        int complete = 0, kill = 0;
        auto s = NewSequence()
                     .Append(Track(a, 0.5f))
                     .InsertCallback(0.7f, [&] { inserted = true; })
                     .Append(Track(b, 0.5f))
                     .OnComplete([&] { ++complete; })
                     .OnKill([&] { ++kill; });
        engine.RunFrames(2);
        c.act(s);
        EXPECT_NEAR(a, c.a, 1e-4) << c.name;
        EXPECT_NEAR(b, c.b, 1e-4) << c.name;
        EXPECT_EQ(inserted, c.inserted) << c.name;
        EXPECT_EQ(complete, c.complete) << c.name;
        EXPECT_EQ(kill, 1) << c.name;
        EXPECT_FALSE(s.IsActive()) << c.name;
    }
}

TEST_F(SequenceTest, OwnedTweensMoveOnlyWithTheSequence) {
    LogCapture log;
    float a = 0;
    auto t = Track(a, 0.5f);
    auto s = NewSequence().Append(t).SetDelay(0.2f);
    engine.RunFrames(2);
    EXPECT_EQ(a, 0);  // not updated on its own while the sequence waits
    t.Kill();         // commands go to the sequence, not to its parts
    t.Pause();
    EXPECT_TRUE(t.IsActive());
    s.Pause();
    EXPECT_FALSE(t.IsPlaying());
    engine.RunFrames(3);
    EXPECT_EQ(a, 0);
    s.Play();
    engine.RunFrames(3);
    // The 0.2 s delay was used up before the pause, so three frames give 0.3 / 0.5 = 0.6.
    EXPECT_NEAR(a, 0.6f, 1e-4);

    // A started sequence and a tween that belongs elsewhere are refused.
    float b = 0;
    s.Append(Track(b, 0.1f));
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "already started"));
    auto other = NewSequence();
    // Taking t would give it two owners; the refusal leaves it running in s, where it reaches 1.
    other.Append(t);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "in a sequence already"));
    other.Append(other);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "cannot hold itself"));
    engine.RunFrames(5);
    EXPECT_EQ(a, 1);
}

TEST_F(SequenceTest, DestroyedTargetInsideEndsTheWholeSequence) {
    auto* object = GameObject::Create("Panel");
    float a = 0, b = 0;
    int kills = 0, completes = 0;
    auto s = NewSequence()
                 .Append(Track(a, 0.3f))
                 .Append(Track(b, 0.3f).SetTarget(object))
                 .OnKill([&] { ++kills; })
                 .OnComplete([&] { ++completes; });
    // 0.4 s is 0.1 s into b, the only tween with the target; a has finished by then.
    engine.RunFrames(4);
    GameObject::Destroy(object);
    float bAtDestroy = b;
    engine.RunFrames(3);
    EXPECT_EQ(b, bAtDestroy);
    EXPECT_FALSE(s.IsActive());
    EXPECT_EQ(kills, 1);
    EXPECT_EQ(completes, 0);
}

TEST_F(SequenceTest, UnscaledSequenceAndAwaitingIt) {
    float a = 0;
    // SetUpdate(true) makes the sequence ignore the time scale, so it moves even at scale 0. The
    // task waits for the trailing interval too, until 0.5 s and not 0.3 s.
    auto s = NewSequence().Append(Track(a, 0.3f)).AppendInterval(0.2f).SetUpdate(true);
    bool done = false;
    auto wait = RunHeld([&]() -> Task<> {
        co_await s.AsTask();
        done = true;
    });
    engine.SetTimeScale(0);
    engine.RunFrames(4);
    EXPECT_EQ(a, 1);
    EXPECT_FALSE(done);
    engine.RunFrames(1);
    EXPECT_TRUE(done);
    EXPECT_TRUE(wait.IsSucceeded());
}

TEST_F(SequenceTest, SequenceEaseShapesItsTimeline) {
    float a = 0;
    // The ease bends the position on the timeline: half-way it is 0.5^2 = 0.25 s, and the linear
    // tween follows. The returned handle is dropped, yet the sequence plays on.
    NewSequence().Append(Track(a, 1)).SetEase(Ease::InQuad);
    engine.RunFrames(5);
    EXPECT_NEAR(a, 0.25f, 1e-4);
}

TEST_F(SequenceTest, EmptyAndCallbackOnlySequencesEnd) {
    int calls = 0;
    auto empty = NewSequence();
    // With zero length an endless loop would never use up a frame's time, so one frame must end
    // it.
    auto callbacks = NewSequence().AppendCallback([&] { ++calls; }).SetLoops(-1);
    engine.RunFrames(1);
    EXPECT_FALSE(empty.IsActive());
    // An endless loop of nothing plays once instead of spinning.
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(callbacks.IsActive());
}
