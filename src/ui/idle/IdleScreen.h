#pragma once
// The heads-up display of the pet-shop map (scene "IdleScreen"): the lives counter, the coins and
// gems, the level progress bar with its levels label, and the play control. The interface hub
// opens it once, additive and persistent, sets it up, and then only shows, hides and dims it.
// The back key on the map asks to quit (ExitAttemptEvent), never during a level or a dialogue.
// Boosters a player earned fly to its boosters button.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/TaskFwd.h"
#include "ui/framework/screens/UIScreen.h"

namespace engine::ui {
class Button;
class RectTransform;
}  // namespace engine::ui
namespace Voredude::Idle {
class BlockLevelStartEvent;
class UnblockLevelStartEvent;
}  // namespace Voredude::Idle
namespace Voredude::Idle::Events {
class AnimatedBoosterEarnedEvent;
}
namespace Voredude::Idle::Levels {
class ILevelStarter;
}
namespace Voredude::Idle::Lives {
class ILivesProvider;
}
namespace Voredude::Idle::PetShop {
class IPetShopLoader;
}
namespace Voredude::Gameplay::Events {
class LevelBeginEvent;
class LevelEndTransitionFinishedEvent;
}  // namespace Voredude::Gameplay::Events
namespace Voredude::View {
class UIFader;
}

namespace Voredude::UI {

class BeginLevelButton;
class CurrencyLabel;
class IdleBoosterUI;
class LivesUI;
class UiEntityAnimator;
class PlayerProgressionUI;
struct ScreenData;

class IdleScreen : public UIScreen {
public:
    static constexpr const char* SceneName = "IdleScreen";
    static constexpr const char* TableName = "IdleScreen";
    // The named highlight of the achievements button, which map tutorials point at.
    static constexpr const char* AchievementsButtonHighlight = "AchievementsButton";
    // The named highlight of the boosters button (the booster information screen).
    static constexpr const char* BoostersButtonHighlight = "BoostersButton";
    static constexpr const char* UpgradesButtonHighlight = "UpgradesButton";

    void Setup(Idle::Levels::ILevelStarter& levelStarter, Idle::Lives::ILivesProvider& livesProvider,
               Idle::PetShop::IPetShopLoader& petShopLoader, const ScreenData* preLevelScreenData,
               const ScreenData* outOfLivesData, std::function<void()> startWithoutScreen = {});
    void Show();
    void Hide();
    // Shown: faded in or fading in (the hub hides it for every level).
    bool IsShown() const;
    void Tick(float deltaTime) override;
    void Update(float deltaTime) override;
    void HandleReturnInput() override;
    void Dispose() override;
    // The workstation upgrades of the loaded shop (the lose screen's shortcut ends here too).
    void OpenUpgradeScreen();
    // The map's interface stays under the other screens: it is no pop-up and makes no closing
    // sound.
    bool PlaysCloseSound() const override { return false; }

    PlayerProgressionUI* ProgressionUI() const { return _playerProgressionUI; }
    BeginLevelButton* PlayControl() const { return _beginLevelButton; }
    LivesUI* Lives() const { return _lives; }
    CurrencyLabel* Coins() const { return _coins; }
    IdleBoosterUI* BoosterUI() const { return _boosterUI; }

    static void Build(engine::Scene& scene);

    // Designer fields.
    View::UIFader* _fader = nullptr;
    LivesUI* _lives = nullptr;
    CurrencyLabel* _coins = nullptr;
    CurrencyLabel* _gems = nullptr;
    PlayerProgressionUI* _playerProgressionUI = nullptr;
    BeginLevelButton* _beginLevelButton = nullptr;
    // Opens the achievements screen; shown while the achievements are switched on, with a badge
    // of the rewards waiting.
    engine::ui::Button* _achievementsButton = nullptr;
    // Opens the workstation upgrades, with a badge while one is affordable.
    engine::ui::Button* _upgradesButton = nullptr;
    // Opens the booster information screen while the boosters are switched on.
    IdleBoosterUI* _boosterUI = nullptr;
    // Earned boosters fly from the animator to the boosters button.
    UiEntityAnimator* _uiEntityAnimator = nullptr;
    engine::ui::RectTransform* _boosterAnimationTarget = nullptr;

private:
    void Listen(bool on);
    void HandleBlock(Idle::BlockLevelStartEvent*);
    void HandleBoostersEarned(Idle::Events::AnimatedBoosterEarnedEvent* e);
    engine::Task<> AnimateBoosters(std::vector<std::string> icons);
    void HandleUnblock(Idle::UnblockLevelStartEvent*);
    void HandleLevelBegin(Gameplay::Events::LevelBeginEvent*) { SetUseBackKeyToReturn(false); }
    void HandleLevelEndTransitionFinished(Gameplay::Events::LevelEndTransitionFinishedEvent*) {
        SetUseBackKeyToReturn(true);
    }

    bool _listening = false;
    bool _shown = false;
};

}  // namespace Voredude::UI
