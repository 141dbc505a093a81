#pragma once
// The title screen until the idle interface brings its own: the game's name and a Play button.
// Play makes the button non-interactive and calls the play callback, once. A press that comes
// before start-up has set the callback leaves the button as it was, so the title screen never
// ends up with a Play button that does nothing.
#include <functional>

#include "ui/framework/screens/UIScreen.h"

namespace engine::ui {
class Button;
}

namespace Voredude::Master::Startup {

class PlainInitialScreen : public UI::UIScreen {
public:
    static constexpr const char* SceneName = "InitialScreen";

    void SetOnPlay(std::function<void()> onPlay) { _onPlay = std::move(onPlay); }
    // The title screen is no pop-up; its Play button has its own sound.
    bool PlaysCloseSound() const override { return false; }
    void Play();

    // Designer field.
    engine::ui::Button* _playButton = nullptr;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    std::function<void()> _onPlay;
};

}  // namespace Voredude::Master::Startup
