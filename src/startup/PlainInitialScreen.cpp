/*
 * Joins the Play button to a callback that is used up by the first press that finds it set.
 */
#include "startup/PlainInitialScreen.h"

#include "engine/core/Log.h"
#include "engine/ui/Button.h"

namespace Voredude::Master::Startup {

void PlainInitialScreen::Awake() {
    if (_playButton) _playButton->OnClick().AddListener(this, &PlainInitialScreen::Play);
}

void PlainInitialScreen::Play() {
    if (!_onPlay) {
        engine::Log::Warning(
            "[InitialScreen] Play pressed before the game could start; the button stays usable");
        return;
    }
    if (_playButton) _playButton->SetInteractable(false);
    // Moved out and cleared before the call, so a press from inside the callback finds nothing to
    // run a second time.
    auto onPlay = std::move(_onPlay);
    _onPlay = nullptr;
    onPlay();
}

void PlainInitialScreen::OnDestroy() {
    if (_playButton && !_playButton->IsDestroyed())
        _playButton->OnClick().RemoveListener(this, &PlainInitialScreen::Play);
}

}  // namespace Voredude::Master::Startup
