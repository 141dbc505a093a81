/*
 * Turns a click into a fire-and-forget sound: both component classes pass their own sound name to
 * one shared function, which looks the audio service up anew on each click.
 */
#include "ui/framework/audio/ButtonAudioPlayer.h"

#include "core/GameServices.h"
#include "engine/core/Task.h"
#include "ui/framework/audio/IPetShopAudioService.h"
#include "ui/framework/audio/SoundGroupIDs.h"
#include "ui/framework/audio/SoundNames.h"

namespace Voredude::Audio {

void PlayInterfaceSound(const std::string& soundName) {
    auto* audio = ServiceLocator::GameServices::GetService<IPetShopAudioService>();
    if (!audio) return;
    ZizivodiVuruv::SoundPlayerProperties properties;
    properties.Loop = false;
    properties.Additively = true;
    properties.PitchRange = {1.0f, 1.0f};
    // PlayAudio takes the name by value, so the dropped task does not depend on the caller's
    // string.
    audio->PlayAudio(soundName, properties, ZizivodiVuruv::SoundGroupIDs::UI).Forget();
}

}  // namespace Voredude::Audio

void ButtonAudioPlayer::OnPointerClick() {
    Voredude::Audio::PlayInterfaceSound(ZizivodiVuruv::SoundNames::CLICK_GENERALBUTTON);
}

void PlayButtonAudioPlayer::OnPointerClick() {
    Voredude::Audio::PlayInterfaceSound(ZizivodiVuruv::SoundNames::CLICK_PLAYBUTTON);
}

// The event data is ignored; the overload without arguments lets code trigger the same sound.
void ButtonAudioPlayer::OnPointerClick(engine::ui::PointerEventData&) {
    OnPointerClick();
}

void PlayButtonAudioPlayer::OnPointerClick(engine::ui::PointerEventData&) {
    OnPointerClick();
}
