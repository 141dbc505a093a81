#pragma once
// A gift: a bundle of rewards drawn by its generator (or described by remote configuration),
// announced with GiftEarnedEvent and kept pending in the save (RewardSaveData) until the
// player opens it, when its rewards are granted. A gift can stand wherever a reward is listed.
//
// Designer data (bundle "rewards"): { "kind": "Gift" or "AssortedGift", "key": text (pending
// id, sprite name and text key of the table "Rewards"), "rewardGenerator": generator name,
// "remoteConfigRewardGenerator": generator name (optional), "visuals": { "giftImage",
// "glowImage", "openedGiftImage", "giftLidImage", "ribbon", "detail", "icon": sprite names },
// and for an assorted gift "fixedRewards": [reward names] }.
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <vector>

#include "content/RemoteData.h"
#include "economy/rewards/RewardGenerator.h"
#include "engine/bundles/Asset.h"

namespace Voredude::Idle::Rewards {

class Gift : public engine::Asset, public IReward, public std::enable_shared_from_this<Gift> {
public:
    static constexpr const char* AssetType = "Gift";

    struct GiftVisuals {
        std::string GiftImage, GlowImage, OpenedGiftImage, GiftLidImage, Ribbon, Detail, Icon;
    };

    Gift(std::string key, std::shared_ptr<RewardGenerator> generator,
         std::shared_ptr<RemoteConfigRewardGenerator> remoteGenerator, GiftVisuals visuals)
        : _rewardGenerator(std::move(generator)),
          _remoteConfigRewardGenerator(std::move(remoteGenerator)),
          _key(std::move(key)),
          _visuals(std::move(visuals)) {}
    static std::shared_ptr<Gift> FromJson(const nlohmann::json& data);

    const std::string& Key() const { return _key; }
    const RewardList& Rewards() const { return _rewards; }
    const GiftVisuals& Visuals() const { return _visuals; }
    bool IsRewardsQueued() const { return _isRewardsQueued; }
    const std::optional<RemoteConfig::GiftRemoteData>& RemoteData() const { return _remoteData; }

    // Gives every generated reward with the location; refused (logged) before a generation.
    void Give(const std::string& transactionLocation) override;
    virtual RewardList RewardPool();
    virtual void GenerateGiftRewards();

    void SetRemoteData(std::optional<RemoteConfig::GiftRemoteData> remoteData) {
        _remoteData = std::move(remoteData);
    }
    // Marks the gift pending in the save and announces it; grants nothing by itself.
    void GiveGift(const std::string& source);
    // Announces a gift that is pending already (left unopened before a restart), leaving the
    // save as it is: its entry is never out of the save, not even between two writes.
    void AnnounceAgain(const std::string& source);
    // Generates and announces (a gift inside a list of rewards, such as a login calendar).
    void QueueRewards(const std::string& source);
    // Ends the generation and takes one pending entry of the key out of the save.
    void DequeueRewards();
    // A copy of the designer's gift with run-time state of its own (the milestone gifts made
    // from the gift templates).
    virtual std::shared_ptr<Gift> Clone() const;

protected:
    Gift(const Gift& other);
    RewardList _rewards;
    bool _isRewardsQueued = false;

private:
    std::shared_ptr<RewardGenerator> _rewardGenerator;
    std::shared_ptr<RemoteConfigRewardGenerator> _remoteConfigRewardGenerator;
    std::string _key;
    GiftVisuals _visuals;
    std::optional<RemoteConfig::GiftRemoteData> _remoteData;
};

class AssortedGift final : public Gift {
public:
    AssortedGift(std::string key, std::shared_ptr<RewardGenerator> generator,
                 std::shared_ptr<RemoteConfigRewardGenerator> remoteGenerator, GiftVisuals visuals,
                 RewardList fixedRewards)
        : Gift(std::move(key), std::move(generator), std::move(remoteGenerator), std::move(visuals)),
          _fixedRewards(std::move(fixedRewards)) {}

    // The generator's pool followed by the fixed rewards (kept once it holds any).
    RewardList RewardPool() override;
    // The base generation, then every fixed reward.
    void GenerateGiftRewards() override;
    // The pool's rewards whose serialized id is listed (pool order, each at most once), then
    // the fixed rewards; ready to give.
    void OverrideRewards(const std::vector<std::string>& rewardIds);
    std::shared_ptr<Gift> Clone() const override;

private:
    AssortedGift(const AssortedGift& other);
    RewardList _fixedRewards;
    RewardList _rewardPool;
};

// The gift templates: the first asset of this type in the bundle "rewards".
// Designer data: { "smallGift", "bigGift", "adGift": gift names }.
class GiftTypes : public engine::Asset {
public:
    static constexpr const char* AssetType = "GiftTypes";
    GiftTypes(std::shared_ptr<Gift> smallGift, std::shared_ptr<Gift> bigGift, std::shared_ptr<Gift> adGift)
        : _smallGift(std::move(smallGift)), _bigGift(std::move(bigGift)), _adGift(std::move(adGift)) {}
    static std::shared_ptr<GiftTypes> FromJson(const nlohmann::json& data);
    const std::shared_ptr<Gift>& SmallGift() const { return _smallGift; }
    const std::shared_ptr<Gift>& BigGift() const { return _bigGift; }
    const std::shared_ptr<Gift>& AdGift() const { return _adGift; }

private:
    std::shared_ptr<Gift> _smallGift, _bigGift, _adGift;
};

}  // namespace Voredude::Idle::Rewards
