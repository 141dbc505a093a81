#include "ui/framework/audio/UIScreenAudioPlayer.h"

#include "ui/framework/audio/ButtonAudioPlayer.h"
#include "ui/framework/audio/SoundNames.h"

namespace Voredude::UI {

void UIScreenAudioPlayer::HandleScreenDisposed() {
    Voredude::Audio::PlayInterfaceSound(ZizivodiVuruv::SoundNames::POPUP_CLOSED);
}

}  // namespace Voredude::UI
