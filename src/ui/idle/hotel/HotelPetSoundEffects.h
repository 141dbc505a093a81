#pragma once
// A hotel guest's grunts: its look's idle, happy, sad and angry sounds in the effects group, each
// at a pitch drawn from the look's grunt range; a tap plays the happy or the idle one at random.
#include <string>
#include <vector>

#include "engine/scene/Behaviour.h"
#include "ui/framework/audio/SoundPlayerProperties.h"

namespace Voredude::Gameplay::Pets::View {
class PetSoundData;
}

namespace Voredude::Idle::Hotel::View {

class HotelPetSoundEffects : public engine::Behaviour {
public:
    void Setup(const Gameplay::Pets::View::PetSoundData& soundData);
    // For animation events; the game's code calls only HandleInteracted.
    void PlayIdleSound();
    void PlaySadSound();
    void PlayAngrySound();
    void PlayHappySound();
    void HandleInteracted();

    const std::vector<std::string>& InteractionSounds() const { return _interactionSounds; }

private:
    void Play(const std::string& name);

    const Gameplay::Pets::View::PetSoundData* _soundData = nullptr;
    ZizivodiVuruv::SoundPlayerProperties _gruntProperties;
    std::vector<std::string> _interactionSounds;
};

}  // namespace Voredude::Idle::Hotel::View
