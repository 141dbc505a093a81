#pragma once
// Two more step kinds. The effect step shows a backdrop with an optional localized caption and
// an optional sound for a set time (game time: it waits while the game is paused) and then
// completes by itself; a tap on the view ends it early. The input step asks the player to name
// the rescued pet: its data lives here, its view belongs to the map's rescue flow, and the two
// events by which that view and the rescued pet's keeper talk are declared here.
#include <string>

#include "core/KVEvent.h"
#include "engine/core/Math.h"
#include "engine/core/TaskFwd.h"
#include "engine/ui/EventInterfaces.h"
#include "narrative/dialogue/DialogueData.h"
#include "narrative/dialogue/DialogueView.h"
#include "narrative/dialogue/TextView.h"

namespace Voredude::Dialogues {

class EffectViewData : public ViewData, public ILocalizedViewData {
public:
    DialogueBackgroudType BackgroundType() const { return _backgroundType; }
    const std::string& BackgroundSprite() const { return _backgroundSprite; }
    float Duration() const { return _duration; }
    bool PlaySound() const { return _playSound; }
    const std::string& SoundName() const { return _soundName; }
    const std::string& CaptionKey() const { return _captionKey; }
    bool Loop() const { return _loop; }

    bool Initialized() const override { return true; }
    const std::string& TableReference() const override { return _tableReference; }
    void SetLocalizedTableReference(const std::string& table) override { _tableReference = table; }
    void Read(const nlohmann::json& json, DialogueReadContext& context) override;

    DialogueBackgroudType _backgroundType = DialogueBackgroudType::Overlay;
    std::string _backgroundSprite;
    float _duration = 0;
    bool _playSound = false;
    bool _loop = false;
    std::string _soundName;
    std::string _captionKey;

private:
    std::string _tableReference;
};

class EffectView : public DialogueView, public engine::ui::IPointerClickHandler {
public:
    EffectViewData* Data() const;
    static constexpr engine::Color CaptionOnShade{1, 1, 1, 1};
    static constexpr engine::Color CaptionOnPicture{0.16f, 0.20f, 0.26f, 1};

    float TimeLeft() const { return _timeLeft; }
    void OnPointerClick(engine::ui::PointerEventData& data) override;

    engine::ui::Image* _overlayBackground = nullptr;
    SpriteBackground* _spriteBackground = nullptr;
    engine::ui::Text* _captionText = nullptr;

protected:
    void Enter() override;
    void Exit() override;

private:
    engine::Task<> RunSkipViewTimerAsync();
    void UpdateCaption();

    HeldSound _soundPlayer;
    float _timeLeft = 0;
    bool _done = false;
};

class InputViewData : public ViewData {
public:
    const std::string& BackgroundSprite() const { return _backgroundSprite; }
    const std::string& PetSprite() const { return _petSprite; }
    bool Initialized() const override { return true; }
    void Read(const nlohmann::json& json, DialogueReadContext& context) override;

    std::string _backgroundSprite;
    std::string _petSprite;
};

// The player confirmed the rescued pet's name.
class RescuedPetNameSetEvent : public PetShopEvent {
public:
    explicit RescuedPetNameSetEvent(std::string petName) : _petName(std::move(petName)) {}
    const std::string& PetName() const { return _petName; }

private:
    std::string _petName;
};

// The name has been stored (type).
class RescuedPetNameRegisteredEvent : public PetShopEvent {};

}  // namespace Voredude::Dialogues
