#pragma once
// The scenes of the map: "Main" (the map's composition root, its player and the plain interface)
// and one scene per pet shop of the catalogue, named as the catalogue names it, built from the
// shop's bundle: the shop's level scene, its facade (from the shop's "Facade" asset) and its
// ambience on the scene's root object PetShop.
#include <memory>
#include <string>

#include "engine/scene/Behaviour.h"

namespace engine {
class Scene;
}
namespace Voredude::Gameplay::Scene {
class LevelScene;
}

namespace Voredude::Master::Startup {

// The built level scene of a pet-shop scene, kept on its root object for as long as it stands.
class PetShopLevelScene : public engine::Behaviour {
public:
    std::unique_ptr<Gameplay::Scene::LevelScene> Level;
    // The level scene of the pet shop that stands now (none between shops).
    static Gameplay::Scene::LevelScene* Current();

protected:
    void OnDestroy() override;
};

struct IdleScenes {
    // Registers the screens of the plain map interface.
    static void RegisterScreens();
    // Fills "Main".
    static void BuildMain(engine::Scene& scene);
    // Fills the scene of one pet shop. Throws (the scene's load fails) when the shop cannot be built.
    static void BuildPetShop(engine::Scene& scene, const std::string& petShopKey);
};

}  // namespace Voredude::Master::Startup
