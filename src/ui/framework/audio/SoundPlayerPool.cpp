/*
 * Hands out sound players from a queue and makes one when none is left, so a request never waits.
 */
#include "ui/framework/audio/SoundPlayerPool.h"

namespace ZizivodiVuruv {

SoundPlayerPool::SoundPlayerPool(int initialPoolSize, engine::GameObject* parent) : parent_(parent) {
    for (int i = 0; i < initialPoolSize; ++i) {
        soundPlayersPool_.push_back(CreateNew(parent_));
        // Counts players made, not players waiting; taking one out or putting one back leaves it
        // unchanged.
        ++created_;
    }
}

SoundPlayer* SoundPlayerPool::CreateNew(engine::GameObject* parent) {
    auto* object = engine::GameObject::Create("SoundPlayer", parent);
    auto* player = object->AddComponent<SoundPlayer>();
    player->Setup();
    return player;
}

SoundPlayer* SoundPlayerPool::GetPlayerSoundFromPool() {
    if (soundPlayersPool_.empty()) {
        ++created_;
        return CreateNew(parent_);
    }
    SoundPlayer* player = soundPlayersPool_.front();
    soundPlayersPool_.pop_front();
    return player;
}

// Add a player once after each take: a duplicate entry would hand the same player to two holders.
void SoundPlayerPool::AddSoundPlayerToPool(SoundPlayer* soundPlayer) {
    soundPlayersPool_.push_back(soundPlayer);
}

}  // namespace ZizivodiVuruv
