#pragma once
// The stations where a pet gets one treatment: each adds one timed task, built from its level
// data, to the pet service station, and finishes the service when the task completes. Surgery
// hands the pet on to the recuperation table of its object; the utility locker equips workers.
#include <memory>
#include <vector>

#include "core/IHasStatusEffects.h"
#include "core/ModularMechanicReference.h"
#include "core/Stat.h"
#include "core/StatusEffectsComponent.h"
#include "engine/core/Signal.h"
#include "engine/scene/Behaviour.h"
#include "level/equipment/IEquipmentProvider.h"
#include "level/pets/StandIns.h"
#include "level/stations/FeatureSwitches.h"
#include "level/stations/services/PetServiceStation.h"
#include "level/workstations/DeskTasks.h"
#include "level/workstations/PetTasks.h"
#include "level/workstations/WorkstationData.h"

namespace Voredude::Gameplay::StatusEffects {
class PerformanceBonus;
}

namespace Voredude::Gameplay::Stations {

// A service station with one task of kind TTask over data of kind TData.
template <typename TTask, typename TData>
class SingleTaskServiceStation : public PetServiceStation {
public:
    const TData* KindData() const { return dynamic_cast<const TData*>(Data()); }
    TTask* Task() const { return _task.get(); }
    bool TaskInProgress() const { return _task && _task->InProgress(); }

    void GetAllTasks(std::vector<Workstations::GameplayTask*>& tasks) override {
        PetServiceStation::GetAllTasks(tasks);
        if (_task) tasks.push_back(_task.get());
    }
    void UpdateLevel(int level) override {
        PetServiceStation::UpdateLevel(level);
        if (_task && ServiceData() != nullptr) _task->SetBaseDuration(ServiceData()->ServiceDuration());
    }
    void Stop() override {
        PetServiceStation::Stop();
        if (_interruptOnStop && TaskInProgress()) _task->Interrupt();
        // A stopped station serves no more: only a treatment still running holds its pet.
        if (!TaskInProgress()) SetServicing(false);
    }
    void Dispose() override {
        PetServiceStation::Dispose();
        _completed.Disconnect();
        _interrupted.Disconnect();
        _task.reset();
    }

protected:
    void SetupInternal(int level) override {
        PetServiceStation::SetupInternal(level);
        _task = std::make_unique<TTask>(ServiceData()->ServiceDuration(), PetContainer());
        _completed =
            _task->OnCompleted.Connect([this](Workstations::GameplayTask*) { HandleTaskCompleted(); });
        _interrupted =
            _task->OnInterrupted.Connect([this](Workstations::GameplayTask*) { HandleServiceInterrupted(); });
    }
    virtual void HandleTaskCompleted() { FinishService(); }

