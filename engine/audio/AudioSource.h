#pragma once
// A component that plays one clip at a time on the sound device, routed to a mixer group.
//
// The play position is kept from the engine's unscaled time (times the pitch), so it is
// exact and deterministic headless: a clip of 0.5 s ends on the first frame at which 0.5 s of
// real time has passed since it started, not counting paused time. IsPlaying is false while
// paused, and false once a clip that does not loop has reached its end (Time then stays at the
// clip's length). Each frame the source sends volume times the group's gain to the device.
//
// Pitch: recorded per play and applied by the device at start (SDL_mixer resamples the chunk),
// and the clip's length in time is divided by it.
#include <memory>
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/scene/Behaviour.h"

namespace engine {

class AudioMixerGroup;

class AudioSource : public Behaviour {
public:
    ~AudioSource() override;

    std::shared_ptr<const AudioClip> Clip() const { return clip_; }
    void SetClip(std::shared_ptr<const AudioClip> clip);
    AudioMixerGroup* OutputAudioMixerGroup() const { return group_; }
    void SetOutputAudioMixerGroup(AudioMixerGroup* group) { group_ = group; }

    bool Loop() const { return loop_; }
    void SetLoop(bool loop) { loop_ = loop; }
    float Pitch() const { return pitch_; }
    void SetPitch(float pitch) { pitch_ = pitch > 0.01f ? pitch : 0.01f; }
    float Volume() const { return volume_; }
    void SetVolume(float volume);

    // Positional settings; recorded (there is no listener position on a phone screen).
    float SpatialBlend() const { return spatialBlend_; }
    void SetSpatialBlend(float blend) { spatialBlend_ = blend; }
    float MinDistance() const { return minDistance_; }
    void SetMinDistance(float d) { minDistance_ = d; }
    float MaxDistance() const { return maxDistance_; }
    void SetMaxDistance(float d) { maxDistance_ = d; }

    void Play();
    void Pause();
    void UnPause();
    void Stop();

    bool IsPlaying() const;
    bool IsPaused() const { return started_ && paused_; }
    // Seconds into the clip.
    float Time() const;
    // The device voice while one plays (0 otherwise); tests look it up in the null backend.
    int Voice() const { return voice_; }
    // Volume times the output group's effective gain.
    float EffectiveGain() const;

protected:
    void Update(float deltaTime) override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    double Elapsed() const;  // play position without wrapping, in clip seconds
    void ReleaseVoice();

    std::shared_ptr<const AudioClip> clip_;
    AudioMixerGroup* group_ = nullptr;
    bool loop_ = false;
    float pitch_ = 1.0f;
    float volume_ = 1.0f;
    float spatialBlend_ = 0.0f, minDistance_ = 1.0f, maxDistance_ = 500.0f;

    bool started_ = false;
    bool paused_ = false;
    double resumedAt_ = 0;    // real time of the last start or resume
    double accumulated_ = 0;  // clip seconds played before that
    int voice_ = 0;
    float sentGain_ = -1.0f;
};

}  // namespace engine
