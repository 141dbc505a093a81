#pragma once
// The map tutorials that point at controls of a particular screen. Those controls exist only
// while the screen is open, so each kind waits in its set-up, frame by frame, until the screen
// is open and then binds its own steps to the controls (the steps are shown once bound, within
// the sequencer's wait for them). The waits end when the tutorial is disposed.
//
// - PreGameBoosterTutorialData: plays while the level start screen is open; gives one
//   courier-speed booster when the player has none and points at its button.
// - PetPatienceExhaustedTutorialData: plays while the level start screen is open; points at
//   the level's last defeat condition.
// - AchievementsTutorialData: once the achievements screen is open, points at its first card.
// - BoosterTicketTutorialData: once the booster information screen is open, points at the
//   target booster's fragments (its tickets towards a whole booster) and its icon.
//
// A control without a highlight of its own gets one on its object when it is bound.
#include <string>

#include "narrative/idletutorials/IdleTutorialData.h"

namespace engine {
class GameObject;
}
namespace Voredude::Dialogues {
class HighlightViewData;
class ScreenHighlight;
}  // namespace Voredude::Dialogues

namespace Voredude::Tutorials {

// The object's screen highlight, added (framing the object's own rectangle) when it has none.
Dialogues::ScreenHighlight* EnsureScreenHighlight(engine::GameObject& object);

// The level start screen's tutorials play only while it is open.
class PreLevelTutorialData : public IdleTutorialData {
public:
    bool ShouldPlay() override;
};

class PreGameBoosterTutorialData : public PreLevelTutorialData {
public:
    void Read(const nlohmann::json& json, Dialogues::DialogueReadContext& context) override;
    Dialogues::HighlightViewData* _boosterButtonView = nullptr;

protected:
    engine::Task<> SetupKindAsync() override;
};

class PetPatienceExhaustedTutorialData : public PreLevelTutorialData {
public:
    void Read(const nlohmann::json& json, Dialogues::DialogueReadContext& context) override;
    Dialogues::HighlightViewData* _defeatConditionView = nullptr;

protected:
    engine::Task<> SetupKindAsync() override;
};

class AchievementsTutorialData : public IdleTutorialData {
public:
    void Read(const nlohmann::json& json, Dialogues::DialogueReadContext& context) override;
    Dialogues::HighlightViewData* _achievementView = nullptr;

protected:
    engine::Task<> SetupKindAsync() override;
};

class BoosterTicketTutorialData : public IdleTutorialData {
public:
    void Read(const nlohmann::json& json, Dialogues::DialogueReadContext& context) override;
    // The booster's id.
    std::string _targetBooster;
    // Either may be left empty.
    Dialogues::HighlightViewData* _boosterTicketView = nullptr;
    Dialogues::HighlightViewData* _boosterIconView = nullptr;

protected:
    engine::Task<> SetupKindAsync() override;
};

}  // namespace Voredude::Tutorials
