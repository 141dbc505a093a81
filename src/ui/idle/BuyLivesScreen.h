#pragma once
// The out-of-lives screen (scene "BuyLivesScreen"): the player wants to play but has no life
// left. It offers the lives bundle for its price (the cost button pays, or offers the gem
// conversion, or says what is missing) and one life for a rewarded advertisement where an ad
// service is there. It only asks: the lives manager adds the lives on LivesBundleBought and
// LivesRewardedAdCompleted. Buying closes every screen over the map (a lose screen under it
// included); the ad closes only this one. The close button leaves without anything.
#include "ui/framework/screens/UIScreen.h"
#include "ui/level/screens/LevelScreens.h"

namespace engine::ui {
class Button;
class Text;
}  // namespace engine::ui

namespace Voredude::UI {

class CostButton;

class BuyLivesScreen : public UIScreen {
public:
    static constexpr const char* SceneName = "BuyLivesScreen";
    static constexpr const char* TableName = "BuyLivesScreen";
    static constexpr const char* AdId = "AdExtraLife";

    void Setup() override;
    void HandleReturnInput() override {}
    void Dispose() override;

    static void Build(engine::Scene& scene);

    // Designer fields.
    CostButton* _costButton = nullptr;
    engine::ui::Text* _bundleCountLabel = nullptr;
    engine::ui::Button* _rewardedButton = nullptr;
    engine::ui::Button* _closeButton = nullptr;

private:
    void HandleBought();
    void HandleRewarded();

    Gameplay::UI::ClickBindings _handlers;
    bool _done = false;
};

}  // namespace Voredude::UI
