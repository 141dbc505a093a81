#pragma once
// The rewarded-ad milestone track (designer asset "AdMilestonesProgressData" of the bundle
// "rewards"): a row of reward steps and a final gift. Each rewarded ad watched on the ad screen
// gives the current step and moves one step on; after each step the next one waits for that
// step's cooldown; after the gift the track starts over with a freshly drawn gift.
#include <functional>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

#include "engine/bundles/Asset.h"
#include "engine/core/Signal.h"
#include "services/analytics/hub/AnalyticsEvents.h"

namespace Voredude::Idle::Rewards {
class AssortedGift;
class Reward;
}  // namespace Voredude::Idle::Rewards
namespace Voredude::Idle::Save {
class AdMilestonesSaveData;
}

namespace Voredude::Idle::OneAdOneHc {

class IAdMilestoneData {
public:
    virtual ~IAdMilestoneData() = default;
    virtual Rewards::Reward* Reward() const = 0;
    virtual const std::string& PlacementId() const = 0;
    virtual int64_t SecondsToUnlockNextMilestone() const = 0;
};

struct CurrencyBonus {
    std::string PetshopKey;
    int PercentageBonus = 0;
};

class AdRewardMilestoneData final : public IAdMilestoneData {
public:
    AdRewardMilestoneData(std::shared_ptr<Rewards::Reward> reward, int64_t seconds, std::string placementId,
                          std::vector<CurrencyBonus> bonus)
        : _reward(std::move(reward)),
          _secondsToUnlockNextMilestone(seconds),
          _placementId(std::move(placementId)),
          _currencyBonus(std::move(bonus)) {}
    Rewards::Reward* Reward() const override { return _reward.get(); }
    const std::string& PlacementId() const override { return _placementId; }
    int64_t SecondsToUnlockNextMilestone() const override { return _secondsToUnlockNextMilestone; }
    bool ShouldApplyBonus() const { return !_currencyBonus.empty(); }
    // Percent for that pet shop; 0 when it has no entry.
    int GetCurrencyBonus(const std::string& petShopKey) const;

private:
    std::shared_ptr<Rewards::Reward> _reward;
    int64_t _secondsToUnlockNextMilestone;
    std::string _placementId;
    std::vector<CurrencyBonus> _currencyBonus;
};

class AdGiftMilestoneData final : public IAdMilestoneData {
public:
    AdGiftMilestoneData(std::shared_ptr<Rewards::AssortedGift> gift, int64_t seconds, std::string placementId)
        : _giftReward(std::move(gift)),
          _secondsToUnlockNextMilestone(seconds),
          _placementId(std::move(placementId)) {}
    // The gift's first timed-bonus reward; none when it has none.
    Rewards::Reward* Reward() const override;
    const std::string& PlacementId() const override { return _placementId; }
    int64_t SecondsToUnlockNextMilestone() const override { return _secondsToUnlockNextMilestone; }
    Rewards::AssortedGift* Gift() const { return _giftReward.get(); }
    // Draws the gift's rewards anew; the id of the first.
    std::string GenerateReward();
    // The serialized id of the gift's first reward; empty (logged) when it has none.
    std::string GetRewardBoosterId() const;
    void SetRewardBoosterId(const std::string& id);

private:
    std::shared_ptr<Rewards::AssortedGift> _giftReward;
    int64_t _secondsToUnlockNextMilestone;
    std::string _placementId;
};

class AdMilestonesProgressData final : public engine::Asset {
public:
    static constexpr const char* AssetType = "AdMilestonesProgressData";
    static constexpr const char* AssetName = "AdMilestonesProgressData";
    static std::shared_ptr<AdMilestonesProgressData> FromJson(const nlohmann::json& data);

    AdMilestonesProgressData(std::vector<AdRewardMilestoneData> steps, AdGiftMilestoneData gift)
        : _rewardMilestones(std::move(steps)), _giftMilestone(std::move(gift)) {}

    // Binds the save; restores the drawn gift, or draws one.
    void Setup(Save::AdMilestonesSaveData* save);
    int Progress() const;
    int TotalProgress() const { return static_cast<int>(_rewardMilestones.size()) + 1; }
    float ProgressRatio() const;
    bool IsGiftOpened() const;
    const IAdMilestoneData* CurrentMilestone() const;
    int64_t CurrentCooldown() const;
    bool IsOnCooldown() const;
    int64_t GetRemainingTime() const;
    bool IsRewardRetrieved(int index) const;
    const std::vector<AdRewardMilestoneData>& Milestones() const { return _rewardMilestones; }
    const AdGiftMilestoneData& GiftMilestoneData() const { return _giftMilestone; }
    AdGiftMilestoneData& GiftMilestoneData() { return _giftMilestone; }
    Save::AdMilestonesSaveData* SaveData() const { return _saveData; }

private:
    void SortBoosterGift();

    std::vector<AdRewardMilestoneData> _rewardMilestones;
    AdGiftMilestoneData _giftMilestone;
    Save::AdMilestonesSaveData* _saveData = nullptr;
    std::string _giftBoosterId;
};

class RewardedAdMilestoneAnalytics final : public Analytics::AnalyticsEvents {
public:
    void InvokeRewardGivenEvent(int index);
};

// Gives the track's steps (transaction source "OneAdOneHC").
class OneAdOneHcService {
public:
    static constexpr const char* Source = "OneAdOneHC";
    // `lastUnlockedShop` answers the key of the last unlocked pet shop (for the currency bonus).
    OneAdOneHcService(Save::AdMilestonesSaveData* save, AdMilestonesProgressData* track,
                      std::function<std::string()> lastUnlockedShop);
    void GiveReward(const IAdMilestoneData* step);
    engine::Signal<Rewards::Reward&>& OnRewardGiven() { return _onRewardGiven; }

private:
    Save::AdMilestonesSaveData* _save;
    AdMilestonesProgressData* _track;
    std::function<std::string()> _lastUnlockedShop;
    engine::Signal<Rewards::Reward&> _onRewardGiven;
};

}  // namespace Voredude::Idle::OneAdOneHc
