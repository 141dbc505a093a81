#pragma once
// Click sounds of interface objects: a click on the object plays "click_generalButton"
// (ButtonAudioPlayer) or "click_playButton" (PlayButtonAudioPlayer) in the group "UI", without
// waiting. The UI toolkit calls OnPointerClick when the object is clicked.
#include <string>

#include "engine/scene/Behaviour.h"

namespace Voredude::Audio {

// Plays one interface sound in "UI": no loop, additive, pitch (1, 1), not awaited. Nothing
// happens while no game audio service is registered.
void PlayInterfaceSound(const std::string& soundName);

}  // namespace Voredude::Audio

class ButtonAudioPlayer : public engine::Behaviour {
public:
    void OnPointerClick();
};

class PlayButtonAudioPlayer : public engine::Behaviour {
public:
    void OnPointerClick();
};
