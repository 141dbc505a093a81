#pragma once
// The audio library: named sound groups bound to mixer groups, with settings that survive
// restarts; sounds played by name on pooled players; mixer snapshots with a short history.
// Game code reaches it through the game's audio service, never directly.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/GameObject.h"
#include "ui/framework/audio/AudioServicePersistenceManager.h"
#include "ui/framework/audio/IAudioService.h"
#include "ui/framework/audio/SoundGroup.h"
#include "ui/framework/audio/SoundPlayerPool.h"

namespace ZizivodiVuruv {

class AudioService : public IAudioService {
public:
    // Builds the ready service: the persistent object "AudioSourceObject", the pool, one group
    // per library description (saved settings win over the library defaults; a group without a
    // row gets one at once), the nesting, and the start snapshot as the first history entry
    // (no transition happens). Fails when a child id names no group.
    static engine::Task<std::unique_ptr<AudioService>> Create(
        Persistence::IAudioSettingsStore& database, std::shared_ptr<Configs::SoundLibrary> soundLibrary,
        std::string startSnapshotName, int initialPoolSize, int snapShotHistorySize);
    ~AudioService() override;

    const std::map<std::string, SoundGroup*>& SoundGroups() const override { return groupViews_; }
    engine::Signal<SoundGroupProperties&>& OnSoundGroupPropertyChange() override {
        return onSoundGroupPropertyChange_;
    }
    engine::Task<SoundPlayer*> PlayAudio(std::string audioName, SoundPlayerProperties soundPlayerProperties,
                                         std::string soundGroupID) override;
    engine::Task<SoundPlayer*> PlayAudio(std::vector<std::string> audioNames,
                                         std::vector<SoundPlayerProperties> soundPlayerProperties,
                                         std::string soundGroupID) override;
    engine::Task<SoundPlayer*> AudioFadeIn(std::string audioName, SoundPlayerProperties soundPlayerProperties,
                                           std::string soundGroupID, float time) override;
    engine::Task<SoundPlayer*> AudioFadeOut(std::string audioName,
                                            SoundPlayerProperties soundPlayerProperties,
                                            std::string soundGroupID, float time,
                                            bool stopFadingOutSound) override;
    engine::Task<SoundPlayer*> AudioTransition(std::string soundGroupID, std::vector<std::string> audioNames,
                                               std::vector<SoundPlayerProperties> toSoundPlayerProperties,
                                               float fadeOutTime, float fadeInTime, bool crossFade,
                                               bool stopFadingOutSound) override;
    void MuteGroup(const std::string& soundGroupID, bool state) override;
    void UpdateSoundGroupVolume(const std::string& soundGroupID, float volume) override;
    void EnableSoundGroup(const std::string& soundGroupID, bool status) override;
    void PauseAllSounds(const std::string& soundGroupID) override;
    void UnPauseAllSounds(const std::string& soundGroupID) override;
    void ReleaseClipFromMemory(const Configs::AudioClipPtr& audioClip) override;
    void StopAllSounds(const std::string& soundGroupID) override;
    void StopSound(const std::string& soundGroupName, const std::string& soundName) override;
    SoundGroupProperties& GetSoundGroupProperties(const std::string& soundGroupID) override;
    void TransitionAudioSnapshot(const std::string& snapShotName, float transitionTime) override;
    void TransitionBackSnapshot(float transitionTime) override;

    const std::vector<std::string>& SnapshotHistory() const { return snapshotHistory_; }
    engine::AudioMixer* AudioMixer() const { return audioMixer_.get(); }
    SoundPlayerPool& Pool() { return *soundPlayerPool_; }
    engine::GameObject* AudioSourceObject() const { return audioSourceObject_.Get(); }

private:
    AudioService() = default;
    SoundGroup& Group(const std::string& id);
    static SoundPlayer* FindPlaying(const SoundGroup& group, const std::vector<std::string>& names);

    engine::Ref<engine::GameObject> audioSourceObject_;
    std::unique_ptr<Persistence::AudioServicePersistenceManager> persistenceManager_;
    std::map<std::string, std::unique_ptr<SoundGroup>> soundGroups_;
    std::map<std::string, SoundGroup*> groupViews_;
    std::unique_ptr<SoundPlayerPool> soundPlayerPool_;
    std::shared_ptr<engine::AudioMixer> audioMixer_;
    std::shared_ptr<Configs::SoundLibrary> soundLibrary_;
    std::vector<std::string> snapshotHistory_;
    int snapshotHistorySize_ = 10;
    engine::Signal<SoundGroupProperties&> onSoundGroupPropertyChange_;
};

}  // namespace ZizivodiVuruv
