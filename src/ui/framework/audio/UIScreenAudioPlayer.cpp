/*
 * Ties a screen's disposal event to the popup closing sound.
 */
#include "ui/framework/audio/UIScreenAudioPlayer.h"

#include "ui/framework/audio/ButtonAudioPlayer.h"
#include "ui/framework/audio/SoundNames.h"
#include "ui/framework/screens/IUIScreen.h"

namespace Voredude::UI {

void UIScreenAudioPlayer::Awake() {
    ListenToOwnScreen();
}

void UIScreenAudioPlayer::Start() {
    ListenToOwnScreen();
}

void UIScreenAudioPlayer::ListenToOwnScreen() {
    // Awake and Start both come here. If Awake found no screen the flag is still false, so Start
    // looks again; otherwise the first connection stays.
    if (listening_) return;
    if (auto* screen = GetGameObject().GetComponent<IUIScreen>()) ListenTo(screen->OnDisposed());
}

void UIScreenAudioPlayer::HandleScreenDisposed() {
    Voredude::Audio::PlayInterfaceSound(ZizivodiVuruv::SoundNames::POPUP_CLOSED);
}

}  // namespace Voredude::UI
