#include "ui/level/audio/AudioManager.h"

#include "core/GameServices.h"
#include "core/IEventManager.h"
#include "engine/core/Task.h"
#include "level/rules/events/ClientPetEvents.h"
#include "level/rules/events/InteractionEvents.h"
#include "level/rules/levels/LevelState.h"
#include "ui/framework/audio/IPetShopAudioService.h"
#include "ui/framework/audio/SoundGroupIDs.h"
#include "ui/framework/audio/SoundNames.h"
#include "ui/framework/audio/SoundPlayer.h"

namespace Voredude::Gameplay::Audio {

using ServiceLocator::GameServices;
using ZizivodiVuruv::SoundGroupIDs;
using ZizivodiVuruv::SoundNames;
using ZizivodiVuruv::SoundPlayer;

// ---- TaskAudioFeedbacks ----

TaskAudioFeedbacks::~TaskAudioFeedbacks() {
    Dispose();
}

void TaskAudioFeedbacks::Setup() {
    auto* events = GameServices::GetService<IEventManager>();
    if (!events || _listening) return;
    events->AddEventListener<Events::CheckInRequestedEvent>(this,
                                                            &TaskAudioFeedbacks::HandleCheckInRequested);
    events->AddEventListener<Events::CheckInFinishedEvent>(this, &TaskAudioFeedbacks::HandleCheckInFinished);
    events->AddEventListener<Events::ActionBlockedEvent>(this, &TaskAudioFeedbacks::HandleActionBlocked);
    events->AddEventListener<Events::ServiceFinishedEvent>(this, &TaskAudioFeedbacks::HandleServiceFinished);
    _listening = true;
}

void TaskAudioFeedbacks::Dispose() {
    if (!_listening) return;
    _listening = false;
    auto* events = GameServices::GetService<IEventManager>();
    if (!events) return;
    events->RemoveEventListener<Events::CheckInRequestedEvent>(this,
                                                               &TaskAudioFeedbacks::HandleCheckInRequested);
    events->RemoveEventListener<Events::CheckInFinishedEvent>(this,
                                                              &TaskAudioFeedbacks::HandleCheckInFinished);
    events->RemoveEventListener<Events::ActionBlockedEvent>(this, &TaskAudioFeedbacks::HandleActionBlocked);
    events->RemoveEventListener<Events::ServiceFinishedEvent>(this,
                                                              &TaskAudioFeedbacks::HandleServiceFinished);
}

void TaskAudioFeedbacks::HandleCheckInRequested(Events::CheckInRequestedEvent*) {
    Play(SoundNames::TASK_AVAILABLE);
}
void TaskAudioFeedbacks::HandleCheckInFinished(Events::CheckInFinishedEvent*) {
    Play(SoundNames::TASK_ACCEPT);
}
void TaskAudioFeedbacks::HandleActionBlocked(Events::ActionBlockedEvent*) {
    Play(SoundNames::TASK_BLOCKED);
}
void TaskAudioFeedbacks::HandleServiceFinished(Events::ServiceFinishedEvent*) {
    Play(SoundNames::TASK_FINISHED);
}

void TaskAudioFeedbacks::Play(const char* soundName) {
    auto* audio = GameServices::GetService<ZizivodiVuruv::IAudioService>();
    if (!audio) return;
    Properties.PitchRange = _pitchRange;
    audio->PlayAudio(soundName, Properties, SoundGroupIDs::UI).Forget();
}

// ---- AudioManager ----

const ZizivodiVuruv::SoundPlayerProperties AudioManager::MusicProperties{
    .Loop = true, .PitchRange = {1, 1}, .Additively = false};
const ZizivodiVuruv::SoundPlayerProperties AudioManager::FanfareProperties{
    .Loop = false, .PitchRange = {1, 1}, .Additively = true};

const char* AudioManager::MusicNameFor(const Levels::LevelState* level) {
    if (level && level->SerializedLevelData().LevelEnd.Type == "Time") return SoundNames::MUSIC_GAMEPLAY_FAST;
    return SoundNames::MUSIC_GAMEPLAY_NORMAL;
}

void AudioManager::Begin(const Levels::LevelState& level) {
    if (_taskAudioFeedbacks) _taskAudioFeedbacks->Setup();
    std::string name = MusicNameFor(&level);
    StartTask([this, name] { return PlayMusicAsync(name); }).Forget();
}

engine::Task<> AudioManager::PlayMusicAsync(std::string musicName) {
    _shouldPlaySnapshot = true;
    const int generation = ++_musicGeneration;
    auto* audio = GameServices::GetService<Voredude::Audio::IPetShopAudioService>();
    if (!audio) co_return;
    // A level that ended (or was followed by another) while this start waited pushes nothing:
    // its end already balanced the stack, and a late push would leave the gameplay snapshot on.
    auto superseded = [this, generation] { return !_shouldPlaySnapshot || generation != _musicGeneration; };
    // The pet shop's own audio pushes the inside snapshot when it is entered. The wait ends with
    // the level too: the level scene outlives its levels, so a wait kept past its level would
    // pile up, one for every level played in the shop.
    while (audio->CurrentSnapshot() != _insideSnapshot) {
        if (superseded()) co_return;
        co_await engine::NextFrame();
    }
    if (superseded()) co_return;
    PushSnapshot(_gameplaySnapshot, _gameplayTransitionDuration);
    co_await engine::Delay(static_cast<int>(_gameplayTransitionDuration * 1000));
    if (superseded()) co_return;
    // Named first: g++ 12 destroys a temporary made inside co_await twice.
    std::string group = SoundGroupIDs::MUSIC;
    SoundPlayer* player = co_await audio->PlayAudio(musicName, MusicProperties, std::move(group));
    // The level may have ended while the clip loaded.
    if (superseded()) {
        if (player) player->Stop();
        co_return;
    }
    _musicPlayer = player;
}

void AudioManager::HandleWin() {
    HandleEnd(SoundNames::MUSIC_WIN_FANFARE);
}

void AudioManager::HandleDefeat() {
    HandleEnd(SoundNames::MUSIC_LOSE);
}

void AudioManager::PushSnapshot(const std::string& name, float duration) {
    auto* audio = GameServices::GetService<Voredude::Audio::IPetShopAudioService>();
    if (!audio) return;
    audio->TransitionAudioSnapshot(name, duration);
    ++_heldSnapshots;
}

void AudioManager::PopSnapshot(float duration) {
    if (_heldSnapshots <= 0) return;
    --_heldSnapshots;
    if (auto* audio = GameServices::GetService<Voredude::Audio::IPetShopAudioService>())
        audio->TransitionBackSnapshot(duration);
}

void AudioManager::HandleEnd(const char* fanfareName) {
    _shouldPlaySnapshot = false;
    if (_musicPlayer && (_musicPlayer->IsPlaying() || _musicPlayer->IsPaused())) _musicPlayer->Stop();
    _musicPlayer = nullptr;
    if (_taskAudioFeedbacks) _taskAudioFeedbacks->Dispose();
    std::string name = fanfareName;
    StartTask([this, name] { return PlayFanfareAsync(name); }).Forget();
}

engine::Task<> AudioManager::PlayFanfareAsync(std::string fanfareName) {
    auto* audio = GameServices::GetService<Voredude::Audio::IPetShopAudioService>();
    if (!audio) co_return;
    const int endWait = static_cast<int>(_endMusicTransitionDuration * 1000);
    PushSnapshot(_musicOnlySnapshot, _endMusicTransitionDuration);
    co_await engine::Delay(endWait);
    // Named first: g++ 12 destroys a temporary made inside co_await twice.
    std::string group = SoundGroupIDs::MUSIC;
    SoundPlayer* fanfare = co_await audio->PlayAudio(fanfareName, FanfareProperties, std::move(group));
    co_await engine::Delay(1000);
    while (fanfare && fanfare->IsPlaying()) co_await engine::NextFrame();
    // Back from the music-only snapshot, then from whatever else the level still holds (the
    // gameplay snapshot when its music started, a tutorial's lowering left on): exactly what
    // this level pushed, so the pet shop's own snapshot stays.
    PopSnapshot(_endMusicTransitionDuration);
    co_await engine::Delay(endWait);
    _isLowered = false;
    while (_heldSnapshots > 0) PopSnapshot(_endMusicTransitionDuration);
}

void AudioManager::Stop() {
    _shouldPlaySnapshot = false;
    ++_musicGeneration;
    if (_musicPlayer && (_musicPlayer->IsPlaying() || _musicPlayer->IsPaused())) _musicPlayer->Stop();
    _musicPlayer = nullptr;
    if (_taskAudioFeedbacks) _taskAudioFeedbacks->Dispose();
    _isLowered = false;
    while (_heldSnapshots > 0) PopSnapshot(0);
}

void AudioManager::OnDestroy() {
    // Tasks still waiting end with the behaviour; what they pushed is given back here.
    Stop();
}

void AudioManager::SetMusicPaused(bool isPaused) {
    if (!_musicPlayer) return;
    if (isPaused) {
        _musicPlayer->Pause();
    } else {
        _musicPlayer->UnPause();
    }
}

void AudioManager::SetMusicLowered(bool isLowered) {
    // Lowered once at a time, so a second lowering or a stray raise cannot unbalance the stack.
    if (isLowered == _isLowered) return;
    _isLowered = isLowered;
    if (isLowered) {
        PushSnapshot(_tutorialPauseSnapshot, _tutorialSnapshotTransitionDuration);
    } else {
        PopSnapshot(_tutorialSnapshotTransitionDuration);
    }
}

}  // namespace Voredude::Gameplay::Audio
