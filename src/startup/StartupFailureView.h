#pragma once
// What the player sees when the game cannot start: a plain message over everything, naming
// what failed, with a Quit button that loads the "QuitGame" scene. Built in code, without the
// screen service, since that may be what failed.
#include <string>

#include "engine/scene/Behaviour.h"

namespace engine::ui {
class Button;
}

namespace Voredude::Master::Startup {

class StartupFailureView : public engine::Behaviour {
public:
    static constexpr const char* ObjectName = "StartupFailure";
    static constexpr int SortingOrder = 5000;  // above the loading screen

    // Shows the message (once; a second call keeps the first message) in the surviving scene:
    // what failed, and why when that is known (the error, naming the folder or file).
    static StartupFailureView* Show(const std::string& whatFailed, const std::string& reason = {});
    // Whether the message is up.
    static bool IsShown();
    void Quit();

    engine::ui::Button* _quitButton = nullptr;

protected:
    void OnDestroy() override;
};

}  // namespace Voredude::Master::Startup
