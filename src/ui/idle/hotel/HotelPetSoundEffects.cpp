/*
 * Plays a guest's grunts through the game's audio service as detached tasks. Setup must come
 * first, since it stores the sound data, the shared playback properties and the two sounds a tap
 * can choose from; until then every play request is silently dropped.
 */
#include "ui/idle/hotel/HotelPetSoundEffects.h"

#include "core/GameServices.h"
#include "core/utilities/CollectionExtensions.h"
#include "engine/core/Random.h"
#include "engine/core/Task.h"
#include "ui/framework/audio/IPetShopAudioService.h"
#include "ui/framework/audio/SoundGroupIDs.h"
#include "ui/level/views/pets/PetSoundEffects.h"

namespace Voredude::Idle::Hotel::View {

namespace {
// The clip plays on after the guest is gone: the task holds its own copies.
engine::Task<> PlayDetached(std::string name, ZizivodiVuruv::SoundPlayerProperties properties) {
    auto* audio = ServiceLocator::GameServices::GetService<Audio::IPetShopAudioService>();
    // Without an audio service the grunt is skipped.
    if (audio == nullptr) co_return;
    auto play = audio->PlayAudio(std::move(name), properties, ZizivodiVuruv::SoundGroupIDs::EFFECTS);
    co_await play;
}
}  // namespace

void HotelPetSoundEffects::Setup(const Gameplay::Pets::View::PetSoundData& soundData) {
    // Only the address is kept, so the sound data must outlive this component.
    _soundData = &soundData;
    _gruntProperties.Loop = false;
    _gruntProperties.Additively = true;
    _gruntProperties.PitchRange = soundData.GruntPitchRange();
    _interactionSounds = {soundData.HappySoundName(), soundData.IdleSoundName()};
}

void HotelPetSoundEffects::Play(const std::string& name) {
    // A look may lack a sound; its empty name means silence.
    if (_soundData == nullptr || name.empty()) return;
    PlayDetached(name, _gruntProperties).Forget();
}

void HotelPetSoundEffects::PlayIdleSound() {
    if (_soundData) Play(_soundData->IdleSoundName());
}
void HotelPetSoundEffects::PlaySadSound() {
    if (_soundData) Play(_soundData->SadSoundName());
}
void HotelPetSoundEffects::PlayAngrySound() {
    if (_soundData) Play(_soundData->AngrySoundName());
}
void HotelPetSoundEffects::PlayHappySound() {
    if (_soundData) Play(_soundData->HappySoundName());
}

void HotelPetSoundEffects::HandleInteracted() {
    // The list is empty before Setup, and there would be nothing to draw from.
    if (_interactionSounds.empty()) return;
    // The game's one seeded generator, so a seeded run hears the same grunts.
    Play(Utilities::CollectionExtensions::GetRandom(_interactionSounds, engine::Random::Default()));
}

}  // namespace Voredude::Idle::Hotel::View
