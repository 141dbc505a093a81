#pragma once
// The plain screen at the end of a level, until the map's interface has its victory and defeat
// screens: whether the level was won, which level of which shop it was, the coins it paid (or
// the life a lost level cost), and one button, "Continue", back to the map. The button answers
// once: the first press makes it non-interactive and closes the screen.
#include <functional>
#include <string>

#include "ui/framework/screens/UIScreen.h"
#include "ui/level/screens/LevelScreens.h"

namespace engine::ui {
class Button;
class Text;
}  // namespace engine::ui

namespace Voredude::UI {

class PlainLevelEndScreen : public UIScreen {
public:
    static constexpr const char* SceneName = "PlainLevelEndScreen";
    static constexpr const char* TableName = "PlainLevelEndScreen";

    struct Outcome {
        bool Won = false;
        int ShopNumber = 1;   // 1-based, as shown
        int LevelNumber = 1;  // 1-based, as shown
        int Coins = 0;        // paid for a won level
        bool LifeLost = false;
    };

    void Setup(const Outcome& outcome, std::function<void()> onContinue);
    void Dispose() override;
    const Outcome& Shown() const { return _outcome; }

    // The screen's scene builder.
    static void Build(engine::Scene& scene);

    // Designer fields.
    engine::ui::Text* _titleText = nullptr;
    engine::ui::Text* _levelText = nullptr;
    engine::ui::Text* _coinsText = nullptr;
    engine::ui::Button* _continueButton = nullptr;

private:
    void Choose();

    Outcome _outcome;
    std::function<void()> _onContinue;
    Gameplay::UI::ClickBindings _handlers;
    bool _chosen = false;
};

}  // namespace Voredude::UI
