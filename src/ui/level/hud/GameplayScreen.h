#pragma once
// The HUD over a running level: the goal with its progress bar, the countdown (levels that end
// by time) or the clients still to come (levels that end by clients), the defeat-condition
// icons, the pause button, the courier's release and cancel buttons and one button per in-game
// booster.
#include <functional>
#include <string>
#include <vector>

#include "core/ScopedEventListener.h"
#include "engine/core/Signal.h"
#include "engine/scene/Behaviour.h"
#include "engine/tween/Tween.h"
#include "level/rules/player/CourierViews.h"
#include "ui/framework/screens/UIScreen.h"

namespace engine::ui {
class Button;
class Image;
class Text;
}  // namespace engine::ui
namespace Voredude::View {
class UIFader;
}
namespace Voredude::Gameplay::Levels {
class LevelState;
}
namespace Voredude::Gameplay::Clients {
class Timed;
}
namespace Voredude::Gameplay::Events {
class ClientEnteredPetShopEvent;
class SecondChanceAcceptedEvent;
}  // namespace Voredude::Gameplay::Events

namespace Voredude::Gameplay::UI::BoosterButtons {
class InGameBoosterButton;
}

namespace Voredude::Gameplay::UI {

class TimerView;
class GameplayFeedbackUI;

class GoalsUI : public engine::Behaviour {
public:
    void Setup(const Levels::LevelState& level);
    void Stop();
    void AnimateProgress(int increment);
    void PlayScaleAnimation();
    void IncrementProgress(int increment);
    void HandleIntroGameAnimationCompleted(GameplayFeedbackUI* feedback);
    engine::GameObject* GoalIconTransform() const;
    int Current() const { return _current; }
    int Target() const { return _target; }
    bool IsCompleted() const { return _completed; }

    // Designer fields. UI:
    engine::ui::Text* _icon = nullptr;
    engine::ui::Image* _fill = nullptr;
    engine::ui::Text* _valueText = nullptr;
    engine::ui::Text* _goalText = nullptr;
    engine::GameObject* _completedCheck = nullptr;
    // Animations:
    float _fillAmountDuration = 0.3f;
    float _scaleAnimationDuration = 0.1f;
    engine::Vector3 _scaleEndValue{1.15f, 1.15f, 1};

private:
    int _current = 0;
    int _target = 0;
    bool _completed = false;
    bool _hasGoal = false;
};

class ClientsUI : public engine::Behaviour {
public:
    void Setup(const Levels::LevelState& level);
    void Stop();
    int Remaining() const { return _remainingClients; }
    void HandleClientEntered(Events::ClientEnteredPetShopEvent*);
    void HandleSecondChanceAccepted(Events::SecondChanceAcceptedEvent*);

    engine::ui::Text* _countText = nullptr;

private:
    void ShowCount();
    int _remainingClients = 0;
    int _secondChanceClients = 0;
    bool _isLimited = false;
    // Heard only while this counter lives, even when the HUD goes without Stop.
    ScopedEventListener _clientEntered, _secondChanceAccepted;
};

// Drives the countdown of a level that ends by time from the level's timed client spawning:
// its whole seconds set the label (and the tick), its time ratio the bar on every HUD tick,
// and the goal's fulfilment ends the urgency.
class LevelTimerUI : public engine::Behaviour {
public:
    void Setup(const Levels::LevelState& level);
    void Tick(float deltaTime);
    void Stop();
    bool IsDriving() const { return _isLevelTimed; }
    TimerView* _timer = nullptr;

protected:
    void OnDestroy() override { Stop(); }

private:
    Clients::Timed* _timed = nullptr;
    engine::ScopedConnection _secondsChanged;
    engine::ScopedConnection _goalFulfilled;
    bool _isTimed = false;
    bool _isLevelTimed = false;
};

class DefeatConditionsUI : public engine::Behaviour {
public:
    void Setup(const Levels::LevelState& level, int levelIndex);
    void Stop();
    int ShownCount() const;

