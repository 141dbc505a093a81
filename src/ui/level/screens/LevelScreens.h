#pragma once
// The screens that open over the gameplay HUD: the level intro, the pause screen, the leave
// screen, the fail message and the second-chance offer. They announce the player's decisions on the event bus
// (pause, resume, give up, confirm a refusal) and change no level rule themselves.
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/TaskFwd.h"
#include "engine/scene/Object.h"
#include "ui/framework/screens/ScreenData.h"
#include "ui/framework/screens/UIScreen.h"

namespace engine::ui {
class Button;
class Image;
class Text;
class Toggle;
}  // namespace engine::ui
namespace Voredude::View {
class UIFader;
}
namespace Voredude::UI {
class CostButton;
}
namespace Voredude::Currencies::UI {
class CostLabel;
}
namespace Voredude::Gameplay::Levels {
class LevelState;
}
namespace Voredude::Gameplay::Goals {
class Goal;
}

namespace Voredude::Gameplay::UI {

class GameplayFeedbackUI;

// Click listeners a screen added, removed again when it is disposed.
class ClickBindings {
public:
    void Add(engine::ui::Button* button, std::function<void()> handler);
    void Clear();
    ~ClickBindings() { Clear(); }

private:
    // Buttons may be destroyed first when a whole scene goes down.
    std::vector<std::pair<engine::Ref<engine::ui::Button>, uint64_t>> _bindings;
};

// The feature switches of the pet shop, by key, as the idle map will publish them. None is
// registered yet, so a screen that asks finds none and keeps the feature off.
class IFeatureSwitchLookup {
public:
    virtual ~IFeatureSwitchLookup() = default;
    virtual bool IsFeatureEnabled(const std::string& key) const = 0;
};

// The inline picture tag of an emoji sprite name ("" for none).
std::string SpriteTag(const std::string& name);

// The text of an entry of a string table through the registered text source; `fallback` when
// there is no source or no such entry.
std::string LocalizedText(const std::string& table, const std::string& entry,
                          const std::string& fallback = {});
// The same for an entry with named placeholders ("Ends in {time}"), filled from `arguments`;
// the fallback's placeholders are filled too.
std::string LocalizedText(const std::string& table, const std::string& entry, const std::string& fallback,
                          const std::unordered_map<std::string, std::string>& arguments);

// What the HUD and the intro know of a level's goal and defeat conditions, read from its record:
// the icon (an emoji sprite name), the label entry of "IntroGameScreen" and the target; the kinds a level
// names that have no entry here are not shown.
struct GoalPresentation {
    std::string Icon;
    std::string LabelKey;
    std::string TooltipKey;
    int Target = 0;
    static GoalPresentation Of(const Levels::LevelState& level);
};
struct DefeatConditionPresentation {
    std::string Icon;
    std::string DescriptionKey;
    std::string TooltipKey;
    bool ShowInUI = true;
    // The conditions of the level in order, those not to be shown included.
    static std::vector<DefeatConditionPresentation> Of(const Levels::LevelState& level);
};

// One row of the intro: an icon and a description.
class MissionGroupUI : public engine::Behaviour {
public:
    void Setup(const std::string& missionDescription, const std::string& missionIcon);
    std::string _introGameScreenTable = "IntroGameScreen";
    engine::ui::Text* _missionDescriptionText = nullptr;
    engine::ui::Text* _missionIcon = nullptr;
};

class IntroGameScreen : public Voredude::UI::UIScreen {
public:
    void Setup() override;
    void Setup(const Levels::LevelState& levelState);
    void SetupGoalLabel(const Levels::LevelState& levelState);
    void SpawnMissionGroups(const Levels::LevelState& levelState);
    // Fades out and returns once the fade has finished.
    void Hide(GameplayFeedbackUI* feedback);
    // The intro never takes input.
    void SetVisibility(Voredude::UI::VisibilityState state) override;
    void HandleReturnInput() override {}

    engine::Vector3 GoalIconPosition() const;
    engine::GameObject* GoalIconObject() const;
    int MissionCount() const { return static_cast<int>(_rows.size()); }
    const std::vector<MissionGroupUI*>& Missions() const { return _rows; }

    // Designer fields.
    View::UIFader* _fader = nullptr;
    std::string _goalTable = "IntroGameScreen";
    engine::ui::Text* _goalLabelText = nullptr;
    engine::ui::Text* _goalCountLabelText = nullptr;
    engine::ui::Text* _goalIconImage = nullptr;
    engine::GameObject* _missionsRoot = nullptr;
    engine::GameObject* _verticalLayoutGroup = nullptr;
    std::function<MissionGroupUI*(engine::GameObject* parent)> _missionGroupTemplate;

private:
    std::vector<MissionGroupUI*> _rows;
    bool _hiding = false;
};

class PauseScreen : public Voredude::UI::UIScreen {
public:
    static constexpr const char* ExitLevelButtonSwitch = "exit_level_button";
    static constexpr const char* TableReference = "PauseScreen";

