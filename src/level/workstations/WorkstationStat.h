#pragma once
// Typed per-level values of a workstation. A stat knows its text form and where it lies between
// the same stat of two other levels; stats of different levels that share a stat data key are
// the same stat.
#include <memory>
#include <string>

#include "engine/bundles/Asset.h"
#include "level/workstations/WorkstationTypes.h"

namespace Voredude::Gameplay::Workstations {

// Names one kind of stat: its key, whether it is hidden, its icon.
class WorkstationStatData : public engine::Asset {
public:
    WorkstationStatData() = default;
    WorkstationStatData(std::string key, bool isHiddenStat, std::string icon)
        : _key(std::move(key)), _isHiddenStat(isHiddenStat), _icon(std::move(icon)) {}
    const std::string& Key() const { return _key; }
    bool IsHiddenStat() const { return _isHiddenStat; }
    const std::string& Icon() const { return _icon; }

private:
    std::string _key;
    bool _isHiddenStat = false;
    std::string _icon;
};

class WorkstationStat {
public:
    virtual ~WorkstationStat() = default;
    const WorkstationStatData* Data() const { return _data; }
    void SetData(const WorkstationStatData* data) { _data = data; }

    virtual std::string ToString() const = 0;
    // Where this value lies between min and max, in [0, 1]; 0 when min and max are not both of
    // this stat's kind or hold equal values.
    virtual float GetRatio(const WorkstationStat* min, const WorkstationStat* max) const = 0;
    // The other stat is of this kind (or derived from it) and holds an equal value.
    virtual bool Equals(const WorkstationStat& other) const = 0;

protected:
    WorkstationStat() = default;
    explicit WorkstationStat(const WorkstationStatData* data) : _data(data) {}

private:
    const WorkstationStatData* _data = nullptr;
};

class IntStat : public WorkstationStat {
public:
    IntStat() = default;
    explicit IntStat(int value) : _stat(value) {}
    IntStat(int value, const WorkstationStatData* data) : WorkstationStat(data), _stat(value) {}
    int Stat() const { return _stat; }
    void Set(int value) { _stat = value; }

    std::string ToString() const override { return std::to_string(_stat); }
    float GetRatio(const WorkstationStat* min, const WorkstationStat* max) const override;
    bool Equals(const WorkstationStat& other) const override;

private:
    int _stat = 0;
};

class CostStat final : public IntStat {
public:
    CostStat() = default;
    CostStat(int value, const CurrencyType* currencyType, const WorkstationStatData* data = nullptr)
        : IntStat(value, data), _currencyType(currencyType) {}
    const CurrencyType* Currency() const { return _currencyType; }
    void SetCurrency(const CurrencyType* currencyType) { _currencyType = currencyType; }
    // The amount, a blank and the currency's inline icon.
    std::string ToString() const override;
    std::string ToStringWithoutIcon() const { return IntStat::ToString(); }

private:
    const CurrencyType* _currencyType = nullptr;
};

class MultiplierStat;

class PercentageStat final : public IntStat {
public:
    using IntStat::IntStat;
    std::string ToString() const override { return IntStat::ToString() + "%"; }
    // A multiplier as a whole positive percentage (rounded down), sharing its stat data;
    // nullptr for any other stat.
    static std::unique_ptr<PercentageStat> ConvertToPercentageStat(const WorkstationStat* stat);
};

class DurationStat final : public WorkstationStat {
public:
    DurationStat() = default;
    explicit DurationStat(float seconds, const WorkstationStatData* data = nullptr)
        : WorkstationStat(data), _seconds(seconds) {}
    float DurationSeconds() const { return _seconds; }
    void Set(float seconds) { _seconds = seconds; }
    std::string ToString() const override;
    float GetRatio(const WorkstationStat* min, const WorkstationStat* max) const override;
    bool Equals(const WorkstationStat& other) const override;

private:
    float _seconds = 0.f;
};

class MultiplierStat final : public WorkstationStat {
public:
    MultiplierStat() = default;
    explicit MultiplierStat(float multiplier, const WorkstationStatData* data = nullptr)
        : WorkstationStat(data), _multiplier(multiplier) {}
    float Multiplier() const { return _multiplier; }
    void Set(float multiplier) { _multiplier = multiplier; }
    std::string ToString() const override;
    float GetRatio(const WorkstationStat* min, const WorkstationStat* max) const override;
    bool Equals(const WorkstationStat& other) const override;

private:
    float _multiplier = 0.5f;
};

// A float as the platform's default number text: the shortest form that reads back the same.
std::string FloatText(float value);

}  // namespace Voredude::Gameplay::Workstations
