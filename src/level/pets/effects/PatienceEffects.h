#pragma once
// Effects that change how fast a subject's patience drains. Each adds one bonus to the decay
// stat when applied and takes exactly that bonus off again when removed, so the multiplier
// returns to its earlier value even when the effect's own value changed in between. An
// instance acts on one subject at a time: give every subject its own.
#include "core/StatusEffect.h"
#include "core/StatusEffectsComponent.h"
#include "level/pets/IHasPatience.h"
#include "level/pets/effects/SubjectLookup.h"

namespace Voredude::Gameplay::StatusEffects {

using Voredude::StatusEffects::StatusEffect;

// Base of the stat effects: remembers the stat and the bonus it added.
class AppliedStatBonus {
public:
    void Add(Stat& stat, float bonus) {
        Undo();
        _stat = &stat;
        _bonus = bonus;
        stat.AddBonus(bonus);
    }
    void Undo() {
        if (_stat != nullptr) _stat->RemoveBonus(_bonus);
        _stat = nullptr;
        _bonus = 0;
    }
    bool Active() const { return _stat != nullptr; }

private:
    Stat* _stat = nullptr;
    float _bonus = 0;
};

// Alone it makes the decay the given fraction p of normal: bonus -(1 - p).
class PatienceDecayReduced : public StatusEffect {
public:
    explicit PatienceDecayReduced(float decayPercent) : _decayBonus(-(1 - decayPercent)) {}

    bool CanApply(IHasStatusEffects* subject) override {
        return FindOnSubject<IHasPatience>(subject) != nullptr;
    }
    void Apply(IHasStatusEffects* subject) override {
        StatusEffect::Apply(subject);
        _hasPatience = FindOnSubject<IHasPatience>(subject);
        if (_hasPatience != nullptr) _applied.Add(_hasPatience->PatienceDecay(), _decayBonus);
    }
    void Remove() override {
        _applied.Undo();
        _hasPatience = nullptr;
    }

    float DecayBonus() const { return _decayBonus; }
    // Takes effect at the next application; the bonus of a current one stays as it was added.
    void SetDecayBonus(float decayBonus) { _decayBonus = decayBonus; }
    void SetDecayPercent(float decayPercent) { _decayBonus = -(1 - decayPercent); }

protected:
    IHasPatience* _hasPatience = nullptr;
    float _decayBonus;

private:
    AppliedStatBonus _applied;
};

// A pet resting in a cushion slot, with the cushion's decay multiplier.
class InCushion : public PatienceDecayReduced {
public:
    using PatienceDecayReduced::PatienceDecayReduced;
};

// Alone it makes one patience level last targetPatience seconds: bonus -(1 - base / T).
class PatienceDurationSetter : public StatusEffect {
public:
    explicit PatienceDurationSetter(float targetPatience) : _targetPatience(targetPatience) {}

    // A target of zero or less (or not a number) would divide by zero: such an effect is
    // refused and the subject keeps its normal decay.
    bool CanApply(IHasStatusEffects* subject) override {
        return _targetPatience > 0 && FindOnSubject<IHasPatience>(subject) != nullptr;
    }
    void Apply(IHasStatusEffects* subject) override {
        StatusEffect::Apply(subject);
        _target = FindOnSubject<IHasPatience>(subject);
        if (_target == nullptr) return;
        _appliedBonus = 1 - _target->BasePatience() / _targetPatience;
        _applied.Add(_target->PatienceDecay(), -_appliedBonus);
    }
    void Remove() override {
        _applied.Undo();
        _target = nullptr;
    }
    float TargetPatience() const { return _targetPatience; }
    float AppliedBonus() const { return _appliedBonus; }

private:
    float _targetPatience;
    IHasPatience* _target = nullptr;
    float _appliedBonus = 0;
    AppliedStatBonus _applied;
};

// Pins the decay to the meter's lower bound (the level's patience is switched off).
class PatienceDrainingFrozen : public StatusEffect {
public:
    static constexpr float DecayBonus = 9999.0f;

    bool CanApply(IHasStatusEffects* subject) override {
        return FindOnSubject<IHasPatience>(subject) != nullptr;
    }
    void Apply(IHasStatusEffects* subject) override {
        StatusEffect::Apply(subject);
        _hasPatience = FindOnSubject<IHasPatience>(subject);
        if (_hasPatience != nullptr) _applied.Add(_hasPatience->PatienceDecay(), -DecayBonus);
    }
    void Remove() override {
        _applied.Undo();
        _hasPatience = nullptr;
    }

private:
    IHasPatience* _hasPatience = nullptr;
    AppliedStatBonus _applied;
};

// Pauses the subject's patience while present. Several pause effects at once keep the meter
// paused until the last of them is gone.
class PatienceDrainingPaused : public StatusEffect {
public:
    bool CanApply(IHasStatusEffects* subject) override {
        return FindOnSubject<IHasPatience>(subject) != nullptr;
    }
    void Apply(IHasStatusEffects* subject) override;
    void Remove() override;

protected:
    IHasPatience* _hasPatience = nullptr;
};

// A pet its owner has checked out (it may only go to its owner).
class CheckedOut : public PatienceDrainingPaused {};
// A pet riding an elevator.
class UsingElevator : public PatienceDrainingPaused {};
// A pet carried by its owner.
class WithOwner : public PatienceDrainingPaused {};

}  // namespace Voredude::Gameplay::StatusEffects

namespace Voredude::StatusEffects {

// A pet in a terrarium slot, with the terrarium's decay multiplier.
class InTerrarium : public Gameplay::StatusEffects::PatienceDecayReduced {
public:
    using PatienceDecayReduced::PatienceDecayReduced;
};

}  // namespace Voredude::StatusEffects

namespace Voredude::Gameplay {

// A pet inside its carried aquarium.
class InAquarium : public StatusEffects::PatienceDrainingPaused {};

}  // namespace Voredude::Gameplay

namespace Voredude::Gameplay::StatusEffects {

inline void PatienceDrainingPaused::Apply(IHasStatusEffects* subject) {
    StatusEffect::Apply(subject);
    _hasPatience = FindOnSubject<IHasPatience>(subject);
    if (_hasPatience != nullptr) _hasPatience->SetDrainingPaused(true);
}

inline void PatienceDrainingPaused::Remove() {
    if (_hasPatience == nullptr) return;
    IHasPatience* hasPatience = _hasPatience;
    _hasPatience = nullptr;
    // The component has already taken this effect out of its list.
    IHasStatusEffects* subject = Subject();
    if (subject != nullptr && subject->StatusEffects().HasEffect<PatienceDrainingPaused>()) return;
    hasPatience->SetDrainingPaused(false);
}

}  // namespace Voredude::Gameplay::StatusEffects
