#pragma once
// One named sound group bound to a mixer group: its settings, the players playing in it
// (paused ones included), and the groups nested under it, which only enabling and disabling
// reach.
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioMixer.h"
#include "engine/core/Signal.h"
#include "ui/framework/audio/SoundGroupProperties.h"
#include "ui/framework/audio/SoundLibrary.h"
#include "ui/framework/audio/SoundPlayerProperties.h"

namespace ZizivodiVuruv {

class SoundPlayer;
class SoundPlayerPool;
class IAudioService;

class SoundGroup {
public:
    // Applies the volume to the mixer at once (no listener is attached yet).
    SoundGroup(std::shared_ptr<SoundGroupProperties> properties, engine::AudioMixerGroup* mixerGroup);

    // A copy: callers may stop players while walking it.
    std::vector<SoundPlayer*> PlayingSounds() const { return playingSounds_; }
    SoundGroupProperties& GetSoundGroupProperties() const { return *soundGroupProperties_; }
    const std::shared_ptr<SoundGroupProperties>& SharedProperties() const { return soundGroupProperties_; }
    engine::AudioMixerGroup* MixerGroup() const { return mixerGroup_; }
    const std::vector<SoundGroup*>& ChildGroups() const { return childGroups_; }

    // Plays on a pooled player; nothing (and the clips released) when the group is disabled.
    SoundPlayer* PlaySound(const std::string& name, const Configs::AudioClipPtr& clip,
                           const SoundPlayerProperties& properties, SoundPlayerPool& pool,
                           IAudioService& service);
    SoundPlayer* PlaySound(const std::vector<std::string>& names,
                           const std::vector<Configs::AudioClipPtr>& clips,
                           const std::vector<SoundPlayerProperties>& properties, SoundPlayerPool& pool,
                           IAudioService& service);
    void StopAllSounds();
    void StopSound(const std::string& soundName);
    void PauseAllSounds();
    void UnPauseAllSounds();
    // Ignored when the change is below 0.01; otherwise records the previous volume and applies.
    void UpdateSoundGroupVolume(float volume);
    // Sets the mixer parameter to the volume's decibels and raises OnSoundGroupPropertyChange.
    void SetSoundGroupVolume(SoundGroupProperties& properties, float volume);
    void EnableSoundGroup(bool status);
    void AddChildren(SoundGroup* childGroup) { childGroups_.push_back(childGroup); }

    engine::Signal<SoundGroupProperties&> OnSoundGroupPropertyChange;

private:
    void ApplyVolume(const SoundGroupProperties& properties, float volume);
    void Forget(SoundPlayer* player);

    std::vector<SoundPlayer*> playingSounds_;
    std::shared_ptr<SoundGroupProperties> soundGroupProperties_;
    engine::AudioMixerGroup* mixerGroup_;
    std::vector<SoundGroup*> childGroups_;
};

}  // namespace ZizivodiVuruv
