#pragma once
// Click sounds of interface objects: a click on the object plays "click_generalButton"
// (ButtonAudioPlayer) or "click_playButton" (PlayButtonAudioPlayer) in the group "UI", without
// waiting. They take part in the UI toolkit's click handling: the event system hands them the
// click of their object, beside the object's button.
#include <string>

#include "engine/scene/Behaviour.h"
#include "engine/ui/EventInterfaces.h"

namespace Voredude::Audio {

// Plays one interface sound in "UI": no loop, additive, pitch (1, 1), not awaited. Nothing
// happens while no game audio service is registered.
void PlayInterfaceSound(const std::string& soundName);

}  // namespace Voredude::Audio

class ButtonAudioPlayer : public engine::Behaviour, public engine::ui::IPointerClickHandler {
public:
    void OnPointerClick(engine::ui::PointerEventData& data) override;
    void OnPointerClick();
};

class PlayButtonAudioPlayer : public engine::Behaviour, public engine::ui::IPointerClickHandler {
public:
    void OnPointerClick(engine::ui::PointerEventData& data) override;
    void OnPointerClick();
};
