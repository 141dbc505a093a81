#pragma once
// The patience meter of clients and pets: a value that drains from the base amount to zero
// once per patience level; when the final level runs dry the owner is out of patience. The
// drain speed is a stat that status effects move; draining can be switched on and off and
// paused independently.
#include <memory>

#include "core/Stat.h"
#include "core/utilities/MinMax.h"
#include "engine/core/Signal.h"
#include "engine/scene/Behaviour.h"
#include "level/pets/IHasMeter.h"
#include "level/pets/IHasPatience.h"

namespace Voredude::Gameplay {

class Patience : public engine::Behaviour, public IHasPatience, public IHasMeter {
public:
    static constexpr int FirstPatienceLevel = 0;
    static constexpr int LastPatienceLevel = 2;
    static constexpr float BasePatienceDecay = 1.0f;

    // Raised with the new level index by HandlePatienceLevelChanged.
    engine::Signal<int>& OnPatienceLevelChanged() { return _onPatienceLevelChanged; }

    // IHasPatience
    engine::Signal<bool>& OnPatienceDrainingChanged() override { return _onPatienceDrainingChanged; }
    engine::Signal<>& OnOutOfPatience() override { return _onOutOfPatience; }
    Stat& PatienceDecay() override;
    float BasePatience() const override { return _basePatience; }
    bool ShouldDrain() const override { return _isDraining && !_isPaused; }
    void SetDrainingPaused(bool isPaused) override;
    void SetDraining(bool isDraining) override;

    // IHasMeter
    float Ratio() const override;

    virtual int FinalPatienceLevel() const { return LastPatienceLevel; }
    // Stores the base and makes the decay stat (base 1, clamped to the decay bounds). It sets
    // neither the level nor the current value; subclasses do.
    virtual void Setup(float basePatience);
    // The current level ran out: next level with a full meter, or OnOutOfPatience at the end.
    virtual void HandlePatienceOver();
    virtual void RestoreAllLevels();
    // The current value becomes the base when resetCurrentPatience, else 1.0. Raises nothing.
    virtual void SetCurrentPatienceLevel(int level, bool resetCurrentPatience);

    // Takes amount off the current level; a negative amount refills it.
    void DrainPatience(float amount);
    // Raises OnPatienceLevelChanged with the current index.
    void HandlePatienceLevelChanged();

    int CurrentPatienceLevelIndex() const { return _patienceLevelIndex; }
    float CurrentPatience() const { return _currentPatience; }
    float PatienceRatio() const { return Ratio(); }
    bool IsPatienceAtFirstLevel() const { return _patienceLevelIndex == FirstPatienceLevel; }
    bool IsPatienceAtLastLevel() const { return _patienceLevelIndex == FinalPatienceLevel(); }
    bool IsOutOfPatience() const { return _currentPatience <= 0; }
    bool IsPatienceFull() const { return _patienceLevelIndex == FirstPatienceLevel && Ratio() >= 1; }
    bool IsDraining() const { return _isDraining; }
    bool IsPaused() const { return _isPaused; }

    // Lower and upper bound of the decay stat's value (designer data on the template).
    const Utilities::MinMax& DecayMinMax() const { return _decayMinMax; }
    void SetDecayMinMax(Utilities::MinMax decayMinMax) { _decayMinMax = decayMinMax; }

protected:
    engine::Signal<int> _onPatienceLevelChanged;
    engine::Signal<bool> _onPatienceDrainingChanged;
    engine::Signal<> _onOutOfPatience;
    Utilities::MinMax _decayMinMax{0, 100};
    int _patienceLevelIndex = FirstPatienceLevel;
    float _basePatience = 0;
    float _currentPatience = 0;
    bool _isPaused = false;
    bool _isDraining = false;
    std::unique_ptr<Stat> _patienceDecay;
};

}  // namespace Voredude::Gameplay
