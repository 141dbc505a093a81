#pragma once
// The small pieces of the map's HUD: the play control, the lives counter, a wallet amount, the
// levels label and the level progress bar. Each is set up by the HUD screen and lives as long
// as it does.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/DateTime.h"
#include "engine/core/Signal.h"
#include "engine/core/TaskFwd.h"
#include "engine/scene/Behaviour.h"

namespace engine::ui {
class Button;
class Image;
class RectTransform;
class Text;
}  // namespace engine::ui
namespace Voredude::Currencies {
class CurrencyType;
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
namespace Voredude {
class ModularMechanic;
}
namespace Voredude::Idle::Milestones {
class PetShopMilestone;
}
namespace Voredude::Idle {
class IIdleEvent;
}
namespace Voredude::Gameplay::Levels {
class LevelState;
}

namespace Voredude::UI {

struct ScreenData;

// The play control. Its press makes the map's central decision: the next pet shop when the
// current one has no level left, the out-of-lives screen at 0 lives (infinite lives let the
// level start), otherwise the level start screen. Quick repeated taps open one screen. Where a
// screen is not given, the press hands the start to `_startWithoutScreen` (the level progression
// begins the level at once), and at 0 lives without the out-of-lives screen the control takes no
// taps.
class BeginLevelButton : public engine::Behaviour {
public:
    static constexpr const char* AllLevelsCompletedCounterText = "-";

    void Setup(Idle::Levels::ILevelStarter& levelStarter, Idle::PetShop::IPetShopLoader& petShopLoader,
               Idle::Lives::ILivesProvider& livesProvider);
    void Dispose();
    void Enable();
    void Disable();
    bool TakesInput() const;
    // Follows the lives (the control's input at 0 lives); called every frame by the HUD.
    void Refresh();
    bool HardLook() const { return _hardLook; }
    void HandleButtonPressed();

    // Designer fields.
    engine::ui::Button* _button = nullptr;
    engine::ui::Text* _nextText = nullptr;
    engine::ui::Text* _comingSoonText = nullptr;
    engine::ui::Text* _levelText = nullptr;
    engine::ui::Image* _buttonImage = nullptr;
    engine::ui::Image* _glowImage = nullptr;
    const ScreenData* _preLevelScreenData = nullptr;
    const ScreenData* _outOfLivesData = nullptr;
    std::function<void()> _startWithoutScreen;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void HandleCurrentLevelChanged(Gameplay::Levels::LevelState* level, int index);
    void RefreshInput();
    engine::Task<> OpenPreLevelScreenAsync();

    Idle::Levels::ILevelStarter* _levelStarter = nullptr;
    Idle::PetShop::IPetShopLoader* _petShopLoader = nullptr;
    Idle::Lives::ILivesProvider* _livesProvider = nullptr;
    engine::ScopedConnection _levelChanged;
    uint64_t _clickListener = 0;
    bool _isEnabled = true;
    bool _hasCompletedAllLevels = false;
    bool _hardLook = false;
};

// The lives counter: the count, the time to the next life (or "full" at the maximum), and the
// infinite-lives state with its time left. A count above the maximum is shown as it is.
class LivesUI : public engine::Behaviour {
public:
    static constexpr const char* CheaterLabel = "cheater?";
    // The timed bonus whose time the countdown shows while lives are infinite.
    static constexpr const char* LivesTimedBonusId = "infinite_lives";

    void Setup(Idle::Lives::ILivesProvider& provider);
    void Dispose();
    void UpdateTimeLabel();
    bool InfiniteShown() const { return _infiniteBonusActive; }
    // What the countdown shows now (the next life, or the infinite lives' time left).
    std::string CountdownText() const;

    // Designer fields.
    engine::ui::Text* _nextLifeTimeText = nullptr;
    engine::ui::Text* _livesLabel = nullptr;
    engine::ui::Text* _maxLivesLabel = nullptr;
    engine::ui::Text* _heartIcon = nullptr;
    int _maxLives = 5;

private:
    void HandleLivesChanged(int previous, int current);
    void SetInfinite(bool active);
    engine::TimeSpan InfiniteLivesTimeLeft() const;

    Idle::Lives::ILivesProvider* _livesProvider = nullptr;
    engine::ScopedConnection _livesChanged;
    int _lastRecordedLivesAmount = 0;
    bool _infiniteBonusActive = false;
    std::string _lastTime;
};

// One wallet amount with its currency icon, kept up to date with the wallet.
class CurrencyLabel : public engine::Behaviour {
public:
    void SetAmount(int amount);
    // Reads the wallet again.
    void Refresh();
    int Shown() const { return _shown; }

    // Designer fields.
    std::string _key;
    engine::ui::Text* _icon = nullptr;
    engine::ui::Text* _countLabel = nullptr;

protected:
    void Start() override;
    void OnDestroy() override;

private:
    const Currencies::CurrencyType* _currencyType = nullptr;
    engine::ScopedConnection _changed;
    int _shown = 0;
};

// The levels label of the progress bar: "3/10", a bare number past the count, or a check mark
// once every level is played.
class LevelsCompletedUI : public engine::Behaviour {
public:
    void SetLevelsCompleted(int levels, int total = -1);
    void SetAllLevelsCompleted();

