#pragma once
// The level gifts as the map (and, until the map exists, the plain level launcher) reaches
// them through GameServices: the gift milestones of a loaded pet shop, its unopened gifts
// announced again, the coins of a won level and the gift of the level just won.
#include <memory>
#include <string>

#include "economy/milestones/PetShopMilestone.h"

namespace Voredude::Idle::Rewards {

class Gift;

// Whether the gift of a milestone level has been given (the progress display marks it).
class IRewardProvider {
public:
    virtual ~IRewardProvider() = default;
    virtual bool GiftWasRewarded(int milestoneLevel) const = 0;
};

class IRewardManager : public IRewardProvider {
public:
    // After the shop's appearance milestones were added: its remote gift milestones ("Shop_
    // {shopIndex + 1:D3}_GiftLevels"), its custom ones, then its unopened gifts announced again.
    // The gift milestones of an earlier load of the shop are taken out first. The track becomes
    // the active shop's track.
    virtual void HandlePetShopLoaded(int shopIndex, const std::string& petShopKey,
                                     Milestones::MilestoneTrack& track) = 0;
    // The coins of a won level, with the source "LevelReward".
    virtual void AwardCoins(int earnedCoins) = 0;
    // The gift of the active track's milestone at the level just won (current level index + 1,
    // before the progress moves on), drawn and announced with "LevelMilestoneReached"; none
    // when that level has no gift.
    virtual std::shared_ptr<Gift> TryRewardPlayer() = 0;
};

}  // namespace Voredude::Idle::Rewards
