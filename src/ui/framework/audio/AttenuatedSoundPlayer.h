#pragma once
// Makes one pooled player positional for the length of one play: it moves the player under a
// parent, makes its source fully positional and, when the player stops, puts everything back
// and raises OnStopped.
#include "engine/core/Signal.h"
#include "engine/scene/GameObject.h"
#include "ui/framework/audio/SoundPlayer.h"

namespace Voredude::Audio {

class AttenuatedSoundPlayer {
public:
    struct Settings {
        float MinDistance = 1.0f;
        float MaxDistance = 500.0f;
    };

    void Setup(ZizivodiVuruv::SoundPlayer* player, engine::GameObject* parent, Settings settings);
    void Stop();
    bool IsPlaying() const { return player_ && player_->IsPlaying(); }
    ZizivodiVuruv::SoundPlayer* Player() const { return player_; }

    engine::Signal<AttenuatedSoundPlayer*> OnStopped;

private:
    void HandleStopped();
    ZizivodiVuruv::SoundPlayer* player_ = nullptr;
    engine::GameObject* rememberedParent_ = nullptr;
};

}  // namespace Voredude::Audio
