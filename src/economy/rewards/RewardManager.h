#pragma once
// The level gifts of the map: builds the gift milestones of a loaded pet shop from remote
// configuration and the designer's custom list, announces again the gifts left unopened (also
// after the game was closed between an announcement and its opening), pays a won level's coins
// and gives the gift of the level just won. Registered in GameServices as IRewardManager from
// Setup to Dispose.
#include <functional>
#include <memory>
#include <string>

#include "economy/rewards/IRewardManager.h"

namespace Voredude::Idle::Analytics {
class RewardsAnalytics;
}
namespace Voredude::Idle::Milestones {
class CustomGiftMilestones;
}

namespace Voredude::Idle::Rewards {

class GiftTypes;

class RewardManager : public IRewardManager {
public:
    static constexpr const char* CoinsID = "coins";
    static constexpr const char* BundleName = "rewards";
    static constexpr const char* LevelMilestoneReached = "LevelMilestoneReached";

    // The current level index of the active pet shop, as the level progression knows it.
    using LevelIndexSource = std::function<int()>;

    RewardManager();
    ~RewardManager() override;

    // Loads the custom milestones and the gift templates and registers the manager.
    void Setup(LevelIndexSource currentLevelIndex);
    void Dispose();

    void HandlePetShopLoaded(int shopIndex, const std::string& petShopKey,
                             Milestones::MilestoneTrack& track) override;
    void AwardCoins(int earnedCoins) override;
    std::shared_ptr<Gift> TryRewardPlayer() override;
    bool GiftWasRewarded(int milestoneLevel) const override;

    void SetRemoteConfigGifts(int shopId, Milestones::MilestoneTrack& track);
    void SetCustomMilestones(const std::string& petShopKey, Milestones::MilestoneTrack& track);
    void RewardPendingGifts(Milestones::MilestoneTrack& track);

    const Milestones::MilestoneTrack* ActiveTrack() const { return _activeTrack; }

private:
    int CurrentLevelIndex() const { return _levelStarter ? _levelStarter() : 0; }

    LevelIndexSource _levelStarter;
    std::shared_ptr<GiftTypes> _giftTypes;
    std::shared_ptr<Milestones::CustomGiftMilestones> _customGiftMilestones;
    Milestones::MilestoneTrack* _activeTrack = nullptr;
    // The boosters its gifts bring, reported while the manager is set up.
    std::unique_ptr<Analytics::RewardsAnalytics> _analytics;
    bool _registered = false;
};

}  // namespace Voredude::Idle::Rewards
