#pragma once
// The level's choice of services for a new pet: only services the shop's stations perform,
// and each random placeholder replaced by a service of the breed's list.
#include <stdexcept>
#include <vector>

#include "level/rules/levels/ChanceValues.h"
#include "level/rules/pets/services/IServiceFactory.h"

namespace Voredude::Gameplay::Pets {

// A random placeholder of a level record that no service of the breed can fill.
class InvalidManualServicingConfigurationException : public std::runtime_error {
public:
    explicit InvalidManualServicingConfigurationException(const Services::ServiceCollection& collection)
        : std::runtime_error("Couldn't resolve collection '" + collection.ToString() + "'") {}
};

class ServicingBehaviour : public Levels::ISecondChanceHandler {
public:
    void Setup(const std::vector<const ServiceType*>& availableServices) {
        _availableServices = availableServices;
    }
    const std::vector<const ServiceType*>& AvailableServices() const { return _availableServices; }
    // Throws InvalidManualServicingConfigurationException.
    IServiceFactory::GeneratedPet GeneratePet(PetBreed* breed, const Services::ServiceCollection& collection);

    void SetupSecondChance() override {}
    void HandleSecondChance() override {}

private:
    bool IsAvailable(const ServiceType* service) const;

    std::vector<const ServiceType*> _availableServices;
    std::vector<const ServiceType*> _compatibleServices;
};

}  // namespace Voredude::Gameplay::Pets
