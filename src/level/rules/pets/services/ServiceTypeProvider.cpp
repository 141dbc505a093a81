/*
 * Keeps one list of loaded service types for the whole process and answers name lookups with a
 * linear search through it. Clear drops the list's share of ownership, so a raw pointer from
 * GetService stays valid afterwards only while something else owns that service.
 */
#include "level/rules/pets/services/ServiceTypeProvider.h"

#include "content/BundleResources.h"
#include "level/pets/PetBreedProvider.h"

namespace Voredude::Gameplay::Services {

namespace {

struct Loaded {
    bool loaded = false;
    std::vector<std::shared_ptr<ServiceType>> services;
};

Loaded& Data() {
    static Loaded data;
    return data;
}

}  // namespace

const std::vector<std::shared_ptr<ServiceType>>& ServiceTypeProvider::Services() {
    Loaded& data = Data();
    if (!data.loaded) {
        // Set before the load, so a bundle that yields an empty list is not loaded again until
        // Clear.
        data.loaded = true;
        // The asset type "ServiceType" is registered with the pet types.
        Pets::RegisterPetTypes();
        data.services =
            ZizivodiVuruv::AssetBundleSimplified::BundleResources::LoadAllAssets<ServiceType>("workstations");
    }
    return data.services;
}

const ServiceType* ServiceTypeProvider::GetService(const std::string& key) {
    for (const auto& service : Services()) {
        if (service->Name() == key) return service.get();
    }
    return nullptr;
}

void ServiceTypeProvider::Clear() {
    Data() = Loaded{};
}

}  // namespace Voredude::Gameplay::Services
