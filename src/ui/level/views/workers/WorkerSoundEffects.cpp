#include "ui/level/views/workers/WorkerSoundEffects.h"

#include "core/GameServices.h"
#include "engine/core/Task.h"
#include "level/workstations/GameplayTask.h"
#include "ui/framework/audio/IPetShopAudioService.h"
#include "ui/framework/audio/SoundGroupIDs.h"
#include "ui/framework/audio/SoundNames.h"
#include "ui/framework/audio/SoundPlayer.h"
#include "ui/level/views/workstations/GameplayTaskFeedbackData.h"

namespace Voredude::Gameplay::Workers::View {

using ZizivodiVuruv::SoundPlayer;
using ZizivodiVuruv::SoundPlayerProperties;

// Shared with the coroutines that start sounds, which may finish after the view is gone.
struct WorkerSoundEffects::State {
    bool alive = true;
    // Bumped by every stop: a work sound that arrives after its stop is stopped at once.
    int generation = 0;
    // The work sound's player is pooled: once its sound has ended it plays others' sounds (or
    // is gone with its pool), so it is held with the play it was handed for.
    engine::Ref<SoundPlayer> taskPlayer;
    uint64_t taskPlayId = 0;

    SoundPlayer* TaskPlayer() const {
        SoundPlayer* player = taskPlayer.Get();
        return player != nullptr && player->PlayId() == taskPlayId ? player : nullptr;
    }
    SoundPlayer* TakeTaskPlayer() {
        SoundPlayer* player = TaskPlayer();
        taskPlayer = {};
        taskPlayId = 0;
        return player;
    }
};

namespace {
Audio::IPetShopAudioService* AudioService() {
    return ServiceLocator::GameServices::GetService<Audio::IPetShopAudioService>();
}

engine::Task<> StartTaskSound(std::shared_ptr<WorkerSoundEffects::State> state, std::string name) {
    auto* audio = AudioService();
    if (audio == nullptr) co_return;
    const int generation = state->generation;
    auto props = WorkerSoundEffects::TaskSoundProperties();
    auto play = audio->PlayAudio(std::move(name), props, ZizivodiVuruv::SoundGroupIDs::EFFECTS);
    SoundPlayer* player = co_await play;
    if (player == nullptr) co_return;
    if (!state->alive || state->generation != generation) {
        player->Stop();
        co_return;
    }
    state->taskPlayer = player;
    state->taskPlayId = player->PlayId();
    // Stopped by anyone (a pause, the audio service), the player goes back to the pool.
    const uint64_t playId = player->PlayId();
    player->OnSoundPlayerStop.Connect([state, playId](SoundPlayer*) {
        if (state->taskPlayId != playId) return;
        state->taskPlayer = {};
        state->taskPlayId = 0;
    });
}

engine::Task<> StartOneShot(std::string name, SoundPlayerProperties props) {
    auto* audio = AudioService();
    if (audio == nullptr) co_return;
    auto play = audio->PlayAudio(std::move(name), props, ZizivodiVuruv::SoundGroupIDs::EFFECTS);
    co_await play;
}
}  // namespace

WorkerSoundEffects::WorkerSoundEffects() : _state(std::make_shared<State>()) {}
WorkerSoundEffects::~WorkerSoundEffects() {
    _state->alive = false;
}

SoundPlayerProperties WorkerSoundEffects::TaskSoundProperties() {
    SoundPlayerProperties props;
    props.Additively = true;
    props.Loop = true;
    props.PitchRange = {1.f, 1.f};
    return props;
}

void WorkerSoundEffects::PlayTaskSound(Workstations::GameplayTask* task) {
    const auto& data =
        _taskFeedbackData ? *_taskFeedbackData : Workstations::View::GameplayTaskFeedbackData::Default();
    auto record = data.TryGetTaskFeedbackData(task);
    if (!record) return;
    StartTaskSound(_state, record->SoundName).Forget();
}

void WorkerSoundEffects::StopTaskSound() {
    ++_state->generation;
    if (auto* player = _state->TakeTaskPlayer()) player->FadeOut(_taskAudioFadeOutDuration, true).Forget();
}

SoundPlayer* WorkerSoundEffects::TaskSoundPlayer() const {
    return _state->TaskPlayer();
}

void WorkerSoundEffects::OnDestroy() {
    // Gone at once: no fade that would outlive the worker.
    _state->alive = false;
    ++_state->generation;
    if (auto* player = _state->TakeTaskPlayer()) player->Stop();
}

void WorkerSoundEffects::PlayOneShot(const char* name, SoundPlayerProperties properties) {
    if (!_state->alive) return;
    StartOneShot(name, properties).Forget();
}

SoundPlayerProperties CourierSoundEffects::GrabAndReleaseProperties() const {
    SoundPlayerProperties props;
    props.Additively = true;
    props.Loop = false;
    props.PitchRange = _pitchMinMax;
    return props;
}

void CourierSoundEffects::PlayPickupSound() {
    PlayOneShot(ZizivodiVuruv::SoundNames::COURIER_GRAB, GrabAndReleaseProperties());
}

void CourierSoundEffects::PlayReleaseSound() {
    PlayOneShot(ZizivodiVuruv::SoundNames::COURIER_RELEASE, GrabAndReleaseProperties());
}

}  // namespace Voredude::Gameplay::Workers::View