    // Designer fields.
    engine::ui::Text* _completedImage = nullptr;
    engine::ui::Text* _levelsCompletedText = nullptr;
};

// The level progress bar: the position inside the current block of ten levels, a divider at
// every level boundary, and the levels label. Its fill moves when the map is idle (an idle
// event), growing over a moment or dropping at once.
// The boosters button: shown while the boosters' feature switch is on; a tap opens the booster
// information screen (once, however fast the taps) when a shop is loaded.
class IdleBoosterUI : public engine::Behaviour {
public:
    void Setup();
    void Dispose();
    void HandleClick();

    // Designer fields.
    engine::ui::Button* _button = nullptr;
    const ScreenData* _infoScreenData = nullptr;

private:
    void Apply(bool enabled);

    ModularMechanic* _boosterMechanic = nullptr;
    engine::ScopedConnection _changed;
    uint64_t _click = 0;
};

class MessageTooltip;

// One milestone reward of the progress bar's block (a gift or a new pet look) at its level: its
// icon (the large one at the block's end), a check mark once the player is past it, and a tap
// tooltip that names its level or says it was collected.
class MilestoneUI : public engine::Behaviour {
public:
    static constexpr const char* RewardsTable = "Rewards";
    static constexpr const char* TableEntry = "milestone_reward";
    static constexpr const char* CollectedTableEntry = "milestone_collected";
    static constexpr const char* RewardLevelKey = "level";

    virtual void Setup(const Idle::Milestones::PetShopMilestone& milestone, int currentLevel);
    virtual void SetLarge();
    // Redoes the tooltip and the check mark.
    void Refresh();
    int UnlockLevel() const { return _unlockLevel; }
    bool MilestoneDelivered() const { return _milestoneDelivered; }
    bool IsLarge() const { return _large; }
    MessageTooltip* Tooltip() const { return _tooltip; }

    // Designer fields.
    engine::ui::Image* _icon = nullptr;
    engine::ui::Image* _largeIcon = nullptr;
    engine::GameObject* _completedCheckmark = nullptr;
    MessageTooltip* _tooltip = nullptr;

protected:
    void SetupTooltip();

    int _unlockLevel = 0;
    bool _milestoneDelivered = false;
    bool _large = false;
    std::map<std::string, std::string> _args;
};

// A gift milestone: both icons show the gift's icon.
class GiftMilestoneUI : public MilestoneUI {
public:
    void Setup(const Idle::Milestones::PetShopMilestone& milestone, int currentLevel) override;
};

// A new pet look: the pet's icon once reached, its locked icon before.
class PetMilestoneUI : public MilestoneUI {
public:
    void Setup(const Idle::Milestones::PetShopMilestone& milestone, int currentLevel) override;
};

class PlayerProgressionUI : public engine::Behaviour {
public:
    static constexpr int MilestoneRange = 10;

    void Setup(Idle::Levels::ILevelStarter& levelStarter);
    void Dispose();
    // The fill of level index `index` (0 at the first level of a block, 1 at its last).
    static float GetRatio(int index, int range = MilestoneRange);
    float Fill() const;
    // The fill queued for the map's next idle moment has been played.
    void AnimateFill(std::function<void()> finished);
    // Rebuilds the milestone icons of the current block (the shop's track is filled at its load,
    // after the first level change).
    void RefreshMilestoneIcons();
    const std::vector<MilestoneUI*>& MilestoneUIs() const { return _milestoneUIs; }
    // The gift just reached (at the level index, the levels now completed) zooms out of its
    // icon; `stopped` runs once it is done. False, and nothing runs, when no icon of the bar is
    // that gift.
    bool TryPlayGiftParticles(std::function<void()> stopped);
    // The idle event that plays it once the map is idle (before the gift's own screen).
    static std::shared_ptr<Idle::IIdleEvent> MakePlayGiftParticles(PlayerProgressionUI* bar);

    // Designer fields.
    engine::ui::Image* _progressBarImage = nullptr;
    engine::ui::RectTransform* _dividerImagesParent = nullptr;
    engine::ui::RectTransform* _giftIconParent = nullptr;
    LevelsCompletedUI* _levelsCompletedUI = nullptr;
    float _animationDuration = 0.6f;

private:
    class UpdateProgressBar;
    class PlayGiftParticles;
    void HandleCurrentLevelChanged(Gameplay::Levels::LevelState* level, int index);
    void GenerateDividers();
    void CreateRewards();
    MilestoneUI* MakeIcon(const Idle::Milestones::PetShopMilestone& milestone, int slot);

    Idle::Levels::ILevelStarter* _levelStarter = nullptr;
    std::shared_ptr<UpdateProgressBar> _updateProgressBar;
    engine::ScopedConnection _levelChanged;
    std::vector<MilestoneUI*> _milestoneUIs;
};

}  // namespace Voredude::UI
