#pragma once
// The rewarded-ad screens of the map:
// - AdScreen (scene "AdScreen"): the rewarded-ad milestone track. Each watched ad gives the
//   current step's reward (currencies fly to the HUD from the step's marker, a timed bonus
//   bursts at it), the last step gives the gift and closes the screen; after every step the
//   watch button shows the cooldown's count-down.
// - IdleAdGiftScreen (scene "IdleAdGiftScreen"): one gift for one ad while the idle ad gift is
//   offered. The screen closes before the ad; the gift arrives when the ad completes (the gift
//   screen opens it).
// Both route the ad service's answers to their handlers only while the screen lives: an ad that
// completes after its screen went touches nothing of it.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/KVEvent.h"
#include "engine/tween/Tween.h"
#include "ui/framework/screens/UIScreen.h"
#include "ui/framework/tooltips/Tooltip.h"
#include "ui/level/screens/LevelScreens.h"

namespace engine {
class Scene;
}
namespace engine::ui {
class Button;
class Image;
class Text;
}  // namespace engine::ui
namespace Voredude::Advertisement {
class IAdvertisementService;
}
namespace Voredude::Idle {
class IIdleScreenAdPlacementGift;
}
namespace Voredude::Idle::OneAdOneHc {
class AdMilestonesProgressData;
class AdProgressBarView;
class OneAdOneHcService;
class RewardedAdMilestoneAnalytics;
}  // namespace Voredude::Idle::OneAdOneHc
namespace Voredude::Idle::Save {
class AdMilestonesSaveData;
}
namespace Voredude::Idle::Rewards {
class Reward;
class TimedBonusReward;
}  // namespace Voredude::Idle::Rewards

namespace Voredude::Idle {

// Asks for an earned timed bonus to be shown; raised and handled inside the ad screen.
class AnimateTimedBoosterEarnedEvent : public PetShopEvent {
public:
    explicit AnimateTimedBoosterEarnedEvent(Rewards::TimedBonusReward* reward) : Reward(reward) {}
    Rewards::TimedBonusReward* Reward;
};

// Names the final gift's timed bonus on the milestone screen.
class AdScreenGiftTooltip : public ::Voredude::UI::Tooltip {
public:
    void SetReward(const std::string& icon, const std::string& text);
    engine::ui::Text* _rewardIcon = nullptr;
    engine::ui::Text* _rewardText = nullptr;
};

}  // namespace Voredude::Idle

namespace Voredude::Idle::UI {

class BaseAdScreen : public ::Voredude::UI::UIScreen {
public:
    void Setup() override;
    void Dispose() override;
    virtual void HandleWatchButtonClicked() {}
    virtual void HandleAdCompleted() {}
    virtual void HandleAdFailed() {}

    engine::ui::Button* _watchButton = nullptr;

protected:
    // Asks for the rewarded ad; its answer reaches the handlers only while this screen lives.
    void ShowRewardedAd(const std::string& placementId, bool bypassCooldown);

    Advertisement::IAdvertisementService* _adService = nullptr;
    Gameplay::UI::ClickBindings _handlers;
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

class AdScreen : public BaseAdScreen {
public:
    static constexpr const char* SceneName = "AdScreen";
    static constexpr const char* TableName = "AdScreen";

    void Setup() override;
    void Dispose() override;
    void Tick(float deltaTime) override;
    void HandleWatchButtonClicked() override;
    void HandleAdCompleted() override;
    void HandleAdFailed() override {}

    void SetCooldown();
    void UpdateCooldown();
    void SetTooltip();
    bool IsCooldownEnabled() const { return _cooldownEnabled; }
    OneAdOneHc::AdMilestonesProgressData* Track() const { return _milestonesProgressData.get(); }

    static void Build(engine::Scene& scene);

    // Designer fields.
    engine::ui::Text* _watchButtonText = nullptr;
    engine::ui::Text* _watchButtonClockText = nullptr;
    std::shared_ptr<OneAdOneHc::AdMilestonesProgressData> _milestonesProgressData;
    AdScreenGiftTooltip* _tooltip = nullptr;
    OneAdOneHc::AdProgressBarView* _progressBarView = nullptr;
    engine::ui::Image* _timedBoosterParticles = nullptr;
    engine::ui::Button* _closeButton = nullptr;

private:
    void HandleRewardGiven(Rewards::Reward& reward);
    void HandleTimedBoosterEarned(AnimateTimedBoosterEarnedEvent* e);
    engine::GameObject* MilestoneIcon(int index) const;

    bool _cooldownEnabled = false;
    Save::AdMilestonesSaveData* _milestonesSaveData = nullptr;
    std::unique_ptr<OneAdOneHc::RewardedAdMilestoneAnalytics> _rewardedMilestoneAnalytics;
    std::unique_ptr<OneAdOneHc::OneAdOneHcService> _oneAdService;
    engine::ScopedConnection _rewardGiven;
    engine::tween::Sequence _burst;
    bool _listening = false;
};

class IdleAdGiftScreen : public BaseAdScreen {
public:
    static constexpr const char* SceneName = "IdleAdGiftScreen";
    static constexpr const char* TableName = "AdScreen";
    static constexpr const char* AdPlacementId = "IdleAdGiftScreen";

    struct RewardIcon {
        engine::ui::Text* Icon = nullptr;
        engine::ui::Text* QuantityText = nullptr;
    };

    void Setup() override;
    void SetRewardIcons();
    void HandleWatchButtonClicked() override;
    void HandleAdCompleted() override;
    void HandleAdFailed() override {}

    static void Build(engine::Scene& scene);

    std::vector<RewardIcon> _rewardIcons;
    engine::ui::Button* _closeButton = nullptr;

private:
    IIdleScreenAdPlacementGift* _idleAdPlacementGift = nullptr;
    std::vector<std::shared_ptr<Rewards::Reward>> _rewardPool;
};

// Scenes and the HUD's buttons.
class AdScreenScenes {
public:
    static void Register();
    // The milestone-track and ad-gift buttons of the map's HUD, one below the other, their
    // centres `x` from the parent's right edge and `y` below its top edge.
    static void AddOpenButtons(engine::GameObject* parent, float x, float y);
};

}  // namespace Voredude::Idle::UI
