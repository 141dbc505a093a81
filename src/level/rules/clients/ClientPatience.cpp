/*
 * Drains a client's patience by its decay stat over time and passes level changes on.
 */
#include "level/rules/clients/ClientPatience.h"

namespace Voredude::Gameplay::Clients {

void ClientPatience::Setup(float basePatience) {
    SetDecayMinMax({0, 100});
    _patienceLevelIndex = FirstPatienceLevel;
    _currentPatience = basePatience;
    Patience::Setup(basePatience);
}

void ClientPatience::Tick(float deltaTime) {
    // Patience at zero or below is not drained further.
    if (!ShouldDrain() || _currentPatience <= 0) return;
    DrainPatience(PatienceDecay().Value() * deltaTime);
}

void ClientPatience::SetCurrentPatienceLevel(int level, bool resetCurrentPatience) {
    // The base changes the level before the listeners are told.
    Patience::SetCurrentPatienceLevel(level, resetCurrentPatience);
    HandlePatienceLevelChanged();
}

}  // namespace Voredude::Gameplay::Clients
