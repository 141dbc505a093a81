/*
 * Implements the text form, ratio and equality of the stat kinds. The ratio methods first check by
 * dynamic_cast that both ends are of their own kind, then hand the raw numbers to the shared Ratio
 * helper. Fractional values get their text from FloatText, whole ones from IntStat, to which the
 * derived kinds add their sign or icon.
 */
#include "level/workstations/WorkstationStat.h"

#include <charconv>
#include <cmath>

namespace Voredude::Gameplay::Workstations {

namespace {

// (value - min) / (max - min) in 32-bit floats, clamped to [0, 1]; 0 for equal ends.
float Ratio(float value, float min, float max) {
    // Equal ends would divide by zero.
    if (min == max) return 0.f;
    const float ratio = (value - min) / (max - min);
    // Written as a negated comparison so that NaN also ends up as 0.
    if (!(ratio > 0.f)) return 0.f;
    return ratio > 1.f ? 1.f : ratio;
}

}  // namespace

std::string FloatText(float value) {
    char buffer[32];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    // std::to_chars writes no terminating zero, so the end pointer sets the length.
    return std::string(buffer, result.ptr);
}

float IntStat::GetRatio(const WorkstationStat* min, const WorkstationStat* max) const {
    auto* lo = dynamic_cast<const IntStat*>(min);
    auto* hi = dynamic_cast<const IntStat*>(max);
    // A null end fails the cast too and gives 0. CostStat and PercentageStat pass as IntStat and
    // are compared by number alone.
    if (!lo || !hi) return 0.f;
    return Ratio(static_cast<float>(_stat), static_cast<float>(lo->_stat), static_cast<float>(hi->_stat));
}

bool IntStat::Equals(const WorkstationStat& other) const {
    auto* same = dynamic_cast<const IntStat*>(&other);
    return same && same->_stat == _stat;
}

std::string CostStat::ToString() const {
    // The blank stays even without a currency: 250 gives "250 ".
    if (!_currencyType) return IntStat::ToString() + " ";
    // A currency without an icon name is shown under its id.
    const std::string& icon = _currencyType->Icon().empty() ? _currencyType->Id() : _currencyType->Icon();
    return IntStat::ToString() + " <sprite name=\"" + icon + "\">";
}

std::unique_ptr<PercentageStat> PercentageStat::ConvertToPercentageStat(const WorkstationStat* stat) {
    auto* multiplier = dynamic_cast<const MultiplierStat*>(stat);
    if (!multiplier) return nullptr;
    // The sign goes before rounding, so -0.257 gives 25 and not 26; 1.5 gives 150.
    const int percent = static_cast<int>(std::floor(std::fabs(multiplier->Multiplier() * 100.f)));
    return std::make_unique<PercentageStat>(percent, multiplier->Data());
}

std::string DurationStat::ToString() const {
    return FloatText(_seconds) + "s";
}

float DurationStat::GetRatio(const WorkstationStat* min, const WorkstationStat* max) const {
    auto* lo = dynamic_cast<const DurationStat*>(min);
    auto* hi = dynamic_cast<const DurationStat*>(max);
    if (!lo || !hi) return 0.f;
    // Works for stats that shrink with the level as well: from 60 s down to 20 s, a value of 50
    // gives -10 / -40 = 0.25.
    return Ratio(_seconds, lo->_seconds, hi->_seconds);
}

bool DurationStat::Equals(const WorkstationStat& other) const {
    auto* same = dynamic_cast<const DurationStat*>(&other);
    return same && same->_seconds == _seconds;
}

std::string MultiplierStat::ToString() const {
    return "x" + FloatText(_multiplier);
}

float MultiplierStat::GetRatio(const WorkstationStat* min, const WorkstationStat* max) const {
    auto* lo = dynamic_cast<const MultiplierStat*>(min);
    auto* hi = dynamic_cast<const MultiplierStat*>(max);
    if (!lo || !hi) return 0.f;
    return Ratio(_multiplier, lo->_multiplier, hi->_multiplier);
}

bool MultiplierStat::Equals(const WorkstationStat& other) const {
    auto* same = dynamic_cast<const MultiplierStat*>(&other);
    return same && same->_multiplier == _multiplier;
}

}  // namespace Voredude::Gameplay::Workstations
