/*
 * Tracks playback by clock arithmetic and mirrors it to a backend voice. Play starts the voice,
 * Update sends gain changes and lets the voice go at the clip's end, and Stop, OnDisable and
 * destruction release it early. The position never comes from the backend, so a source keeps time
 * even when Start returns 0. started_ and voice_ are separate for that reason: after a natural end
 * the voice is gone but started_ stays true, which lets Time report the full length.
 */
#include "engine/audio/AudioSource.h"

#include <cmath>

#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioMixer.h"
#include "engine/core/Engine.h"

namespace engine {

AudioSource::~AudioSource() {
    ReleaseVoice();
}

void AudioSource::SetClip(std::shared_ptr<const AudioClip> clip) {
    if (started_) Stop();
    clip_ = std::move(clip);
}

void AudioSource::SetVolume(float volume) {
    volume_ = volume;
    if (voice_) {
        float gain = EffectiveGain();
        AudioDevice::Backend().SetGain(voice_, gain);
        sentGain_ = gain;
    }
}

// The volume is clamped to 0..1 here, while Volume returns the value as it was set.
float AudioSource::EffectiveGain() const {
    float v = volume_ < 0 ? 0 : (volume_ > 1 ? 1 : volume_);
    return v * (group_ ? group_->EffectiveGain() : 1.0f);
}

void AudioSource::Play() {
    // The old voice and position are cleared before the checks, so Play on a disabled source or
    // without a clip leaves it stopped.
    ReleaseVoice();
    started_ = false;
    paused_ = false;
    accumulated_ = 0;
    if (!clip_ || !Enabled()) return;
    started_ = true;
    resumedAt_ = engine::Time::RealtimeSinceStartup();
    VoiceRequest request;
    request.clip = clip_;
    request.group = group_ ? group_->Name() : std::string();
    request.pitch = pitch_;
    request.loop = loop_;
    request.gain = EffectiveGain();
    voice_ = AudioDevice::Backend().Start(request);
    sentGain_ = request.gain;
}

void AudioSource::Pause() {
    if (!started_ || paused_) return;
    // Elapsed must be read before paused_ is set, because once paused it returns accumulated_
    // itself.
    accumulated_ = Elapsed();
    paused_ = true;
    if (voice_) AudioDevice::Backend().Pause(voice_);
}

void AudioSource::UnPause() {
    if (!started_ || !paused_) return;
    paused_ = false;
    resumedAt_ = engine::Time::RealtimeSinceStartup();
    if (voice_) AudioDevice::Backend().Resume(voice_);
}

void AudioSource::Stop() {
    ReleaseVoice();
    started_ = false;
    paused_ = false;
    accumulated_ = 0;
}

// Started at 10 s with pitch 2 and paused at 11.5 s, accumulated_ holds 3. Resumed at 20 s, the
// position at 20.5 s is 3 + 0.5 * 2 = 4, so the pause adds nothing.
double AudioSource::Elapsed() const {
    if (!started_) return 0;
    if (paused_) return accumulated_;
    return accumulated_ + (engine::Time::RealtimeSinceStartup() - resumedAt_) * pitch_;
}

bool AudioSource::IsPlaying() const {
    if (!started_ || paused_ || !clip_) return false;
    return loop_ || Elapsed() < clip_->Length();
}

float AudioSource::Time() const {
    if (!started_ || !clip_) return 0;
    double length = clip_->Length();
    double e = Elapsed();
    if (length <= 0) return 0;
    if (loop_) return static_cast<float>(std::fmod(e, length));
    return static_cast<float>(e < length ? e : length);
}

void AudioSource::Update(float) {
    if (!started_ || !voice_) return;
    if (!paused_ && !loop_ && clip_ && Elapsed() >= clip_->Length()) {
        // Ended by itself: the device voice is done; Time stays at the clip's length.
        ReleaseVoice();
        return;
    }
    // A paused voice gets gain changes too, so it resumes at the right level. Tiny differences are
    // not sent.
    float gain = EffectiveGain();
    if (std::fabs(gain - sentGain_) > 1e-4f) {
        AudioDevice::Backend().SetGain(voice_, gain);
        sentGain_ = gain;
    }
}

void AudioSource::OnDisable() {
    Stop();
}

void AudioSource::OnDestroy() {
    ReleaseVoice();
}

void AudioSource::ReleaseVoice() {
    if (voice_) AudioDevice::Backend().Stop(voice_);
    voice_ = 0;
    sentGain_ = -1.0f;
}

}  // namespace engine
