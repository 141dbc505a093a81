/*
 * Maps a normalised time to an eased value with one closed formula per ease, and converts eases to
 * and from their names. The formulas start at 0 and end at 1, though Back and Elastic leave that
 * range on the way. Time is not clamped here, so keeping it in 0..1 is up to the caller. The name
 * table is indexed by the enumeration's numbers, which ties the two together.
 */
#include "engine/tween/Ease.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine::tween {

namespace {

constexpr float kPi = std::numbers::pi_v<float>;
constexpr float kHalfPi = kPi / 2;
constexpr float kTwoPi = kPi * 2;

// Four parabolas of the same steepness, 7.5625 being 2.75 squared. They meet at height 1, and each
// later one is shorter and shallower: the second spans 0.5 / 2.75 either side of its centre, which
// adds 0.25 to its floor of 0.75.
float OutBounce(float t) {
    if (t < 1 / 2.75f) return 7.5625f * t * t;
    if (t < 2 / 2.75f) {
        t -= 1.5f / 2.75f;
        return 7.5625f * t * t + 0.75f;
    }
    if (t < 2.5f / 2.75f) {
        t -= 2.25f / 2.75f;
        return 7.5625f * t * t + 0.9375f;
    }
    t -= 2.625f / 2.75f;
    return 7.5625f * t * t + 0.984375f;
}
// The same bounce turned round in both time and value, so InBounce(0) is 1 - OutBounce(1), which
// is 0.
float InBounce(float t) {
    return 1 - OutBounce(1 - t);
}

// Phase shift of the elastic wave; an amplitude below 1 cannot reach the end value and is
// raised to 1, as in the original formulas.
float ElasticShift(float& amplitude, float period) {
    if (amplitude < 1) {
        amplitude = 1;
        return period / 4;
    }
    // Chosen so that amplitude * sin(shift * 2 pi / period) is 1, which makes OutElastic's formula
    // begin at 0. The amplitude is a reference because the callers multiply by the raised value
    // afterwards.
    return period / kTwoPi * std::asin(1 / amplitude);
}

}  // namespace

