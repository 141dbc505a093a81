#pragma once
// A pet's patience: one level per entry of its breed's level list, each worth something for
// services done in it, and a temporary custom level while a wish service is wanted. The
// custom level drains at rate 1 whatever acts on the decay, and when it runs out the normal
// level and meter come back.
#include <vector>

#include "core/utilities/MinMax.h"
#include "engine/core/Signal.h"
#include "level/pets/Patience.h"
#include "level/rules/pets/PetPatienceLevel.h"

namespace Voredude::Gameplay::Pets {

class PetPatience : public Patience {
public:
    struct CurrentPatienceLevelData {
        int PatienceLevelIndex = 0;
        float CurrentPatience = 0;
    };

    // The custom (wish) level ran out.
    engine::Signal<>& OnOutOfCustomPatience() { return _onOutOfCustomPatience; }
    // A level change left the pet at the first level with a full meter.
    engine::Signal<>& OnPatienceFilled() { return _onPatienceFilled; }

    // The breed's levels in order (borrowed from the breed, which outlives the pet).
    void Setup(float basePatience, const std::vector<PetPatienceLevel*>& patienceLevels);
    using Patience::Setup;
    void Initialize(Utilities::MinMax decayMinMax) { SetDecayMinMax(decayMinMax); }
    void Tick(float deltaTime);

    int FinalPatienceLevel() const override { return static_cast<int>(_patienceLevels.size()) - 1; }
    void HandlePatienceOver() override;
    // Back to the first level, full; any custom level is dropped.
    void RestoreAllLevels() override;
    // Ignored while the custom level is in force; throws std::out_of_range for a level
    // outside the list.
    void SetCurrentPatienceLevel(int level, bool resetCurrentPatience) override;

    // Moves back that many levels with a full meter, not below the first.
    void Restore(int levels);
    // Refills the current level's meter; no event.
    void RestoreCurrentLevel();
    void SetCustomPatienceLevel(PetPatienceLevel* customPatienceLevel);
    void SetCustomCurrentPatience(float newPatience) { _currentPatience = newPatience; }
    // Sets the base and fills the meter to it.
    void SetBasePatience(float newPatience);
    // Jumps to the final level and empties it (raising OnOutOfPatience).
    void DrainAllPatience();

    PetPatienceLevel* CurrentPatienceLevel() const { return _currentPatienceLevel; }
    bool IsOverriding() const { return _isOverriding; }
    // At the final level with the meter exactly 0.
    bool IsExhausted() const { return IsPatienceAtLastLevel() && _currentPatience == 0; }

private:
    engine::Signal<> _onOutOfCustomPatience;
    engine::Signal<> _onPatienceFilled;
    std::vector<PetPatienceLevel*> _patienceLevels;
    PetPatienceLevel* _currentPatienceLevel = nullptr;
    CurrentPatienceLevelData _currentPatienceLevelData;
    bool _isOverriding = false;
};

}  // namespace Voredude::Gameplay::Pets
