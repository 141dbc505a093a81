#pragma once
// The daily bonus screen: the login calendar as a row of day cards (claimed days ticked,
// today's card raised), "Collect" for today's reward, "Collect x2" after a rewarded ad
// (placement "AdDailyBonus", cooldown counted), and a close button. Collected currencies fly
// to the HUD (AnimateCurrencyEarnedEvent). Closing without collecting leaves the day open.
//
// The cards are the map interface's day cards (DailyLoginBonusItem).
#include <memory>
#include <string>
#include <vector>

#include "engine/core/DateTime.h"
#include "ui/framework/screens/UIScreen.h"
#include "ui/level/screens/LevelScreens.h"

namespace engine {
class Scene;
}
namespace engine::ui {
class Button;
class Image;
class Text;
class RectTransform;
}  // namespace engine::ui
namespace Voredude::Idle::Rewards {
class IReward;
}

namespace Voredude::Idle::UI::DailyLoginBonus {
class DailyLoginBonusItem;
}

namespace Voredude::Idle::DailyLoginBonus {

class IDailyLoginBonusProvider;
class DailyLoginReward;
class DailyLoginConstantProvider;

class DailyBonusScreen : public ::Voredude::UI::UIScreen {
public:
    static constexpr const char* SceneName = "DailyBonusScreen";
    static constexpr const char* TableName = "DailyBonusScreen";
    static constexpr const char* DayTextKey = "day_text";
    static constexpr const char* AdId = "AdDailyBonus";
    static constexpr int CardCount = 10;

    void Setup(IDailyLoginBonusProvider* provider);
    void Dispose() override;

    void HandleClaimBonusButtonClicked();
    void HandleRewardedButtonClicked();
    void HandleAdCompleted();
    void HandleAdFailed();
    bool IsClaimed() const { return _claimed; }
    const std::string& ResetTimeText() const;
    static int ShownDaysToReset(IDailyLoginBonusProvider* provider, engine::DateTime now);
    const std::vector<UI::DailyLoginBonus::DailyLoginBonusItem*>& Items() const { return _items; }

    static void Build(engine::Scene& scene);

    // Designer fields.
    std::vector<UI::DailyLoginBonus::DailyLoginBonusItem*> _items;
    engine::ui::Button* _claimBonusButton = nullptr;
    engine::ui::Button* _rewardedButton = nullptr;
    engine::ui::Button* _closeButton = nullptr;
    engine::ui::Text* _titleText = nullptr;
    engine::ui::Text* _resetTimeText = nullptr;
    engine::ui::Text* _collectButtonText = nullptr;
    engine::ui::Text* _collectedButtonText = nullptr;

private:
    void ProcessClaimDailyBonus(bool doubled);
    void SetButtonsInteractable(bool interactable);

    IDailyLoginBonusProvider* _dailyBonusProvider = nullptr;
    UI::DailyLoginBonus::DailyLoginBonusItem* _activeItem = nullptr;
    std::vector<Rewards::IReward*> _rewards;
    std::unique_ptr<DailyLoginConstantProvider> _constantProvider;
    std::string _dayText;
    Gameplay::UI::ClickBindings _handlers;
    bool _claimed = false;
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

}  // namespace Voredude::Idle::DailyLoginBonus
