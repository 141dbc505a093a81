#pragma once
// Idle players, first in first out. New players are made under the parent when the queue is
// empty; the pool never shrinks.
#include <deque>

#include "engine/scene/GameObject.h"
#include "ui/framework/audio/SoundPlayer.h"

namespace ZizivodiVuruv {

class SoundPlayerPool {
public:
    SoundPlayerPool(int initialPoolSize, engine::GameObject* parent);

    // A scene object "SoundPlayer" under the parent with a set-up SoundPlayer.
    static SoundPlayer* CreateNew(engine::GameObject* parent);
    SoundPlayer* GetPlayerSoundFromPool();
    void AddSoundPlayerToPool(SoundPlayer* soundPlayer);

    size_t Count() const { return soundPlayersPool_.size(); }
    // How many players this pool has made in all.
    size_t Created() const { return created_; }

private:
    std::deque<SoundPlayer*> soundPlayersPool_;
    engine::GameObject* parent_;
    size_t created_ = 0;
};

}  // namespace ZizivodiVuruv
