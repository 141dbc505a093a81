/*
 * Takes the place of sound playback in tests: requests to play a single sound are appended to a
 * list, and the rest of the audio interface does nothing or returns fixed values. Construction
 * registers the object with the global service registry under the audio interface, so code that
 * looks the service up there reaches it without being handed a reference; destruction removes the
 * entry. A test creates it before the code that plays sounds and compares the list afterwards.
 */
#pragma once
// An audio service that only records what it was asked to play, registered for the scope.
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "core/GameServices.h"
#include "engine/core/Task.h"
#include "ui/framework/audio/IPetShopAudioService.h"

namespace workstations_test {

// Keep one alive at a time: deregistering names only the interface and not the instance, so the
// end of one object clears the entry whoever registered it.
class RecordingAudio final : public Voredude::Audio::IPetShopAudioService {
public:
    using Props = ZizivodiVuruv::SoundPlayerProperties;
    RecordingAudio() {
        ServiceLocator::GameServices::RegisterService<Voredude::Audio::IPetShopAudioService>(this);
    }
    // Without this the registry would go on referring to a destroyed object in the tests that
    // follow.
    ~RecordingAudio() override {
        ServiceLocator::GameServices::DeregisterService<Voredude::Audio::IPetShopAudioService>();
    }

    // (sound, group, additively) of every play request.
    struct Played {
        std::string sound, group;
        bool additively;
        // Memberwise equality is what lets a test compare the whole vector with an expected one.
        bool operator==(const Played&) const = default;
    };
    std::vector<Played> played;

    // The only overload that records. The one taking lists of sounds, the fades and the transition
    // leave no trace in played.
    engine::Task<ZizivodiVuruv::SoundPlayer*> PlayAudio(std::string name, Props props,
                                                        std::string group) override {
        // Of the properties only Additively is kept; a test cannot see volume or other settings
        // here.
        played.push_back({name, group, props.Additively});
        // No player exists, so the caller receives null as the result of the task.
        return engine::FromResult<ZizivodiVuruv::SoundPlayer*>(nullptr);
    }

    const std::map<std::string, ZizivodiVuruv::SoundGroup*>& SoundGroups() const override { return groups_; }
    // Can be connected to, but nothing in this class raises it.
    engine::Signal<ZizivodiVuruv::SoundGroupProperties&>& OnSoundGroupPropertyChange() override {
        return change_;
    }
    engine::Task<ZizivodiVuruv::SoundPlayer*> PlayAudio(std::vector<std::string>, std::vector<Props>,
                                                        std::string) override {
        return engine::FromResult<ZizivodiVuruv::SoundPlayer*>(nullptr);
    }
    engine::Task<ZizivodiVuruv::SoundPlayer*> AudioFadeIn(std::string, Props, std::string, float) override {
        return engine::FromResult<ZizivodiVuruv::SoundPlayer*>(nullptr);
    }
    engine::Task<ZizivodiVuruv::SoundPlayer*> AudioFadeOut(std::string, Props, std::string, float,
                                                           bool) override {
        return engine::FromResult<ZizivodiVuruv::SoundPlayer*>(nullptr);
    }
    engine::Task<ZizivodiVuruv::SoundPlayer*> AudioTransition(std::string, std::vector<std::string>,
                                                              std::vector<Props>, float, float, bool,
                                                              bool) override {
        return engine::FromResult<ZizivodiVuruv::SoundPlayer*>(nullptr);
    }
    void MuteGroup(const std::string&, bool) override {}
    void UpdateSoundGroupVolume(const std::string&, float) override {}
    void EnableSoundGroup(const std::string&, bool) override {}
    void PauseAllSounds(const std::string&) override {}
    void UnPauseAllSounds(const std::string&) override {}
    void ReleaseClipFromMemory(const ZizivodiVuruv::Configs::AudioClipPtr&) override {}
    void StopAllSounds(const std::string&) override {}
    void StopSound(const std::string&, const std::string&) override {}
    // One shared object for every group name, handed out by reference: a change made through it
    // shows up in later calls for other groups too.
    ZizivodiVuruv::SoundGroupProperties& GetSoundGroupProperties(const std::string&) override {
        return properties_;
    }
    void TransitionAudioSnapshot(const std::string&, float) override {}
    void TransitionBackSnapshot(float) override {}
    engine::Signal<const std::string&, float>& OnSoundGroupVolumeChanged() override { return volume_; }
    bool EffectsEnabled() const override { return effectsEnabled; }
    // Public so that a test can switch effects off and see how the code under test reacts.
    bool effectsEnabled = true;
    std::string CurrentSnapshot() const override { return "Default"; }

private:
    std::map<std::string, ZizivodiVuruv::SoundGroup*> groups_;
    engine::Signal<ZizivodiVuruv::SoundGroupProperties&> change_;
    engine::Signal<const std::string&, float> volume_;
    ZizivodiVuruv::SoundGroupProperties properties_{"Effects", true, "EffectsVolume", 1.f, 1.f, -80, 0};
};

}  // namespace workstations_test
