#pragma once
// Tells the player, without stopping the game, that progress is not being saved (a full disk,
// a file another program holds) or that the cloud save could not be taken over: a strip at
// the top of the screen over everything, with the save service's own sentence. It goes away
// when the save service says saving works again. Built in code in the surviving scene.
#include <string>

#include "engine/core/Signal.h"
#include "engine/scene/Behaviour.h"

namespace Voredude::SaveService {
class SaveService;
}

namespace engine::ui {
class Text;
}

namespace Voredude::Master::Startup {

class SaveProblemNotice : public engine::Behaviour {
public:
    static constexpr const char* ObjectName = "SaveProblemNotice";
    static constexpr int SortingOrder = 4500;  // above the game's screens, below a start-up failure

    // Shows `message`, or hides the notice when it is empty.
    static void Show(const std::string& message);
    // The shown sentence; empty when no notice is up.
    static std::string Current();
    // Connects the save service's problems to the notice for the life of the returned connection.
    static engine::ScopedConnection Watch(SaveService::SaveService& saveService);

    engine::ui::Text* _message = nullptr;
};

}  // namespace Voredude::Master::Startup
