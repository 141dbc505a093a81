#pragma once
// The audio library's contract. Every operation runs on the main thread. Play operations
// return a task whose result is the player used, or null when nothing plays; an unknown sound
// or a clip that cannot load fails the task. Operations on a group id that names no group
// throw AudioServiceError (a caller's error); StopSound with an unknown group does nothing.
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Signal.h"
#include "engine/core/TaskFwd.h"
#include "ui/framework/audio/SoundGroupProperties.h"
#include "ui/framework/audio/SoundLibrary.h"
#include "ui/framework/audio/SoundPlayerProperties.h"

namespace ZizivodiVuruv {

class SoundGroup;
class SoundPlayer;

class AudioServiceError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class IAudioService {
public:
    virtual ~IAudioService() = default;

    virtual const std::map<std::string, SoundGroup*>& SoundGroups() const = 0;
    // Raised after any group's change of volume or enabled flag.
    virtual engine::Signal<SoundGroupProperties&>& OnSoundGroupPropertyChange() = 0;
    virtual engine::Task<SoundPlayer*> PlayAudio(std::string audioName,
                                                 SoundPlayerProperties soundPlayerProperties,
                                                 std::string soundGroupID) = 0;
    virtual engine::Task<SoundPlayer*> PlayAudio(std::vector<std::string> audioNames,
                                                 std::vector<SoundPlayerProperties> soundPlayerProperties,
                                                 std::string soundGroupID) = 0;
    virtual engine::Task<SoundPlayer*> AudioFadeIn(std::string audioName,
                                                   SoundPlayerProperties soundPlayerProperties,
                                                   std::string soundGroupID, float time) = 0;
    virtual engine::Task<SoundPlayer*> AudioFadeOut(std::string audioName,
                                                    SoundPlayerProperties soundPlayerProperties,
                                                    std::string soundGroupID, float time,
                                                    bool stopFadingOutSound) = 0;
    virtual engine::Task<SoundPlayer*> AudioTransition(
        std::string soundGroupID, std::vector<std::string> audioNames,
        std::vector<SoundPlayerProperties> toSoundPlayerProperties, float fadeOutTime, float fadeInTime,
        bool crossFade, bool stopFadingOutSound) = 0;
    virtual void MuteGroup(const std::string& soundGroupID, bool state) = 0;
    virtual void UpdateSoundGroupVolume(const std::string& soundGroupID, float volume) = 0;
    virtual void EnableSoundGroup(const std::string& soundGroupID, bool status) = 0;
    virtual void PauseAllSounds(const std::string& soundGroupID) = 0;
    virtual void UnPauseAllSounds(const std::string& soundGroupID) = 0;
    virtual void ReleaseClipFromMemory(const Configs::AudioClipPtr& audioClip) = 0;
    virtual void StopAllSounds(const std::string& soundGroupID) = 0;
    virtual void StopSound(const std::string& soundGroupName, const std::string& soundName) = 0;
    virtual SoundGroupProperties& GetSoundGroupProperties(const std::string& soundGroupID) = 0;
    virtual void TransitionAudioSnapshot(const std::string& snapShotName, float transitionTime) = 0;
    virtual void TransitionBackSnapshot(float transitionTime) = 0;
};

}  // namespace ZizivodiVuruv
