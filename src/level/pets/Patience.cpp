#include "level/pets/Patience.h"

#include <algorithm>

namespace Voredude::Gameplay {

Stat& Patience::PatienceDecay() {
    // Effects may reach the stat before the owner's setup; they then act on the stat that
    // setup keeps.
    if (!_patienceDecay) _patienceDecay = std::make_unique<Stat>(BasePatienceDecay, _decayMinMax);
    return *_patienceDecay;
}

void Patience::Setup(float basePatience) {
    _basePatience = basePatience;
    if (!_patienceDecay) {
        _patienceDecay = std::make_unique<Stat>(BasePatienceDecay, _decayMinMax);
    } else {
        // Keep the bonuses already added, only take the current bounds.
        float multiplier = _patienceDecay->Multiplier();
        _patienceDecay = std::make_unique<Stat>(BasePatienceDecay, _decayMinMax);
        if (multiplier != 1) _patienceDecay->AddBonus(multiplier - 1);
    }
}

float Patience::Ratio() const {
    return _basePatience > 0 ? _currentPatience / _basePatience : 0;
}

void Patience::SetDraining(bool isDraining) {
    if (isDraining == _isDraining) return;
    _isDraining = isDraining;
    _onPatienceDrainingChanged.Emit(_isDraining && !_isPaused);
}

void Patience::SetDrainingPaused(bool isPaused) {
    if (isPaused == _isPaused) return;
    _isPaused = isPaused;
    _onPatienceDrainingChanged.Emit(_isDraining && !_isPaused);
}

void Patience::DrainPatience(float amount) {
    // An exhausted meter stays exhausted, and a full level does not overfill.
    if (amount >= 0 && _currentPatience <= 0) return;
    if (amount <= 0 && _currentPatience >= _basePatience) return;
    float next = _currentPatience - amount;
    if (next < 0) {
        // The overshoot is not carried into the next level.
        _currentPatience = 0;
        HandlePatienceOver();
        return;
    }
    _currentPatience = std::min(next, _basePatience);
    if (_currentPatience <= 0) {
        HandlePatienceOver();
    } else if (_currentPatience >= _basePatience) {
        // Regenerated: one level up, where the refill goes on from 1.0; at the top all levels.
        if (_patienceLevelIndex > FirstPatienceLevel) {
            SetCurrentPatienceLevel(_patienceLevelIndex - 1, false);
        } else {
            RestoreAllLevels();
        }
    }
}

void Patience::HandlePatienceOver() {
    if (_patienceLevelIndex != FinalPatienceLevel()) {
        SetCurrentPatienceLevel(_patienceLevelIndex + 1, true);
    } else {
        _onOutOfPatience.Emit();
    }
}

void Patience::RestoreAllLevels() {
    SetCurrentPatienceLevel(FirstPatienceLevel, true);
}

void Patience::SetCurrentPatienceLevel(int level, bool resetCurrentPatience) {
    _currentPatience = resetCurrentPatience ? _basePatience : 1.0f;
    _patienceLevelIndex = level;
}

void Patience::HandlePatienceLevelChanged() {
    _onPatienceLevelChanged.Emit(_patienceLevelIndex);
}

}  // namespace Voredude::Gameplay
