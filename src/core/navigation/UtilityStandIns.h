#pragma once
// Stand-ins for the float range and the bonus-scaled stat of the core model, kept in their
// own namespace so that nothing clashes when the real ones land. Navigation and camera code
// name them only through the aliases at the bottom; switching to the real types is a change
// of those two lines.
#include <algorithm>

#include "engine/core/Math.h"
#include "engine/core/Signal.h"

namespace Voredude::StandIn {

// A float range.
struct MinMax {
    float Min = 0;
    float Max = 0;
    constexpr MinMax() = default;
    constexpr MinMax(float min, float max) : Min(min), Max(max) {}
    float Clamp(float v) const { return v < Min ? Min : (v > Max ? Max : v); }
    float InverseLerp(float v) const {
        if (Min == Max) return 0;
        return engine::Clamp01((v - Min) / (Max - Min));
    }
    float Lerp(float t) const { return Min + engine::Clamp01(t) * (Max - Min); }
    bool Contains(float v) const { return Min <= v && v <= Max; }
};

// A base value scaled by additive fractional bonuses, clamped to a range.
class Stat {
public:
    Stat(float baseValue, MinMax range) : minMax_(range), baseValue_(baseValue) {}
    float Value() const { return minMax_.Clamp(baseValue_ * multiplier_); }
    float BaseValue() const { return baseValue_; }
    float Multiplier() const { return multiplier_; }
    void SetBaseValue(float v) {
        baseValue_ = v;
        OnValueChanged.Emit(Value());
    }
    void AddBonus(float percent) {
        multiplier_ += percent;
        OnValueChanged.Emit(Value());
    }
    void RemoveBonus(float percent) {
        multiplier_ -= percent;
        OnValueChanged.Emit(Value());
    }
    void ResetBonus() {
        multiplier_ = 1;
        OnValueChanged.Emit(Value());
    }
    engine::Signal<float> OnValueChanged;

private:
    MinMax minMax_;
    float baseValue_;
    float multiplier_ = 1;
};

}  // namespace Voredude::StandIn

namespace Voredude::Navigation {
using StandIn::MinMax;
using StandIn::Stat;
}  // namespace Voredude::Navigation
