#pragma once
// A reward: a designer data asset that, when given, changes what the player holds (currency in
// the wallet, booster units or fragments, a timed bonus). Every give names its transaction
// source. Rewards are shared designer objects; a generator that draws one makes its own copy
// (Clone), so the amounts it sets never reach the designer's asset.
//
// Designer data (bundle "rewards"): { "kind": the class name, "amount": int, "icon": sprite
// name } plus the kind's own fields (see RewardKinds.h).
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>

#include "economy/currencies/Cost.h"
#include "engine/bundles/Asset.h"

namespace Voredude::SaveService {
class SaveData;
}

namespace Voredude::Idle::Rewards {

class IReward {
public:
    virtual ~IReward() = default;
    virtual void Give(const std::string& transactionSource) = 0;
};

class ICurrencyReward {
public:
    virtual ~ICurrencyReward() = default;
    virtual Currencies::Cost GetCurrencyReward() = 0;
};

class Reward : public engine::Asset, public IReward {
public:
    static constexpr const char* AssetType = "Reward";
    // The kind named by "kind"; throws std::invalid_argument for an unknown kind, a reference
    // that names nothing or a value out of range, nlohmann::json::exception for a field of the
    // wrong type.
    static std::shared_ptr<Reward> FromJson(const nlohmann::json& data);

    int Amount() const { return _amount; }
    const std::string& Icon() const { return _icon; }
    SaveService::SaveData* SaveData() const { return _saveData; }

    virtual std::string RewardKey() const = 0;
    virtual bool CanBeGenerated() const { return true; }
    virtual std::string SerializedRewardId() const { return RewardKey(); }
    // The base give only takes the current save; every kind calls it first.
    void Give(const std::string& transactionLocation) override;
    virtual void SetAmount(int amount) { _amount = amount; }
    // A copy with its own amount and run-time state.
    virtual std::shared_ptr<Reward> Clone() const = 0;

protected:
    Reward() = default;
    Reward(const Reward&) = default;
    void ReadCommon(const nlohmann::json& data);

private:
    int _amount = 0;
    std::string _icon;
    SaveService::SaveData* _saveData = nullptr;
};

}  // namespace Voredude::Idle::Rewards
