#pragma once
// A keyframed curve: keys of (time, value, inTangent, outTangent), evaluated piecewise with
// cubic Hermite segments as the original engine does; outside its keys it holds the first
// or last value (clamp). Designers use curves as eases and as free-form shapes.
#include <vector>

namespace engine::tween {

struct Keyframe {
    float time = 0;
    float value = 0;
    float inTangent = 0;
    float outTangent = 0;

    constexpr Keyframe() = default;
    constexpr Keyframe(float time_, float value_) : time(time_), value(value_) {}
    constexpr Keyframe(float time_, float value_, float in, float out)
        : time(time_), value(value_), inTangent(in), outTangent(out) {}
    constexpr bool operator==(const Keyframe&) const = default;
};

class AnimationCurve {
public:
    AnimationCurve() = default;
    // Keys in any order; they are kept sorted by time.
    explicit AnimationCurve(std::vector<Keyframe> keys);

    // A straight line from (timeStart, valueStart) to (timeEnd, valueEnd).
    static AnimationCurve Linear(float timeStart, float valueStart, float timeEnd, float valueEnd);
    // An S-shaped curve with flat ends; EaseInOut(0, 0, 1, 1) is the default curve of designer fields.
    static AnimationCurve EaseInOut(float timeStart, float valueStart, float timeEnd, float valueEnd);
    static AnimationCurve Constant(float timeStart, float timeEnd, float value);

    // The value at a time; 0 for a curve without keys.
    float Evaluate(float time) const;

    // Inserts a key in time order; -1 (and no change) when a key at that time exists already.
    int AddKey(const Keyframe& key);
    const std::vector<Keyframe>& Keys() const { return keys_; }
    int Length() const { return static_cast<int>(keys_.size()); }

private:
    std::vector<Keyframe> keys_;
};

}  // namespace engine::tween
