#include "startup/StartupScenes.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "startup/QuitGame.h"

namespace Voredude::Master::Startup {

void StartupScenes::Register() {
    engine::SceneRegistry::Register(QuitGame, [](engine::Scene& scene) {
        engine::GameObject::Create("QuitGame", scene)->AddComponent<Base::QuitGame>();
    });
    engine::SceneRegistry::Register(Main, [](engine::Scene&) {});
}

}  // namespace Voredude::Master::Startup
