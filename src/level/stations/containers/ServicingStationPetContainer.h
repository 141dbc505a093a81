#pragma once
// The pet container of a service station: it takes only a pet whose current service is the
// station's, never while the station is dirty, and holds the pet while the service runs.
#include "level/stations/containers/PetContainer.h"

namespace Voredude::Gameplay {
class ServiceType;
}

namespace Voredude::Gameplay::Workstations {
class ICleanable;
}

namespace Voredude::Gameplay::Stations {

class ServicingStationPetContainer : public PetContainer {
public:
    void Setup(const Gameplay::ServiceType* serviceType, Workstations::ICleanable* cleanable) {
        _serviceType = serviceType;
        _cleanable = cleanable;
    }
    void SetLocked(bool isServicing) { _isServicing = isServicing; }
    bool IsLocked() const { return _isServicing; }
    // The pet's current service is this container's.
    bool NeedsService(Pets::Pet* pet) const;

    ICarriableObject* Get(IHasObject* destination, std::string& blockType) override;
    bool CanStore(ICarriableObject* object, std::string& blockType) override;

private:
    Workstations::ICleanable* _cleanable = nullptr;
    const Gameplay::ServiceType* _serviceType = nullptr;
    bool _isServicing = false;
};

}  // namespace Voredude::Gameplay::Stations
