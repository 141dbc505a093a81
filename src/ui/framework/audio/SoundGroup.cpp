/*
 * Runs one sound group: it starts sounds on pooled players, tracks the ones in use and pushes the
 * group's volume to its mixer. PlaySound borrows a player and hooks its stop signal, so a stopping
 * player leaves playingSounds_ and goes back to the pool. The stop and pause methods work from
 * that list, while volume and enabled changes go through the shared properties and are announced
 * by OnSoundGroupPropertyChange.
 */
#include "ui/framework/audio/SoundGroup.h"

#include <algorithm>
#include <cmath>

#include "ui/framework/audio/IAudioService.h"
#include "ui/framework/audio/SoundPlayer.h"
#include "ui/framework/audio/SoundPlayerPool.h"

namespace ZizivodiVuruv {

SoundGroup::SoundGroup(std::shared_ptr<SoundGroupProperties> properties, engine::AudioMixerGroup* mixerGroup)
    : soundGroupProperties_(std::move(properties)), mixerGroup_(mixerGroup) {
    // The parameter has been moved from, so the member is read. UpdateSoundGroupVolume would not
    // do here: the stored volume equals the requested one, and it would return before reaching the
    // mixer.
    SetSoundGroupVolume(*soundGroupProperties_, soundGroupProperties_->Volume());
}

SoundPlayer* SoundGroup::PlaySound(const std::string& name, const Configs::AudioClipPtr& clip,
                                   const SoundPlayerProperties& properties, SoundPlayerPool& pool,
                                   IAudioService& service) {
    return PlaySound(std::vector<std::string>{name}, std::vector<Configs::AudioClipPtr>{clip},
                     std::vector<SoundPlayerProperties>{properties}, pool, service);
}

SoundPlayer* SoundGroup::PlaySound(const std::vector<std::string>& names,
                                   const std::vector<Configs::AudioClipPtr>& clips,
                                   const std::vector<SoundPlayerProperties>& properties,
                                   SoundPlayerPool& pool, IAudioService& service) {
    if (!soundGroupProperties_->Enabled()) {
        for (auto& clip : clips) service.ReleaseClipFromMemory(clip);
        return nullptr;
    }
    SoundPlayer* player = pool.GetPlayerSoundFromPool();
    player->OnSoundPlayerStop.Connect([this](SoundPlayer* p) { Forget(p); });
    SoundPlayerPool* poolPtr = &pool;
    player->OnSoundPlayerStop.Connect([poolPtr](SoundPlayer* p) { poolPtr->AddSoundPlayerToPool(p); });
    player->Play(names, clips, properties, this, mixerGroup_, &service);
    // Keeps the list free of duplicates, so the group-wide calls reach a player once.
    if (std::find(playingSounds_.begin(), playingSounds_.end(), player) == playingSounds_.end()) {
        playingSounds_.push_back(player);
    }
    return player;
}

void SoundGroup::Forget(SoundPlayer* player) {
    std::erase(playingSounds_, player);
}

void SoundGroup::StopAllSounds() {
    for (SoundPlayer* player : PlayingSounds()) player->Stop();
}

void SoundGroup::StopSound(const std::string& soundName) {
    for (SoundPlayer* player : PlayingSounds()) {
        const auto& names = player->AudioNames();
        if (std::find(names.begin(), names.end(), soundName) != names.end()) player->Stop();
    }
}

void SoundGroup::PauseAllSounds() {
    for (SoundPlayer* player : PlayingSounds()) player->Pause();
}

void SoundGroup::UnPauseAllSounds() {
    for (SoundPlayer* player : PlayingSounds()) player->UnPause();
}

void SoundGroup::UpdateSoundGroupVolume(float volume) {
    auto& properties = *soundGroupProperties_;
    // The comparison is with the stored volume, which an ignored call leaves alone, so small steps
    // add up: from 0.50, a request for 0.505 is dropped, but a following 0.515 is applied.
    if (std::fabs(volume - properties.Volume()) < 0.01f) return;
    properties.SetPreviousVolume(properties.Volume());
    properties.SetVolume(volume);
    SetSoundGroupVolume(properties, volume);
}

void SoundGroup::SetSoundGroupVolume(SoundGroupProperties& properties, float volume) {
    ApplyVolume(properties, volume);
    OnSoundGroupPropertyChange.Emit(properties);
}

void SoundGroup::ApplyVolume(const SoundGroupProperties& properties, float volume) {
    // Without a mixer group or parameter name the mixer stays untouched, yet SetSoundGroupVolume
    // still emits the change.
    if (!mixerGroup_ || properties.VolumeKey().empty()) return;
    mixerGroup_->Mixer().SetFloat(properties.VolumeKey(), properties.ScaleVolume(volume));
}

void SoundGroup::EnableSoundGroup(bool status) {
    auto& properties = *soundGroupProperties_;
    // Children are not visited either when the state already matches.
    if (properties.Enabled() == status) return;
    properties.SetEnabled(status);
    if (!status) StopAllSounds();
    OnSoundGroupPropertyChange.Emit(properties);
    for (SoundGroup* child : childGroups_) child->EnableSoundGroup(status);
}

}  // namespace ZizivodiVuruv
