#pragma once
// The plain screen after a level, until the map has its victory and lose screens: whether the level
// was won, which level of which shop it was, the coins it paid, and two buttons, "Next level"
// and "Retry". A lost level offers only Retry (the next level opens by winning this one). Each
// button answers once: the first press makes both non-interactive and closes the screen.
// Standing in for the level start screen as well, it shows one toggle per pre-game booster of
// the save; the boosters chosen there are used when the next level (or the retry) begins.
#include <functional>
#include <string>
#include <vector>

#include "ui/framework/screens/UIScreen.h"
#include "ui/level/screens/LevelScreens.h"

namespace engine::ui {
class Button;
class Text;
}  // namespace engine::ui

namespace Voredude::Boosters {
class PreGameBooster;
}
namespace Voredude::Gameplay::UI::BoosterButtons {
class PreGameBoosterButton;
}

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
        bool HasNextLevel = true;
        bool CouldNotBegin = false;  // the level never began (its reason is in the log)
    };

    // Opened, it shows nothing until the outcome's set-up has written its texts.
    void Setup() override;
    // Each choice hears the boosters chosen for the level it begins.
    using Choice = std::function<void(std::vector<Boosters::PreGameBooster*>)>;
    void Setup(const Outcome& outcome, Choice onNextLevel, Choice onRetry);
    void Dispose() override;
    const Outcome& Shown() const { return _outcome; }
    // The chosen pre-game boosters a level can use: selected, and infinite or available with
    // at least one unit (a locked or empty choice never reaches the level).
    std::vector<Boosters::PreGameBooster*> SelectedBoosters() const;
    const std::vector<Gameplay::UI::BoosterButtons::PreGameBoosterButton*>& BoosterButtons() const {
        return _boosterButtons;
    }

    // The screen's scene builder.
    static void Build(engine::Scene& scene);

    // Designer fields.
    engine::ui::Text* _titleText = nullptr;
    engine::ui::Text* _levelText = nullptr;
    engine::ui::Text* _coinsText = nullptr;
    engine::ui::Button* _nextLevelButton = nullptr;
    engine::ui::Button* _retryButton = nullptr;
    engine::GameObject* _boostersRow = nullptr;

private:
    void Choose(Choice& choice);
    void CreateBoosterButtons();
    void DisposeBoosterButtons();

    std::vector<Gameplay::UI::BoosterButtons::PreGameBoosterButton*> _boosterButtons;

    Outcome _outcome;
    Choice _onNextLevel, _onRetry;
    Gameplay::UI::ClickBindings _handlers;
    bool _chosen = false;
};

}  // namespace Voredude::UI
