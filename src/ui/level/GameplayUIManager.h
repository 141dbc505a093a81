#pragma once
// The screen side of one level, driven by the level controller at fixed points: the HUD opened
// and set up, the intro played, the pause button wired while the level runs, the HUD faded and
// closed at the stop, a full-screen overlay around the end clean-up, and the second-chance
// offer shown for the level rules. It changes no level rule.
#include <functional>
#include <memory>

#include "engine/core/Signal.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Object.h"
#include "level/controller/LevelManagers.h"
#include "level/rules/objectives/IPostDefeatOfferDisplayer.h"

namespace Voredude::UI {
struct ScreenData;
}
namespace Voredude::View {
class UIFader;
}

namespace Voredude::Gameplay::UI {

class GameplayScreen;
class IntroGameScreen;
class PostDefeatOfferScreen;
class PauseScreen;
class GameplayFeedbackUI;
class GameplayFeedbackUISpawner;

class GameplayUIManager : public engine::Behaviour,
                          public IGameplayUIManager,
                          public Goals::IPostDefeatOfferDisplayer {
public:
    engine::Task<> LoadAndSetupUI(const Levels::LevelState& currentLevel) override;
    engine::Task<> PlayIntroAsync(const Levels::LevelState& currentLevel) override;
    // The courier's views are published by the level's player side; until then the HUD's
    // buttons are reached through the gameplay screen and none is handed out here.
    // The HUD's courier buttons once the HUD is loaded, else none.
    Playing::ICourierReleaseView* ReleaseButton() override;
    Playing::ICourierCancelView* CourierCancelButton() override;
    // The level rules show the second-chance offer through this manager.
    Goals::IPostDefeatOfferDisplayer* PostDefeatOfferDisplayer() override { return this; }
    void Begin(const Levels::LevelState& levelState, int levelIndex) override;
    void Tick(float) override {}
    void Stop() override;
    void ShowOverlay() override;
    void HideOverlay() override;
    bool IsOverlayShowing() const override;
    bool IsTransitioning() const override;

    // The second-chance offer, for the level rules. An offer that cannot be shown (no screen
    // service, no offer screen, or it did not open) is answered as refused, with an error line:
    // the level ends with its goal missed instead of waiting for an answer that cannot come.
    void Display(std::function<void()> onAccepted, std::function<void()> onRefused) override;
    void CloseScreen() override;
    void UpdateGoalProgress(GameplayFeedbackUI* feedback);

    GameplayScreen* Screen() const;
    PostDefeatOfferScreen* OfferScreen() const;

    // Designer fields.
    View::UIFader* _overlay = nullptr;
    static constexpr int kOverlaySortingOrder = 250;
    static constexpr float kOverlayFadeSeconds = 0.35f;
    View::UIFader* MakeOverlay();
    bool _overlayShown = false;
    const Voredude::UI::ScreenData* _postDefeatOfferData = nullptr;
    const Voredude::UI::ScreenData* _introScreenData = nullptr;
    const Voredude::UI::ScreenData* _gameplayScreenData = nullptr;
    const Voredude::UI::ScreenData* _pauseScreenData = nullptr;
    float _delayToHideIntroGameScreen = 1.5f;
    // Floating feedback of the level, listening from Begin to Stop.
    GameplayFeedbackUISpawner* _feedbackSpawner = nullptr;

    // The four screen assets of data/ui/screens, and a feedback spawner on this object when
    // none is set.
    void UseDefaultScreens();

protected:
    void OnDestroy() override;

private:
    engine::Task<> HandlePauseButtonClickAsync();
    engine::Task<> DisplayAsync(std::function<void()> onAccepted, std::function<void()> onRefused);
    engine::Task<> StopUIAndUnload();

    engine::Ref<GameplayScreen> _gameplayScreen;
    engine::Ref<PostDefeatOfferScreen> _postDefeatOfferScreen;
    const Levels::LevelState* _currentLevel = nullptr;
    int _currentLevelIndex = -1;
    uint64_t _pauseListener = 0;
    engine::ScopedConnection _goalReached;
    // Told apart per level, so an offer opened for a level that has stopped is closed.
    int _levelGeneration = 0;
};

}  // namespace Voredude::Gameplay::UI
