#pragma once
// Where a gift's rewards come from: a fixed list, a weighted random draw, or a description in
// remote configuration. Designer data (bundle "rewards"):
//   PredefinedRewardGenerator   { "kind", "rewards": [reward names] }
//   RandomRewardGenerator       { "kind", "rewardTable": [ { "reward": name, "weight": number } ],
//                                 "rewardCount": int }
//   RemoteConfigRewardGenerator { "kind", "currencyRewardTypeList": [RemoteCurrencyRewardType
//                                 names], "rewardTypeList": [RemoteRewardType names] }
// Rewards are named by their asset names in the same bundle.
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

#include "content/RemoteData.h"
#include "economy/rewards/Reward.h"
#include "engine/bundles/Asset.h"

namespace Voredude::Idle::Rewards {

using RewardList = std::vector<std::shared_ptr<Reward>>;

class RewardGenerator : public engine::Asset {
public:
    static constexpr const char* AssetType = "RewardGenerator";
    static std::shared_ptr<RewardGenerator> FromJson(const nlohmann::json& data);

    // Every reward it can give, for display.
    virtual RewardList GetRewardPool() = 0;
    // Appends the rewards of one generation.
    virtual void GenerateRewards(RewardList& rewards) = 0;
};

class PredefinedRewardGenerator final : public RewardGenerator {
public:
    explicit PredefinedRewardGenerator(RewardList rewards) : _rewards(std::move(rewards)) {}
    RewardList GetRewardPool() override { return _rewards; }
    // The designer's rewards themselves, in order.
    void GenerateRewards(RewardList& rewards) override;

private:
    RewardList _rewards;
};

struct RewardWeight {
    std::shared_ptr<Rewards::Reward> Reward;
    float Weight = 0;
};

class RandomRewardGenerator final : public RewardGenerator {
public:
    // Draws that may be refused (a reward that cannot be generated now) before the draw gives
    // up, per reward still wanted.
    static constexpr int MaxDrawsPerReward = 100;

    RandomRewardGenerator(std::vector<RewardWeight> rewardTable, int rewardCount)
        : _rewardTable(std::move(rewardTable)), _rewardCount(rewardCount) {}

    float TotalWeight() const;
    RewardList GetRewardPool() override;
    // Until the list holds rewardCount rewards: a float drawn from 0 to the total weight (both
    // ends included, the game's random numbers) picks an entry, whose copy is appended when it
    // can be generated now. A table that can give nothing more is logged and the list stays
    // short, rather than drawing for ever.
    void GenerateRewards(RewardList& rewards) override;
    // A copy of the reward of the first entry whose running weight reaches the number; throws
    // std::runtime_error("Reward generation failed!") when none does.
    std::shared_ptr<Reward> GenerateReward(float randomNumber) const;

private:
    std::vector<RewardWeight> _rewardTable;
    int _rewardCount;
    RewardList _rewardPool;
};

struct CurrencyRewardThreshold {
    int Threshold = 0;
    std::shared_ptr<Rewards::Reward> Reward;
    std::string ToString() const;
};

// Which currency reward (and so which icon) stands for an amount of one currency.
class RemoteCurrencyRewardType : public engine::Asset {
public:
    static constexpr const char* AssetType = "RemoteCurrencyRewardType";
    RemoteCurrencyRewardType(std::string id, std::vector<CurrencyRewardThreshold> thresholds)
        : _id(std::move(id)), _thresholds(std::move(thresholds)) {}
    // { "id": text, "thresholds": [ { "threshold": int, "reward": name } ] }
    static std::shared_ptr<RemoteCurrencyRewardType> FromJson(const nlohmann::json& data);
    const std::string& Id() const { return _id; }
    std::vector<CurrencyRewardThreshold>& Thresholds() { return _thresholds; }

private:
    std::string _id;
    std::vector<CurrencyRewardThreshold> _thresholds;
};

class RemoteRewardType : public engine::Asset {
public:
    static constexpr const char* AssetType = "RemoteRewardType";
    RemoteRewardType(std::string id, std::shared_ptr<Rewards::Reward> reward)
        : _id(std::move(id)), _reward(std::move(reward)) {}
    // { "id": text, "reward": name }
    static std::shared_ptr<RemoteRewardType> FromJson(const nlohmann::json& data);
    const std::string& Id() const { return _id; }
    const std::shared_ptr<Rewards::Reward>& Reward() const { return _reward; }

private:
    std::string _id;
    std::shared_ptr<Rewards::Reward> _reward;
};

class RemoteConfigRewardGenerator final : public RewardGenerator {
public:
    RemoteConfigRewardGenerator(std::vector<std::shared_ptr<RemoteCurrencyRewardType>> currencyRewardTypeList,
                                std::vector<std::shared_ptr<RemoteRewardType>> rewardTypeList)
        : _currencyRewardTypeList(std::move(currencyRewardTypeList)),
          _rewardTypeList(std::move(rewardTypeList)) {}

    RewardList GetRewardPool() override;
    // Nothing: its rewards come from a remote description.
    void GenerateRewards(RewardList&) override {}
    // The currency entries first, then the others; an id without a type is warned about and
    // skipped.
    void GenerateRewardsFromRemoteData(RewardList& rewards, const RemoteConfig::GiftRemoteData& remoteData);
    // A copy of the reward of the lowest threshold that reaches the amount, with that amount.
    // An amount above every threshold takes the largest one, with a warning; no thresholds
    // give none.
    static std::shared_ptr<Reward> GetCurrencyReward(int amount,
                                                     std::vector<CurrencyRewardThreshold>& thresholds);

private:
    std::vector<std::shared_ptr<RemoteCurrencyRewardType>> _currencyRewardTypeList;
    std::vector<std::shared_ptr<RemoteRewardType>> _rewardTypeList;
    RewardList _rewardPool;
};

}  // namespace Voredude::Idle::Rewards