    void Setup() override;
    void Setup(int levelIndex);
    void Open() override;
    void Dispose() override;
    void HandleReturnInput() override { Return(); }
    const std::string& CurrentLevel() const { return _currentLevel; }

    // Designer fields.
    engine::ui::Text* _titleTextLocalized = nullptr;
    engine::ui::Button* _continueButton = nullptr;
    engine::ui::Button* _leaveButton = nullptr;
    engine::ui::Toggle* _musicToggle = nullptr;
    engine::ui::Toggle* _effectsToggle = nullptr;
    // The leave screen the leave button opens (bound in the scene).
    const Voredude::UI::ScreenData* _leaveScreenData = nullptr;

private:
    void RefreshToggles();
    void RefreshTitle();
    std::string _currentLevel;
    ClickBindings _handlers;
    bool _open = false;
};

class LeaveScreen : public Voredude::UI::UIScreen {
public:
    void Setup() override;
    void Dispose() override;
    void HandleReturnInput() override { Close(); }
    bool IsGivingUp() const { return _givingUp; }

    // Designer fields.
    engine::ui::Button* _closeButton = nullptr;
    engine::ui::Button* _continueButton = nullptr;
    engine::ui::Button* _leaveButton = nullptr;
    engine::GameObject* _heart = nullptr;
    engine::GameObject* _heartAmount = nullptr;
    float _giveUpAnimationDuration = 0.6f;

private:
    void GiveUp();
    ClickBindings _handlers;
    bool _givingUp = false;
};

// A message that closes itself: it fades in, stays `_delayToHideUI` seconds, fades out and
// returns. It shows a message of its table and an icon and, with a frame icon, how far a
// value-based goal got ("4" of "/6").
class FailGameScreen : public Voredude::UI::UIScreen {
public:
    static constexpr const char* TableReference = "FailGameScreenTable";

    void Setup() override;
    // `goal` may be none; the message is an entry key of the table, the icons emoji sprite names.
    void Setup(const Goals::Goal* goal, const std::string& message, const std::string& icon,
               const std::string& frameIcon);
    // Never interactable; the back key does nothing while it shows.
    void SetVisibility(Voredude::UI::VisibilityState state) override;
    void HandleReturnInput() override {}

    // Designer fields.
    View::UIFader* _fader = nullptr;
    // Delay (seconds):
    float _delayToHideUI = 2;
    // UI:
    std::string _failGameScreenTable = TableReference;
    engine::ui::Text* _messageText = nullptr;
    engine::ui::Text* _iconImage = nullptr;
    engine::ui::Text* _frameIconImage = nullptr;
    engine::ui::Text* _currentText = nullptr;
    engine::ui::Text* _targetText = nullptr;

private:
    engine::Task<> ShowThenReturnAsync();
};

class PostDefeatOfferScreen : public Voredude::UI::UIScreen {
public:
    static constexpr const char* CertainPopupTableKey = "CertainScreenTable";
    static constexpr const char* UniqueOfferKey = "unique_offer";
    static constexpr const char* SecondsKey = "seconds";
    static constexpr const char* GuestKey = "guest";
    static constexpr const char* GuestsKey = "guests";
    static constexpr const char* OfferFormat = "{0} {1}";

    void Setup() override;
    void Setup(std::function<void()> onOfferAccepted, std::function<void()> onOfferRefused,
               const Levels::LevelState& levelState);
    void SetVisibility(Voredude::UI::VisibilityState state) override;
    void Open() override;
    void Dispose() override;
    void HandleReturnInput() override { HandleRefusal(); }
    std::string GetLocalizedBonusClientsText(int bonusClients) const;
    // Forgets both answers: the level they belonged to has stopped.
    void Abandon();
    std::string OfferText() const;

    // Designer fields.
    std::string _tableReference = "PostDefeatOfferScreen";
    View::UIFader* _fader = nullptr;
    Voredude::UI::CostButton* _buySecondChanceButton = nullptr;
    engine::ui::Button* _giveUpButton = nullptr;
    engine::ui::Button* _closeButton = nullptr;
    Currencies::UI::CostLabel* _costLabel = nullptr;
    engine::ui::Text* _offerText = nullptr;
    engine::ui::Text* _titleText = nullptr;

private:
    void HandleAccepted();
    void HandleRefusal();
    void HandleRefusalConfirmed();
    std::function<void()> _onOfferAccepted, _onOfferRefused;
    ClickBindings _handlers;
    std::shared_ptr<bool> _alive;
    bool _answered = false;
    bool _open = false;
};

}  // namespace Voredude::Gameplay::UI
