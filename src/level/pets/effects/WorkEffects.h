#pragma once
// Effects on how fast a task performer works.
#include "core/StatusEffect.h"
#include "level/pets/StandIns.h"
#include "level/pets/effects/PatienceEffects.h"
#include "level/pets/effects/SubjectLookup.h"

namespace Voredude::Gameplay::StatusEffects {

// Works faster by the fraction b; added only when the subject itself performs the tasks.
class PerformanceBonus : public StatusEffect {
public:
    using ITaskPerformer = Pets::StandIns::ITaskPerformer;

    explicit PerformanceBonus(float speedMultiplier) : _speedMultiplier(speedMultiplier) {}
    bool CanApply(IHasStatusEffects* subject) override {
        return FindOnSubject<ITaskPerformer>(subject) != nullptr;
    }
    void Apply(IHasStatusEffects* subject) override {
        StatusEffect::Apply(subject);
        _taskPerformer = dynamic_cast<ITaskPerformer*>(subject);
        if (_taskPerformer != nullptr)
            _applied.Add([performer = _taskPerformer] { return &performer->Performance(); },
                         _speedMultiplier);
    }
    void Remove() override {
        _applied.Undo();
        _taskPerformer = nullptr;
    }
    float SpeedMultiplier() const { return _speedMultiplier; }

private:
    ITaskPerformer* _taskPerformer = nullptr;
    float _speedMultiplier;
    AppliedStatBonus _applied;
};

}  // namespace Voredude::Gameplay::StatusEffects
