#pragma once
// The two sound hooks of the level: the earn-coins sound of the level player and the payment
// sound of a client. Both play in the sound group "UI" through the game's audio service,
// fetched at each call; without the service they are silent.
#include "engine/scene/Behaviour.h"
#include "ui/framework/audio/SoundPlayerProperties.h"

namespace Voredude::Gameplay {

class PlayerSoundEffects : public engine::Behaviour {
public:
    // No loop, additive, pitch 1.
    static const ZizivodiVuruv::SoundPlayerProperties& SoundProperties();
    void PlayEarnCoinsSound();
};

class ClientSoundEffects : public engine::Behaviour {
public:
    static const ZizivodiVuruv::SoundPlayerProperties& SoundProperties();
    void PlayPaymentSound();
};

}  // namespace Voredude::Gameplay
