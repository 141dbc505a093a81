/*
 * Asks the current engine to quit; without an engine nothing happens.
 */
#include "startup/QuitGame.h"

#include "engine/core/Engine.h"

namespace Voredude::Master::Base {

void QuitGame::Start() {
    if (auto* engine = engine::Engine::Current()) engine->Quit();
}

}  // namespace Voredude::Master::Base