float EvaluateEase(Ease ease, float t, float a, float period) {
    switch (ease) {
        case Ease::Linear:
            return t;
        case Ease::InSine:
            return -std::cos(t * kHalfPi) + 1;
        case Ease::OutSine:
            return std::sin(t * kHalfPi);
        case Ease::InOutSine:
            return -0.5f * (std::cos(kPi * t) - 1);
        case Ease::InQuad:
            return t * t;
        case Ease::Unset:
        case Ease::OutQuad:
            return -t * (t - 2);
        case Ease::InOutQuad:
            // The InOut eases double t and split at 1: the first half is the In curve at half
            // size, the second the Out curve shifted up. Here t = 0.75 becomes 1.5, then 0.5, and
            // gives 0.875.
            t *= 2;
            if (t < 1) return 0.5f * t * t;
            t -= 1;
            return -0.5f * (t * (t - 2) - 1);
        case Ease::InCubic:
            return t * t * t;
        case Ease::OutCubic:
            t -= 1;
            return t * t * t + 1;
        case Ease::InOutCubic:
            t *= 2;
            if (t < 1) return 0.5f * t * t * t;
            // Subtracting 2 makes t run from -1 to 0 in the second half: 0.75 becomes -0.5 and
            // gives 0.9375.
            t -= 2;
            return 0.5f * (t * t * t + 2);
        case Ease::InQuart:
            return t * t * t * t;
        case Ease::OutQuart:
            t -= 1;
            return -(t * t * t * t - 1);
        case Ease::InOutQuart:
            t *= 2;
            if (t < 1) return 0.5f * t * t * t * t;
            t -= 2;
            return -0.5f * (t * t * t * t - 2);
        case Ease::InQuint:
            return t * t * t * t * t;
        case Ease::OutQuint:
            t -= 1;
            return t * t * t * t * t + 1;
        case Ease::InOutQuint:
            t *= 2;
            if (t < 1) return 0.5f * t * t * t * t * t;
            t -= 2;
            return 0.5f * (t * t * t * t * t + 2);
        case Ease::InExpo:
            // The power is 2^-10 at t = 0, about 0.001, so the end is returned exactly instead.
            return t == 0 ? 0 : std::pow(2.0f, 10 * (t - 1));
        case Ease::OutExpo:
            return t == 1 ? 1 : -std::pow(2.0f, -10 * t) + 1;
        case Ease::InOutExpo:
            if (t == 0) return 0;
            if (t == 1) return 1;
            t *= 2;
            if (t < 1) return 0.5f * std::pow(2.0f, 10 * (t - 1));
            return 0.5f * (-std::pow(2.0f, -10 * (t - 1)) + 2);
        case Ease::InCirc:
            // Guards the root against a t slightly above 1, which would otherwise give NaN.
            return -(std::sqrt(std::max(0.0f, 1 - t * t)) - 1);
        case Ease::OutCirc:
            t -= 1;
            return std::sqrt(std::max(0.0f, 1 - t * t));
        case Ease::InOutCirc:
            t *= 2;
            if (t < 1) return -0.5f * (std::sqrt(std::max(0.0f, 1 - t * t)) - 1);
            t -= 2;
            return 0.5f * (std::sqrt(std::max(0.0f, 1 - t * t)) + 1);
        case Ease::InElastic: {
            if (t == 0) return 0;
            if (t == 1) return 1;
            // Besides picking the default, this keeps the division by period below from being by
            // zero.
            if (period == 0) period = 0.3f;
            float s = ElasticShift(a, period);
            t -= 1;
            return -(a * std::pow(2.0f, 10 * t) * std::sin((t - s) * kTwoPi / period));
        }
        case Ease::OutElastic: {
            if (t == 0) return 0;
            if (t == 1) return 1;
            if (period == 0) period = 0.3f;
            float s = ElasticShift(a, period);
            return a * std::pow(2.0f, -10 * t) * std::sin((t - s) * kTwoPi / period) + 1;
        }
        case Ease::InOutElastic: {
            if (t == 0) return 0;
            t *= 2;
            // t is already doubled, so 2 is the end of the ease.
            if (t == 2) return 1;
            if (period == 0) period = 0.3f * 1.5f;
            float s = ElasticShift(a, period);
            t -= 1;
            // Both halves come to 0.5 at t = 0, so the wave passes the middle without a jump.
            if (t < 0) return -0.5f * (a * std::pow(2.0f, 10 * t) * std::sin((t - s) * kTwoPi / period));
            return a * std::pow(2.0f, -10 * t) * std::sin((t - s) * kTwoPi / period) * 0.5f + 1;
        }
        case Ease::InBack:
            // Negative while t is below a / (a + 1), about 0.63 with the default overshoot; the
            // lowest point is near -0.1.
            return t * t * ((a + 1) * t - a);
        case Ease::OutBack:
            t -= 1;
            return t * t * ((a + 1) * t + a) + 1;
        case Ease::InOutBack: {
            // Each half is drawn at half height, so the overshoot is enlarged to keep the dip near
            // 0.1, as in InBack.
            float s = a * 1.525f;
            t *= 2;
            if (t < 1) return 0.5f * (t * t * ((s + 1) * t - s));
            t -= 2;
            return 0.5f * (t * t * ((s + 1) * t + s) + 2);
        }
        case Ease::InBounce:
            return InBounce(t);
        case Ease::OutBounce:
            return OutBounce(t);
        case Ease::InOutBounce:
            if (t < 0.5f) return InBounce(t * 2) * 0.5f;
            return OutBounce(t * 2 - 1) * 0.5f + 0.5f;
    }
    // Reached by a number outside the enumeration, which then behaves as Linear.
    return t;
}

namespace {
// Must follow the order of Ease exactly. The assertion below notices a missing or extra name, but
// not two swapped ones.
constexpr const char* kNames[] = {
    "Unset",     "Linear",    "InSine",     "OutSine",     "InOutSine",    "InQuad",    "OutQuad",
    "InOutQuad", "InCubic",   "OutCubic",   "InOutCubic",  "InQuart",      "OutQuart",  "InOutQuart",
    "InQuint",   "OutQuint",  "InOutQuint", "InExpo",      "OutExpo",      "InOutExpo", "InCirc",
    "OutCirc",   "InOutCirc", "InElastic",  "OutElastic",  "InOutElastic", "InBack",    "OutBack",
    "InOutBack", "InBounce",  "OutBounce",  "InOutBounce",
};
constexpr int kEaseCount = static_cast<int>(sizeof(kNames) / sizeof(kNames[0]));
static_assert(kEaseCount == static_cast<int>(Ease::InOutBounce) + 1);
}  // namespace

const char* EaseName(Ease ease) {
    int i = static_cast<int>(ease);
    return i >= 0 && i < kEaseCount ? kNames[i] : "Unset";
}

// The match is exact and case-sensitive. "Unset" is a valid name and yields Ease::Unset, not an
// empty result.
std::optional<Ease> ParseEase(std::string_view name) {
    for (int i = 0; i < kEaseCount; ++i) {
        if (name == kNames[i]) return static_cast<Ease>(i);
    }
    return std::nullopt;
}

}  // namespace engine::tween
