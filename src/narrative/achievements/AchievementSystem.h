#pragma once
// The achievement service: loads every achievement of the bundle "achievements", restores their
// counters from the save, lets each kind listen to the bus, saves every change at once and pays
// claimed tiers. It lives on an object of the map's scene made before the map's own root, so
// that the achievements hear a won level before the map records it; it leaves the bus and the
// services with its scene.
#include <memory>
#include <vector>

#include "engine/scene/Behaviour.h"
#include "narrative/achievements/IAchievementSystem.h"

namespace Voredude {
class IEventManager;
}

namespace Voredude::Achievements {

class AchievementEvent;
class AchievementsSaveData;

class AchievementSystem : public engine::Behaviour, public IAchievementSystem {
public:
    static constexpr const char* AchievementsBundleName = "achievements";

    void Awake() override;
    void OnDestroy() override;

    engine::Signal<>& OnRewardClaimed() override { return _onRewardClaimed; }
    engine::Signal<>& OnRewardAvailable() override { return _onRewardAvailable; }
    int GetUnlockedRewardsCount() override;
    int GetClaimedRewardsCount() override;
    int GetAvailableRewardsCount() override;
    const std::vector<std::shared_ptr<Achievement>>& GetAchievements() override { return _achievementList; }
    std::vector<Achievement*> GetUnlockedAchievements() override;
    bool ClaimReward(Achievement& achievement, std::function<void(const Currencies::Cost&)> onClaim) override;

    // Loads the bundle's achievements and starts them (once).
    void Initialize();
    // Starts these achievements: counters from the save, listeners on the bus (once).
    void Initialize(std::vector<std::shared_ptr<Achievement>> achievements);

private:
    void HandleAchievement(AchievementEvent* e);
    static bool IsUnlocked(const Achievement& achievement);

    engine::Signal<> _onRewardClaimed;
    engine::Signal<> _onRewardAvailable;
    std::vector<std::shared_ptr<Achievement>> _achievementList;
    AchievementsSaveData* _achievementsSaveData = nullptr;
    IEventManager* _bus = nullptr;
    bool _initialized = false;
};

}  // namespace Voredude::Achievements
