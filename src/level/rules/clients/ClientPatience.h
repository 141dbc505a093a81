#pragma once
// A client's patience: three levels of the base amount each, draining only while the client
// waits at a station. With the defaults each level lasts 30 s of waiting, 90 s in all.
#include "level/pets/Patience.h"

namespace Voredude::Gameplay::Clients {

class ClientPatience : public Patience {
public:
    // Decay range 0..100, a full first level, then the base setup (decay stat at 1).
    void Setup(float basePatience) override;
    // Drains by the decay stat times the frame while draining and not paused.
    void Tick(float deltaTime);
    // Also tells the level's listeners.
    void SetCurrentPatienceLevel(int level, bool resetCurrentPatience) override;
};

}  // namespace Voredude::Gameplay::Clients