    // A treatment left running at the end of a level is the clinic's way.
    bool _interruptOnStop = true;
    std::unique_ptr<TTask> _task;

private:
    engine::ScopedConnection _completed;
    engine::ScopedConnection _interrupted;
};

class GroomingStation final
    : public SingleTaskServiceStation<Workstations::GroomingTask, Workstations::GroomingData> {
public:
    const Workstations::GroomingData* GroomingData() const { return KindData(); }
    bool IsGrooming() const { return TaskInProgress(); }
};

class ShowerStation final
    : public SingleTaskServiceStation<Workstations::ShowerTask, Workstations::ShowerData> {
public:
    // Designer field: the feature switch that opens the shower.
    void SetMechanicReference(ModularMechanicReference mechanic) {
        _mechanic.SetReference(std::move(mechanic));
    }
    void SetMechanic(ModularMechanic* mechanic) { _mechanic.Set(mechanic); }

    const Workstations::ShowerData* ShowerData() const { return KindData(); }
    bool IsShowering() const { return TaskInProgress(); }
    float ShowerDuration() const { return ServiceData() != nullptr ? ServiceData()->ServiceDuration() : 0.f; }
    // Usable only once its feature switch is on; a missing switch keeps it closed.
    bool IsInteractable() const override { return _mechanic.IsEnabled(); }

private:
    FeatureSwitch _mechanic;
};

class EstheticsStation final
    : public SingleTaskServiceStation<Workstations::EmbellishTask, Workstations::EstheticsData> {
public:
    const Workstations::EstheticsData* EstheticsData() const { return KindData(); }
    bool IsEmbellishing() const { return TaskInProgress(); }
};

class Clinic final : public SingleTaskServiceStation<Workstations::TreatingTask, Workstations::ClinicData> {
public:
    Clinic() { _interruptOnStop = false; }
    const Workstations::ClinicData* ClinicData() const { return KindData(); }
};

// Runs a pet's recovery by itself after surgery, faster with the maintenance booster.
class RecuperationTable : public engine::Behaviour,
                          public Pets::StandIns::ITaskPerformer,
                          public IHasStatusEffects {
public:
    engine::Signal<> OnRecuperationStarted;
    engine::Signal<> OnRecuperationStopped;
    engine::Signal<> OnRecuperationFinished;

    RecuperationTable();
    ~RecuperationTable() override;

    void Setup(float baseDuration, IPetContainer* petSlot);
    void Begin();
    void Interrupt();
    // Takes off the maintenance boosters' bonuses (the end of a level).
    void Cleanup();
    void SetRecuperationDuration(float seconds);

    Workstations::RecuperationTask* Task() const { return _task.get(); }
    bool InProgress() const { return _task && _task->InProgress(); }

    Voredude::Stat& Performance() override { return _performance; }
    Voredude::StatusEffects::StatusEffectsComponent& StatusEffects() override { return *_statusEffects; }
    void AddStatusEffect(std::shared_ptr<Voredude::StatusEffects::StatusEffect> effect) {
        _statusEffects->Add(std::move(effect));
    }
    void RemoveStatusEffect(Voredude::StatusEffects::StatusEffect* effect) { _statusEffects->Remove(effect); }
    template <typename T>
    bool HasStatusEffect() const {
        return _statusEffects->HasEffect<T>();
    }
    template <typename T>
    void RemoveStatusEffect() {
        _statusEffects->Remove<T>();
    }

    // The recovery run: one step per frame while it runs.
    void Update(float deltaTime) override;
    void OnDestroy() override;

private:
    void HandleTaskCompleted();
    void HandleMaintenanceBooster(Boosters::Events::WorkstationMaintenanceBoosterEvent* event);

    bool _running = false;
    std::unique_ptr<Workstations::RecuperationTask> _task;
    std::unique_ptr<Voredude::StatusEffects::StatusEffectsComponent> _statusEffects;
    // Every bonus given by a booster in this level.
    std::vector<std::shared_ptr<StatusEffects::PerformanceBonus>> _performanceBonuses;
    Voredude::Stat _performance;
    bool _listening = false;
    engine::ScopedConnection _completed;
};

class SurgeryStation final
    : public SingleTaskServiceStation<Workstations::SurgeryTask, Workstations::SurgeryData> {
public:
    SurgeryStation() { _interruptOnStop = false; }
    const Workstations::SurgeryData* SurgeryData() const { return KindData(); }
    bool InSurgery() const { return TaskInProgress(); }
    RecuperationTable* Recuperation() const { return _recuperation; }

    void UpdateLevel(int level) override;
    void Stop() override;
    void Dispose() override;

protected:
    void SetupInternal(int level) override;
    void HandleTaskCompleted() override;

private:
    RecuperationTable* _recuperation = nullptr;
    engine::ScopedConnection _recuperationFinished;
};

// Hands its piece of equipment to the worker that uses it.
class UtilityLocker final : public Workstations::Workstation, public IEquipmentProvider {
public:
    // Designer field: the equipment handed out.
    void SetEquipment(IEquipment* equipment) { _equipment = equipment; }

    const Workstations::UtilityLockerData* UtilityClosetData() const;
    Workstations::GameplayTask* Task() override { return _task.get(); }
    void RequestEquipment(IHasEquipments* subject) override {
        if (_task) _task->SetHasEquipments(subject);
    }

    void Stop() override;
    void UpdateLevel(int level) override;

protected:
    void SetupInternal(int level) override;

private:
    IEquipment* _equipment = nullptr;
    std::unique_ptr<Workstations::EquippingTask> _task;
};

}  // namespace Voredude::Gameplay::Stations
