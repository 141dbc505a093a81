#pragma once
// The hub's routes to the screens that game events open on the map (beside UIManager, on its
// object): each new pet look after a pet shop has loaded or a level's end transition finished
// (PetAppearanceUnlockedEvent), and the lost-connection screen on InternetConnectionLostEvent.
#include "engine/scene/Behaviour.h"

namespace Voredude::Events {
class InternetConnectionLostEvent;
}
namespace Voredude::Gameplay::Events {
class LevelEndTransitionFinishedEvent;
}
namespace Voredude::Idle::Events {
class PetShopLoadedEvent;
}

namespace Voredude::UI {

class MapScreenRoutes : public engine::Behaviour {
protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void HandlePetShopLoaded(Idle::Events::PetShopLoadedEvent* e);
    void HandleLevelEndTransitionFinished(Gameplay::Events::LevelEndTransitionFinishedEvent* e);
    void HandleInternetConnectionLost(Voredude::Events::InternetConnectionLostEvent*);
    bool _listening = false;
};

}  // namespace Voredude::UI
