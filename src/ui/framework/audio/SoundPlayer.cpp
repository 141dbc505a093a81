/*
 * Plays clip lists through one audio source and drives volume fades. Play stores the request and
 * starts clip 0. From then on Update does the work each frame: it steps a running fade, then moves
 * to the next clip or calls Stop once the source has gone quiet. Stop tells the listeners and then
 * has Reset give up everything the request brought. FadeIn and FadeOut start a fade that Update
 * carries on, and wait on a flag that is shared with the player.
 */
#include "ui/framework/audio/SoundPlayer.h"

#include "core/async/ConditionalAwaiter.h"
#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "engine/core/Task.h"
#include "engine/scene/GameObject.h"
#include "ui/framework/audio/IAudioService.h"
#include "ui/framework/audio/SoundGroup.h"

namespace ZizivodiVuruv {

void SoundPlayer::Setup() {
    audioSource_ = GetGameObject().AddComponent<engine::AudioSource>();
    audioSource_->SetEnabled(false);
}

void SoundPlayer::Play(const std::string& audioName, Configs::AudioClipPtr audioClip,
                       const SoundPlayerProperties& soundPlayerProperties, SoundGroup* soundGroup,
                       engine::AudioMixerGroup* audioMixerGroup, IAudioService* audioService) {
    // One sound becomes a list of one, so it ends by the same path: in Update, 0 + 1 is not below
    // a size of 1, and the player stops.
    Play(std::vector<std::string>{audioName}, std::vector<Configs::AudioClipPtr>{std::move(audioClip)},
         std::vector<SoundPlayerProperties>{soundPlayerProperties}, soundGroup, audioMixerGroup,
         audioService);
}

void SoundPlayer::Play(const std::vector<std::string>& audioNames,
                       const std::vector<Configs::AudioClipPtr>& audioClips,
                       const std::vector<SoundPlayerProperties>& soundPlayerProperties,
                       SoundGroup* soundGroup, engine::AudioMixerGroup* audioMixerGroup,
                       IAudioService* audioService) {
    if (!audioSource_) Setup();
    soundPlayerProperties_ = soundPlayerProperties;
    audioSource_->SetOutputAudioMixerGroup(audioMixerGroup);
    soundGroup_ = soundGroup;
    audioNames_ = audioNames;
    audioClips_ = audioClips;
    audioService_ = audioService;
    index_ = 0;
    ++playId_;
    // The volume is put back because a fade-out leaves the source at 0 and Reset does not touch
    // it.
    audioSource_->SetVolume(1.0f);
    audioSource_->SetEnabled(true);
    StartClip(0);
}

void SoundPlayer::StartClip(size_t index) {
    index_ = static_cast<int>(index);
    audioSource_->Stop();
    audioSource_->SetClip(index < audioClips_.size() ? audioClips_[index] : nullptr);
    // A clip without its own entry gets the defaults: no loop and a pitch of 1. The reference
    // keeps the temporary alive until the end of the method.
    const SoundPlayerProperties& p =
        index < soundPlayerProperties_.size() ? soundPlayerProperties_[index] : SoundPlayerProperties{};
    audioSource_->SetLoop(p.Loop);
    audioSource_->SetPitch(engine::Random::Default().Range(p.PitchRange.x, p.PitchRange.y));
    audioSource_->Play();
    watching_ = true;
    // Update may have put the player to rest while it was idle; without this the end of the clip
    // would go unnoticed.
    SetUpdateResting(false);
}

void SoundPlayer::Pause() {
    isPaused_ = true;
    if (audioSource_) audioSource_->Pause();
}

void SoundPlayer::UnPause() {
    isPaused_ = false;
    if (audioSource_) audioSource_->UnPause();
}

void SoundPlayer::Stop() {
    if (audioSource_) audioSource_->Stop();
    // Listeners run before Reset, while the names, clips and group of the ended sound can still be
    // read.
    OnSoundPlayerStop.Emit(this);
    Reset();
}

void SoundPlayer::Reset() {
    watching_ = false;
    // Passing false keeps a fade that stops at its end from calling Stop, which would lead back
    // here. Tasks waiting for the fade are still let go.
    EndFade(false);
    // Clips go back before the lists are cleared and the service is forgotten. A second Reset
    // finds no names and releases nothing.
    if (!audioNames_.empty() && audioService_) {
        for (auto& clip : audioClips_) audioService_->ReleaseClipFromMemory(clip);
    }
    index_ = 0;
    if (audioSource_) {
        audioSource_->SetClip(nullptr);
        audioSource_->SetOutputAudioMixerGroup(nullptr);
        audioSource_->SetEnabled(false);
    }
    audioClips_.clear();
    soundPlayerProperties_.clear();
    soundGroup_ = nullptr;
    audioNames_.clear();
    audioService_ = nullptr;
    OnSoundPlayerStop.Clear();
    isPaused_ = false;
}

void SoundPlayer::Update(float) {
    // The fade goes first because its last step may stop the player, which clears the watching
    // flag tested next.
    if (fade_.active) StepFade();
    if (!watching_ || !audioSource_) {
        // A pooled player with nothing to watch rests until it plays or fades again.
        if (!fade_.active && !watching_) SetUpdateResting(true);
        return;
    }
    // Until the clip has started, then while it plays or the player is paused.
    if (audioSource_->Time() == 0.0f && !isPaused_) return;
    if (audioSource_->IsPlaying() || isPaused_) return;
    // With three clips, index 1 leads to clip 2, and index 2 gives 3, which is not below 3, so the
    // player stops.
    if (static_cast<size_t>(index_) + 1 < audioClips_.size()) {
        StartClip(static_cast<size_t>(index_) + 1);
    } else {
        Stop();
    }
}

void SoundPlayer::BeginFade(float start, float target, float time, bool stopAtEnd) {
    EndFade(false);  // a running fade is replaced; its completion does not run
    fade_.active = true;
    fade_.start = start;
    fade_.target = target;
    fade_.time = time;
    fade_.stopAtEnd = stopAtEnd;
    fade_.startedAt = engine::Time::RealtimeSinceStartup();
    // A replaced fade cleared this flag a moment ago in the same call, so a task still polling for
    // the old fade goes on to wait for this one.
    shared_->fadeRunning = true;
    SetUpdateResting(false);
    if (audioSource_) audioSource_->SetVolume(start);
    // A fade without length ends here, before the caller begins to wait.
    if (time <= 0) StepFade();
}

void SoundPlayer::StepFade() {
    // For example, from 0.8 to 0 over 2 seconds, 0.5 seconds in gives t = 0.25 and a volume of
    // 0.6.
    double elapsed = engine::Time::RealtimeSinceStartup() - fade_.startedAt;
    double t = fade_.time <= 0 ? 1.0 : elapsed / fade_.time;
    if (t > 1.0) t = 1.0;
    if (audioSource_)
        audioSource_->SetVolume(fade_.start + (fade_.target - fade_.start) * static_cast<float>(t));
    if (t >= 1.0) EndFade(true);
}

void SoundPlayer::EndFade(bool runCompletion) {
    if (!fade_.active) return;
    bool stop = runCompletion && fade_.stopAtEnd;
    // Cleared before Stop, whose Reset calls EndFade again and must find no fade to end.
    fade_.active = false;
    shared_->fadeRunning = false;
    if (stop) Stop();
}

engine::Task<> SoundPlayer::WaitForFade() {
    // The condition holds the shared flag rather than the player, so polling it stays valid even
    // if the player is destroyed meanwhile.
    auto shared = shared_;
    auto done = [shared] { return !shared->fadeRunning; };
    ZizivodiVuruv::AsyncTools::ConditionalAwaiter awaiter(done, 100);
    co_await awaiter;
}

engine::Task<> SoundPlayer::FadeIn(float time) {
    float target = soundGroup_ ? soundGroup_->GetSoundGroupProperties().Volume() : 1.0f;
    BeginFade(0.0f, target, time, false);
    co_await WaitForFade();
}

engine::Task<> SoundPlayer::FadeOut(float time, bool stop) {
    float start = soundGroup_ ? soundGroup_->GetSoundGroupProperties().Volume() : 1.0f;
    BeginFade(start, 0.0f, time, stop);
    co_await WaitForFade();
}

}  // namespace ZizivodiVuruv
