/*
 * Turns the services listed for a client into the concrete services of one pet. A first pass drops
 * null and unavailable entries, and a second fills the random placeholders in order from the
 * breed's list. Services are compared by pointer throughout, so the station, level and breed lists
 * must refer to the same ServiceType objects. Setup has to come first: without available services
 * no placeholder can be filled.
 */
#include "level/rules/pets/services/ServicingBehaviour.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "level/rules/pets/PetBreed.h"
#include "level/rules/pets/services/PetServiceWeights.h"

namespace Voredude::Gameplay::Pets {

bool ServicingBehaviour::IsAvailable(const ServiceType* service) const {
    return std::find(_availableServices.begin(), _availableServices.end(), service) !=
           _availableServices.end();
}

IServiceFactory::GeneratedPet ServicingBehaviour::GeneratePet(PetBreed* breed,
                                                              const Services::ServiceCollection& collection) {
    _compatibleServices.clear();
    for (const ServiceType* service : collection.Services()) {
        if (service == nullptr) continue;
        if (service->IsRandom() || IsAvailable(service)) {
            _compatibleServices.push_back(service);
            continue;
        }
        engine::Log::Error("Service '" + service->DisplayName() +
                           "' is present in servicing behaviour, but is not available");
    }
    // This is only logged: the empty list passes the later checks and the pet is returned without
    // services.
    if (_compatibleServices.empty())
        engine::Log::Error("No compatible services found! Check level configuration");

    std::vector<const ServiceType*> resolved = _compatibleServices;
    std::vector<const ServiceType*> candidates;
    for (size_t index = 0; index < resolved.size(); ++index) {
        if (!resolved[index]->IsRandom()) continue;
        // Built anew for each placeholder, because the draws below erase from it.
        candidates = breed != nullptr ? PetServiceWeights::FromJson(breed->ServiceWeights()).GetServices()
                                      : std::vector<const ServiceType*>{};
        bool replaced = false;
        while (!candidates.empty()) {
            const int pick = engine::Random::Default().Range(0, static_cast<int>(candidates.size()));
            const ServiceType* candidate = candidates[pick];
            candidates.erase(candidates.begin() + pick);
            if (candidate == nullptr || !candidate->CanBeRandomlyAssigned()) continue;
            // With { A, random } listed and a breed list of { A, B }, A is rejected here as
            // already present, so only B can fill the placeholder.
            if (std::find(resolved.begin(), resolved.end(), candidate) != resolved.end()) continue;
            if (!IsAvailable(candidate)) continue;
            resolved[index] = candidate;
            replaced = true;
            break;
        }
        // One unfilled placeholder is enough to make the check below throw, so the remaining ones
        // are not tried.
        if (!replaced) break;
    }
    for (const ServiceType* service : resolved) {
        if (service->IsRandom()) throw InvalidManualServicingConfigurationException(collection);
    }
    return {breed, resolved};
}

}  // namespace Voredude::Gameplay::Pets
