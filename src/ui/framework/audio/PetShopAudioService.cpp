/*
 * Puts the game's own rules on top of the audio library: Setup loads the library and restores the
 * master volumes, and from then on most calls are handed straight to the inner service. Volume
 * updates also raise an event, and snapshot changes also move a stack kept here, separate from the
 * library's own history. The forwarding calls dereference the inner service, so Setup must have
 * finished before they are used.
 */
#include "ui/framework/audio/PetShopAudioService.h"

#include "engine/core/Task.h"
#include "ui/framework/audio/SoundGroupIDs.h"

namespace Voredude::Audio {

using namespace ZizivodiVuruv;

engine::Task<std::unique_ptr<PetShopAudioService>> PetShopAudioService::Create(
    Persistence::IAudioSettingsStore& database, int poolSize, int snapShotHistorySize,
    std::shared_ptr<Configs::SoundLibrary> library) {
    // The object exists before its inner service does; it is handed out only after Setup
    // completes, and a failure in Setup destroys it and fails this task.
    auto service = std::make_unique<PetShopAudioService>();
    // Named first: g++ 12 destroys a temporary made inside co_await twice.
    std::string snapshot = DefaultSnapshotName;
    co_await service->Setup(database, std::move(snapshot), poolSize, snapShotHistorySize, std::move(library));
    co_return service;
}

// Order matters: the sound library must be loaded before the inner service is built from it, and
// the inner service must exist before the master volumes can be read. The snapshot stack is left
// empty, so CurrentSnapshot answers with the start snapshot.
engine::Task<> PetShopAudioService::Setup(Persistence::IAudioSettingsStore& database,
                                          std::string startSnapshotName, int poolSize,
                                          int snapShotHistorySize,
                                          std::shared_ptr<Configs::SoundLibrary> library) {
    if (!library) {
        // Named first: g++ 12 destroys a temporary made inside co_await twice.
        std::string address = Configs::SoundLibrary::Address;
        library = co_await Configs::SoundLibrary::LoadAsync(std::move(address));
    }
    // Remembered as the fallback that TransitionBackSnapshot and CurrentSnapshot use when the
    // stack runs out.
    _defaultSnapshot = startSnapshotName;
    _audioService =
        co_await AudioService::Create(database, library, startSnapshotName, poolSize, snapShotHistorySize);

    // Turns a saved 0 or 1 into a volume whose previous volume is the other extreme, so that a
    // later unmute toggles between silence and full volume. Through the library, so no
    // OnSoundGroupVolumeChanged is raised.
    float m = _audioService->GetSoundGroupProperties(SoundGroupIDs::MUSICMASTER).Volume();
    float e = _audioService->GetSoundGroupProperties(SoundGroupIDs::EFFECTSMASTER).Volume();
    // Both saved volumes are read before this first write because the writes replace them. A saved
    // 0 goes 0, 1, 0 and a saved 1 goes 1, 0, 1; a value in between, such as 0.25, goes to 0.75
    // and back to 0.25. The second pair of calls must stay last, since it puts the saved volumes
    // back.
    _audioService->UpdateSoundGroupVolume(SoundGroupIDs::MUSICMASTER, 1.0f - m);
    _audioService->UpdateSoundGroupVolume(SoundGroupIDs::EFFECTSMASTER, 1.0f - e);
    _audioService->UpdateSoundGroupVolume(SoundGroupIDs::MUSICMASTER, m);
    _audioService->UpdateSoundGroupVolume(SoundGroupIDs::EFFECTSMASTER, e);
}

// Strictly above zero: 0.01 counts as on, exactly 0 as off. The value is read from the group at
// each call, so nothing here needs refreshing after a change.
bool PetShopAudioService::EffectsEnabled() const {
    return _audioService->GetSoundGroupProperties(SoundGroupIDs::EFFECTSMASTER).Volume() > 0.0f;
}

std::string PetShopAudioService::CurrentSnapshot() const {
    return _snapshotHistory.empty() ? _defaultSnapshot : _snapshotHistory.back();
}

const std::map<std::string, SoundGroup*>& PetShopAudioService::SoundGroups() const {
    return _audioService->SoundGroups();
}

engine::Signal<SoundGroupProperties&>& PetShopAudioService::OnSoundGroupPropertyChange() {
    return _audioService->OnSoundGroupPropertyChange();
}

// This and the other play operations are plain functions that return the library's task itself, so
// its result or failure reaches the caller unchanged.
engine::Task<SoundPlayer*> PetShopAudioService::PlayAudio(std::string audioName,
                                                          SoundPlayerProperties soundPlayerProperties,
                                                          std::string soundGroupID) {
    return _audioService->PlayAudio(std::move(audioName), soundPlayerProperties, std::move(soundGroupID));
}

engine::Task<SoundPlayer*> PetShopAudioService::PlayAudio(
    std::vector<std::string> audioNames, std::vector<SoundPlayerProperties> soundPlayerProperties,
    std::string soundGroupID) {
    return _audioService->PlayAudio(std::move(audioNames), std::move(soundPlayerProperties),
                                    std::move(soundGroupID));
}

engine::Task<SoundPlayer*> PetShopAudioService::AudioFadeIn(std::string audioName,
                                                            SoundPlayerProperties soundPlayerProperties,
                                                            std::string soundGroupID, float time) {
    return _audioService->AudioFadeIn(std::move(audioName), soundPlayerProperties, std::move(soundGroupID),
                                      time);
}

engine::Task<SoundPlayer*> PetShopAudioService::AudioFadeOut(std::string audioName,
                                                             SoundPlayerProperties soundPlayerProperties,
                                                             std::string soundGroupID, float time,
                                                             bool stopFadingOutSound) {
    return _audioService->AudioFadeOut(std::move(audioName), soundPlayerProperties, std::move(soundGroupID),
                                       time, stopFadingOutSound);
}

engine::Task<SoundPlayer*> PetShopAudioService::AudioTransition(
    std::string soundGroupID, std::vector<std::string> audioNames,
    std::vector<SoundPlayerProperties> toSoundPlayerProperties, float fadeOutTime, float fadeInTime,
    bool crossFade, bool stopFadingOutSound) {
    return _audioService->AudioTransition(std::move(soundGroupID), std::move(audioNames),
                                          std::move(toSoundPlayerProperties), fadeOutTime, fadeInTime,
                                          crossFade, stopFadingOutSound);
}

// Raises no OnSoundGroupVolumeChanged; a listener of that event learns of changes made through
// UpdateSoundGroupVolume alone.
void PetShopAudioService::MuteGroup(const std::string& soundGroupID, bool state) {
    _audioService->MuteGroup(soundGroupID, state);
}

void PetShopAudioService::UpdateSoundGroupVolume(const std::string& soundGroupID, float volume) {
    // The library goes first, so a listener that reads the group finds the update already made,
    // and an unknown group id throws before anything is raised. The event carries the volume as
    // passed in, not one read back from the group.
    _audioService->UpdateSoundGroupVolume(soundGroupID, volume);
    onVolumeChanged_.Emit(soundGroupID, volume);
}

void PetShopAudioService::EnableSoundGroup(const std::string& soundGroupID, bool status) {
    _audioService->EnableSoundGroup(soundGroupID, status);
}

void PetShopAudioService::PauseAllSounds(const std::string& soundGroupID) {
    _audioService->PauseAllSounds(soundGroupID);
}

void PetShopAudioService::UnPauseAllSounds(const std::string& soundGroupID) {
    _audioService->UnPauseAllSounds(soundGroupID);
}

void PetShopAudioService::ReleaseClipFromMemory(const Configs::AudioClipPtr& audioClip) {
    _audioService->ReleaseClipFromMemory(audioClip);
}

void PetShopAudioService::StopAllSounds(const std::string& soundGroupID) {
    _audioService->StopAllSounds(soundGroupID);
}

void PetShopAudioService::StopSound(const std::string& soundGroupName, const std::string& soundName) {
    _audioService->StopSound(soundGroupName, soundName);
}

SoundGroupProperties& PetShopAudioService::GetSoundGroupProperties(const std::string& soundGroupID) {
    return _audioService->GetSoundGroupProperties(soundGroupID);
}

void PetShopAudioService::TransitionAudioSnapshot(const std::string& snapShotName, float transitionTime) {
    // Pushed before the transition starts, so CurrentSnapshot names the new target at once.
    // Repeats are not merged: going to the same snapshot twice adds two entries, and the first
    // step back then lands on that same snapshot.
    _snapshotHistory.push_back(snapShotName);
    _audioService->TransitionAudioSnapshot(snapShotName, transitionTime);
}

// Steps back by one entry. With the stack A, B the target is A and A stays as the newest entry;
// the next call finds one entry, goes to the default snapshot and empties the stack. On an empty
// stack it transitions to the default again.
void PetShopAudioService::TransitionBackSnapshot(float transitionTime) {
    std::string target;
    if (_snapshotHistory.size() > 1) {
        target = _snapshotHistory[_snapshotHistory.size() - 2];
        _snapshotHistory.pop_back();
    } else {
        target = _defaultSnapshot;
        _snapshotHistory.clear();
    }
    // Uses the library's forward transition, not its TransitionBackSnapshot, because the target
    // comes from the stack kept here.
    _audioService->TransitionAudioSnapshot(target, transitionTime);
}

}  // namespace Voredude::Audio
