#pragma once
// The achievements as the interface sees them: counts for the screen and the badge, the list,
// and claiming a reached tier.
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Signal.h"

namespace Voredude::Currencies {
class Cost;
}

namespace Voredude::Achievements {

class Achievement;

class IAchievementSystem {
public:
    virtual ~IAchievementSystem() = default;

    // A tier was claimed.
    virtual engine::Signal<>& OnRewardClaimed() = 0;
    // An achievement changed and has at least one claimable tier (raised on every such change).
    virtual engine::Signal<>& OnRewardAvailable() = 0;

    // Tiers of the achievements whose shop is unlocked.
    virtual int GetUnlockedRewardsCount() = 0;
    // Claimed tiers of every achievement.
    virtual int GetClaimedRewardsCount() = 0;
    // Reached tiers not yet claimed, of every achievement.
    virtual int GetAvailableRewardsCount() = 0;
    virtual const std::vector<std::shared_ptr<Achievement>>& GetAchievements() = 0;
    virtual std::vector<Achievement*> GetUnlockedAchievements() = 0;
    // Pays the current tier into the wallet ("AchievementReward"), moves to the next tier, saves,
    // calls onClaim with what was paid. A tier not reached, or none left, is refused (logged,
    // nothing paid): false.
    virtual bool ClaimReward(Achievement& achievement,
                             std::function<void(const Currencies::Cost&)> onClaim) = 0;
};

}  // namespace Voredude::Achievements