    engine::GameObject* _root = nullptr;
    std::vector<engine::ui::Text*> _conditionIcons;
    float _iconSpacing = 120;
};

// The courier's drop button: usable while it holds something, releasing is allowed and it is
// enabled.
class CourierReleaseButton : public engine::Behaviour, public Playing::ICourierReleaseView {
public:
    void SetBusy(bool busy);
    void SetCanRelease(bool canRelease) override;
    void SetHoldingItem(bool holding);
    // The level player's view of the button: a click asks the courier to release.
    engine::Signal<>& OnRelease() override { return _onRelease; }
    void SetHasItem(bool hasItem) override { SetHoldingItem(hasItem); }
    bool IsUsable() const;
    engine::ui::Button* _button = nullptr;
    engine::ui::Image* _image = nullptr;
    engine::ui::Text* _icon = nullptr;
    engine::Color _holdingItemColor{0.30f, 0.69f, 0.42f, 1};
    engine::Color _handsEmptyColor{0.62f, 0.66f, 0.70f, 1};
    engine::Color _enabledColor{1, 1, 1, 1};
    engine::Color _disabledColor{1, 1, 1, 0.45f};

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void Redraw();
    bool _isHoldingItem = false, _isBusy = false, _isEnabled = true;
    uint64_t _clickSound = 0;
    engine::Signal<> _onRelease;
};

// The courier's cancel button: usable while enabled and orders can be cancelled; hidden while
// a tutorial blocks cancelling.
class CourierCancelButton : public engine::Behaviour, public Playing::ICourierCancelView {
public:
    void SetCanCancelOrders(bool canCancel);
    void SetEnabled(bool enabled);
    // The level player's view of the button: a click asks the courier to cancel; a tutorial
    // that blocks cancelling hides it.
    engine::Signal<>& OnCancel() override { return _onCancel; }
    void SetCanCancel(bool canCancel) override { SetCanCancelOrders(canCancel); }
    void SetBlocked(bool blocked) override { SetEnabled(!blocked); }
    bool IsUsable() const { return _isEnabled && _canCancel; }
    engine::ui::Button* _button = nullptr;
    engine::ui::Image* _image = nullptr;
    engine::ui::Text* _icon = nullptr;
    engine::Color _normalColor{1, 1, 1, 1};
    engine::Color _pressedColor{0.62f, 0.66f, 0.70f, 1};
    engine::Color _enabledColor{1, 1, 1, 1};
    engine::Color _disabledColor{1, 1, 1, 0.45f};

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void Redraw();
    bool _isEnabled = true, _canCancel = false;
    uint64_t _click = 0;
    engine::Signal<> _onCancel;
};

class GameplayScreen : public Voredude::UI::UIScreen {
public:
    // When the screen opens: it takes input but shows nothing until the level's set-up below
    // has filled its counters, so no unset value ("0/0") is ever seen; that set-up fades it in.
    void Setup() override;
    void Setup(const Levels::LevelState& level, int levelIndex = 0);
    void Begin();
    void Stop();
    void Tick(float deltaTime) override;
    void HandleReturnInput() override;
    // The level's HUD is no pop-up: it goes with the level, silently.
    bool PlaysCloseSound() const override { return false; }
    uint64_t AddPauseButtonEventListeners(std::function<void()> action);
    void RemovePauseButtonEventListeners(uint64_t id);

    CourierReleaseButton* ReleaseButton() const { return _releaseButton; }
    CourierCancelButton* GetCourierCancelButton() const { return _courierCancelButton; }
    GoalsUI* GetGoalsUI() const { return _goalsUI; }
    LevelTimerUI* GetLevelTimerUI() const { return _levelTimerUI; }
    ClientsUI* GetClientsUI() const { return _clientsUI; }
    DefeatConditionsUI* GetDefeatConditionsUI() const { return _defeatConditionsUI; }
    // One button per in-game booster of the save, in saved order, from Setup to Stop.
    const std::vector<BoosterButtons::InGameBoosterButton*>& InGameBoosterButtons() const {
        return _inGameBoosterButtons;
    }
    // The fader is shown or fading.
    bool IsShowing() const;
    bool InProgress() const { return _inProgress; }

    // Designer fields.
    View::UIFader* _fader = nullptr;
    engine::GameObject* _root = nullptr;
    LevelTimerUI* _levelTimerUI = nullptr;
    ClientsUI* _clientsUI = nullptr;
    GoalsUI* _goalsUI = nullptr;
    engine::ui::Button* _pauseButton = nullptr;
    DefeatConditionsUI* _defeatConditionsUI = nullptr;
    CourierReleaseButton* _releaseButton = nullptr;
    CourierCancelButton* _courierCancelButton = nullptr;
    // Boosters:
    engine::GameObject* _boostersHorizontalGroup = nullptr;
    // Makes one in-game booster button under the group.
    std::function<BoosterButtons::InGameBoosterButton*(engine::GameObject& parent)>
        _inGameBoosterButtonTemplate;

private:
    void CreateBoosterButtons();
    void DisposeBoosterButtons();

    std::vector<BoosterButtons::InGameBoosterButton*> _inGameBoosterButtons;
    bool _inProgress = false;
};

}  // namespace Voredude::Gameplay::UI
