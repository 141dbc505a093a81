#pragma once
// The boosters' part of a level, held by the level controller: the booster feature switch
// makes every booster available or not (each change saved), and at the end of a level's begin
// the pre-game boosters chosen for it are used, in the order given, so that every listener of
// the level is in place.
#include <vector>

#include "engine/core/Signal.h"

namespace Voredude {
class ModularMechanic;
}

namespace Voredude::Boosters {

class PreGameBooster;

class BoosterManager {
public:
    // The switch is the designer's; none leaves the boosters' availability as saved.
    explicit BoosterManager(ModularMechanic* boosterMechanic = nullptr) : _boosterMechanic(boosterMechanic) {}

    void Setup();
    void SetBoostersAvailable(bool isAvailable);
    // Uses each chosen booster in order. A booster that is not available (its switch is off)
    // is left unused and logged, as is one the player has none of.
    void Begin(const std::vector<PreGameBooster*>& selectedPreGameBoosters);
    void Dispose();

    const std::vector<PreGameBooster*>& SelectedPreGameBoosters() const { return _selectedPreGameBoosters; }

private:
    ModularMechanic* _boosterMechanic;
    std::vector<PreGameBooster*> _selectedPreGameBoosters;
    engine::ScopedConnection _mechanicChanged;
};

}  // namespace Voredude::Boosters
