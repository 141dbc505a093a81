/*
 * Adds service rules to the plain pet container. Get is blocked while the servicing flag is set,
 * and CanStore tests the pet and the station before leaving occupancy to the base class.
 */
#include "level/stations/containers/ServicingStationPetContainer.h"

#include "level/pets/Pet.h"
#include "level/rules/pets/services/IServiceable.h"
#include "level/workstations/ICleanable.h"

namespace Voredude::Gameplay::Stations {

// False for no pet and for a pet without an IServiceable component.
bool ServicingStationPetContainer::NeedsService(Pets::Pet* pet) const {
    Pets::IServiceable* services = pet != nullptr ? pet->GetComponent<Pets::IServiceable>() : nullptr;
    return services != nullptr && services->NeedsService(_serviceType);
}

ICarriableObject* ServicingStationPetContainer::Get(IHasObject* destination, std::string& blockType) {
    if (_isServicing) {
        blockType = "StationBusy";
        return nullptr;
    }
    return PetContainer::Get(destination, blockType);
}

bool ServicingStationPetContainer::CanStore(ICarriableObject* object, std::string& blockType) {
    blockType.clear();
    Pets::Pet* pet = object != nullptr ? object->AsPet() : nullptr;
    if (pet == nullptr) {
        blockType = "Generic";
        return false;
    }
    // The order of the tests decides which reason is reported: a pet that needs another service
    // gets "ServiceNotNeeded" even when the station is also dirty or occupied.
    if (!NeedsService(pet)) {
        blockType = "ServiceNotNeeded";
        return false;
    }
    if (_cleanable != nullptr && _cleanable->IsDirty()) {
        blockType = "StationDirty";
        return false;
    }
    return PetContainer::CanStore(object, blockType);
}

}  // namespace Voredude::Gameplay::Stations
