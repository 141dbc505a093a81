/*
 * Builds curves from sorted keys and evaluates them. Evaluate relies on the time order that the
 * constructor and AddKey keep: it finds the two neighbouring keys by binary search and blends
 * their values and tangents.
 */
#include "engine/tween/AnimationCurve.h"

#include <algorithm>
#include <cmath>

namespace engine::tween {

// Stable sorting keeps keys of equal time in the order given. Such a pair makes a jump: the curve
// approaches the first key's value and continues from the last one's.
AnimationCurve::AnimationCurve(std::vector<Keyframe> keys) : keys_(std::move(keys)) {
    std::stable_sort(keys_.begin(), keys_.end(),
                     [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
}

AnimationCurve AnimationCurve::Linear(float timeStart, float valueStart, float timeEnd, float valueEnd) {
    // Equal times would divide by zero below, so the end value is dropped and one key remains.
    if (timeStart == timeEnd) return AnimationCurve({Keyframe(timeStart, valueStart)});
    float tangent = (valueEnd - valueStart) / (timeEnd - timeStart);
    return AnimationCurve(
        {Keyframe(timeStart, valueStart, 0, tangent), Keyframe(timeEnd, valueEnd, tangent, 0)});
}

AnimationCurve AnimationCurve::EaseInOut(float timeStart, float valueStart, float timeEnd, float valueEnd) {
    if (timeStart == timeEnd) return AnimationCurve({Keyframe(timeStart, valueStart)});
    return AnimationCurve({Keyframe(timeStart, valueStart, 0, 0), Keyframe(timeEnd, valueEnd, 0, 0)});
}

AnimationCurve AnimationCurve::Constant(float timeStart, float timeEnd, float value) {
    return Linear(timeStart, value, timeEnd, value);
}

float AnimationCurve::Evaluate(float time) const {
    if (keys_.empty()) return 0;
    if (keys_.size() == 1 || time <= keys_.front().time) return keys_.front().value;
    // With both ends handled, the search below finds a key that is neither the first nor past the
    // last, so next and next - 1 are both valid.
    if (time >= keys_.back().time) return keys_.back().value;

    // The segment [k0, k1) that holds the time.
    auto next = std::upper_bound(keys_.begin(), keys_.end(), time,
                                 [](float t, const Keyframe& k) { return t < k.time; });
    const Keyframe& k1 = *next;
    const Keyframe& k0 = *(next - 1);
    float dt = k1.time - k0.time;
    if (dt <= 0) return k1.value;
    // Tangents are slopes per unit of time; multiplying by dt turns them into slopes over t in
    // 0..1. Linear(0, 0, 2, 10) has tangent 5, so m0 and m1 are 10 and time 1 gives 5.
    float m0 = k0.outTangent * dt;
    float m1 = k1.inTangent * dt;
    // An infinite tangent makes the segment a step: it holds the left key's value.
    if (!std::isfinite(m0) || !std::isfinite(m1)) return k0.value;

    float t = (time - k0.time) / dt;
    float t2 = t * t;
    float t3 = t2 * t;
    float h00 = 2 * t3 - 3 * t2 + 1;
    float h10 = t3 - 2 * t2 + t;
    float h01 = -2 * t3 + 3 * t2;
    float h11 = t3 - t2;
    return h00 * k0.value + h10 * m0 + h01 * k1.value + h11 * m1;
}

int AnimationCurve::AddKey(const Keyframe& key) {
    auto at = std::lower_bound(keys_.begin(), keys_.end(), key.time,
                               [](const Keyframe& k, float t) { return k.time < t; });
    // The match is exact, so keys a tiny step apart are both kept.
    if (at != keys_.end() && at->time == key.time) return -1;
    at = keys_.insert(at, key);
    return static_cast<int>(at - keys_.begin());
}

}  // namespace engine::tween
