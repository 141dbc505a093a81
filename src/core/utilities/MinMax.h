#pragma once
// A float range: clamp, inverse interpolation, interpolation, containment and a random draw.
#include <string>

namespace Voredude::Utilities {

struct MinMax {
    float Min = 0;
    float Max = 0;

    constexpr MinMax() = default;
    constexpr MinMax(float min, float max) : Min(min), Max(max) {}

    constexpr float Clamp(float v) const { return v < Min ? Min : (v > Max ? Max : v); }
    // Where v lies in the range, from 0 to 1; 0 for an empty range.
    constexpr float InverseLerp(float v) const {
        if (Min == Max) return 0;
        float t = (v - Min) / (Max - Min);
        return t < 0 ? 0 : (t > 1 ? 1 : t);
    }
    constexpr float Lerp(float t) const {
        t = t < 0 ? 0 : (t > 1 ? 1 : t);
        return Min + t * (Max - Min);
    }
    constexpr bool Contains(float v) const { return Min <= v && v <= Max; }
    // A random value from the engine's generator, both ends included.
    float Random() const;
    std::string ToString() const;
    constexpr bool operator==(const MinMax&) const = default;
};

}  // namespace Voredude::Utilities
