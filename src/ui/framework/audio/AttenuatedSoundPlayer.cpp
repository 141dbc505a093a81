/*
 * Borrows a player between Setup and the player's stop signal. Stop only asks the player to stop;
 * the clean-up runs from that signal, so a sound that ends by itself is handled the same way.
 */
#include "ui/framework/audio/AttenuatedSoundPlayer.h"

namespace Voredude::Audio {

void AttenuatedSoundPlayer::Setup(ZizivodiVuruv::SoundPlayer* player, engine::GameObject* parent,
                                  Settings settings) {
    player_ = player;
    player->OnSoundPlayerStop.Connect([this](ZizivodiVuruv::SoundPlayer*) { HandleStopped(); });
    rememberedParent_ = player->GetGameObject().Parent();
    player->GetGameObject().SetParent(parent, false);
    if (auto* source = player->AudioSource()) {
        source->SetSpatialBlend(1.0f);
        source->SetMinDistance(settings.MinDistance);
        source->SetMaxDistance(settings.MaxDistance);
    }
}

void AttenuatedSoundPlayer::Stop() {
    if (player_) player_->Stop();
}

void AttenuatedSoundPlayer::HandleStopped() {
    if (!player_) return;
    if (auto* source = player_->AudioSource()) source->SetSpatialBlend(0.0f);
    player_->GetGameObject().SetParent(rememberedParent_, false);
    // Both pointers are cleared before the signal, so a listener may call Setup on this object
    // again at once.
    player_ = nullptr;
    rememberedParent_ = nullptr;
    OnStopped.Emit(this);
}

}  // namespace Voredude::Audio
