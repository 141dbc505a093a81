/*
 * Runs a pet's patience through its breed's levels and lets one custom level interrupt them.
 * SetCustomPatienceLevel saves the normal index and meter and raises _isOverriding, and
 * HandlePatienceOver puts them back when the custom meter runs out. While the flag is up,
 * SetCurrentPatienceLevel does nothing, so the saved state cannot be disturbed.
 */
#include "level/rules/pets/PetPatience.h"

#include <algorithm>
#include <stdexcept>
#include <string>

namespace Voredude::Gameplay::Pets {

void PetPatience::Setup(float basePatience, const std::vector<PetPatienceLevel*>& patienceLevels) {
    Patience::Setup(basePatience);
    _patienceLevels.clear();
    _patienceLevels.reserve(std::max<size_t>(3, patienceLevels.size()));
    _patienceLevels.insert(_patienceLevels.end(), patienceLevels.begin(), patienceLevels.end());
    // Must follow the filling of the list, whose size bounds the level. With an empty list no
    // level is in range, so this throws unless a custom level is in force.
    SetCurrentPatienceLevel(FirstPatienceLevel, true);
}

void PetPatience::Tick(float deltaTime) {
    if (!ShouldDrain()) return;
    // A wish runs out after the base patience in seconds, whatever acts on the decay.
    const float rate = _isOverriding ? 1.0f : PatienceDecay().Value();
    DrainPatience(rate * deltaTime);
}

void PetPatience::SetCurrentPatienceLevel(int level, bool resetCurrentPatience) {
    if (_isOverriding) return;
    const int count = static_cast<int>(_patienceLevels.size());
    if (level < 0 || level >= count) {
        throw std::out_of_range("Out of range patience level '" + std::to_string(level) + "'/" +
                                std::to_string(count) + " set");
    }
    Patience::SetCurrentPatienceLevel(level, resetCurrentPatience);
    _currentPatienceLevel = _patienceLevels[static_cast<size_t>(level)];
    HandlePatienceLevelChanged();
    if (_patienceLevelIndex == FirstPatienceLevel && _currentPatience == _basePatience)
        _onPatienceFilled.Emit();
}

void PetPatience::SetCustomPatienceLevel(PetPatienceLevel* customPatienceLevel) {
    if (!_isOverriding) {
        // With base 60, a pet at index 1 with 20 left gets a custom meter of 60, and returns to
        // index 1 with 20 afterwards.
        _currentPatienceLevelData = {_patienceLevelIndex, _currentPatience};
    }
    // A wish that follows another keeps the normal level saved by the first.
    _currentPatienceLevel = customPatienceLevel;
    _patienceLevelIndex = FirstPatienceLevel;
    _currentPatience = _basePatience;
    SetDraining(true);
    _isOverriding = true;
    HandlePatienceLevelChanged();
}

void PetPatience::HandlePatienceOver() {
    if (!_isOverriding) {
        Patience::HandlePatienceOver();
        return;
    }
    _patienceLevelIndex = _currentPatienceLevelData.PatienceLevelIndex;
    _currentPatience = _currentPatienceLevelData.CurrentPatience;
    const auto index = static_cast<size_t>(_patienceLevelIndex);
    _currentPatienceLevel = index < _patienceLevels.size() ? _patienceLevels[index] : nullptr;
    // Cleared before the handler and the signal, so a listener that sets another custom level
    // saves the normal state just restored.
    _isOverriding = false;
    HandlePatienceLevelChanged();
    _onOutOfCustomPatience.Emit();
}

void PetPatience::RestoreAllLevels() {
    // Must be cleared first, or SetCurrentPatienceLevel below would return without doing anything.
    _isOverriding = false;
    _currentPatienceLevelData = {FirstPatienceLevel, _basePatience};
    SetCurrentPatienceLevel(FirstPatienceLevel, true);
}

void PetPatience::Restore(int levels) {
    SetCurrentPatienceLevel(std::max(FirstPatienceLevel, _patienceLevelIndex - levels), true);
}

void PetPatience::RestoreCurrentLevel() {
    _currentPatience = _basePatience;
}

void PetPatience::SetBasePatience(float newPatience) {
    _basePatience = newPatience;
    _currentPatience = newPatience;
}

void PetPatience::DrainAllPatience() {
    SetCurrentPatienceLevel(FinalPatienceLevel(), false);
    DrainPatience(_basePatience);
}

}  // namespace Voredude::Gameplay::Pets
