#pragma once
// A numeric stat: a base value scaled by a multiplier that fractional bonuses move, clamped
// to a range. Bonuses add up (two bonuses of 0.25 give 1.5), and the multiplier itself has
// no bounds; only Value is clamped.
#include "core/utilities/MinMax.h"
#include "engine/core/Signal.h"

namespace Voredude {

class Stat {
public:
    // Raised with the new Value on every change call, also when the value stays the same.
    engine::Signal<float> OnValueChanged;

    Stat(float baseValue, Utilities::MinMax minMax) : _minMax(minMax), _baseValue(baseValue) {}

    float Value() const { return _minMax.Clamp(_baseValue * _multiplier); }
    float Multiplier() const { return _multiplier; }
    float BaseValue() const { return _baseValue; }

    void SetBaseValue(float value) {
        _baseValue = value;
        OnValueChanged.Emit(Value());
    }
    // percent is a fraction: 0.25 adds a quarter of the base value.
    void AddBonus(float percent) {
        _multiplier += percent;
        OnValueChanged.Emit(Value());
    }
    void RemoveBonus(float percent) {
        _multiplier -= percent;
        OnValueChanged.Emit(Value());
    }
    void ResetBonus() {
        _multiplier = 1;
        OnValueChanged.Emit(Value());
    }

private:
    Utilities::MinMax _minMax;
    float _baseValue;
    float _multiplier = 1;
};

}  // namespace Voredude
