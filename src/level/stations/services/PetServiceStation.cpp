/*
 * Runs a station that performs one type of service on the pet in its container and gets dirty with
 * use. When the pet changes, the station moves its patience effect to the new pet, blocks or
 * allows cleaning, and follows the pet's current service to lock or unlock the container.
 * Finishing a service reports it to the pet, releases the lock and counts a use, which may make
 * the station dirty. SetupInternal must succeed first, since the pet and use handlers rely on the
 * cleanable part it finds. Stop clears dirt and unfinished cleaning between levels, while Dispose
 * drops the connections and listeners.
 */
#include "level/stations/services/PetServiceStation.h"

#include <stdexcept>

#include "core/GameServices.h"
#include "core/IEventManager.h"
#include "economy/boosters/InGameBooster.h"
#include "level/pets/Pet.h"
#include "level/pets/effects/PatienceEffects.h"
#include "level/rules/pets/services/IServiceable.h"
#include "level/rules/pets/states/PetStates.h"
#include "level/workstations/GameplayTask.h"
#include "level/workstations/ICleanable.h"
#include "level/workstations/IHasTasks.h"
#include "level/workstations/WorkstationData.h"

namespace Voredude::Gameplay::Stations {

namespace {

// Null for station data of another kind; such a station gets a cleaning duration of 0 and its uses
// are not counted.
const Workstations::CleanableServiceStationData* CleanableData(const Workstations::WorkstationData* data) {
    return dynamic_cast<const Workstations::CleanableServiceStationData*>(data);
}

bool IsBusy(Pets::Pet* pet) {
    return pet != nullptr && dynamic_cast<Pets::States::Busy*>(pet->StateMachine().State()) != nullptr;
}

}  // namespace

const Workstations::ServiceStationData* PetServiceStation::ServiceData() const {
    return dynamic_cast<const Workstations::ServiceStationData*>(Data());
}

// Missing data or parts throw instead of being logged, because HandlePetChanged and CountUse use
// _cleanable without checking it.
void PetServiceStation::SetupInternal(int level) {
    (void)level;
    const auto* data = ServiceData();
    if (data == nullptr) {
        throw std::logic_error("Service station '" + GetGameObject().Name() + "' needs service station data");
    }
    _cleanable = GetComponent<Workstations::ICleanable>();
    if (_cleanable == nullptr) {
        throw std::logic_error("Service station '" + GetGameObject().Name() + "' has no cleanable part");
    }
    const auto* cleanable = CleanableData(data);
    _cleanable->SetCleaningDuration(cleanable != nullptr ? cleanable->CleaningDuration() : 0.f);

    _petContainer = GetComponent<ServicingStationPetContainer>();
    if (_petContainer == nullptr) {
        throw std::logic_error("Service station '" + GetGameObject().Name() + "' has no pet container");
    }
    _petContainer->Setup(_serviceType, _cleanable);
    _petChanged = _petContainer->OnPetChanged().Connect(
        [this](Pets::Pet* previous, Pets::Pet* current) { HandlePetChanged(previous, current); });

    _usesSinceLastCleaning = 0;
    // One effect instance serves every pet that comes by. Because it is shared, UpdateLevel can
    // change its percentage in place and the pet now on the station is affected at once.
    _decayReduced = std::make_shared<StatusEffects::PatienceDecayReduced>(data->PatienceMultiplier());

    if (auto* events = ServiceLocator::GameServices::GetService<IEventManager>()) {
        events->AddEventListener<Boosters::Events::CleanStationBoosterEvent>(
            this, &PetServiceStation::HandleCleanStationBooster);
        events->AddEventListener<Boosters::Events::WorkstationMaintenanceBoosterEvent>(
            this, &PetServiceStation::HandleWorkstationMaintenanceBooster);
        _listening = true;
    }
}

void PetServiceStation::SetServicing(bool isServicing) {
    if (_petContainer != nullptr) _petContainer->SetLocked(isServicing);
}

// The old pet's service connection is cut first, so a later service change of a pet that has left
// cannot lock or unlock this station.
void PetServiceStation::HandlePetChanged(Pets::Pet* previous, Pets::Pet* current) {
    _petServiceChanged.Disconnect();
    if (previous != nullptr) {
        previous->RemoveStatusEffect(_decayReduced.get());
        // A pet taken away mid-service is no longer worked on here.
        if (IsBusy(previous)) previous->SetBusy(false);
    }
    // An empty station is unlocked and may be cleaned; with a pet on it, cleaning is blocked.
    if (current == nullptr) {
        SetServicing(false);
        _cleanable->SetCanClean(true);
        return;
    }
    current->AddStatusEffect(_decayReduced);
    _cleanable->SetCanClean(false);
    if (auto* services = current->Services()) {
        _petServiceChanged = services->OnCurrentServiceChanged().Connect(
            [this](const Gameplay::ServiceType*) { UpdateLock(); });
    }
    // The connection reports only later changes, so the service the pet already wants on arrival
    // has to be checked here.
    UpdateLock();
}

// Locks the container exactly while the pet's current service is this station's. The null test on
// _serviceType matters when no type is set: a pet without a current service would otherwise
// compare null with null and be locked in.
void PetServiceStation::UpdateLock() {
    Pets::Pet* pet = ActivePet();
    Pets::IServiceable* services = pet != nullptr ? pet->Services() : nullptr;
    SetServicing(services != nullptr && services->CurrentService() == _serviceType &&
                 _serviceType != nullptr);
}

// The pet may be gone by now; then nothing is reported to it, but the use still counts and the
// signal still fires.
void PetServiceStation::FinishService() {
    Pets::Pet* pet = ActivePet();
    const auto* data = ServiceData();
    if (pet != nullptr && pet->Services() != nullptr && data != nullptr)
        pet->Services()->HandleServiced(_serviceType, data->Cost());
    // Comes after HandleServiced, which can change the current service and so trigger UpdateLock;
    // whatever that decided, the container ends up unlocked.
    SetServicing(false);
    CountUse();
    OnServiceFinished.Emit();
}

// Only a pet in the Busy state is released, so a pet in any other state is left alone. The lock
// and the use count stay as they are.
void PetServiceStation::HandleServiceInterrupted() {
    Pets::Pet* pet = ActivePet();
    if (IsBusy(pet)) pet->SetBusy(false);
}

// With a limit of 3, the first two uses bring the count to 1 and 2; the third reaches the limit,
// makes the station dirty and restarts the count at 0. A limit of 1 or less makes it dirty on
// every use.
void PetServiceStation::CountUse() {
    const auto* data = CleanableData(Data());
    if (data == nullptr) return;
    ++_usesSinceLastCleaning;
    const bool reached = _usesSinceLastCleaning >= data->UsesBeforeGettingDirty();
    _cleanable->SetDirty(reached);
    if (reached) _usesSinceLastCleaning = 0;
}

// Reads the figures again after the base has handled the new level. The null checks allow a call
// before setup, when there is no cleanable part or effect yet.
void PetServiceStation::UpdateLevel(int level) {
    Workstation::UpdateLevel(level);
    if (const auto* data = CleanableData(Data()); data != nullptr && _cleanable != nullptr)
        _cleanable->SetCleaningDuration(data->CleaningDuration());
    if (const auto* data = ServiceData(); data != nullptr && _decayReduced)
        _decayReduced->SetDecayPercent(data->PatienceMultiplier());
}

void PetServiceStation::Stop() {
    Workstation::Stop();
    // A level that ends while a worker cleans stops the worker, who forgets the task without
    // interrupting it. The station outlives the level, so a cleaning left begun would count as
    // under way in the next: nobody would start it again and the station, once dirty, would
    // stay dirty.
    if (auto* cleaning = dynamic_cast<Workstations::IHasTasks*>(_cleanable)) {
        std::vector<Workstations::GameplayTask*> tasks;
        cleaning->GetAllTasks(tasks);
        for (auto* task : tasks)
            if (task != nullptr && task->InProgress()) task->Interrupt();
    }
    // The next level starts with a full allowance of uses and no dirt carried over.
    _usesSinceLastCleaning = 0;
    if (_cleanable != nullptr) _cleanable->SetDirty(false);
}

// Disconnecting _petChanged goes together with clearing _cleanable, because HandlePetChanged would
// use the null pointer. _listening is reset so that a second call does not remove the listeners
// again.
void PetServiceStation::Dispose() {
    Workstation::Dispose();
    _cleanable = nullptr;
    _petChanged.Disconnect();
    _petServiceChanged.Disconnect();
    _petContainer = nullptr;
    if (_listening) {
        if (auto* events = ServiceLocator::GameServices::GetService<IEventManager>()) {
            events->RemoveEventListener<Boosters::Events::CleanStationBoosterEvent>(
                this, &PetServiceStation::HandleCleanStationBooster);
            events->RemoveEventListener<Boosters::Events::WorkstationMaintenanceBoosterEvent>(
                this, &PetServiceStation::HandleWorkstationMaintenanceBooster);
        }
        _listening = false;
    }
}

// A station that is not dirty ignores the event and leaves the booster unconfirmed, so the booster
// is confirmed only by a station it really cleaned.
void PetServiceStation::HandleCleanStationBooster(Boosters::Events::CleanStationBoosterEvent* event) {
    if (_cleanable == nullptr || !_cleanable->IsDirty()) return;
    _cleanable->SetDirty(false);
    if (event != nullptr && event->InGameBooster() != nullptr) event->InGameBooster()->Confirm();
    OnCleanStationBoosterUsed.Emit();
}

// Passes the event on as the station's own signal and changes no state here.
void PetServiceStation::HandleWorkstationMaintenanceBooster(
    Boosters::Events::WorkstationMaintenanceBoosterEvent*) {
    OnWorkstationMaintenanceBoosterUsed.Emit();
}

}  // namespace Voredude::Gameplay::Stations
