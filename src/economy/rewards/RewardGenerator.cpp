/*
 * Turns designer JSON into one of three reward generators and appends rewards to a list the caller
 * owns. FromJson resolves reward names to loaded assets up front, so a wrong name fails while the
 * data is read and not when a gift is opened. The predefined and random generators then work from
 * that data alone, while the remote one waits for a GiftRemoteData and matches its ids against its
 * two type lists. Drawn and remote rewards are clones, which lets their amounts be set without
 * touching the shared assets.
 */
#include "economy/rewards/RewardGenerator.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "content/BundleResources.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"

namespace Voredude::Idle::Rewards {

namespace {

using ZizivodiVuruv::AssetBundleSimplified::BundleResources;
constexpr const char* kRewardsBundle = "rewards";

// Throws on a missing asset instead of returning null, so lists built from JSON through this
// helper hold no null rewards.
std::shared_ptr<Reward> RewardNamed(const std::string& name) {
    auto reward = BundleResources::LoadAsset<Reward>(kRewardsBundle, name);
    if (!reward) throw std::invalid_argument("no reward '" + name + "' in the bundle \"rewards\"");
    return reward;
}

// Keeps the order of the names, which matters later: the id searches in
// GenerateRewardsFromRemoteData take the first type that matches. The text in what only completes
// the error message.
template <typename T>
std::vector<std::shared_ptr<T>> Named(const nlohmann::json& names, const char* what) {
    std::vector<std::shared_ptr<T>> out;
    for (const auto& name : names.get<std::vector<std::string>>()) {
        auto asset = BundleResources::LoadAsset<T>(kRewardsBundle, name);
        if (!asset)
            throw std::invalid_argument(std::string("no ") + what + " '" + name +
                                        "' in the bundle \"rewards\"");
        out.push_back(std::move(asset));
    }
    return out;
}

}  // namespace

std::shared_ptr<RewardGenerator> RewardGenerator::FromJson(const nlohmann::json& data) {
    const std::string kind = data.at("kind").get<std::string>();
    if (kind == "PredefinedRewardGenerator") {
        RewardList rewards;
        for (const auto& name : data.at("rewards").get<std::vector<std::string>>())
            rewards.push_back(RewardNamed(name));
        return std::make_shared<PredefinedRewardGenerator>(std::move(rewards));
    }
    if (kind == "RandomRewardGenerator") {
        std::vector<RewardWeight> table;
        for (const auto& entry : data.at("rewardTable")) {
            const float weight = entry.at("weight").get<float>();
            // TotalWeight and GenerateReward add the weights into a running sum that must never
            // fall, and a NaN or infinite weight would spoil each later comparison. Zero is
            // accepted.
            if (!std::isfinite(weight) || weight < 0)
                throw std::invalid_argument("a reward weight is negative");
            table.push_back({RewardNamed(entry.at("reward").get<std::string>()), weight});
        }
        const int count = data.at("rewardCount").get<int>();
        if (count < 0) throw std::invalid_argument("\"rewardCount\" is negative");
        return std::make_shared<RandomRewardGenerator>(std::move(table), count);
    }
    if (kind == "RemoteConfigRewardGenerator") {
        // Both lists may be left out of the data and then count as empty, unlike the fields read
        // with at(), which throw when missing.
        return std::make_shared<RemoteConfigRewardGenerator>(
            Named<RemoteCurrencyRewardType>(data.value("currencyRewardTypeList", nlohmann::json::array()),
                                            "remote currency reward type"),
            Named<RemoteRewardType>(data.value("rewardTypeList", nlohmann::json::array()),
                                    "remote reward type"));
    }
    throw std::invalid_argument("unknown reward generator kind '" + kind + "'");
}

// Shares the pointers instead of cloning, so a change made to an appended reward also shows in
// later generations and in GetRewardPool.
void PredefinedRewardGenerator::GenerateRewards(RewardList& rewards) {
    rewards.insert(rewards.end(), _rewards.begin(), _rewards.end());
}

float RandomRewardGenerator::TotalWeight() const {
    float total = 0;
    for (const auto& entry : _rewardTable) total += entry.Weight;
    return total;
}

// Built on the first call and kept. A reward listed twice in the table appears twice here, and the
// pointers are the table's own rewards, not copies.
RewardList RandomRewardGenerator::GetRewardPool() {
    if (_rewardPool.empty()) {
        for (const auto& entry : _rewardTable) _rewardPool.push_back(entry.Reward);
    }
    return _rewardPool;
}

std::shared_ptr<Reward> RandomRewardGenerator::GenerateReward(float randomNumber) const {
    float sum = 0;
    for (const auto& entry : _rewardTable) {
        sum += entry.Weight;
        if (sum >= randomNumber && entry.Reward) return entry.Reward->Clone();
    }
    throw std::runtime_error("Reward generation failed!");
}

void RandomRewardGenerator::GenerateRewards(RewardList& rewards) {
    const float total = TotalWeight();
    // Rewards already in the list count towards rewardCount: with a count of 5 and 2 present, 3
    // are drawn. Leaving here also keeps wanted above zero below.
    if (rewards.size() >= static_cast<size_t>(_rewardCount)) return;
    const int wanted = _rewardCount - static_cast<int>(rewards.size());
    // One budget shared by the whole call, not renewed after a success: 3 wanted rewards allow 300
    // draws together.
    int drawsLeft = MaxDrawsPerReward * wanted;
    while (rewards.size() < static_cast<size_t>(_rewardCount)) {
        // The empty table is tested first because GenerateReward would throw on it.
        if (_rewardTable.empty() || drawsLeft-- <= 0) {
            engine::Log::Error("[RandomRewardGenerator] '" + Name() + "' found no reward it can give after " +
                               std::to_string(MaxDrawsPerReward * wanted) + " draws; " +
                               std::to_string(rewards.size()) + " of " + std::to_string(_rewardCount) +
                               " rewards are given");
            return;
        }
        auto reward = GenerateReward(engine::Random::Default().Range(0.0f, total));
        // The check is made on the fresh clone. A refused one is dropped and has used up a draw,
        // so the loop ends even if nothing can be generated.
        if (reward->CanBeGenerated()) rewards.push_back(std::move(reward));
    }
}

std::string CurrencyRewardThreshold::ToString() const {
    return "Threshold: " + std::to_string(Threshold) +
           ", Reward: " + (Reward ? Reward->Name() : std::string("null"));
}

std::shared_ptr<RemoteCurrencyRewardType> RemoteCurrencyRewardType::FromJson(const nlohmann::json& data) {
    std::vector<CurrencyRewardThreshold> thresholds;
    for (const auto& entry : data.at("thresholds"))
        thresholds.push_back(
            {entry.at("threshold").get<int>(), RewardNamed(entry.at("reward").get<std::string>())});
    return std::make_shared<RemoteCurrencyRewardType>(data.at("id").get<std::string>(),
                                                      std::move(thresholds));
}

std::shared_ptr<RemoteRewardType> RemoteRewardType::FromJson(const nlohmann::json& data) {
    return std::make_shared<RemoteRewardType>(data.at("id").get<std::string>(),
                                              RewardNamed(data.at("reward").get<std::string>()));
}

RewardList RemoteConfigRewardGenerator::GetRewardPool() {
    if (_rewardPool.empty()) {
        for (const auto& type : _rewardTypeList) _rewardPool.push_back(type->Reward());
    }
    return _rewardPool;
}

std::shared_ptr<Reward> RemoteConfigRewardGenerator::GetCurrencyReward(
    int amount, std::vector<CurrencyRewardThreshold>& thresholds) {
    // Sorts the caller's vector in place, so the order of the type's own thresholds changes for
    // good. The search below needs ascending order; the stable sort lets the entry listed first
    // win among equal thresholds.
    std::stable_sort(thresholds.begin(), thresholds.end(),
                     [](const auto& a, const auto& b) { return a.Threshold < b.Threshold; });
    const CurrencyRewardThreshold* chosen = nullptr;
    // With thresholds 10, 50 and 100, an amount of 30 takes the reward of 50, and exactly 50 takes
    // it too. An amount of 500 passes them all and falls to the reward of 100, still given with
    // 500.
    for (const auto& t : thresholds) {
        if (t.Threshold >= amount) {
            chosen = &t;
            break;
        }
    }
    if (!chosen) {
        if (thresholds.empty()) return nullptr;
        chosen = &thresholds.back();
        engine::Log::Warning("[RemoteConfigRewardGenerator] The amount " + std::to_string(amount) +
                             " is above every threshold; it is shown as " + chosen->ToString());
    }
    if (!chosen->Reward) return nullptr;
    auto copy = chosen->Reward->Clone();
    copy->SetAmount(amount);
    return copy;
}

void RemoteConfigRewardGenerator::GenerateRewardsFromRemoteData(
    RewardList& rewards, const RemoteConfig::GiftRemoteData& remoteData) {
    for (const auto& entry : remoteData.CurrencyRewardList) {
        auto it = std::find_if(_currencyRewardTypeList.begin(), _currencyRewardTypeList.end(),
                               [&](const auto& type) { return type->Id() == entry.Id; });
        if (it == _currencyRewardTypeList.end()) {
            engine::Log::Warning("Unexpected GiftRewardRemoteData Id: " + entry.Id + " !");
            continue;
        }
        // Null means the type has no thresholds or the chosen one has no reward; the entry is then
        // skipped with the same warning as an unknown id.
        if (auto reward = GetCurrencyReward(entry.Amount, (*it)->Thresholds())) {
            rewards.push_back(std::move(reward));
        } else {
            engine::Log::Warning("Unexpected GiftRewardRemoteData Id: " + entry.Id + " !");
        }
    }
    for (const auto& entry : remoteData.RewardList) {
        auto it = std::find_if(_rewardTypeList.begin(), _rewardTypeList.end(),
                               [&](const auto& type) { return type->Id() == entry.Id; });
        if (it == _rewardTypeList.end() || !(*it)->Reward()) {
            engine::Log::Warning("Unexpected GiftRewardRemoteData Id: " + entry.Id + " !");
            continue;
        }
        // The type's reward is shared by all gifts that use it, so the amount is set on a clone.
        auto copy = (*it)->Reward()->Clone();
        copy->SetAmount(entry.Amount);
        rewards.push_back(std::move(copy));
    }
}

}  // namespace Voredude::Idle::Rewards
