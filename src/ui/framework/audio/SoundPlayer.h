#pragma once
// One reusable player: a scene object with one audio source that plays one sound, or a list
// of sounds one after another, for a sound group. Idle players wait in the pool.
//
// Each frame the player watches the end of its current clip (after the clip has started):
// the next clip of the list starts, or the player stops. A paused player never ends by itself.
// Fades move the source volume over unscaled time, so they run while the game is paused; the
// volume follows the time elapsed since the fade began, so a first frame of zero length (a
// fade started before the first frame, or in a frame after a stall) still fades fully.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/core/Signal.h"
#include "engine/core/TaskFwd.h"
#include "engine/scene/Behaviour.h"
#include "ui/framework/audio/SoundLibrary.h"
#include "ui/framework/audio/SoundPlayerProperties.h"

namespace ZizivodiVuruv {

class SoundGroup;
class IAudioService;

class SoundPlayer : public engine::Behaviour {
public:
    // Adds the audio source to this object and disables it.
    void Setup();

    void Play(const std::string& audioName, Configs::AudioClipPtr audioClip,
              const SoundPlayerProperties& soundPlayerProperties, SoundGroup* soundGroup,
              engine::AudioMixerGroup* audioMixerGroup, IAudioService* audioService);
    // One properties entry per clip.
    void Play(const std::vector<std::string>& audioNames,
              const std::vector<Configs::AudioClipPtr>& audioClips,
              const std::vector<SoundPlayerProperties>& soundPlayerProperties, SoundGroup* soundGroup,
              engine::AudioMixerGroup* audioMixerGroup, IAudioService* audioService);
    void Pause();
    void UnPause();
    // Stops the source, raises OnSoundPlayerStop, then resets the player (clips given back,
    // every stop listener removed). On an idle player it only resets.
    void Stop();

    // Fades from silence to the group's volume; completes (polled every 100 ms) once the fade
    // has ended, been replaced by another that ended, or the player stopped.
    engine::Task<> FadeIn(float time);
    // Fades from the group's volume to silence; stops the player at the end when `stop`.
    engine::Task<> FadeOut(float time, bool stop);

    engine::Signal<SoundPlayer*> OnSoundPlayerStop;

    bool IsPlaying() const { return audioSource_ && audioSource_->IsPlaying(); }
    bool IsPaused() const { return isPaused_; }
    bool IsFading() const { return fade_.active; }
    const std::vector<std::string>& AudioNames() const { return audioNames_; }
    int Index() const { return index_; }
    SoundGroup* GetSoundGroup() const { return soundGroup_; }
    engine::AudioSource* AudioSource() const { return audioSource_; }
    const std::vector<SoundPlayerProperties>& GetSoundPlayerProperties() const {
        return soundPlayerProperties_;
    }
    const std::vector<Configs::AudioClipPtr>& AudioClips() const { return audioClips_; }
    // Changes with every play, so a holder can tell whether the player still plays its sound.
    uint64_t PlayId() const { return playId_; }

protected:
    void Update(float deltaTime) override;

private:
    struct Fade {
        bool active = false;
        float start = 0, target = 0, time = 0;
        double startedAt = 0;
        bool stopAtEnd = false;
    };
    struct Shared {
        bool fadeRunning = false;
    };

    void StartClip(size_t index);
    void BeginFade(float start, float target, float time, bool stopAtEnd);
    void StepFade();
    void EndFade(bool runCompletion);
    engine::Task<> WaitForFade();
    void Reset();

    engine::AudioSource* audioSource_ = nullptr;
    std::vector<Configs::AudioClipPtr> audioClips_;
    std::vector<SoundPlayerProperties> soundPlayerProperties_;
    std::vector<std::string> audioNames_;
    SoundGroup* soundGroup_ = nullptr;
    IAudioService* audioService_ = nullptr;
    bool isPaused_ = false;
    bool watching_ = false;
    int index_ = 0;
    uint64_t playId_ = 0;
    Fade fade_;
    std::shared_ptr<Shared> shared_ = std::make_shared<Shared>();
};

}  // namespace ZizivodiVuruv
