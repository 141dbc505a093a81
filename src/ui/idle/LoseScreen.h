#pragma once
// The lose screen (scene "LoseScreen") after a lost level: why it was lost (the failed
// condition's or the missed goal's icon and message, and for a missed goal the reached and the
// target values), the level's other defeat conditions, and the ways on: try again (the level
// start screen when a life is left, else the out-of-lives screen over this one), close, and the
// shortcut to the workstation upgrades while they are switched on. The
// back key does nothing here. The life was taken when the level was lost.
#include "engine/core/Signal.h"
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

namespace Voredude::UI {

class StruggleBundleView;

class LoseScreen : public UIScreen {
public:
    static constexpr const char* SceneName = "LoseScreen";
    static constexpr const char* TableName = "LoseScreen";
    static constexpr const char* FailGameTable = "FailGameScreenTable";

    engine::Signal<> OnTryingAgain;

    void Setup() override;
    void Setup(const LevelLossFigures& loss);
    void Show();
    void HandleReturnInput() override {}
    void Dispose() override;

    const std::string& CurrentLevel() const { return _currentLevel; }
    int DefeatConditionItems() const { return _items; }
    engine::ui::Text* DefeatText() const { return _defeatText; }

    static void Build(engine::Scene& scene);

    // Designer fields.
    View::UIFader* _uiFader = nullptr;
    const ScreenData* _outOfLivesData = nullptr;
    engine::ui::Text* _titleText = nullptr;
    engine::ui::Text* _defeatText = nullptr;
    engine::ui::Text* _defeatIcon = nullptr;
    engine::ui::Text* _current = nullptr;
    engine::ui::Text* _target = nullptr;
    engine::ui::Button* _tryAgainButton = nullptr;
    engine::ui::Button* _closeButton = nullptr;
    // The shortcut to the workstation upgrades, shown while their feature switch is on.
    engine::ui::Button* _upgradeScreenButton = nullptr;
    engine::GameObject* _defeatContainerParent = nullptr;
    engine::GameObject* _panel = nullptr;
    StruggleBundleView* _struggleBundle = nullptr;

private:
    void HandleTryAgain();
    void Leave();
    void HandleUpgradeShortcut();

    Gameplay::UI::ClickBindings _handlers;
    std::string _currentLevel;
    int _items = 0;
    bool _leaving = false;
    bool _shouldOpenUpgradeScreen = false;
};

}  // namespace Voredude::UI
