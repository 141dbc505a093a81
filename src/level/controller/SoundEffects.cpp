/*
 * Plays the coin and returned-pet sounds through one shared helper, which looks up the audio
 * service and starts the sound with the properties it is given.
 */
#include "level/controller/SoundEffects.h"

#include "core/GameServices.h"
#include "engine/core/Task.h"
#include "ui/framework/audio/IPetShopAudioService.h"
#include "ui/framework/audio/SoundGroupIDs.h"
#include "ui/framework/audio/SoundNames.h"

namespace Voredude::Gameplay {

namespace {
ZizivodiVuruv::SoundPlayerProperties MakeProperties() {
    ZizivodiVuruv::SoundPlayerProperties properties;
    properties.Loop = false;
    properties.Additively = true;
    properties.PitchRange = {1.0f, 1.0f};
    return properties;
}

void Play(const char* sound, const ZizivodiVuruv::SoundPlayerProperties& properties) {
    if (auto* audio = ServiceLocator::GameServices::GetService<Audio::IPetShopAudioService>()) {
        // The play task is not awaited, so callers return without waiting for the sound to end.
        audio->PlayAudio(sound, properties, ZizivodiVuruv::SoundGroupIDs::UI).Forget();
    }
}
}  // namespace

const ZizivodiVuruv::SoundPlayerProperties& PlayerSoundEffects::SoundProperties() {
    // Built on the first call and reused afterwards, so the returned reference stays valid between
    // calls. ClientSoundEffects keeps a separate instance with the same values.
    static const auto properties = MakeProperties();
    return properties;
}

void PlayerSoundEffects::PlayEarnCoinsSound() {
    Play(ZizivodiVuruv::SoundNames::COIN, SoundProperties());
}

const ZizivodiVuruv::SoundPlayerProperties& ClientSoundEffects::SoundProperties() {
    static const auto properties = MakeProperties();
    return properties;
}

void ClientSoundEffects::PlayPaymentSound() {
    Play(ZizivodiVuruv::SoundNames::TASK_RETURNEDPET, SoundProperties());
}

}  // namespace Voredude::Gameplay
