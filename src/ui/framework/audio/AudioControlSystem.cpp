/*
 * Pauses and resumes groups of playing sounds on behalf of the advertisement layer. A list of
 * paused players and a flag carry the state from one call to the next, and both ways out go
 * through ResumeHeld, which empties them. Without an audio service the calls do nothing and keep
 * that state.
 */
#include "ui/framework/audio/AudioControlSystem.h"

#include "core/GameServices.h"
#include "ui/framework/audio/IPetShopAudioService.h"
#include "ui/framework/audio/SoundGroup.h"
#include "ui/framework/audio/SoundGroupIDs.h"
#include "ui/framework/audio/SoundPlayer.h"

namespace Voredude::Audio {

using ServiceLocator::GameServices;
using ZizivodiVuruv::SoundGroupIDs;

void AudioControlSystem::TurnMusicOff() {
    auto* audio = GameServices::GetService<IPetShopAudioService>();
    if (!audio) return;
    if (holding_) {
        // The end of an ad that began with music off.
        ResumeHeld();
        return;
    }
    const auto& groups = audio->SoundGroups();
    for (const char* id : {SoundGroupIDs::MUSIC, SoundGroupIDs::MUSICMASTER, SoundGroupIDs::EFFECTS,
                           SoundGroupIDs::GAMEPLAY}) {
        auto it = groups.find(id);
        if (it == groups.end()) continue;
        for (auto* player : it->second->PlayingSounds()) {
            if (player->IsPaused()) continue;  // paused by someone else: theirs to resume
            player->Pause();
            // Players are pooled, so the pointer alone does not identify a play. The id tells
            // later whether the player still carries the same sound.
            held_.emplace_back(player, player->PlayId());
        }
    }
    // Set even when no player was paused, so the next TurnMusicOff is still taken as the end of
    // the ad.
    holding_ = true;
}

void AudioControlSystem::TurnMusicOn() {
    auto* audio = GameServices::GetService<IPetShopAudioService>();
    if (!audio) return;
    ResumeHeld();
    for (const char* id : {SoundGroupIDs::MUSIC, SoundGroupIDs::MUSICMASTER, SoundGroupIDs::EFFECTS,
                           SoundGroupIDs::GAMEPLAY, SoundGroupIDs::AMBIANCE}) {
        // The group is looked up first because AudioService throws on an unknown id.
        if (audio->SoundGroups().count(id)) audio->UnPauseAllSounds(id);
    }
}

bool AudioControlSystem::IsMusicEnabled() {
    // Music counts as off when the master group's volume is zero, whether or not something is
    // playing.
    auto* audio = GameServices::GetService<IPetShopAudioService>();
    return audio && audio->GetSoundGroupProperties(SoundGroupIDs::MUSICMASTER).Volume() > 0.0f;
}

void AudioControlSystem::ResumeHeld() {
    for (auto& [player, playId] : held_) {
        if (player->PlayId() == playId && player->IsPaused()) player->UnPause();
    }
    held_.clear();
    holding_ = false;
}

}  // namespace Voredude::Audio
