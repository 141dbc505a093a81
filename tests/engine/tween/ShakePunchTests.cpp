/*
 * Plays shake and punch tweens frame by frame and checks how far the value strays and where it
 * ends. Some tests start a shortcut on a GameObject or on a plain float; others build the list of
 * offsets and end times through tween::detail and check its numbers directly. A test that plays a
 * tween first makes its own Engine and then steps it by hand, often through Record, which keeps
 * the value after each frame. Shakes draw on Random::Default(), so runs that must repeat seed it
 * before the shake starts.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/ShakePunch.h"
#include "engine/tween/TweenExtensions.h"

using namespace engine;
using namespace engine::tween;

namespace {

// Seconds per frame. A tween of 0.5 s takes about 50 frames, well inside the 200-frame cap of the
// first test.
constexpr float kStep = 0.01f;

// The engine is returned as a temporary, so it is built straight in the caller's variable and is
// neither copied nor moved.
Engine MakeEngine() {
    return Engine{EngineConfig{.fixedDeltaTime = kStep}};
}

// Runs until the tween ends, recording a value every frame.
template <typename T>
std::vector<T> Record(Engine& engine, const Tween& tween, std::function<T()> read, int maxFrames = 2000) {
    // Callers have to name T themselves, because it can't be deduced from a lambda passed as a
    // std::function.
    std::vector<T> values;
    // The cap keeps a tween that never ends from hanging the test. At 0.01 s a frame, 2000 frames
    // are 20 s, while the longest tween recorded here lasts 2 s.
    for (int i = 0; i < maxFrames && tween.IsActive(); ++i) {
        engine.RunFrame();
        // Reading after the frame leaves the start value out and makes the last entry the value
        // the tween ended on.
        values.push_back(read());
    }
    return values;
}

TEST(ShakePunch, EveryShortcutEndsWhereItStarted) {
    Engine engine = MakeEngine();
    GameObject* object = GameObject::Create("Thing");
    const Vector3 position{3, 4, 5}, scale{2, 2, 1};
    const float rotation = 30;
    struct Case {
        const char* name;
        std::function<Tween(GameObject*)> start;
    };
    const Case cases[] = {
        {"shake position", [](GameObject* o) { return ShakePosition(o, 0.5f, 20); }},
        {"shake position, vector, no fading",
         [](GameObject* o) {
             return ShakePosition(o, 0.5f, Vector3{10, 5, 2}, 20, 90, false, false);
         }},
        {"shake rotation", [](GameObject* o) { return ShakeRotation(o, 0.5f, 45); }},
        {"shake scale", [](GameObject* o) { return ShakeScale(o, 0.3f, 0.5f, 30); }},
        {"punch position",
         [](GameObject* o) {
             return PunchPosition(o, {50, 0, 0}, 0.4f);
         }},
        {"punch scale, vibrato 0",
         [](GameObject* o) {
             return PunchScale(o, {0.2f, 0.2f, 0}, 0.3f, 0, 0);
         }},
        {"punch rotation", [](GameObject* o) { return PunchRotation(o, 20.0f, 0.5f, 8, 0.5f); }},
        {"punch rotation, vector",
         [](GameObject* o) {
             return PunchRotation(o, Vector3{0, 0, -15}, 0.5f);
         }},
    };
    for (const Case& c : cases) {
        // One object serves all cases, so its pose is set again each time; a case that failed to
        // return would otherwise shift the next one's start.
        object->SetLocalPosition(position);
        object->SetLocalScale(scale);
        object->SetRotation(rotation);
        Tween t = c.start(object);
        bool moved = false;
        for (int i = 0; i < 200 && t.IsActive(); ++i) {
            engine.RunFrame();
            // Stays true once a single frame differs. Without it, a tween that did nothing would
            // pass the end checks below.
            moved = moved || object->LocalPosition() != position || object->LocalScale() != scale ||
                    object->Rotation() != rotation;
        }
        EXPECT_FALSE(t.IsActive()) << c.name;
        EXPECT_TRUE(moved) << c.name;
        // Compared exactly: the tween has to land on its start value, with no rounding left over
        // from the offsets.
        EXPECT_EQ(position, object->LocalPosition()) << c.name;
        EXPECT_EQ(scale, object->LocalScale()) << c.name;
        EXPECT_FLOAT_EQ(rotation, object->Rotation()) << c.name;
        EXPECT_EQ(c.start(nullptr).Core(), nullptr) << c.name << ": no object, no tween";
    }
}

TEST(ShakePunch, AShakeStaysWithinItsStrengthPerAxis) {
    Engine engine = MakeEngine();
    GameObject* object = GameObject::Create("Thing");
    object->SetLocalPosition({100, 200, 0});
    const Vector3 strength{8, 3, 0};
    // Snapping and fading are off, so the full strength of 8 and 3 applies for the whole second.
    // The z strength of 0 must leave z untouched.
    Tween t = ShakePosition(object, 1, strength, 30, 180, false, false);
    auto offsets = Record<Vector3>(engine, t, [&] { return object->LocalPosition() - Vector3{100, 200, 0}; });
    float largestX = 0, largestY = 0;
    for (Vector3 o : offsets) {
        // The margin covers float rounding, since the offset comes from subtracting 100 or 200
        // from a position.
        EXPECT_LE(std::fabs(o.x), strength.x + 1e-3f);
        EXPECT_LE(std::fabs(o.y), strength.y + 1e-3f);
        EXPECT_EQ(0, o.z);
        largestX = std::max(largestX, std::fabs(o.x));
        largestY = std::max(largestY, std::fabs(o.y));
    }
    EXPECT_GT(largestX, strength.x * 0.5f) << "it does shake that far";
    EXPECT_GT(largestY, strength.y * 0.5f);
}

TEST(ShakePunch, VibratoIsTheNumberOfJumpsASecond) {
    struct Case {
        int vibrato;
        float duration;
    };
    for (Case c : {Case{10, 1}, Case{15, 2}, Case{4, 0.5f}, Case{30, 0.3f}}) {
        Engine engine = MakeEngine();
        float value = 0;
        Tween t =
            Shake([&] { return value; }, [&](float v) { value = v; }, c.duration, 10, c.vibrato, 30, false);
        t.SetEase(Ease::Linear);
        auto values = Record<float>(engine, t, [&] { return value; });
        // Direction changes: where the value turns back.
        int turns = 0;
        for (size_t i = 2; i < values.size(); ++i) {
            // Three samples give two steps, and steps of opposite sign multiply to a negative.
            // Values 1, 3, 2 step by 2 and then -1, which makes one turn.
            float before = values[i - 1] - values[i - 2], after = values[i] - values[i - 1];
            if (before * after < 0) ++turns;
        }
        // Never fewer than two jumps. The cases give 10, 30, 2 and 9.
        int jumps = std::max(2, static_cast<int>(c.vibrato * c.duration));
        // Ten jumps meet at nine turning points. One more or less is allowed, because frames
        // sample the path and can miss a turn.
        EXPECT_NEAR(jumps - 1, turns, 1) << c.vibrato << " a second for " << c.duration << " s";
    }
}

TEST(ShakePunch, FadingOutShrinksTheJumps) {
    Random::Default().Seed(7);
    const float strength = 10;
    auto faded = tween::detail::ShakePath(1, Vector3{strength, strength, 0}, 20, 90, true);
    auto steady = tween::detail::ShakePath(1, Vector3{strength, strength, 0}, 20, 90, false);
    ASSERT_EQ(20u, faded.offsets.size());
    ASSERT_EQ(20u, steady.offsets.size());
    for (size_t i = 0; i + 1 < faded.offsets.size(); ++i) {
        // Jump 0 has the full 10, jump 10 has 5 and jump 18 has 1. The last jump is left out of
        // the loop because it leads back to zero.
        float limit = strength * (1 - static_cast<float>(i) / 20);
        EXPECT_NEAR(limit, faded.offsets[i].Magnitude(), 1e-3f) << "jump " << i;
        // The length is 10, not the 14.1 of the vector (10, 10, 0): the strength bounds each axis,
        // and the direction is spread over them.
        EXPECT_NEAR(strength, steady.offsets[i].Magnitude(), 1e-3f) << "jump " << i;
    }
    EXPECT_EQ(Vector3{}, faded.offsets.back());
    // Fading jumps get longer as they get smaller; steady ones keep one length.
    EXPECT_GT(faded.ends[19] - faded.ends[18], 5 * faded.ends[0]);
    // The ends are running times, so a jump's length is the difference to the one before, and the
    // first end is itself a length. Twenty steady jumps in 1 s take 0.05 s each.
    EXPECT_NEAR(steady.ends[19] - steady.ends[18], steady.ends[0], 1e-4f);
    EXPECT_FLOAT_EQ(1, faded.ends.back());
    EXPECT_FLOAT_EQ(1, steady.ends.back());
}

TEST(ShakePunch, ASeededRunShakesTheSameWay) {
    auto run = [](uint64_t seed) {
        Engine engine = MakeEngine();
        // Seeded before the shake is made, so that no random number is drawn from the earlier
        // state.
        Random::Default().Seed(seed);
        GameObject* object = GameObject::Create("Thing");
        Tween t = ShakePosition(object, 0.5f, 10);
        return Record<Vector3>(engine, t, [&] { return object->LocalPosition(); });
    };
    auto first = run(1234), again = run(1234), other = run(99);
    // Two empty recordings would also compare equal.
    ASSERT_FALSE(first.empty());
    EXPECT_EQ(first, again);
    EXPECT_NE(first, other);
}

TEST(ShakePunch, APunchSwingsToItsValueAndBackWithItsElasticity) {
    struct Case {
        const char* name;
        float elasticity;
        float furthestBack;  // the least offset, as a share of the punch
    };
    const Case cases[] = {
        {"elastic", 1, -0.9f},
        {"half elastic", 0.5f, -0.45f},
        {"no elasticity", 0, 0},
    };
    for (const Case& c : cases) {
        // Ten swings, each a tenth of the punch weaker than the one before.
        auto path = tween::detail::PunchPath(1, 10.0f, 10, c.elasticity);
        ASSERT_EQ(10u, path.offsets.size()) << c.name;
        EXPECT_FLOAT_EQ(10, path.offsets[0]) << c.name;
        // The second swing is 9 strong and goes backwards, scaled by elasticity: -9, -4.5 or 0.
        // The third swings forward again with 8, whatever the elasticity.
        EXPECT_NEAR(c.furthestBack * 10, path.offsets[1], 1e-4f) << c.name;
        EXPECT_NEAR(8, path.offsets[2], 1e-4f) << c.name;
        EXPECT_EQ(0, path.offsets.back()) << c.name;

        Engine engine = MakeEngine();
        float value = 0;
        Tween t = Punch([&] { return value; }, [&](float v) { value = v; }, 10, 1, 10, c.elasticity);
        auto values = Record<float>(engine, t, [&] { return value; });
        float most = *std::max_element(values.begin(), values.end());
        float least = *std::min_element(values.begin(), values.end());
        // Frames may step over the exact peak of 10, so it is enough to pass the third swing's 8.
        EXPECT_GT(most, 8) << c.name;
        EXPECT_LE(most, 10 + 1e-4f) << c.name;
        EXPECT_GE(least, c.furthestBack * 10 - 1e-4f) << c.name;
        if (c.furthestBack < 0) {
            // Half the furthest share is enough here, so the fully elastic punch has to dip below
            // -4.5.
            EXPECT_LT(least, c.furthestBack * 5) << c.name;
        }
        EXPECT_EQ(0, values.back()) << c.name;
    }
}

TEST(ShakePunch, APunchWithoutVibratoIsOneSwingOutAndBack) {
    auto path = tween::detail::PunchPath(1.2f, Vector3{0.03f, 0.03f, 0}, 0, 1);
    ASSERT_EQ(2u, path.offsets.size());
    // The extra parentheses keep the preprocessor from splitting the macro argument at the commas
    // inside the braces.
    EXPECT_EQ((Vector3{0.03f, 0.03f, 0}), path.offsets[0]);
    EXPECT_EQ(Vector3{}, path.offsets[1]);
    // A third of the time out, two thirds back.
    EXPECT_NEAR(0.4f, path.ends[0], 1e-5f);
    EXPECT_FLOAT_EQ(1.2f, path.ends[1]);
}

TEST(ShakePunch, EndlessPunchesReturnEveryLoopAndStopWhenKilled) {
    Engine engine{EngineConfig{.fixedDeltaTime = 0.1f}};
    GameObject* label = GameObject::Create("Label");
    // A loop of 1.2 s is 12 frames, 4 out and 8 back. The ease shapes each swing by itself: eased
    // over the whole loop, frame 4 would be at a ninth of the time and far from the peak.
    Tween t = PunchScale(label, {0.03f, 0.03f, 0}, 1.2f, 0, 1).SetEase(Ease::InQuad).SetLoops(-1);
    for (int loop = 0; loop < 3; ++loop) {
        engine.RunFrames(4);
        EXPECT_NEAR(1.03f, label->LocalScale().x, 1e-4f) << "loop " << loop << " at its peak";
        engine.RunFrames(8);
        EXPECT_NEAR(1, label->LocalScale().x, 1e-4f) << "loop " << loop << " back";
    }
    EXPECT_TRUE(t.IsPlaying());
    EXPECT_EQ(1, KillByTarget(label));
    EXPECT_FALSE(t.IsActive());
}

TEST(ShakePunch, SnappingKeepsWholeNumbers) {
    Engine engine = MakeEngine();
    GameObject* object = GameObject::Create("Thing");
    object->SetLocalPosition({10, 10, 0});
    // A strength of 7.5 is not whole, so whole positions can only come from snapping.
    Tween t = ShakePosition(object, 0.5f, 7.5f, 20, 90, true);
    auto values = Record<Vector3>(engine, t, [&] { return object->LocalPosition(); });
    for (Vector3 v : values) {
        EXPECT_EQ(std::round(v.x), v.x);
        EXPECT_EQ(std::round(v.y), v.y);
    }
}

TEST(ShakePunch, ShakesPlayInsideSequencesAndDieWithTheirObject) {
    Engine engine = MakeEngine();
    GameObject* a = GameObject::Create("A");
    GameObject* b = GameObject::Create("B");
    Sequence s = NewSequence().Append(ShakePosition(a, 0.3f, 5)).Join(PunchScale(b, {1, 1, 0}, 0.3f));
    bool completed = false;
    s.OnComplete([&] { completed = true; });
    // Both parts last 30 frames and run together; the other ten are slack.
    engine.RunFrames(40);
    EXPECT_TRUE(completed);
    EXPECT_EQ(Vector3{}, a->LocalPosition());
    EXPECT_EQ((Vector3{1, 1, 1}), b->LocalScale());

    Tween shake = ShakeRotation(a, 1, 90);
    // After 0.05 s of a 1 s shake it is still running, so only the destroyed object can end it.
    engine.RunFrames(5);
    GameObject::Destroy(a);
    engine.RunFrame();
    EXPECT_FALSE(shake.IsActive());
}

}  // namespace
