/*
 * Checks curve evaluation against values worked out by hand: presets, cubic Hermite segments
 * between keys, clamping outside the key range, and insertion of keys. The tests rely on keys
 * being kept in time order, whatever order they are given in.
 */
#include <gtest/gtest.h>

#include <limits>

#include "engine/tween/AnimationCurve.h"

using namespace engine::tween;

TEST(AnimationCurve, PresetsEvaluateAtAndBetweenKeys) {
    struct Case {
        const char* name;
        AnimationCurve curve;
        float time;
        float value;
    };
    // Ease in-out follows 3t^2 - 2t^3 on the normalised time: at 0.25 that is 0.1875 - 0.03125 =
    // 0.15625. In the scaled case time 3 is half-way from 2 to 4, giving 10 + 0.5 * 10 = 15.
    const Case cases[] = {
        {"ease in-out start", AnimationCurve::EaseInOut(0, 0, 1, 1), 0, 0},
        {"ease in-out quarter", AnimationCurve::EaseInOut(0, 0, 1, 1), 0.25f, 0.15625f},
        {"ease in-out half", AnimationCurve::EaseInOut(0, 0, 1, 1), 0.5f, 0.5f},
        {"ease in-out three quarters", AnimationCurve::EaseInOut(0, 0, 1, 1), 0.75f, 0.84375f},
        {"ease in-out end", AnimationCurve::EaseInOut(0, 0, 1, 1), 1, 1},
        {"ease in-out scaled", AnimationCurve::EaseInOut(2, 10, 4, 20), 3, 15},
        {"linear quarter", AnimationCurve::Linear(0, 0, 2, 4), 0.5f, 1},
        {"linear middle", AnimationCurve::Linear(0, 0, 2, 4), 1, 2},
        {"linear falling", AnimationCurve::Linear(1, 5, 3, 1), 2.5f, 2},
        {"constant", AnimationCurve::Constant(0, 1, 3), 0.4f, 3},
        {"clamped before", AnimationCurve::Linear(1, 5, 3, 1), -10, 5},
        {"clamped after", AnimationCurve::Linear(1, 5, 3, 1), 10, 1},
        {"single key", AnimationCurve({Keyframe(1, 7)}), 0, 7},
        {"no keys", AnimationCurve(), 0.5f, 0},
    };
    for (const auto& c : cases) {
        EXPECT_NEAR(c.curve.Evaluate(c.time), c.value, 1e-5) << c.name;
    }
}

TEST(AnimationCurve, HermiteSegmentsFollowTangents) {
    // Leaves the first key rising at slope 2, arrives flat.
    AnimationCurve rising({Keyframe(0, 0, 0, 2), Keyframe(1, 1, 0, 0)});
    // In the middle of a segment the value is the mean of the end values plus an eighth of the
    // length times the leaving slope minus the arriving one: 0.5 + 0.125 * 2 = 0.75.
    EXPECT_NEAR(rising.Evaluate(0.5f), 0.75f, 1e-6);
    // Tangents are slopes per unit of time, so a longer segment keeps the same shape.
    AnimationCurve stretched({Keyframe(0, 0, 0, 1), Keyframe(2, 2, 0, 0)});
    // 1 + 0.125 * 2 * 1 = 1.25, the factor 2 being the segment's length.
    EXPECT_NEAR(stretched.Evaluate(1), 1.25f, 1e-6);

    // Three keys, unsorted on input; every key is hit exactly.
    AnimationCurve bumps({Keyframe(1, 2, 0, 0), Keyframe(0, 0, 0, 0), Keyframe(2, 0, 0, 0)});
    EXPECT_EQ(bumps.Keys().front().time, 0);
    for (float t : {0.0f, 1.0f, 2.0f}) EXPECT_FLOAT_EQ(bumps.Evaluate(t), t == 1 ? 2 : 0);
    EXPECT_NEAR(bumps.Evaluate(0.5f), 1, 1e-6);
    EXPECT_NEAR(bumps.Evaluate(1.5f), 1, 1e-6);

    // An infinite tangent holds the left value until the next key.
    const float inf = std::numeric_limits<float>::infinity();
    AnimationCurve stepped({Keyframe(0, 1, 0, inf), Keyframe(1, 3, 0, 0)});
    EXPECT_EQ(stepped.Evaluate(0.99f), 1);
    EXPECT_EQ(stepped.Evaluate(1), 3);
}

TEST(AnimationCurve, AddKeyKeepsTimeOrderAndRefusesDuplicates) {
    AnimationCurve curve = AnimationCurve::Linear(0, 0, 1, 1);
    EXPECT_EQ(curve.AddKey(Keyframe(0.5f, 2)), 1);
    // A key at a taken time is refused with -1 and the old value 2 stays.
    EXPECT_EQ(curve.AddKey(Keyframe(0.5f, 9)), -1);
    // Goes in front and moves the others up, so the 0.5 key is then at index 2.
    EXPECT_EQ(curve.AddKey(Keyframe(-1, 0)), 0);
    ASSERT_EQ(curve.Length(), 4);
    EXPECT_EQ(curve.Keys()[2].value, 2);
    EXPECT_EQ(curve.Evaluate(0.5f), 2);
}
