#pragma once
// The one object of the scene "QuitGame": ends the application when it starts. Loading that
// scene in place of the loaded scenes is how the game closes itself.
#include "engine/scene/Behaviour.h"

namespace Voredude::Master::Base {

class QuitGame : public engine::Behaviour {
protected:
    void Start() override;
};

}  // namespace Voredude::Master::Base
