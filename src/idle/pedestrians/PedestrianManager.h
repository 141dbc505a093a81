#pragma once
// The map's side of the passers-by: finds the loaded shop's spawner, ticks it while no level is
// played, and clears the street when a level begins. A shop without a spawner has no
// pedestrians.
#include "engine/scene/Behaviour.h"

namespace engine {
class Scene;
}
namespace Voredude::Gameplay::Events {
class LevelBeginEvent;
}
namespace Voredude::Idle::Events {
class PetShopLoadedEvent;
}

namespace Voredude::Idle::Pedestrians {

class PedestrianSpawner;

class PedestrianManager : public engine::Behaviour {
public:
    static constexpr const char* ObjectName = "PedestrianManager";

    // Looks for a root object with a spawner in the loaded shop's scene; keeps it and sets it up.
    void HandlePetShopLoaded(engine::Scene& scene);
    void Tick(float deltaTime);
    // False (a level begins): the walking pedestrians are hidden and pooled; true changes nothing.
    void SetEnabled(bool enabled);

    PedestrianSpawner* Spawner() const;

protected:
    void Start() override;
    void Update(float deltaTime) override;
    void OnDestroy() override;

private:
    void HandleLoaded(Events::PetShopLoadedEvent*);
    void HandleLevelBegin(Gameplay::Events::LevelBeginEvent*) { SetEnabled(false); }

    engine::Ref<PedestrianSpawner> _spawner;
    bool _listening = false;
};

}  // namespace Voredude::Idle::Pedestrians
