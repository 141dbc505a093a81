/*
 * Checks the easing functions by their values at the ends and middle, by the symmetry between in
 * and out forms, by how far they leave the range 0 to 1, and by their names. The table covers the
 * eases with a known midpoint; the two one-sided elastic ones are held to their ends and their
 * overshoot.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/tween/Ease.h"

using namespace engine::tween;

namespace {

// atHalf is the expected value at t = 0.5. For example, InExpo gives 2^(10 * (0.5 - 1)) = 2^-5 =
// 0.03125.
struct EaseCase {
    Ease ease;
    float atHalf;
};

// Midpoints of the classic formulas, worked out by hand.
const EaseCase kCases[] = {
    {Ease::Linear, 0.5f},      {Ease::InSine, 0.2928932f},  {Ease::OutSine, 0.7071068f},
    {Ease::InOutSine, 0.5f},   {Ease::InQuad, 0.25f},       {Ease::OutQuad, 0.75f},
    {Ease::InOutQuad, 0.5f},   {Ease::InCubic, 0.125f},     {Ease::OutCubic, 0.875f},
    {Ease::InOutCubic, 0.5f},  {Ease::InQuart, 0.0625f},    {Ease::OutQuart, 0.9375f},
    {Ease::InOutQuart, 0.5f},  {Ease::InQuint, 0.03125f},   {Ease::OutQuint, 0.96875f},
    {Ease::InOutQuint, 0.5f},  {Ease::InExpo, 0.03125f},    {Ease::OutExpo, 0.96875f},
    {Ease::InOutExpo, 0.5f},   {Ease::InCirc, 0.1339746f},  {Ease::OutCirc, 0.8660254f},
    {Ease::InOutCirc, 0.5f},   {Ease::InBack, -0.0876975f}, {Ease::OutBack, 1.0876975f},
    {Ease::InOutBack, 0.5f},   {Ease::InBounce, 0.234375f}, {Ease::OutBounce, 0.765625f},
    {Ease::InOutBounce, 0.5f}, {Ease::InOutElastic, 0.5f},
};

}  // namespace

TEST(Ease, KnownValuesAtEndpointsAndMidpoint) {
    for (const auto& c : kCases) {
        SCOPED_TRACE(EaseName(c.ease));
        // The plain InExpo formula gives 2^-10, about 0.001, at 0, which is outside this
        // tolerance, so the ends need exact handling.
        EXPECT_NEAR(EvaluateEase(c.ease, 0), 0, 1e-5);
        EXPECT_NEAR(EvaluateEase(c.ease, 1), 1, 1e-5);
        EXPECT_NEAR(EvaluateEase(c.ease, 0.5f), c.atHalf, 1e-5);
    }
    for (Ease e : {Ease::InElastic, Ease::OutElastic}) {
        SCOPED_TRACE(EaseName(e));
        EXPECT_EQ(EvaluateEase(e, 0), 0);
        EXPECT_EQ(EvaluateEase(e, 1), 1);
    }
}

TEST(Ease, InIsTheMirrorOfOut) {
    const std::pair<Ease, Ease> pairs[] = {
        {Ease::InSine, Ease::OutSine},   {Ease::InQuad, Ease::OutQuad},   {Ease::InCubic, Ease::OutCubic},
        {Ease::InQuart, Ease::OutQuart}, {Ease::InQuint, Ease::OutQuint}, {Ease::InExpo, Ease::OutExpo},
        {Ease::InCirc, Ease::OutCirc},   {Ease::InBack, Ease::OutBack},   {Ease::InBounce, Ease::OutBounce},
    };
    for (auto [in, out] : pairs) {
        SCOPED_TRACE(EaseName(in));
        // With InQuad at 0.3: 0.09 on one side, 1 - OutQuad(0.7) = 1 - 0.91 on the other.
        for (float t : {0.1f, 0.3f, 0.62f, 0.9f})
            EXPECT_NEAR(EvaluateEase(in, t), 1 - EvaluateEase(out, 1 - t), 1e-5);
    }
}

TEST(Ease, BackAndElasticOvershootBounceStaysInside) {
    auto range = [](Ease e, float overshoot = kDefaultOvershoot) {
        // Both start at 0, so the low end never reads above 0, and a result of 0 means no sample
        // went below it.
        float lo = 0, hi = 0;
        for (int i = 0; i <= 1000; ++i) {
            float v = EvaluateEase(e, i / 1000.0f, overshoot);
            lo = std::min(lo, v);
            hi = std::max(hi, v);
        }
        return std::pair{lo, hi};
    };
    EXPECT_GT(range(Ease::OutBack).second, 1.05f);
    EXPECT_LT(range(Ease::InBack).first, -0.05f);
    EXPECT_GT(range(Ease::OutElastic).second, 1.05f);
    EXPECT_LT(range(Ease::InElastic).first, -0.05f);
    // A larger overshoot reaches further.
    EXPECT_GT(range(Ease::OutBack, 3).second, range(Ease::OutBack).second);
    auto bounce = range(Ease::OutBounce);
    EXPECT_GE(bounce.first, 0);
    EXPECT_LE(bounce.second, 1 + 1e-6f);
    // The default ease is OutQuad.
    EXPECT_EQ(EvaluateEase(Ease::Unset, 0.5f), EvaluateEase(Ease::OutQuad, 0.5f));
}

TEST(Ease, NamesRoundTrip) {
    // Casting a counter needs the enumerators to run without gaps from 0 to InOutBounce. ParseEase
    // returns an optional, so a name it does not know fails the comparison.
    for (int i = 0; i <= static_cast<int>(Ease::InOutBounce); ++i) {
        Ease e = static_cast<Ease>(i);
        EXPECT_EQ(ParseEase(EaseName(e)), e) << i;
    }
    EXPECT_EQ(ParseEase("OutQuad"), Ease::OutQuad);
    // Adding an enumerator before OutQuad would shift this number and change the meaning of stored
    // data.
    EXPECT_EQ(static_cast<int>(Ease::OutQuad), 6);  // the number designer data stores
    EXPECT_FALSE(ParseEase("outquad").has_value());
    EXPECT_FALSE(ParseEase("").has_value());
}
