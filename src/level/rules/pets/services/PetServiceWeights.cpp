/*
 * Reads a list of services with weights from JSON and answers lookups by scanning it in order.
 * Names are resolved to service pointers while loading, so later comparisons are by identity.
 * Duplicates are not merged: if a service is listed with weights 1 and 3, the weight lookup
 * returns 1, while GetServices returns it twice.
 */
#include "level/rules/pets/services/PetServiceWeights.h"

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "level/rules/pets/services/ServiceTypeProvider.h"

namespace Voredude::Gameplay::Pets {

PetServiceWeights PetServiceWeights::FromJson(const nlohmann::json& data) {
    const nlohmann::json* list = &data;
    if (data.is_object() && data.contains("chances")) list = &data["chances"];
    std::vector<ServiceWeight> chances;
    // Data that is neither an array nor an object with a "chances" array gives an empty table,
    // without a log entry.
    if (!list->is_array()) return PetServiceWeights(std::move(chances));
    for (const auto& entry : *list) {
        if (!entry.is_object()) continue;
        const std::string name = entry.value("serviceType", std::string());
        const ServiceType* service = Services::ServiceTypeProvider::GetService(name);
        if (service == nullptr) {
            engine::Log::Error("[PetServiceWeights] Unknown service type '" + name + "'");
            continue;
        }
        // A missing weight counts as 1, but a weight that is not a number makes value() throw,
        // which ends the whole load.
        chances.push_back({service, entry.value("weight", 1.0f)});
    }
    return PetServiceWeights(std::move(chances));
}

bool PetServiceWeights::HasService(const ServiceType* serviceType) const {
    for (const auto& chance : _chances) {
        if (chance.serviceType == serviceType) return true;
    }
    return false;
}

float PetServiceWeights::GetWeightForService(const ServiceType* serviceType) const {
    for (const auto& chance : _chances) {
        if (chance.serviceType == serviceType) return chance.weight;
    }
    // Weights are not range checked on loading, so HasService is the sure test for whether a
    // service is listed.
    return -1;
}

std::vector<const ServiceType*> PetServiceWeights::GetServices() const {
    std::vector<const ServiceType*> services;
    services.reserve(_chances.size());
    for (const auto& chance : _chances) services.push_back(chance.serviceType);
    return services;
}

}  // namespace Voredude::Gameplay::Pets
