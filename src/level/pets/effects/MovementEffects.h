#pragma once
// Effects on a subject's walking speed. Each adds its bonus to the walker's speed stat when
// applied and takes exactly that bonus off when removed.
#include "core/StatusEffect.h"
#include "core/navigation/ICanMove.h"
#include "level/pets/effects/PatienceEffects.h"
#include "level/pets/effects/SubjectLookup.h"

namespace Voredude::Gameplay::StatusEffects {

// Walks faster by the fraction b (0.25 is a quarter faster).
class SpeedBonus : public StatusEffect {
public:
    explicit SpeedBonus(float speedBonusPercent) : _speedBonusPercent(speedBonusPercent) {}
    bool CanApply(IHasStatusEffects* subject) override { return FindOnSubject<ICanMove>(subject) != nullptr; }
    void Apply(IHasStatusEffects* subject) override {
        StatusEffect::Apply(subject);
        _movement = FindOnSubject<ICanMove>(subject);
        if (_movement != nullptr) _applied.Add(_movement->Speed(), _speedBonusPercent);
    }
    void Remove() override {
        _applied.Undo();
        _movement = nullptr;
    }
    float SpeedBonusPercent() const { return _speedBonusPercent; }

private:
    ICanMove* _movement = nullptr;
    float _speedBonusPercent;
    AppliedStatBonus _applied;
};

// Walks at m times the speed (1.5 walks 50 % faster).
class ClientSpeedBoost : public StatusEffect {
public:
    explicit ClientSpeedBoost(float speedMultiplier) : _boostPercent(speedMultiplier - 1) {}
    bool CanApply(IHasStatusEffects* subject) override { return FindOnSubject<ICanMove>(subject) != nullptr; }
    void Apply(IHasStatusEffects* subject) override {
        StatusEffect::Apply(subject);
        _movement = FindOnSubject<ICanMove>(subject);
        if (_movement != nullptr) _applied.Add(_movement->Speed(), _boostPercent);
    }
    void Remove() override {
        _applied.Undo();
        _movement = nullptr;
    }
    float BoostPercent() const { return _boostPercent; }

private:
    float _boostPercent;
    ICanMove* _movement = nullptr;
    AppliedStatBonus _applied;
};

}  // namespace Voredude::Gameplay::StatusEffects
