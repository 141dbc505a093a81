#pragma once
// The level start screen (scene "PreLevelScreen"), between the map and a level: the level's
// number, its goal with the target, the defeat conditions that can end it at once (the owner's
// return, which ends every level, has no icon), the pre-game boosters the player owns to switch
// on, and the begin button. Begin closes the screen first and then asks the level progression
// to begin with the chosen boosters, so a refused start leaves the player on the map. Close
// and the back key start nothing. Hard levels take their own colours and
// offer the struggle bundle that fits their goal under the panel.
#include <string>
#include <vector>

#include "idle/levels/ILevelStartScreen.h"
#include "ui/framework/screens/UIScreen.h"
#include "ui/level/screens/LevelScreens.h"

namespace engine::ui {
class Button;
class Image;
class RectTransform;
class Text;
}  // namespace engine::ui
namespace Voredude::Boosters {
class PreGameBooster;
}
namespace Voredude::Gameplay::UI::BoosterButtons {
class PreGameBoosterButton;
}

namespace Voredude::UI {

// The goal of a level with its target number.
class GoalValueBasedUI : public engine::Behaviour {
public:
    void Setup(const std::string& icon, int goalValue, const std::string& tooltipTable,
               const std::string& tooltipKey, const std::string& tooltipFallback);
    engine::ui::Text* _iconImage = nullptr;
    engine::ui::Text* _goalValueText = nullptr;
    engine::ui::Text* _tooltipText = nullptr;
};

// One defeat condition of a level, with its explanation.
class DefeatConditionIcon : public engine::Behaviour {
public:
    void Setup(const std::string& icon, const std::string& tooltipTable, const std::string& tooltipKey,
               const std::string& tooltipFallback);
    engine::ui::Text* _iconImage = nullptr;
    engine::ui::Text* _tooltipText = nullptr;
};

class StruggleBundleView;

class PreLevelScreen : public UIScreen, public Idle::Levels::ILevelStartScreen {
public:
    static constexpr const char* SceneName = "PreLevelScreen";
    static constexpr const char* TableName = "PreLevelScreen";

    void Setup() override;
    void Setup(Idle::Levels::ILevelStarter& levelStarter) override;
    void Dispose() override;
    void HandleReturnInput() override;

    const std::string& CurrentLevel() const { return _currentLevel; }
    GoalValueBasedUI* Goal() const { return _goal; }
    const std::vector<DefeatConditionIcon*>& DefeatConditionIcons() const { return _defeatConditionIcons; }
    DefeatConditionIcon* LastDefeatConditionIcon() const { return _lastDefeatConditionIcon; }
    const std::vector<Boosters::PreGameBooster*>& SelectedPreGameBoosters() const {
        return _selectedPreGameBoosters;
    }
    bool HardStyle() const { return _hardStyle; }
    const std::vector<Gameplay::UI::BoosterButtons::PreGameBoosterButton*>& PreGameBoosterButtons() const {
        return _preGameBoosterButtons;
    }

    static void Build(engine::Scene& scene);

    // Designer fields.
    engine::ui::Text* _titleText = nullptr;
    engine::ui::Button* _closeButton = nullptr;
    engine::ui::Button* _beginButton = nullptr;
    engine::GameObject* _horizontalLayoutGroup = nullptr;
    engine::GameObject* _boostersRow = nullptr;
    engine::GameObject* _boostersFrame = nullptr;
    engine::ui::Text* _boostersTxt = nullptr;
    engine::ui::Image* _headerRibbon = nullptr;
    engine::ui::Image* _boosterFrame = nullptr;
    engine::ui::RectTransform* _panel = nullptr;
    StruggleBundleView* _struggleBundle = nullptr;

private:
    void HandleBegin();

    Idle::Levels::ILevelStarter* _levelStarter = nullptr;
    std::string _currentLevel;
    GoalValueBasedUI* _goal = nullptr;
    std::vector<DefeatConditionIcon*> _defeatConditionIcons;
    DefeatConditionIcon* _lastDefeatConditionIcon = nullptr;
    std::vector<Boosters::PreGameBooster*> _selectedPreGameBoosters;
    std::vector<Gameplay::UI::BoosterButtons::PreGameBoosterButton*> _preGameBoosterButtons;
    Gameplay::UI::ClickBindings _handlers;
    bool _hardStyle = false;
    bool _begun = false;
};

}  // namespace Voredude::UI
