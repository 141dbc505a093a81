#pragma once
// The victory screen (scene "VictoryScreen") after a won level: the level's number, the coins it
// earned counting up, the performance row (clients served, hearts and smiles with their bonus
// coins), the double-profit coins when that booster was used, and the coins' flight to the HUD
// counter. The wallet was credited when the level was won; the screen only shows it. An
// advertisement that multiplies the coins is offered only where the ad service and its feature
// switch are there, and pays once. Continue and the back key fade the screen out and close it.
#include <string>

#include "engine/core/TaskFwd.h"
#include "ui/framework/screens/UIScreen.h"
#include "ui/idle/LevelEndUI.h"
#include "ui/level/screens/LevelScreens.h"

namespace engine::ui {
class Button;
class Text;
}  // namespace engine::ui
namespace Voredude::View {
class UIFader;
}

namespace Voredude::UI::Tweeners {
class ScalingTweener;
}
namespace Voredude::UI {

class NumberAnimationUI;

// One item of the performance row: a count (clients served, hearts, smiles) with the bonus coins
// it brought. The base part slides and fades in; while the row's feature switch is on, the bonus
// part follows after a pause and both numbers count up together. A row whose feature is off
// shows its dimmed icon and no numbers. A row without a switch is always on.
class PerformanceItemUI : public engine::Behaviour {
public:
    void Setup(int count, int coins);
    void Play();
    bool ShouldDisplayBeActive() const { return _shouldDisplayBeActive; }

    // Designer fields.
    float _baseMoveInterval = 0.3f;
    float _moveSeconds = 0.3f;
    float _countSeconds = 0.6f;
    std::string _modularMechanicId;
    std::string _localizationTable;
    std::string _localizationKey;
    engine::ui::Text* _tooltipText = nullptr;
    engine::ui::Text* _iconImage = nullptr;
    engine::GameObject* _basePart = nullptr;
    engine::GameObject* _bonusPart = nullptr;
    engine::GameObject* _rectangleImage = nullptr;
    engine::ui::Text* _amountText = nullptr;
    engine::ui::Text* _bonusText = nullptr;
    NumberAnimationUI* _baseNumberAnimation = nullptr;
    NumberAnimationUI* _bonusNumberAnimation = nullptr;

private:
    engine::Task<> PlayBonus();
    static void SlideIn(engine::GameObject* part, float seconds);

    bool _shouldDisplayBeActive = false;
};

class VictoryScreen : public UIScreen {
public:
    static constexpr const char* SceneName = "VictoryScreen";
    static constexpr const char* TableName = "VictoryScreen";
    static constexpr const char* AdPlacementId = "AdDoubleCoins";
    static constexpr const char* AdModularMechanicId = "victory_ad";

    void Setup() override;
    void Setup(const LevelWinFigures& figures, Idle::Levels::ILevelStarter& levelManager);
    void Show();
    void HandleReturnInput() override { Leave(); }
    void Dispose() override;

    const LevelWinFigures& Figures() const { return _figures; }
    bool FinishedRegularAnimations() const { return _finishedRegularAnimations; }
    bool AdOffered() const;
    int AdBonusPaid() const { return _adBonusPaid; }

    static void Build(engine::Scene& scene);

    // Designer fields.
    View::UIFader* _uiFader = nullptr;
    // The panel's scale-in when the screen is revealed.
    Tweeners::ScalingTweener* _victoryPanelTweener = nullptr;
    engine::ui::Text* _levelText = nullptr;
    engine::ui::Text* _baseRewardText = nullptr;
    engine::ui::Text* _doubleProfitText = nullptr;
    engine::GameObject* _doubleProfitRow = nullptr;
    engine::GameObject* _adButtonParentGroup = nullptr;
    engine::ui::Button* _adButton = nullptr;
    engine::ui::Text* _adMultiplierText = nullptr;
    engine::ui::Button* _continueButton = nullptr;
    PerformanceItemUI* _clientsItem = nullptr;
    PerformanceItemUI* _starsItem = nullptr;
    PerformanceItemUI* _smilesItem = nullptr;
    float _delayToPlaySequence = 0.3f;
    float _countSeconds = 0.8f;

private:
    void Leave();
    engine::Task<> PlaySequence();
    void HandleAdClicked();
    void PayAdBonus();

    LevelWinFigures _figures;
    Gameplay::UI::ClickBindings _handlers;
    bool _finishedRegularAnimations = false;
    bool _leaving = false;
    bool _adWatched = false;
    bool _adPending = false;
    int _adBonusPaid = 0;
    int _multiplier = 2;
};

}  // namespace Voredude::UI
