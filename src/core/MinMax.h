#pragma once
// An inclusive float range. Only what the stats need lives here so far; the rest of the
// range operations come with the general utilities.

namespace Voredude::Utilities {

struct MinMax {
    float Min = 0;
    float Max = 0;

    constexpr MinMax() = default;
    constexpr MinMax(float min, float max) : Min(min), Max(max) {}

    // Min when v < Min, else Max when v > Max, else v.
    constexpr float Clamp(float v) const { return v < Min ? Min : (v > Max ? Max : v); }
};

}  // namespace Voredude::Utilities
