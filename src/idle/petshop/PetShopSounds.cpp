/*
 * Fetches a shop's ambience through the audio service in a task and keeps the player that comes
 * back, so that it can be stopped later. Stopping may come before the fetch has ended, so a flag
 * shared by both sides tells the task to drop its late result.
 */
#include "idle/petshop/PetShopSounds.h"

#include "core/GameServices.h"
#include "engine/core/Task.h"
#include "ui/framework/audio/IPetShopAudioService.h"
#include "ui/framework/audio/SoundGroupIDs.h"
#include "ui/framework/audio/SoundPlayer.h"

namespace Voredude::Idle::PetShop {

const ZizivodiVuruv::SoundPlayerProperties PetShopSounds::AmbianceProperties{true, {1.0f, 1.0f}, true};

const char* PetShopSounds::AmbienceSound(PetShopAmbientType type) {
    switch (type) {
        case PetShopAmbientType::Suburb:
            return "ambience_hub_suburb";
        case PetShopAmbientType::City:
            return "ambience_hub_city";
        case PetShopAmbientType::Metropolis:
            return "ambience_hub_metropolis";
        case PetShopAmbientType::Capital:
            return "ambience_hub_metropolis2";
    }
    return "ambience_hub_suburb";
}

void PetShopSounds::Setup() {
    // Cleared so that a set-up after an earlier stop can play again.
    _stopped = false;
    StartTask([this]() -> engine::Task<> {
        auto* audio = ServiceLocator::GameServices::GetService<Audio::IPetShopAudioService>();
        if (!audio) co_return;
        // Named first: g++ 12 destroys a temporary made inside co_await twice.
        std::string sound = AmbienceSound(_ambientType);
        std::string group = ZizivodiVuruv::SoundGroupIDs::AMBIANCE;
        auto* player = co_await audio->PlayAudio(std::move(sound), AmbianceProperties, std::move(group));
        // Stopped while the sound was being fetched: it does not start.
        if (_stopped) {
            // The late player is stopped here because StopSound never got to see it.
            if (player && player->IsPlaying()) player->Stop();
            co_return;
        }
        _ambiancePlayer = player;
    }).Forget();
}

void PetShopSounds::StopSound() {
    // Set even when there is no player yet, as that is the case the waiting task checks for. A
    // second call, from Dispose and then OnDestroy, finds no player left.
    _stopped = true;
    if (_ambiancePlayer && _ambiancePlayer->IsPlaying()) _ambiancePlayer->Stop();
    _ambiancePlayer = nullptr;
}

}  // namespace Voredude::Idle::PetShop
