#pragma once
// Plays the loaded pet shop's rescue cutscenes: after a won level it queues the first cutscene
// of the shop's list that plays after that level index, and when a cutscene at or after the
// shop's rescue level has ended it announces PetRescuedEvent (the animal appears; a second
// announcement while it is there changes nothing). Set up and disposed by IdleSystem, just
// before the rescued-pet manager.
//
// A game that ended between the rescue level's win and its cutscene would leave the animal
// unnamed for good: a shop that loads with its rescue complete and its animal still without a
// name plays the rescue cutscene again.
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Signal.h"

namespace Voredude::Gameplay::Events {
class LevelWonEvent;
}
namespace Voredude::Idle::PetShop {
class PetShopData;
}
namespace Voredude::Idle::Events {
class PetShopLoadedEvent;
}

namespace Voredude::Idle::Rescue {

class RescueCutscene;

class RescueCutscenesManager {
public:
    using ActiveShop = std::function<const PetShop::PetShopData*()>;

    RescueCutscenesManager();
    ~RescueCutscenesManager();

    // `activeShop` answers the loaded shop (none while none is loaded).
    void Setup(ActiveShop activeShop);
    void Dispose();

    // The won level's index is the event's level state's.
    void HandleLevelWon(Gameplay::Events::LevelWonEvent* e);
    void PlayCutsceneAfter(int levelIndex);
    void HandlePetShopLoaded(Events::PetShopLoadedEvent* e);
    void Queue(const PetShop::PetShopData& shop, int levelIndex);

private:
    void HandleCutsceneFinished(RescueCutscene* cutscene);

    ActiveShop _activeShop;
    bool _listening = false;
    struct Queued {
        std::shared_ptr<RescueCutscene> Cutscene;
        engine::ScopedConnection Finished;
    };
    std::vector<Queued> _queued;
};

}  // namespace Voredude::Idle::Rescue
