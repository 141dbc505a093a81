/*
 * Declares a two-step object: it is constructed empty, then Setup gives it the inner library
 * service that carries out the playing, group and snapshot work. Callers use it through the
 * interface and get library results back unchanged, while the volume event and the snapshot stack
 * live in this object. Calls made directly on the inner service therefore bypass both.
 */
#pragma once
// The game's audio service: wraps the audio library, adds the volume-change event, the
// effects query and a snapshot stack whose bottom is the default snapshot. Start-up registers
// the one object under both IPetShopAudioService and IAudioService.
#include <memory>
#include <string>
#include <vector>

#include "ui/framework/audio/AttenuatedSoundPlayer.h"
#include "ui/framework/audio/AudioService.h"
#include "ui/framework/audio/IPetShopAudioService.h"

namespace Voredude::Audio {

class PetShopAudioService : public IPetShopAudioService {
public:
    static constexpr const char* DefaultSnapshotName = "Default";

    // Makes the service and awaits Setup with the start snapshot "Default". Start-up passes a
    // pool of 50 and a history of 10. A library given here replaces the load from its address.
    static engine::Task<std::unique_ptr<PetShopAudioService>> Create(
        ZizivodiVuruv::Persistence::IAudioSettingsStore& database, int poolSize, int snapShotHistorySize,
        std::shared_ptr<ZizivodiVuruv::Configs::SoundLibrary> library = nullptr);

    // Must be awaited to the end before the group, play and snapshot operations are used. A null
    // library means it is loaded from its address; a failed load or build fails the task.
    engine::Task<> Setup(ZizivodiVuruv::Persistence::IAudioSettingsStore& database,
                         std::string startSnapshotName, int poolSize, int snapShotHistorySize,
                         std::shared_ptr<ZizivodiVuruv::Configs::SoundLibrary> library = nullptr);

    engine::Signal<const std::string&, float>& OnSoundGroupVolumeChanged() override {
        return onVolumeChanged_;
    }
    bool EffectsEnabled() const override;
    // Returned by value, so the result stays valid when the stack changes later.
    std::string CurrentSnapshot() const override;

    const std::map<std::string, ZizivodiVuruv::SoundGroup*>& SoundGroups() const override;
    engine::Signal<ZizivodiVuruv::SoundGroupProperties&>& OnSoundGroupPropertyChange() override;
    engine::Task<ZizivodiVuruv::SoundPlayer*> PlayAudio(
        std::string audioName, ZizivodiVuruv::SoundPlayerProperties soundPlayerProperties,
        std::string soundGroupID) override;
    engine::Task<ZizivodiVuruv::SoundPlayer*> PlayAudio(
        std::vector<std::string> audioNames,
        std::vector<ZizivodiVuruv::SoundPlayerProperties> soundPlayerProperties,
        std::string soundGroupID) override;
    engine::Task<ZizivodiVuruv::SoundPlayer*> AudioFadeIn(
        std::string audioName, ZizivodiVuruv::SoundPlayerProperties soundPlayerProperties,
        std::string soundGroupID, float time) override;
    engine::Task<ZizivodiVuruv::SoundPlayer*> AudioFadeOut(
        std::string audioName, ZizivodiVuruv::SoundPlayerProperties soundPlayerProperties,
        std::string soundGroupID, float time, bool stopFadingOutSound) override;
    engine::Task<ZizivodiVuruv::SoundPlayer*> AudioTransition(
        std::string soundGroupID, std::vector<std::string> audioNames,
        std::vector<ZizivodiVuruv::SoundPlayerProperties> toSoundPlayerProperties, float fadeOutTime,
        float fadeInTime, bool crossFade, bool stopFadingOutSound) override;
    void MuteGroup(const std::string& soundGroupID, bool state) override;
    // The one operation here that raises OnSoundGroupVolumeChanged, after the library has taken
    // the volume.
    void UpdateSoundGroupVolume(const std::string& soundGroupID, float volume) override;
    void EnableSoundGroup(const std::string& soundGroupID, bool status) override;
    void PauseAllSounds(const std::string& soundGroupID) override;
    void UnPauseAllSounds(const std::string& soundGroupID) override;
    void ReleaseClipFromMemory(const ZizivodiVuruv::Configs::AudioClipPtr& audioClip) override;
    void StopAllSounds(const std::string& soundGroupID) override;
    void StopSound(const std::string& soundGroupName, const std::string& soundName) override;
    ZizivodiVuruv::SoundGroupProperties& GetSoundGroupProperties(const std::string& soundGroupID) override;
    // Adds to the stack as well as starting the transition, so each call needs its own
    // TransitionBackSnapshot to be undone.
    void TransitionAudioSnapshot(const std::string& snapShotName, float transitionTime) override;
    // With one entry or none left, goes to the default snapshot and leaves the stack empty.
    void TransitionBackSnapshot(float transitionTime) override;

    // Oldest entry first. The default snapshot is not stored at start-up, so an empty stack means
    // the default is current. The reference shows later changes too.
    const std::vector<std::string>& SnapshotStack() const { return _snapshotHistory; }
    // Null until Setup has built the library service; this object keeps ownership. A volume set
    // through this pointer raises no OnSoundGroupVolumeChanged, and a snapshot change made through
    // it is not recorded in the stack.
    ZizivodiVuruv::AudioService* Library() const { return _audioService.get(); }

private:
    engine::Signal<const std::string&, float> onVolumeChanged_;
    // Grows by one with each TransitionAudioSnapshot and shrinks in TransitionBackSnapshot; the
    // history size given to Setup is passed on to the library and does not limit this list.
    std::vector<std::string> _snapshotHistory;
    std::vector<std::unique_ptr<AttenuatedSoundPlayer>> _playerPool;
    std::unique_ptr<ZizivodiVuruv::AudioService> _audioService;
    // Replaced by the start snapshot name during Setup.
    std::string _defaultSnapshot = DefaultSnapshotName;
};

}  // namespace Voredude::Audio
