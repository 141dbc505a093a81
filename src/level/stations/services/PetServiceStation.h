#pragma once
// A workstation that performs one pet service on one pet at a time. The pet lies in the
// station's container with a slower patience decay, is held there while its service runs, and
// is billed when the service finishes; after its uses the station turns dirty.
#include <memory>
#include <vector>

#include "economy/boosters/BoosterEvents.h"
#include "engine/core/Signal.h"
#include "level/stations/containers/ServicingStationPetContainer.h"
#include "level/workstations/IHasTasks.h"
#include "level/workstations/Workstation.h"

namespace Voredude::Gameplay::StatusEffects {
class PatienceDecayReduced;
}

namespace Voredude::Gameplay::Workstations {
class ICleanable;
class ServiceStationData;
}  // namespace Voredude::Gameplay::Workstations

namespace Voredude::Gameplay::Stations {

// What the level's service set-up reads off every station that performs a service.
class IServiceStation {
public:
    virtual ~IServiceStation() = default;
    virtual const Gameplay::ServiceType* ServiceType() const = 0;
};

class PetServiceStation : public Workstations::Workstation,
                          public Workstations::IHasTasks,
                          public IServiceStation {
public:
    engine::Signal<> OnServiceFinished;
    engine::Signal<> OnCleanStationBoosterUsed;
    engine::Signal<> OnWorkstationMaintenanceBoosterUsed;

    // Designer field: the service this station performs.
    void SetServiceType(const Gameplay::ServiceType* serviceType) { _serviceType = serviceType; }

    ServicingStationPetContainer* PetContainer() const { return _petContainer; }
    Pets::Pet* ActivePet() const { return _petContainer != nullptr ? _petContainer->GetPet() : nullptr; }
    int UsesSinceLastCleaning() const { return _usesSinceLastCleaning; }
    const Gameplay::ServiceType* ServiceType() const override { return _serviceType; }
    const Workstations::ServiceStationData* ServiceData() const;
    Workstations::ICleanable* Cleanable() const { return _cleanable; }
    IPetContainer::PetChangeHandler& OnPetChanged() { return _petContainer->OnPetChanged(); }

    void GetAllTasks(std::vector<Workstations::GameplayTask*>& tasks) override { (void)tasks; }
    virtual void SetServicing(bool isServicing);
    // Bills the service to the pet, releases it, counts the use and raises OnServiceFinished.
    void FinishService();

    void Dispose() override;
    void Stop() override;
    void UpdateLevel(int level) override;

protected:
    void SetupInternal(int level) override;
    // A service task of this station was interrupted: the pet is no longer worked on.
    void HandleServiceInterrupted();

private:
    void HandlePetChanged(Pets::Pet* previous, Pets::Pet* current);
    void UpdateLock();
    void CountUse();
    void HandleCleanStationBooster(Boosters::Events::CleanStationBoosterEvent* event);
    void HandleWorkstationMaintenanceBooster(Boosters::Events::WorkstationMaintenanceBoosterEvent* event);

    ServicingStationPetContainer* _petContainer = nullptr;
    const Gameplay::ServiceType* _serviceType = nullptr;
    Workstations::ICleanable* _cleanable = nullptr;
    std::shared_ptr<StatusEffects::PatienceDecayReduced> _decayReduced;
    int _usesSinceLastCleaning = 0;
    bool _listening = false;
    engine::ScopedConnection _petChanged;
    // The held pet's current service: a pet whose service moves on is no longer held in.
    engine::ScopedConnection _petServiceChanged;
};

}  // namespace Voredude::Gameplay::Stations
