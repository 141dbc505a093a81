/*
 * Plays sounds by name in named groups and keeps the groups' volumes and the mixer's snapshot
 * history. A play request finds its group, may reuse a player that already has the same sounds,
 * and otherwise loads the clips before the group takes a player from the shared pool. The fades
 * and transitions are built on top of that play path. Create must finish before anything is
 * played, since it restores the saved settings and links the groups. Changes to a group's
 * properties travel by signal to the settings store and to the service's own listeners.
 */
#include "ui/framework/audio/AudioService.h"

#include <algorithm>

#include "engine/core/Task.h"
#include "ui/framework/audio/AudioLog.h"
#include "ui/framework/audio/SoundPlayer.h"

namespace ZizivodiVuruv {

// A constructor cannot await, so the service is made empty and filled here. The database is taken
// by reference and must stay alive across the awaits.
engine::Task<std::unique_ptr<AudioService>> AudioService::Create(
    Persistence::IAudioSettingsStore& database, std::shared_ptr<Configs::SoundLibrary> soundLibrary,
    std::string startSnapshotName, int initialPoolSize, int snapShotHistorySize) {
    if (!soundLibrary) throw AudioServiceError("the audio service needs a sound library");
    std::unique_ptr<AudioService> service(new AudioService());
    auto* object = engine::GameObject::Create("AudioSourceObject");
    // Scene changes must not destroy the object that the pooled players hang from.
    engine::GameObject::DontDestroyOnLoad(object);
    service->audioSourceObject_ = object;
    service->soundLibrary_ = soundLibrary;

    service->persistenceManager_ =
        co_await Persistence::AudioServicePersistenceManager::Create(database, soundLibrary);
    service->soundPlayerPool_ = std::make_unique<SoundPlayerPool>(initialPoolSize, object);
    service->snapshotHistorySize_ = snapShotHistorySize;

    auto* persistence = service->persistenceManager_.get();
    // The handlers below capture raw pointers. They stay valid when the unique_ptr is returned,
    // because moving it does not move the service, and the groups that hold the handlers belong to
    // the service.
    AudioService* self = service.get();
    for (const auto& info : soundLibrary->SoundGroupInfos) {
        std::optional<Persistence::AudioDAO> row = co_await persistence->GetAudioDAO(info.SoundGroupID());
        std::shared_ptr<SoundGroupProperties> properties;
        if (row) {
            properties = std::make_shared<SoundGroupProperties>(row->Id, row->IsEnabled, info.VolumeKey(),
                                                                row->Volume, row->PreviousVolume,
                                                                info.MinVolume(), info.MaxVolume());
        } else {
            // With no saved row, the default serves as both the current and the previous volume,
            // so there is a volume to return to before the player has changed anything. The row is
            // written at once.
            properties = std::make_shared<SoundGroupProperties>(
                info.SoundGroupID(), info.Enabled(), info.VolumeKey(), info.DefaultVolume(),
                info.DefaultVolume(), info.MinVolume(), info.MaxVolume());
            persistence->SaveSoundGroupProperties(*properties);
        }
        auto group = std::make_unique<SoundGroup>(properties, info.MixerGroup());
        group->OnSoundGroupPropertyChange.Connect(
            [persistence](SoundGroupProperties& p) { persistence->SaveSoundGroupProperties(p); });
        group->OnSoundGroupPropertyChange.Connect(
            [self](SoundGroupProperties& p) { self->onSoundGroupPropertyChange_.Emit(p); });
        service->soundGroups_[info.SoundGroupID()] = std::move(group);
    }
    // Children are linked in a second pass because a group may name a child that comes later in
    // the library. By now every group exists.
    for (const auto& info : soundLibrary->SoundGroupInfos) {
        SoundGroup* parent = service->soundGroups_.at(info.SoundGroupID()).get();
        for (const auto& childId : info.ChildGroupIds()) {
            auto it = service->soundGroups_.find(childId);
            if (it == service->soundGroups_.end()) {
                // The throw also destroys the half-built service, whose destructor removes the
                // audio object.
                throw AudioServiceError("the sound group '" + info.SoundGroupID() +
                                        "' names an unknown child group '" + childId + "'");
            }
            parent->AddChildren(it->second.get());
        }
    }
    for (auto& [id, group] : service->soundGroups_) service->groupViews_[id] = group.get();
    service->audioMixer_ = soundLibrary->AudioMixer;
    // The start snapshot is recorded but not applied to the mixer. It gives the first step back a
    // target: start at A, go to B, and stepping back returns to A.
    if (!startSnapshotName.empty()) service->snapshotHistory_.push_back(startSnapshotName);
    co_return service;
}

AudioService::~AudioService() {
    // If the object is already gone, its players went with it and must not be touched.
    if (!audioSourceObject_.IsAlive()) return;
    // Stop what plays (clips go back to the store), then cut every tie a player has to us.
    for (auto& [id, group] : soundGroups_) group->StopAllSounds();
    std::vector<SoundPlayer*> players;
    audioSourceObject_->GetComponentsInChildren<SoundPlayer>(players, true);
    for (SoundPlayer* player : players) player->OnSoundPlayerStop.Clear();
    engine::GameObject::Destroy(audioSourceObject_.Get());
}

SoundGroup& AudioService::Group(const std::string& id) {
    auto it = soundGroups_.find(id);
    if (it == soundGroups_.end()) throw AudioServiceError("[AudioService] No sound group '" + id + "'");
    return *it->second;
}

// The whole list must match, in order: a player with {"a", "b"} is not found by {"b", "a"} or by
// {"a"}. A paused player still counts as playing and is returned paused.
SoundPlayer* AudioService::FindPlaying(const SoundGroup& group, const std::vector<std::string>& names) {
    for (SoundPlayer* player : group.PlayingSounds()) {
        if (player->AudioNames() == names) return player;
    }
    return nullptr;
}

engine::Task<SoundPlayer*> AudioService::PlayAudio(std::string audioName,
                                                   SoundPlayerProperties soundPlayerProperties,
                                                   std::string soundGroupID) {
    // Looking the group up first makes an unknown id fail before a clip is loaded.
    SoundGroup& group = Group(soundGroupID);
    if (!soundPlayerProperties.Additively) {
        // A reused player keeps the properties it was started with; the ones passed in are not
        // applied.
        if (SoundPlayer* playing = FindPlaying(group, {audioName})) co_return playing;
    }
    Configs::AudioClipPtr clip = co_await persistenceManager_->GetAudioClip(audioName);
    co_return group.PlaySound(audioName, clip, soundPlayerProperties, *soundPlayerPool_, *this);
}

engine::Task<SoundPlayer*> AudioService::PlayAudio(std::vector<std::string> audioNames,
                                                   std::vector<SoundPlayerProperties> soundPlayerProperties,
                                                   std::string soundGroupID) {
    SoundGroup& group = Group(soundGroupID);
    if (soundPlayerProperties.size() != audioNames.size()) {
        throw AudioServiceError("[AudioService] A list play needs one properties entry per sound");
    }
    // One entry that is not additive makes the whole list look for a running match: {true, false}
    // searches, {true, true} starts another player.
    bool allAdditive = std::all_of(soundPlayerProperties.begin(), soundPlayerProperties.end(),
                                   [](const SoundPlayerProperties& p) { return p.Additively; });
    if (!allAdditive) {
        if (SoundPlayer* playing = FindPlaying(group, audioNames)) co_return playing;
    }
    std::vector<Configs::AudioClipPtr> clips;
    for (const auto& name : audioNames) {
        auto load = persistenceManager_->GetAudioClip(name);
        // Settled waits without rethrowing, so the clips already loaded can be released before the
        // failure is passed on.
        co_await load.Settled();
        if (!load.IsSucceeded()) {
            // The clips loaded before the failure go back: nothing plays, so nothing holds them.
            for (auto& clip : clips) persistenceManager_->ReleaseClipFromMemory(clip);
            // A cancelled load has to cancel this task as well instead of being reported as an
            // error.
            if (load.IsCanceled()) co_await engine::CancelCurrentTask();
            std::rethrow_exception(load.Exception());
        }
        clips.push_back(load.Result());
    }
    co_return group.PlaySound(audioNames, clips, soundPlayerProperties, *soundPlayerPool_, *this);
}

engine::Task<SoundPlayer*> AudioService::AudioFadeIn(std::string audioName,
                                                     SoundPlayerProperties soundPlayerProperties,
                                                     std::string soundGroupID, float time) {
    // The qualified name calls this class's own PlayAudio even when a derived class overrides it.
    // The result may be null, and the task ends only after the fade.
    SoundPlayer* player = co_await AudioService::PlayAudio(audioName, soundPlayerProperties, soundGroupID);
    if (!player) co_return nullptr;
    co_await player->FadeIn(time);
    co_return player;
}

engine::Task<SoundPlayer*> AudioService::AudioFadeOut(std::string audioName,
                                                      SoundPlayerProperties soundPlayerProperties,
                                                      std::string soundGroupID, float time,
                                                      bool stopFadingOutSound) {
    // Unless the request is additive, a sound that is already running is the one that fades.
    // Otherwise the sound is started first and then faded out.
    SoundPlayer* player = co_await AudioService::PlayAudio(audioName, soundPlayerProperties, soundGroupID);
    if (!player) co_return nullptr;
    co_await player->FadeOut(time, stopFadingOutSound);
    co_return player;
}

engine::Task<SoundPlayer*> AudioService::AudioTransition(
    std::string soundGroupID, std::vector<std::string> audioNames,
    std::vector<SoundPlayerProperties> toSoundPlayerProperties, float fadeOutTime, float fadeInTime,
    bool crossFade, bool stopFadingOutSound) {
    SoundGroup& group = Group(soundGroupID);
    // A disabled group returns null before anything is loaded or faded.
    if (!group.GetSoundGroupProperties().Enabled()) co_return nullptr;
    SoundPlayer* incoming =
        co_await AudioService::PlayAudio(audioNames, toSoundPlayerProperties, soundGroupID);

    // The first unpaused player other than the new one is faded out, and further unpaused ones are
    // stopped at once. Leaving out the incoming player matters when PlayAudio returned one that
    // was already running. Paused players are left alone.
    SoundPlayer* outgoing = nullptr;
    for (SoundPlayer* p : group.PlayingSounds()) {
        if (p != incoming && !p->IsPaused()) {
            outgoing = p;
            break;
        }
    }
    if (outgoing) {
        for (SoundPlayer* p : group.PlayingSounds()) {
            if (p != outgoing && p != incoming && !p->IsPaused()) p->Stop();
        }
    }
    if (crossFade) {
        // Both fades run side by side while this task waits for the longer one: 2 s out and 0.5 s
        // in take 2000 ms. Without a cross-fade they run in turn and take 2.5 s.
        if (outgoing) outgoing->FadeOut(fadeOutTime, stopFadingOutSound).Forget();
        if (incoming) incoming->FadeIn(fadeInTime).Forget();
        co_await engine::DelayRealtime(static_cast<int>(std::max(fadeOutTime, fadeInTime) * 1000.0f));
        co_return incoming;
    }
    if (outgoing) co_await outgoing->FadeOut(fadeOutTime, stopFadingOutSound);
    if (incoming) co_await incoming->FadeIn(fadeInTime);
    co_return incoming;
}

void AudioService::MuteGroup(const std::string& soundGroupID, bool state) {
    auto it = soundGroups_.find(soundGroupID);
    if (it == soundGroups_.end())
        throw AudioServiceError("[AudioService] Trying to mute a group that doesn't exist");
    SoundGroup& group = *it->second;
    // Muting is a volume of zero, not a stop. Unmuting depends on PreviousVolume still holding the
    // old value: from 0.7 to 0 and back to 0.7.
    group.UpdateSoundGroupVolume(state ? 0.0f : group.GetSoundGroupProperties().PreviousVolume());
}

void AudioService::UpdateSoundGroupVolume(const std::string& soundGroupID, float volume) {
    // Group throws on an unknown id, here and in the other calls that go through it.
    Group(soundGroupID).UpdateSoundGroupVolume(volume);
}

void AudioService::EnableSoundGroup(const std::string& soundGroupID, bool status) {
    Group(soundGroupID).EnableSoundGroup(status);
}

void AudioService::PauseAllSounds(const std::string& soundGroupID) {
    Group(soundGroupID).PauseAllSounds();
}

void AudioService::UnPauseAllSounds(const std::string& soundGroupID) {
    Group(soundGroupID).UnPauseAllSounds();
}

void AudioService::ReleaseClipFromMemory(const Configs::AudioClipPtr& audioClip) {
    persistenceManager_->ReleaseClipFromMemory(audioClip);
}

void AudioService::StopAllSounds(const std::string& soundGroupID) {
    Group(soundGroupID).StopAllSounds();
}

void AudioService::StopSound(const std::string& soundGroupName, const std::string& soundName) {
    for (auto& [id, group] : soundGroups_) {
        // Unlike its neighbours, this call ignores an unknown group name instead of throwing.
        if (id == soundGroupName) group->StopSound(soundName);
    }
}

SoundGroupProperties& AudioService::GetSoundGroupProperties(const std::string& soundGroupID) {
    return Group(soundGroupID).GetSoundGroupProperties();
}

void AudioService::TransitionAudioSnapshot(const std::string& snapShotName, float transitionTime) {
    // Thrown before the history is touched, so a failed call leaves it as it was.
    if (!audioMixer_) throw AudioServiceError("[AudioService] The sound library has no mixer");
    audioMixer_->TransitionTo(snapShotName, transitionTime);
    snapshotHistory_.push_back(snapShotName);
    // The oldest names go first: with a limit of 3, A, B, C followed by D becomes B, C, D. The
    // empty test ends the loop if the limit is negative. A limit below 2 leaves
    // TransitionBackSnapshot without a target.
    while (static_cast<int>(snapshotHistory_.size()) > snapshotHistorySize_ && !snapshotHistory_.empty()) {
        snapshotHistory_.erase(snapshotHistory_.begin());
    }
}

void AudioService::TransitionBackSnapshot(float transitionTime) {
    if (snapshotHistory_.size() < 2) {
        detail::AudioLog(engine::LogLevel::Warning, "There is no snapshot in snapshotHistory");
        return;
    }
    // The last entry is the current snapshot, so the target is the one before it. It is copied
    // because the call below changes the history while still using the name. The step back is
    // recorded too: A, B becomes A, B, A, and another step back leads to B.
    std::string target = snapshotHistory_[snapshotHistory_.size() - 2];
    TransitionAudioSnapshot(target, transitionTime);
}

}  // namespace ZizivodiVuruv
