/*
 * Runs a pet's recovery after surgery and sets up the locker that equips workers. When the surgery
 * task completes, the station starts its recuperation table instead of ending the service; the
 * table advances its own task frame by frame and signals completion, and that signal makes the
 * station finish and bill the service. The table's Setup must run before Begin, because it builds
 * the task and connects its completion.
 */
#include "level/stations/services/TreatmentStations.h"

#include <limits>

#include "core/GameServices.h"
#include "core/IEventManager.h"
#include "engine/core/Log.h"
#include "level/pets/Pet.h"
#include "level/pets/effects/WorkEffects.h"
#include "level/rules/pets/states/PetStates.h"
#include "level/stations/FeatureSwitches.h"

namespace Voredude::Gameplay::Stations {

RecuperationTable::RecuperationTable()
    : _statusEffects(std::make_unique<Voredude::StatusEffects::StatusEffectsComponent>(this)),
      _performance(1, {1, std::numeric_limits<float>::max()}) {}

RecuperationTable::~RecuperationTable() = default;

// Can run again: the old task, its connection and the status effects component are replaced, and
// the bonus list is emptied to match the new component.
void RecuperationTable::Setup(float baseDuration, IPetContainer* petSlot) {
    _task = std::make_unique<Workstations::RecuperationTask>(baseDuration, petSlot);
    _completed = _task->OnCompleted.Connect([this](Workstations::GameplayTask*) { HandleTaskCompleted(); });
    _statusEffects = std::make_unique<Voredude::StatusEffects::StatusEffectsComponent>(this);
    _performanceBonuses.clear();
    // The flag keeps a repeated Setup from registering the handler twice; without an event manager
    // it stays false, so the next Setup tries again.
    if (!_listening) {
        if (auto* events = ServiceLocator::GameServices::GetService<IEventManager>()) {
            events->AddEventListener<Boosters::Events::WorkstationMaintenanceBoosterEvent>(
                this, &RecuperationTable::HandleMaintenanceBooster);
            _listening = true;
        }
    }
}

void RecuperationTable::SetRecuperationDuration(float seconds) {
    if (_task) _task->SetBaseDuration(seconds);
}

void RecuperationTable::Begin() {
    if (!_task || !_task->CanPerform()) {
        engine::Log::Error("Cannot begin drying");
        return;
    }
    _running = true;
    OnRecuperationStarted.Emit();
    _task->Begin();
}

void RecuperationTable::Update(float deltaTime) {
    if (!_running || !_task) return;
    // A task that stopped without completing ends the run here, with no signal.
    if (!_task->InProgress()) {
        _running = false;
        return;
    }
    // Performance scales the time step, not the duration: at a value of 1.5, a frame of 0.02
    // seconds advances the task by 0.03.
    _task->Perform(deltaTime * _performance.Value());
}

// Finished goes out before Stopped. An interrupt emits Stopped alone, so listeners can tell a
// recovered pet from a run that was broken off.
void RecuperationTable::HandleTaskCompleted() {
    _running = false;
    OnRecuperationFinished.Emit();
    OnRecuperationStopped.Emit();
}

void RecuperationTable::Interrupt() {
    if (_task) {
        // Read before the interrupt, which can change the answer. Only a pet still in its Busy
        // state is freed, so one that has moved on to another state keeps it.
        const bool wasRunning = _task->InProgress();
        _task->Interrupt();
        // The pet is no longer worked on.
        Pets::Pet* pet = _task->GetPet();
        if (wasRunning && pet != nullptr && dynamic_cast<Pets::States::Busy*>(pet->StateMachine().State()))
            pet->SetBusy(false);
    }
    if (_running) engine::Log::Info("Stopped recuperation");
    _running = false;
    OnRecuperationStopped.Emit();
}

void RecuperationTable::Cleanup() {
    for (auto& bonus : _performanceBonuses) _statusEffects->Remove(bonus.get());
    _performanceBonuses.clear();
}

void RecuperationTable::HandleMaintenanceBooster(
    Boosters::Events::WorkstationMaintenanceBoosterEvent* event) {
    if (event == nullptr) return;
    auto bonus = std::make_shared<StatusEffects::PerformanceBonus>(event->PerformanceBonusPercent());
    // Kept here as well as in the component, so that Cleanup can take off exactly these bonuses
    // and leave other effects alone.
    _performanceBonuses.push_back(bonus);
    _statusEffects->Add(bonus);
}

void RecuperationTable::OnDestroy() {
    if (_listening) {
        if (auto* events = ServiceLocator::GameServices::GetService<IEventManager>()) {
            events->RemoveEventListener<Boosters::Events::WorkstationMaintenanceBoosterEvent>(
                this, &RecuperationTable::HandleMaintenanceBooster);
        }
        _listening = false;
    }
}

void SurgeryStation::SetupInternal(int level) {
    SingleTaskServiceStation::SetupInternal(level);
    _recuperation = GetComponent<RecuperationTable>();
    if (_recuperation == nullptr) {
        throw std::logic_error("Surgery station '" + GetGameObject().Name() + "' has no recuperation table");
    }
    _recuperation->Setup(SurgeryData()->RecuperationDuration(), PetContainer());
    _recuperationFinished = _recuperation->OnRecuperationFinished.Connect([this] { FinishService(); });
}

void SurgeryStation::HandleTaskCompleted() {
    // The pet stays on the station while it recovers.
    if (_recuperation != nullptr) _recuperation->Begin();
}

void SurgeryStation::UpdateLevel(int level) {
    SingleTaskServiceStation::UpdateLevel(level);
    if (_recuperation != nullptr && SurgeryData() != nullptr)
        _recuperation->SetRecuperationDuration(SurgeryData()->RecuperationDuration());
}

// The base call leaves a running surgery alone, because this station turns interruption on stop
// off. Both phases are therefore ended here, and the pet is let go once neither is running.
void SurgeryStation::Stop() {
    SingleTaskServiceStation::Stop();
    if (_recuperation != nullptr) {
        _recuperation->Cleanup();
        if (_recuperation->InProgress()) _recuperation->Interrupt();
    }
    if (TaskInProgress()) _task->Interrupt();
    SetServicing(false);
}

void SurgeryStation::Dispose() {
    // Cut first, so that a recovery ending later cannot finish a service on a disposed station.
    _recuperationFinished.Disconnect();
    _recuperation = nullptr;
    SingleTaskServiceStation::Dispose();
}

const Workstations::UtilityLockerData* UtilityLocker::UtilityClosetData() const {
    return dynamic_cast<const Workstations::UtilityLockerData*>(Data());
}

void UtilityLocker::SetupInternal(int level) {
    (void)level;
    const auto* data = UtilityClosetData();
    // Without locker data the duration is zero rather than an error. The task gets its equipment
    // only here, so SetEquipment has to come before setup.
    _task = std::make_unique<Workstations::EquippingTask>(data != nullptr ? data->EquippingDuration() : 0.f,
                                                          _equipment);
}

void UtilityLocker::UpdateLevel(int level) {
    Workstation::UpdateLevel(level);
    if (const auto* data = UtilityClosetData(); data != nullptr && _task)
        _task->SetDuration(data->EquippingDuration());
}

void UtilityLocker::Stop() {
    Workstation::Stop();
    if (_task && _task->InProgress()) _task->Interrupt();
}

}  // namespace Voredude::Gameplay::Stations
