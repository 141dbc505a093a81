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
// - UpgradeTutorialData: once the upgrade screen is open, selects the taught station and points
//   at its tab, its purchase and its instant delivery; the screen's close button is hidden
//   meanwhile. It plays only while the station is at its first level with nothing on its way,
//   so no level the player owns is set back and no paid upgrade is taken away, and once the
//   wallet can pay the station's first level.
// - HotelTutorialData: plays while no pet stays in the hotel; binds its client steps to the
//   first hotel client to come, then waits, once the hotel button's step is reached, for the
//   hotel upgrade screen. The hotel button's and the upgrade button's steps find their controls
//   through their named highlights.
//
// A control without a highlight of its own gets one on its object when it is bound.
#include <string>
#include <vector>

#include "engine/scene/GameObject.h"
#include "narrative/idletutorials/IdleTutorialData.h"

namespace Voredude::Dialogues {
class HighlightReference;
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

class IdleEntityInteractionViewData;
class WaitHotelClientCheckingInRequestViewData;

class HotelTutorialData : public IdleTutorialData {
public:
    void Read(const nlohmann::json& json, Dialogues::DialogueReadContext& context) override;
    // Only while no pet is staying in the hotel.
    bool ShouldPlay() override;
    // Lets go of the play's client.
    void Dispose() override;

    WaitHotelClientCheckingInRequestViewData* _waitCheckingInView = nullptr;
    std::vector<IdleEntityInteractionViewData*> _clientViews;
    Dialogues::HighlightViewData* _hotelButtonView = nullptr;
    Dialogues::HighlightViewData* _hotelUpgradeButtonView = nullptr;

protected:
    engine::Task<> SetupKindAsync() override;

private:
    void UnbindClient();
};

class UpgradeTutorialData : public IdleTutorialData {
public:
    void Read(const nlohmann::json& json, Dialogues::DialogueReadContext& context) override;
    // Only while the station is at its first level with no upgrade on its way, and once the
    // wallet can pay that level (the player is asked to buy it).
    bool ShouldPlay() override;
    // Shows the close button again when the tutorial hid it; an upgrade bought meanwhile and
    // still on its way stays (it was paid for).
    void Dispose() override;

    Dialogues::HighlightViewData* _catalogueItemView = nullptr;
    Dialogues::HighlightViewData* _buyUpgradeView = nullptr;
    Dialogues::HighlightViewData* _instantDeliveryView = nullptr;
    // The taught station's data-set id.
    std::string _workstationDataSet;
    Dialogues::HighlightReference* _closeButtonHighlight = nullptr;

protected:
    engine::Task<> SetupKindAsync() override;

private:
    engine::Ref<engine::GameObject> _hiddenCloseButton;
};

}  // namespace Voredude::Tutorials
