#pragma once
// The plain stand-in for the gift screen while the map's screens are not there: it shows an
// announced gift ("You earned a gift!", the gift's picture and name) with one button, "Open",
// which opens the gift (GiftEarnedEvent::GiveGift: its rewards are granted and it is no longer
// pending) and lays out what it held (each reward's picture and amount, a booster-fragment
// reward with its bar); "Collect" closes the panel. A gift that is still pending when the game
// is closed is announced again at the next start and shown here again.
#include <functional>
#include <memory>
#include <vector>

#include "ui/framework/screens/UIScreen.h"
#include "ui/level/screens/LevelScreens.h"

namespace engine::ui {
class Button;
class Text;
}  // namespace engine::ui
namespace Voredude::Idle::Rewards {
class GiftEarnedEvent;
class RewardItem;
}  // namespace Voredude::Idle::Rewards

namespace Voredude::UI::Launcher {

class PlainGiftPanel : public UIScreen {
public:
    static constexpr const char* SceneName = "PlainGiftPanel";
    static constexpr const char* TableName = "PlainGiftPanel";
    static constexpr int MaxRewardsShown = 4;

    void Setup(std::shared_ptr<Idle::Rewards::GiftEarnedEvent> gift);
    void Dispose() override;
    bool IsOpened() const { return _opened; }
    // The reward items laid out after the opening.
    const std::vector<Idle::Rewards::RewardItem*>& ShownRewards() const { return _shown; }

    static void Build(engine::Scene& scene);

    // Designer fields.
    engine::ui::Text* _titleText = nullptr;
    engine::ui::Text* _giftText = nullptr;
    engine::ui::Text* _giftNameText = nullptr;
    engine::GameObject* _rewardsRow = nullptr;
    engine::ui::Button* _openButton = nullptr;
    engine::ui::Button* _collectButton = nullptr;

private:
    void Open();
    void Collect();
    void ShowRewards();

    std::shared_ptr<Idle::Rewards::GiftEarnedEvent> _gift;
    std::vector<Idle::Rewards::RewardItem*> _shown;
    Gameplay::UI::ClickBindings _handlers;
    bool _opened = false;
    bool _collected = false;
};

}  // namespace Voredude::UI::Launcher
