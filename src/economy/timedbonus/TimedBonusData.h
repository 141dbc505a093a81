#pragma once
// A timed bonus, a designer data asset of the bundle "boosters": infinite lives, or one of the
// three pre-game boosters usable without spending for a span of real time. The asset mirrors
// whether its bonus runs (IsActive) for the running process; the running bonuses themselves are
// kept by the timed-bonus service in its save module.
//
// Designer data: { "kind": one of the kinds below, "id": text (the bonus id and save key),
// "icon": sprite name }.
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>

#include "engine/bundles/Asset.h"

namespace Voredude::TimedBonus {

class TimedBonusData : public engine::Asset {
public:
    static constexpr const char* AssetType = "TimedBonusData";
    // Registers the asset type with the bundles (again changes nothing).
    static void RegisterAssetType();
    // The kind named by "kind"; throws std::invalid_argument for an unknown kind and
    // nlohmann::json::exception for a field of the wrong type.
    static std::shared_ptr<TimedBonusData> FromJson(const nlohmann::json& data);

    ~TimedBonusData() override = default;

    const std::string& ID() const { return _id; }
    const std::string& Icon() const { return _bonusIcon; }
    bool IsActive() const { return _isActive; }

    void ActivateBonus();
    void DeactivateBonus();
    // The saved total duration of the running bonus of this id; 0 (logged) when it runs not.
    float GetDuration() const;

    // Announces the current IsActive on the event bus.
    virtual void InvokeEvent() = 0;

protected:
    TimedBonusData(std::string id, std::string icon) : _id(std::move(id)), _bonusIcon(std::move(icon)) {}

private:
    std::string _id;
    std::string _bonusIcon;
    bool _isActive = false;
};

// Base of the three bonuses that make a pre-game booster free.
class InfiniteBoosterBonusData : public TimedBonusData {
public:
    void InvokeEvent() override {}

protected:
    using TimedBonusData::TimedBonusData;
};

class InfiniteCourierSpeedBonusData : public InfiniteBoosterBonusData {
public:
    InfiniteCourierSpeedBonusData(std::string id, std::string icon)
        : InfiniteBoosterBonusData(std::move(id), std::move(icon)) {}
    void InvokeEvent() override;
};

class InfiniteDoubleProfitBonusData : public InfiniteBoosterBonusData {
public:
    InfiniteDoubleProfitBonusData(std::string id, std::string icon)
        : InfiniteBoosterBonusData(std::move(id), std::move(icon)) {}
    void InvokeEvent() override;
};

class InfiniteWorkstationMaintenanceBonusData : public InfiniteBoosterBonusData {
public:
    InfiniteWorkstationMaintenanceBonusData(std::string id, std::string icon)
        : InfiniteBoosterBonusData(std::move(id), std::move(icon)) {}
    void InvokeEvent() override;
};

class InfiniteLivesBonusData : public TimedBonusData {
public:
    InfiniteLivesBonusData(std::string id, std::string icon)
        : TimedBonusData(std::move(id), std::move(icon)) {}
    void InvokeEvent() override;
};

}  // namespace Voredude::TimedBonus
